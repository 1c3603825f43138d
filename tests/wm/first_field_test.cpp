// Every window the menu opens takes the focus in its first input, on a
// desktop that a real window manager activates and focuses (openbox on Xvfb:
// tools/window-manager-session.sh): what the clerk types after choosing the
// item lands there, without a Tab first.
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "app/Wiring.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "shell/PermissionNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

class FirstField : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (QGuiApplication::platformName() != u"xcb"_s)
            GTEST_SKIP() << "runs on X under a window manager (tools/window-manager-session.sh)";
        shell::withdrawMenuCommands();
        app::wireProgram();
        QStringList every;
        for (const char* p : perm::All)
            every << QString::fromLatin1(p);
        signIn(every);
        AppState.CurrentUserAccessDate = QDate(2000, 1, 1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(workspace.window()));
    }

    void TearDown() override
    {
        discardHeldWork();
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::withdrawMenuCommands();
        ProgramTest::TearDown();
    }

    TestWorkspace workspace{QSize(1300, 720)};
};

// A box the clerk types or picks in: no command button, no frame, no page.
bool isInput(const QWidget* w)
{
    if (qobject_cast<const QPushButton*>(w))
        return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// The control that holds the focus, named as the window names it: an
// editable list's line edit or a grid's view answers for its owner.
QString controlName(const QWidget* w)
{
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    for (; w; w = w->parentWidget())
        if (!w->objectName().startsWith(u"qt_"_s))
            return w->objectName();
    return {};
}

TEST_F(FirstField, EveryWindowTheMenuOpensHasTheFocusInItsFirstInput)
{
    // Where a window's first input is not simply the first box of its Tab
    // chain, or where it went wrong before: the box the clerk starts in.
    const QHash<QString, QString> startsIn = {
        {u"OrderNavigator"_s, u"cmbCustomer"_s},
        {u"mnuRollNavigator"_s, u"txtSNSearch"_s},
        {u"ReceivePayment"_s, u"cmbCustomer"_s},
        {u"OrderEntry"_s, u"cmbCustomer"_s},
    };
    int windows = 0;
    for (const shell::MenuEntry& entry : shell::menuTree()) {
        if (entry.kind != shell::MenuKind::Window)
            continue;
        const QString item = QString::fromLatin1(entry.name);
        SCOPED_TRACE(item.toStdString());
        QMdiArea* area = ui::Workspace::area();
        const qsizetype before = area->subWindowList().size();
        shell::chooseMenuItem(item);
        if (area->subWindowList().size() == before)
            continue; // not available in this version: nothing opened
        ++windows;
        QMdiSubWindow* sub = area->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        const auto focusIn = [&] {
            const QWidget* focus = QApplication::focusWidget();
            return focus && sub->widget() && sub->widget()->isAncestorOf(focus);
        };
        // The window manager activates the main window in its own time;
        // the focus may still move once it has.
        QElapsedTimer waited;
        waited.start();
        while (!focusIn() && waited.elapsed() < 3000)
            QTest::qWait(50);
        QTest::qWait(150);
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focusIn()) << "the focus is in the window, on " << (focus ? controlName(focus).toStdString() : "nothing");
        // A window with nothing to type in (About) has its button focused.
        const QList<QWidget*> parts = sub->widget()->findChildren<QWidget*>();
        const bool holdsInput = std::any_of(parts.begin(), parts.end(), [](const QWidget* w) {
            return isInput(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
        });
        if (holdsInput) {
            EXPECT_TRUE(isInput(focus)) << "the focus is on an input, not on " << controlName(focus).toStdString()
                                        << " (" << focus->metaObject()->className() << ")";
        }
        if (startsIn.contains(item)) {
            EXPECT_EQ(controlName(focus), startsIn.value(item));
        }
        discardHeldWork();
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(windows, 40) << "the menu opened its windows";
}

} // namespace
