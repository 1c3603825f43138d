/*
 * Drives the main window through logging in, logging off and creating a first administrator,
 * against a test database and with scripted answers to message boxes. The LogOff tests follow a
 * window that stays open from one user to the next, and the state the menu falls back to when
 * nobody is logged in. The FirstAdministratorWindow tests go from start-up through the form that
 * creates the administrator to the login, then check which user rows count as one. An answer is
 * queued in messages before the step that shows the box, and openWindows() and enabledControls()
 * are compared after it.
 */
#include "ShellFixture.h"
#include "platform/ui/Form.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shell/FirstAdministrator.h"
#include "shell/StartupHooks.h"
#include "shell/frmCompanyInfo.h"
#include "shell/frmFirstAdministrator.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;

namespace {

// An order window stand-in.
class frmOrderStandIn : public ui::Form {
    Q_OBJECT
public:
    explicit frmOrderStandIn(QWidget* parent = nullptr) : ui::Form(parent)
    {
        // openWindows() reports windows by object name, and the tests below compare it with this
        // same text.
        setObjectName(QStringLiteral("frmOrderStandIn"));
        setWindowTitle(QStringLiteral("Sales Order"));
        auto* box = new QLineEdit(this);
        box->setText(QStringLiteral("half-entered order"));
    }
};

class LogOff : public ShellTest {};

TEST_F(LogOff, OpenWindowsWaitDisabledUntilTheNextLoginWhichTheyThenServe)
{
    menuCommand(QStringLiteral("OrderEntry")).provide(windowCommand<frmOrderStandIn>());
    // The empty list gives ada no grants; her type Admin alone lets her open the order window. No
    // password is passed, so both logins below rely on addUser setting "secret".
    addUser(conn(), QStringLiteral("ada"), {}, QStringLiteral("Admin"));
    const int bob = addUser(conn(), QStringLiteral("bob"));

    ui::Workspace::open<frmLogin>();
    logInThroughTheWindow(QStringLiteral("ada"), QStringLiteral("secret"));
    // 119 is the whole menu tree: 9 titles, 7 submenus and 103 items.
    EXPECT_EQ(enabledControls().size(), 119);
    mdi().menuControl(QStringLiteral("OrderEntry"))->trigger();
    auto* order = ui::Workspace::find<frmOrderStandIn>();
    ASSERT_NE(order, nullptr);

    mdi().menuControl(QStringLiteral("LogOff"))->trigger();
    EXPECT_EQ(enabledControls(), lockedMenu());
    // The login window is listed second because the order window was opened before it and has
    // stayed open.
    EXPECT_EQ(openWindows(), (QStringList{"frmOrderStandIn", "frmLogin"}));
    EXPECT_FALSE(order->isEnabled());
    EXPECT_TRUE(ui::Workspace::find<frmLogin>()->isEnabled());
    // Nothing of the previous user is cleared at log-off.
    EXPECT_EQ(AppState.CurrentUserName, QStringLiteral("ada"));

    logInThroughTheWindow(QStringLiteral("bob"), QStringLiteral("secret"));
    EXPECT_EQ(enabledControls().size(), 119);
    // The same address as before log-off shows that the window was kept, not closed and opened
    // again for bob.
    EXPECT_EQ(ui::Workspace::find<frmOrderStandIn>(), order);
    EXPECT_TRUE(order->isEnabled());
    EXPECT_EQ(AppState.CurrentUserID, bob);
    EXPECT_EQ(AppState.CurrentUserType, QStringLiteral("User"));
    // Bob holds no grant: the open window's item now refuses and leaves it as it is.
    messages.answerOk(QStringLiteral("You do not have permission to view this screen."));
    mdi().menuControl(QStringLiteral("OrderEntry"))->trigger();
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmOrderStandIn")});
    // An answer still waiting here would mean that the refusal was never shown.
    EXPECT_TRUE(messages.pending() == 0);
}

TEST_F(LogOff, ScreenshotsOfTheLoginAndOfTheMainWindowAfterIt)
{
    addUser(conn(), QStringLiteral("ada"), {}, QStringLiteral("Admin"));
    // Sized before the first grab, so that both pictures show the same 1000 by 700 layout.
    mdi().resize(1000, 700);
    ui::Workspace::open<frmLogin>();
    const QDir out(testOutputDir());
    EXPECT_TRUE(mdi().grab().save(out.filePath(QStringLiteral("login-window.png"))));
    logInThroughTheWindow(QStringLiteral("ada"), QStringLiteral("secret"));
    mdi().menuControl(QStringLiteral("CompanyInfo"))->trigger();
    // The login window is gone from the list: it closes itself once the login succeeds.
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmCompanyInfo")});
    EXPECT_TRUE(mdi().grab().save(out.filePath(QStringLiteral("main-window-after-login.png"))));
}

TEST_F(LogOff, ClosingTheLoginWindowLeavesOnlyExit)
{
    addUser(conn(), QStringLiteral("ada"), {}, QStringLiteral("Admin"));
    ui::Workspace::open<frmLogin>();
    logInThroughTheWindow(QStringLiteral("ada"), QStringLiteral("secret"));
    mdi().LogOff_Click();
    // Closing the login window is not an exit: the menu stays locked and shutDowns stays at 0.
    ui::Workspace::find<frmLogin>()->unload();
    EXPECT_EQ(openWindows(), QStringList());
    EXPECT_EQ(enabledControls(), lockedMenu());
    EXPECT_EQ(shutDowns, 0);
}

class FirstAdministratorWindow : public ShellTest {};

TEST_F(FirstAdministratorWindow, ANewDatabaseAsksForTheAdministratorThenOffersTheLogin)
{
    // The start-up order is beforeLogin, then showLogin. With no usable administrator in the
    // database the pair ends at the administrator form, and no login window opens beside it.
    StartupHooks::beforeLogin(&mdi());
    StartupHooks::showLogin(&mdi());
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmFirstAdministrator")});
    auto* first = ui::Workspace::find<frmFirstAdministrator>();
    ASSERT_NE(first, nullptr);
    const QString file = QDir(testOutputDir()).filePath(QStringLiteral("first-administrator.png"));
    EXPECT_TRUE(mdi().grab().save(file));

    struct Case {
        const char* username;
        const char* password;
        const char* confirmation;
        const char* text;
        const char* title;
    };
    // Each row breaks one rule and keeps the others. Blanks alone count as empty, the second row's
    // two passwords are equal so that the mismatch test cannot be what refuses, and "pw" against
    // "pW" shows that case matters.
    const Case refusals[] = {
        {"  ", "pw", "pw", "You must enter a username", "Invalid Username"},
        {"ada", " ", " ", "You must enter a password", "Invalid Password"},
        {"ada", "pw", "pW", "The two passwords do not match.", "Invalid Password"},
        // The house sales rep's name is taken.
        {"house account", "pw", "pw", "This username already exists.  Please choose a different username.", "Username Exists"},
    };
    for (const Case& c : refusals) {
        first->txtUsername->setText(QString::fromUtf8(c.username));
        first->txtPassword->setText(QString::fromUtf8(c.password));
        first->txtConfirm->setText(QString::fromUtf8(c.confirmation));
        // Queued before the click, because the box is shown and answered inside btnCreate_Click().
        messages.answerOk(QString::fromUtf8(c.text));
        first->btnCreate_Click();
        EXPECT_EQ(messages.last().title, QString::fromUtf8(c.title)) << c.text;
        EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmFirstAdministrator")}) << c.text;
    }

    // The blanks around the name are dropped on saving: the query below finds the row as "Ada".
    first->txtUsername->setText(QStringLiteral(" Ada "));
    first->txtPassword->setText(QStringLiteral("s3cret"));
    first->txtConfirm->setText(QStringLiteral("s3cret"));
    first->btnCreate_Click();
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmLogin")});
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT Type FROM \"user\" WHERE Username = ?"), {QStringLiteral("Ada")}).toString(),
              QStringLiteral("Admin"));

    // The login ignores the case of the name, but CurrentUserName takes the stored spelling "Ada",
    // not the typed "ada".
    logInThroughTheWindow(QStringLiteral("ada"), QStringLiteral("s3cret"));
    EXPECT_EQ(AppState.CurrentUserName, QStringLiteral("Ada"));
    EXPECT_EQ(enabledControls().size(), 119);

    // Once an administrator can log in, start-up goes straight to the login.
    StartupHooks::beforeLogin(&mdi());
    StartupHooks::showLogin(&mdi());
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmLogin")});
}

TEST_F(FirstAdministratorWindow, OnlyAnActiveAdminWithANameAndPasswordCounts)
{
    using FA = FirstAdministrator;
    EXPECT_TRUE(FA::needed(conn()));
    // One row serves the whole test. Its type in lower case must not count, so the comparison with
    // "Admin" is case-sensitive.
    const int id = addUser(conn(), QStringLiteral("ada"), {}, QStringLiteral("admin"));
    EXPECT_TRUE(FA::needed(conn())) << "\"admin\" is no administrator";
    struct Case {
        const char* what;
        QVariant type, inactive, password;
        bool needed;
    };
    // The first row alone meets the three conditions; each later row breaks one of them. A null
    // QVariant is bound as SQL NULL, and Inactive NULL does not count as active.
    const Case cases[] = {
        {"active Admin", QStringLiteral("Admin"), 0, QStringLiteral("pw"), false},
        {"inactive Admin", QStringLiteral("Admin"), 1, QStringLiteral("pw"), true},
        {"Admin with Inactive NULL", QStringLiteral("Admin"), QVariant(), QStringLiteral("pw"), true},
        {"Admin without a password", QStringLiteral("Admin"), 0, QVariant(), true},
        {"a user", QStringLiteral("User"), 0, QStringLiteral("pw"), true},
    };
    for (const Case& c : cases) {
        // Sets the three columns together, so that no case depends on what the one before it left
        // in the row.
        db::exec(conn(), QStringLiteral("UPDATE \"user\" SET Type = ?, Inactive = ?, Password = ? WHERE ID = ?"),
                 {c.type, c.inactive, c.password, id});
        EXPECT_EQ(FA::needed(conn()), c.needed) << c.what;
    }
}

} // namespace

#include "logoff_test.moc"
