/*
 * Exercises logging in both through the window and through Login::logIn, and looks at what it
 * leaves in AppState, in the menu and among the open windows. A successful login fills the
 * program-wide user fields, enables the menu and closes the window; a refused one shows a message
 * and leaves the menu locked. AppState lives on between logins, so tests set or clear the fields
 * they are about to judge. Ending the program is only counted by the base fixture, which lets a
 * test check it and carry on.
 */
#include "ShellFixture.h"
#include "platform/ui/Workspace.h"
#include "shell/Login.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;

namespace {

class LoginTest : public ShellTest {
protected:
    frmLogin* openLogin() { return ui::Workspace::open<frmLogin>().first; }
};

// Runs accepted and refused logins from one table, each through a window with the menu locked
// beforehand. Names match whatever their letter case, passwords only exactly, and blanks around
// either are ignored.
TEST_F(LoginTest, TheLoginChecksTheBoxesAndFindsOnlyActiveUsersWithTheExactPassword)
{
    const QString user = QStringLiteral("User");
    addUser(conn(), QStringLiteral("Ann"), {}, user, {{QStringLiteral("Password"), QStringLiteral("Secret1")}});
    // No password is given here, and such users log in with \"secret\" elsewhere in these tests.
    // The table uses that same password for this user, so the refusal is due to the Inactive flag
    // alone.
    addUser(conn(), QStringLiteral("ina"), {}, user, {{QStringLiteral("Inactive"), 1}});
    // A NULL flag is neither active nor inactive in SQL, and the login treats it as a refusal.
    addUser(conn(), QStringLiteral("nul"), {}, user, {{QStringLiteral("Inactive"), QVariant()}});
    // This password looks like SQL. It must work for its owner as plain text and must not open
    // anyone else's account.
    addUser(conn(), QStringLiteral("quo"), {}, user, {{QStringLiteral("Password"), QStringLiteral("x' OR '1'='1")}});

    const QString invalid = QStringLiteral("Your username and/or password is invalid.");
    struct Case {
        const char* what;
        QString username, password;
        QString text, title; // the refusal; empty: logged in
        QString storedName = {};
    };
    const Case cases[] = {
        {"blanks around the name, other letter case", QStringLiteral("  ANN "), QStringLiteral("Secret1"), {}, {}, QStringLiteral("Ann")},
        {"blanks around the password", QStringLiteral("ann"), QStringLiteral(" Secret1  "), {}, {}, QStringLiteral("Ann")},
        {"a quote is only a character", QStringLiteral("quo"), QStringLiteral("x' OR '1'='1"), {}, {}, QStringLiteral("quo")},
        {"wrong password", QStringLiteral("ann"), QStringLiteral("secret2"), invalid, QStringLiteral("Invalid Username/Password")},
        {"password in other letters", QStringLiteral("ann"), QStringLiteral("SECRET1"), invalid, QStringLiteral("Invalid Username/Password")},
        {"password injection", QStringLiteral("ann"), QStringLiteral("x' OR '1'='1"), invalid, QStringLiteral("Invalid Username/Password")},
        {"name injection", QStringLiteral("x' OR '1'='1' --"), QStringLiteral("Secret1"), invalid, QStringLiteral("Invalid Username/Password")},
        {"inactive user", QStringLiteral("ina"), QStringLiteral("secret"), invalid, QStringLiteral("Invalid Username/Password")},
        {"Inactive NULL", QStringLiteral("nul"), QStringLiteral("secret"), invalid, QStringLiteral("Invalid Username/Password")},
        {"a user without a password (the house rep)", QStringLiteral("House Account"), QStringLiteral("x"), invalid, QStringLiteral("Invalid Username/Password")},
        {"a name of blanks is not empty", QStringLiteral("   "), QStringLiteral("secret"), invalid, QStringLiteral("Invalid Username/Password")},
        {"empty name", QString(), QStringLiteral("Secret1"), QStringLiteral("You must enter a username"), QStringLiteral("Invalid Username")},
        {"empty password", QStringLiteral("ann"), QString(), QStringLiteral("You must enter a password"), QStringLiteral("Invalid Password")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier success would otherwise leave its name and an open menu behind, and a refusal
        // could not be told from it.
        AppState.CurrentUserName.clear();
        mdi().lockMenu();
        frmLogin* login = openLogin();
        login->txtUsername->setText(c.username);
        login->txtPassword->setText(c.password);
        if (!c.text.isEmpty())
            messages.answerOk(c.text);
        // Messages pile up over the whole table, so each case compares with the count before its
        // own click.
        const size_t before = messages.shown().size();
        login->btnLogin_Click();
        if (c.text.isEmpty()) {
            EXPECT_EQ(messages.shown().size(), before);
            EXPECT_EQ(AppState.CurrentUserName, c.storedName);
            // A login enables 119 controls, against the two that the locked menu leaves enabled.
            EXPECT_EQ(enabledControls().size(), 119);
            EXPECT_FALSE(openWindows().contains(QStringLiteral("frmLogin")));
            // The window is closed after a success, so the login pointer is not used any further
            // in this case.
            continue;
        }
        ASSERT_EQ(messages.shown().size(), before + 1);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
        EXPECT_EQ(AppState.CurrentUserName, QString());
        EXPECT_EQ(enabledControls(), lockedMenu());
        EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmLogin")});
        if (c.text == invalid) {
            // Both boxes are emptied for the next try.
            EXPECT_EQ(login->txtUsername->text(), QString());
            EXPECT_EQ(login->txtPassword->text(), QString());
        } else {
            // An empty-box refusal keeps what was typed.
            EXPECT_EQ(login->txtUsername->text(), c.username);
            EXPECT_EQ(login->txtPassword->text(), c.password);
        }
        // A refusal leaves the window open, so it is unloaded here to keep typed text from
        // reaching the next case.
        login->unload();
    }
}

// Logs in two users one after the other to show which fields are inherited and which are reset. A
// print quantity the user lacks keeps the value already in force, while the access date, location
// and sales type are replaced even when the user has none.
TEST_F(LoginTest, TheUserComesIntoTheProgramWideStateWithInheritedPrintQuantities)
{
    // The company's quantities are in force after start-up.
    AppState.SalesOrderPrintQty = 1;
    AppState.InvoicePrintQty = 1;
    AppState.PackingSlipPrintQty = 1;
    AppState.PickTicketPrintQty = 1;
    // An empty date beforehand proves that the dates checked below were set by the login.
    AppState.CurrentUserAccessDate = QDate();
    const qint64 loc = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Location (Name) VALUES (?)"), {QStringLiteral("Main Warehouse")});

    // The sales order and pick ticket quantities are left out on purpose, so those two must stay
    // at the company's 1.
    const int alice = addUser(conn(), QStringLiteral("alice"), {}, QStringLiteral("Sales Rep"),
                              {{QStringLiteral("InvoicePrintQty"), 3},
                               {QStringLiteral("PackingSlipPrintQty"), 0}, // a value: no packing slips for her
                               {QStringLiteral("AccessDate"), QDate(2025, 6, 30)},
                               {QStringLiteral("DefaultLocationID"), loc},
                               {QStringLiteral("DefaultSalesType"), QStringLiteral("Container")}});
    const int bob = addUser(conn(), QStringLiteral("bob"), {}, QStringLiteral("User"), {{QStringLiteral("SalesOrderPrintQty"), 5}});

    ASSERT_EQ(Login::logIn(QStringLiteral("ALICE"), QStringLiteral("secret")), Login::Result::LoggedIn);
    EXPECT_EQ(AppState.CurrentUserID, alice);
    EXPECT_EQ(AppState.CurrentUserName, QStringLiteral("alice"));
    EXPECT_EQ(AppState.CurrentUserType, QStringLiteral("Sales Rep"));
    EXPECT_EQ(AppState.CurrentUserAccessDate, QDate(2025, 6, 30));
    EXPECT_EQ(AppState.SalesOrderPrintQty, 1);
    EXPECT_EQ(AppState.InvoicePrintQty, 3);
    // Zero counts as a quantity of her own and replaces the 1; only a missing value inherits.
    EXPECT_EQ(AppState.PackingSlipPrintQty, 0);
    EXPECT_EQ(AppState.PickTicketPrintQty, 1);
    EXPECT_EQ(AppState.DefaultLocationName, QStringLiteral("Main Warehouse"));
    EXPECT_EQ(AppState.DefaultSalesType, QStringLiteral("Container"));

    // Bob has only a sales order quantity: the others stay as Alice left them.
    ASSERT_EQ(Login::logIn(QStringLiteral("bob"), QStringLiteral("secret")), Login::Result::LoggedIn);
    EXPECT_EQ(AppState.CurrentUserID, bob);
    EXPECT_EQ(AppState.CurrentUserType, QStringLiteral("User"));
    // Bob has no access date, so he gets the fixed default and not the date left by Alice.
    EXPECT_EQ(AppState.CurrentUserAccessDate, QDate(2000, 1, 1));
    EXPECT_EQ(AppState.SalesOrderPrintQty, 5);
    EXPECT_EQ(AppState.InvoicePrintQty, 3);
    EXPECT_EQ(AppState.PackingSlipPrintQty, 0);
    EXPECT_EQ(AppState.PickTicketPrintQty, 1);
    // An empty location must clear the old name, or Bob would work with Alice's warehouse.
    EXPECT_EQ(AppState.DefaultLocationName, QString());
    EXPECT_EQ(AppState.DefaultSalesType, QString());

    // A refused login changes nothing.
    EXPECT_EQ(Login::logIn(QStringLiteral("alice"), QStringLiteral("wrong")), Login::Result::Invalid);
    EXPECT_EQ(AppState.CurrentUserID, bob);
}

TEST_F(LoginTest, TheWindowIsCentredEnterLogsInEscapeDoesNothingAndCloseEndsTheProgram)
{
    addUser(conn(), QStringLiteral("ann"));
    // The main window is given a definite size because the position checked below is worked out
    // from it.
    mdi().resize(1000, 700);
    frmLogin* login = openLogin();
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Login"));
    EXPECT_TRUE(login->btnLogin->isDefault());
    EXPECT_EQ(login->txtPassword->echoMode(), QLineEdit::Password);

    // Top = (main height - 600) / 2 - own height / 2, Left = main width / 2 - own width / 2, in twips.
    QMdiSubWindow* sub = subWindowOf(QStringLiteral("frmLogin"));
    ASSERT_NE(sub, nullptr);
    const QSize main = ui::Workspace::mainSizeTwips();
    // With a main height of 10500 twips and a window 3000 high, the top is 9900 / 2 - 1500 = 3450.
    // For a main width of 15000 and a window 4500 wide, the left is 7500 - 2250 = 5250. Both are
    // turned into pixels only at the end.
    const int top = ui::Workspace::toPixels((main.height() - 600) / 2 - ui::Workspace::toTwips(sub->height()) / 2);
    const int left = ui::Workspace::toPixels(main.width() / 2 - ui::Workspace::toTwips(sub->width()) / 2);
    // Whole-number halving and the change between twips and pixels can each lose a fraction, so
    // one pixel of difference is allowed.
    EXPECT_NEAR(sub->y(), top, 1);
    EXPECT_NEAR(sub->x(), left, 1);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Escape: the window has no cancel button.
    QTest::keyClick(login->txtUsername, Qt::Key_Escape);
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmLogin")});
    // Escape must neither close the window nor end the program, so both are checked.
    EXPECT_EQ(shutDowns, 0);

    // Enter in a box presses "Login".
    login->txtUsername->setText(QStringLiteral("ann"));
    login->txtPassword->setText(QStringLiteral("secret"));
    // The key goes to the password box and not to the button, so the login depends on the button
    // being the window's default.
    QTest::keyClick(login->txtPassword, Qt::Key_Return);
    EXPECT_EQ(AppState.CurrentUserName, QStringLiteral("ann"));
    EXPECT_EQ(openWindows(), QStringList());

    // "Close" ends the program.
    login = openLogin();
    login->btnCancel->click();
    // The fixture only counts the shutdown, so the test is still running to see it; the count of 1
    // also shows that the successful login did not cause one.
    EXPECT_EQ(shutDowns, 1);
}

} // namespace
