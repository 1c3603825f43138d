// Message boxes under a real window manager (openbox on Xvfb:
// tools/window-manager-session.sh): each kind of box the program shows
// carries its title and offers neither minimise nor maximise, as the window
// manager itself reports the actions it allows on the box.
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The actions the window manager allows on an X window (xprop), "" before
// it has managed the window.
QString allowedActions(WId window)
{
    QProcess xprop;
    xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window), u"_NET_WM_ALLOWED_ACTIONS"_s});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
        return {};
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    return out.contains(u" = "_s) ? out.section(u" = "_s, 1).trimmed() : QString();
}

class MessageBoxes : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (QGuiApplication::platformName() != u"xcb"_s)
            GTEST_SKIP() << "runs on X under a window manager (tools/window-manager-session.sh)";
        ASSERT_TRUE(QTest::qWaitForWindowActive(workspace.window()));
    }

    TestWorkspace workspace{QSize(1300, 720)};
};

TEST_F(MessageBoxes, EveryKindCarriesItsTitleAndNoMinimiseOrMaximise)
{
    const ui::BoxKind kinds[] = {ui::BoxKind::Ok, ui::BoxKind::OkExclamation, ui::BoxKind::YesNo,
                                 ui::BoxKind::SaveDiscardCancel};
    for (const ui::BoxKind kind : kinds) {
        SCOPED_TRACE(int(kind));
        QString title, actions;
        // Once the window manager has managed the box, it is read and answered.
        QTimer::singleShot(0, [&] {
            QElapsedTimer waited;
            waited.start();
            QMessageBox* box = nullptr;
            while (waited.elapsed() < 5000) {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box && box->isVisible() && !(actions = allowedActions(box->winId())).isEmpty())
                    break;
                QTest::qWait(50);
            }
            if (box) {
                title = box->windowTitle();
                box->done(0);
            }
        });
        ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
        ui::Messages::show(kind, u"Nothing is stored."_s, u"Save Refused"_s);
        ui::Messages::setHandler(scripted);

        EXPECT_EQ(title, u"Save Refused"_s);
        EXPECT_TRUE(actions.contains(u"_NET_WM_ACTION_CLOSE"_s)) << actions.toStdString();
        EXPECT_TRUE(actions.contains(u"_NET_WM_ACTION_MOVE"_s)) << actions.toStdString();
        EXPECT_FALSE(actions.contains(u"_NET_WM_ACTION_MINIMIZE"_s)) << actions.toStdString();
        EXPECT_FALSE(actions.contains(u"_NET_WM_ACTION_MAXIMIZE"_s)) << actions.toStdString();
    }
}

} // namespace
