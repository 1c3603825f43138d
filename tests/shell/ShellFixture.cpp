/*
 * Runs the shell's main window inside a test, with menu commands wired afresh and shutdown
 * requests counted. SetUp builds the window and locks its menu; a test then grants permissions,
 * signs in directly or through the login window, and reads back enabled controls and open windows
 * by object name. TearDown undoes this in reverse, window first.
 */
#include "ShellFixture.h"

#include "app/Wiring.h"
#include "shell/Login.h"
#include "shell/MenuCommands.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QLineEdit>

namespace testing_support {

void ShellTest::SetUp()
{
    ProgramTest::SetUp();
    shell::withdrawMenuCommands();
    app::wireProgram();
    shell::setShutDownAction([this] { ++shutDowns; });
    m_mdi = std::make_unique<shell::MDI>();
    m_mdi->show();
    m_mdi->lockMenu();
}

void ShellTest::TearDown()
{
    m_mdi.reset();
    settle();
    // The action set in SetUp captures this fixture, so it must not outlive it.
    shell::setShutDownAction({});
    shell::withdrawMenuCommands();
    ProgramTest::TearDown();
}

void ShellTest::grant(int userId, const QString& permission)
{
    // The ID comes from a SELECT by name, so an unknown permission inserts no row and raises no
    // error here.
    db::exec(conn(),
             QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) SELECT ?, ID FROM Permission WHERE Name = ?"),
             {userId, permission});
}

void ShellTest::signInAs(int userId)
{
    const QString username = db::scalar(conn(), QStringLiteral("SELECT Username FROM \"user\" WHERE ID = ?"), {userId}).toString();
    const QString password = db::scalar(conn(), QStringLiteral("SELECT Password FROM \"user\" WHERE ID = ?"), {userId}).toString();
    const auto user = shell::Login::findUser(conn(), username, password);
    // A failed ASSERT leaves only this function: the calling test runs on, not signed in.
    ASSERT_TRUE(user.has_value()) << username.toStdString();
    shell::Login::signIn(*user);
}

void ShellTest::logInThroughTheWindow(const QString& username, const QString& password)
{
    shell::frmLogin* login = ui::Workspace::find<shell::frmLogin>();
    ASSERT_NE(login, nullptr);
    login->txtUsername->setText(username);
    login->txtPassword->setText(password);
    login->btnLogin_Click();
    // Success is judged by the login window being gone.
    ASSERT_EQ(ui::Workspace::find<shell::frmLogin>(), nullptr) << "the login was refused";
}

QStringList ShellTest::enabledControls() const
{
    QStringList names;
    for (QAction* a : m_mdi->menuControls())
        if (a->isEnabled())
            names << a->objectName();
    return names;
}

QStringList ShellTest::openWindows()
{
    // Windows awaiting deferred deletion would otherwise still be listed.
    settle();
    QStringList names;
    if (!ui::Workspace::area())
        return names;
    for (QMdiSubWindow* sub : ui::Workspace::area()->subWindowList())
        if (sub->widget() && sub->isVisible())
            names << sub->widget()->objectName();
    return names;
}

QMdiSubWindow* ShellTest::subWindowOf(const QString& formName)
{
    settle();
    // Unlike openWindows, this also finds hidden windows.
    for (QMdiSubWindow* sub : ui::Workspace::area()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == formName)
            return sub;
    return nullptr;
}

void ShellTest::settle()
{
    // deleteLater normally waits for the event loop; this delivers those deletions at once, for
    // all objects, and leaves other posted events queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testing_support
