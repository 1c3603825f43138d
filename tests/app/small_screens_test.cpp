// The order and purchase order windows on a small screen and with large
// fonts. CTest runs these tests on a screen of 1366 x 768 and at scale factor
// 2 on one of 1920 x 1080 as well as on the usual one (tests/app/
// CMakeLists.txt): opened by the menu, no two visible controls overlap, each
// lies within the screen or on the page that scrolls, and the lines grid
// shows six lines at least. Pictures for review: screens/<window>-<screen>.
#include "ProgramScreen.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

bool isControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const grid::Grid*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w);
}

// The controls the clerk sees on the form, each whole (not the parts Qt
// builds a list, a grid or a tab bar of).
QList<QWidget*> shownControls(QWidget* form)
{
    QList<QWidget*> shown;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->isVisible())
            continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
            part = part || isControl(p);
        if (!part)
            shown << w;
    }
    return shown;
}

QString named(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return u"\"%1\""_s.arg(label->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// Where the control shows on the form: a control on the page that scrolls
// shows only within the page's viewport.
QRect shownRect(const ui::Form* form, const QWidget* w)
{
    const QRect rect(w->mapTo(form, QPoint(0, 0)), w->size());
    if (!form->page()->isAncestorOf(w))
        return rect;
    const QWidget* viewport = form->page()->parentWidget();
    return rect & QRect(viewport->mapTo(form, QPoint(0, 0)), viewport->size());
}

class SmallScreens : public ProgramScreen {};

TEST_F(SmallScreens, TheOrderWindowsShowEveryControlWholeAndSixLinesOfTheirGrid)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString screenName =
        u"%1x%2@%3"_s.arg(screen.width()).arg(screen.height()).arg(QGuiApplication::primaryScreen()->devicePixelRatio());
    for (const QString& item : {u"OrderEntry"_s, u"PurchaseOrderEntry"_s}) {
        SCOPED_TRACE((item + u" on "_s + screenName).toStdString());
        shell::chooseMenuItem(item);
        QApplication::processEvents();
        QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* form = qobject_cast<ui::Form*>(sub->widget());
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->page(), nullptr);
        const QRect room(QPoint(0, 0), ui::Workspace::roomPixels());
        EXPECT_TRUE(room.contains(sub->geometry())) << "the window within the workspace";

        const QList<QWidget*> controls = shownControls(form);
        for (QWidget* w : controls) {
            const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
            const bool onPage = form->page()->isAncestorOf(w);
            EXPECT_TRUE(onPage || screen.contains(global)) << named(w).toStdString() << " off the screen";
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                QWidget* a = controls[i];
                QWidget* b = controls[j];
                const QRect ra = shownRect(form, a);
                const QRect rb = shownRect(form, b);
                EXPECT_FALSE(ra.intersects(rb)) << named(a).toStdString() << " overlaps " << named(b).toStdString();
            }
        }

        auto* grid = form->findChild<grid::Grid*>(u"vsfgItems"_s);
        ASSERT_NE(grid, nullptr);
        const int row = grid->view()->verticalHeader()->defaultSectionSize();
        EXPECT_GE(grid->view()->viewport()->height(), 6 * row) << "six lines of the grid";

        saveForReview(&mdi(), form->objectName() + u'-' + screenName);
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
