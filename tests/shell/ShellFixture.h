#pragma once

#include "Fixtures.h"
#include "ProgramTest.h"
#include "platform/db/Query.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MDI.h"
#include "shell/MainMod.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QStringList>
#include <memory>
#include <optional>

namespace testing_support {

// The program database plus the main window (menu locked, as start-up
// leaves it), the program's menu wiring, and ShutDown recorded instead of
// ending the test.
class ShellTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    shell::MDI& mdi() { return *m_mdi; }

    void grant(int userId, const QString& permission);
    // The program-wide state as a login of this user leaves it (no window).
    void signInAs(int userId);

    // Types into the open login window and presses "Login"; the login must succeed.
    void logInThroughTheWindow(const QString& username, const QString& password);
    // The names of the menu controls that are enabled, in collection order.
    QStringList enabledControls() const;
    static QStringList lockedMenu() { return {QStringLiteral("File"), QStringLiteral("Exit")}; }

    // The child windows open in the workspace, by objectName, in opening order.
    static QStringList openWindows();
    static QMdiSubWindow* subWindowOf(const QString& formName);
    // Runs the deletions closed windows have queued.
    static void settle();

    int shutDowns = 0;

private:
    std::unique_ptr<shell::MDI> m_mdi;
};

} // namespace testing_support
