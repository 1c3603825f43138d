// The About box: its texts, its place, closing it, and the system-information button.
#include "platform/ui/Workspace.h"
#include "platform/ui/Programs.h"
#include "shell/frmAbout.h"

#include "ScriptedMessages.h"
#include "TestWorkspace.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using shell::frmAbout;

namespace {

// Opens the About box in a test workspace and replaces the program starter with one that records
// each request. The flag toolInstalled decides what the starter answers, so a test can play a
// missing or a present tool without running anything.
class AboutBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures this fixture, so the starter returned here must be put back in
        // TearDown before the fixture is destroyed.
        previousStarter = ui::Programs::setStarter([this](const ui::ProgramStart& start) {
            started << start.program;
            return toolInstalled;
        });
    }
    void TearDown() override { ui::Programs::setStarter(previousStarter); }

    frmAbout* open()
    {
        frmAbout* about = ui::Workspace::open<frmAbout>().first;
        QApplication::processEvents();
        return about;
    }

    TestWorkspace workspace;
    ScriptedMessages messages;
    QStringList started;
    bool toolInstalled = false;
    ui::Programs::Starter previousStarter;
};

} // namespace

TEST_F(AboutBox, ShowsItsTextsAtTheTopLeftOfTheWorkspace)
{
    frmAbout* about = open();
    EXPECT_EQ(about->objectName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Screen"));
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 21.01 - 11/25/14"));
    EXPECT_EQ(about->lblTitle->text(), QStringLiteral("QUILLON Loomhall BRX"));
    EXPECT_TRUE(about->Label4->text().startsWith(QStringLiteral("Phone: ")));
    EXPECT_TRUE(about->Label5->text().startsWith(QStringLiteral("Fax: ")));
    EXPECT_EQ(about->cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(about->cmdSysInfo->text(), QStringLiteral("&System Info..."));
    EXPECT_FALSE(about->Image1->pixmap().isNull());
    EXPECT_EQ(about->subWindow()->pos(), QPoint(0, 0));
    const Qt::WindowFlags flags = about->subWindow()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(AboutBox, OkEnterAndEscapeCloseIt)
{
    // The value 0 stands for the OK handler; the other two are real key presses sent to the form.
    for (int key : {0, int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        frmAbout* about = open();
        QPointer<frmAbout> alive(about);
        if (key == 0)
            about->cmdOK_Click();
        else
            QTest::keyClick(about, Qt::Key(key));
        // No event loop runs in the test, so deletions queued by the close have to be delivered by
        // hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The guarded pointer is tested first: once the form is deleted, the right-hand side is
        // not evaluated and the dangling pointer is not used.
        EXPECT_TRUE(alive.isNull() || about->isUnloaded()) << key;
        EXPECT_EQ(ui::Workspace::find<frmAbout>(), nullptr) << key;
    }
}

TEST_F(AboutBox, SystemInformationUnavailableSaysSo)
{
    frmAbout* about = open();
    // toolInstalled is still false here, so the start fails and the message box needs an answer.
    messages.answerOk();
    about->cmdSysInfo_Click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_EQ(messages.last().title, QStringLiteral("System Information"));

    // A tool that starts is not waited for; nothing is said.
    toolInstalled = true;
    about->StartSysInfo();
    EXPECT_EQ(messages.shown().size(), 1u);
    // Both attempts are listed, the failed one too, because the starter records the name before it
    // answers.
    EXPECT_EQ(started, QStringList({"hardinfo", "hardinfo"}));
}
