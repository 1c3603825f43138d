/*
 * Checks the company settings from the bare validation rules up to the setup form, the Company
 * table and AppState. The form tests fill the boxes, call the save or leave handlers directly and
 * then compare the message shown, the stored row and the program-wide values. Replies to message
 * boxes are queued before the call that raises them, because the box is answered while that call
 * is still running. The order of loading and signing in matters too, since company and user print
 * quantities share the same AppState fields.
 */
#include "ShellFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PhoneBox.h"
#include "shell/CompanySettings.h"
#include "shell/Login.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shell/ProgramSettings.h"
#include "shell/frmCompanyInfo.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;
using Field = CompanySettings::NumberField;

namespace {

class CompanySettingsTest : public ShellTest {
protected:
    frmCompanyInfo* open() { return ui::Workspace::open<frmCompanyInfo>().first; }

    // The user gets the type Admin and no grants, so whatever it may do follows from the type
    // alone. Each call adds another user row.
    void signInAdmin() { signInAs(addUser(conn(), QStringLiteral("boss"), {}, QStringLiteral("Admin"))); }

    // Leaves the form in a state where a save has no field to refuse, so a test can then spoil one
    // box and know which rule answered. The four print quantities differ from each other, so
    // values that land in the wrong column can be noticed. A failed ASSERT in here ends only this
    // helper, not the test that called it.
    static void fillValid(frmCompanyInfo* f)
    {
        f->txtCompany->setText(QStringLiteral("Weft & Warp Textiles"));
        ASSERT_TRUE(f->cmbState->choose(QStringLiteral("NC")));
        f->txtKeyPressDelay->setText(QStringLiteral("1.5"));
        f->txtSalesOrderPrintQty->setText(QStringLiteral("2"));
        f->txtInvoicePrintQty->setText(QStringLiteral("3"));
        f->txtPackingSlipPrintQty->setText(QStringLiteral("1"));
        f->txtPickTicketPrintQty->setText(QStringLiteral("4"));
    }

    int companyRows() { return db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(); }
};

// These rules are static functions on plain text, so they are tested without a database or a
// window.
TEST(CompanySettingsRules, NumberFieldsNeedAtLeastOneAndTheImageFolderEndsWithABackslash)
{
    const QString qty = QStringLiteral("Print quantity must be greater than 0.");
    const QString delay = QStringLiteral("Quantity must be greater than 0.");
    struct Case {
        const char* text;
        bool accepted;
    };
    // The value is the number the text begins with.
    const Case cases[] = {{"0", false}, {"0.5", false}, {"abc", false}, {"", false}, {"-3", false},
                          {"1", true},  {"2x", true},   {"1.5", true},  {" 7", true}};
    // Each text goes through both kinds of field, which share the limit but not the wording. For
    // example \"2x\" reads as 2 and passes, \"abc\" and the empty text give no number and fail,
    // and 0.5 fails because the smallest accepted value is 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        // An empty string from refusal means the value is accepted.
        EXPECT_EQ(CompanySettings::refusal(Field::SalesOrderPrintQty, text), c.accepted ? QString() : qty);
        EXPECT_EQ(CompanySettings::refusal(Field::KeyPressDelay, text), c.accepted ? QString() : delay);
    }
    EXPECT_EQ(CompanySettings::printQuantity(QStringLiteral("2x")), 2);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would
    // give 3 for the first, and cutting off the fraction would give 3 for the second.
    EXPECT_EQ(CompanySettings::printQuantity(QStringLiteral("2.5")), 2);
    EXPECT_EQ(CompanySettings::printQuantity(QStringLiteral("3.5")), 4);

    // The backslash is added only where it is lacking, so storing a folder again does not make it
    // grow. An empty folder stays empty and does not become a lone backslash.
    EXPECT_EQ(CompanySettings::imageDirectoryToStore(QStringLiteral("C:\\Pictures")), QStringLiteral("C:\\Pictures\\"));
    EXPECT_EQ(CompanySettings::imageDirectoryToStore(QStringLiteral("C:\\Pictures\\")), QStringLiteral("C:\\Pictures\\"));
    EXPECT_EQ(CompanySettings::imageDirectoryToStore(QString()), QString());
}

// Walks one form through the refusals in turn, with the row count staying at 0 until every check
// passes. Each step repairs the previous fault before it brings in the next, so each message can
// be tied to one cause.
TEST_F(CompanySettingsTest, AFirstSaveOnAnEmptyTableChecksPermissionFieldsAndNumbersThenStoresTheRow)
{
    ASSERT_EQ(companyRows(), 0);
    frmCompanyInfo* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Setup"));
    EXPECT_EQ(f->txtCompany->text(), QString());
    // Index -1 means that no state is chosen yet, so a new company does not silently get the first
    // one in the list.
    EXPECT_EQ(f->cmbState->currentIndex(), -1);
    EXPECT_EQ(f->cmbState->count(), 52);
    EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("txtLogo")), nullptr);

    // Nobody has logged in yet.
    fillValid(f);
    messages.answerOk(QStringLiteral("You do not have permission to save this record."));
    // All boxes are valid at this point, which leaves the missing permission as the only ground
    // for refusal.
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_EQ(companyRows(), 0);

    // A user who holds "Company Info" may save.
    signInAs(addUser(conn(), QStringLiteral("clerk"), {QString::fromUtf8(perm::CompanyInfo)}));
    f->txtCompany->clear();
    messages.answerOk(QStringLiteral("Company is required."));
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Company is required.")) << "the state chosen is not asked for";
    EXPECT_EQ(messages.last().title, QStringLiteral("Required Fields"));
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);

    // A number field that was never entered is checked at the save all the same.
    fillValid(f);
    // Clearing the box from code raises no leave event, so only the check inside the save can
    // catch it.
    f->txtKeyPressDelay->clear();
    messages.answerOk(QStringLiteral("Quantity must be greater than 0."));
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
    f->txtKeyPressDelay->setText(QStringLiteral("1.5"));
    // Text that begins with no digits counts as no number and is refused like 0.
    f->txtPickTicketPrintQty->setText(QStringLiteral("letters"));
    messages.answerOk(QStringLiteral("Print quantity must be greater than 0."));
    f->btnSave_Click();
    EXPECT_EQ(companyRows(), 0);
    // The refused saves leave the form open with its contents, so the user can correct them.
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmCompanyInfo")});

    f->txtPickTicketPrintQty->setText(QStringLiteral("4"));
    f->txtImageDirectory->setText(QStringLiteral("C:\\Pictures"));
    f->txtPhone->setValue(QStringLiteral("5551234567"));
    f->txtEmailNotification->setText(QStringLiteral("reqs@example.com"));
    f->btnSave_Click();
    // Nothing pending means that every queued reply was used, so each expected message did appear.
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(openWindows().isEmpty());

    ASSERT_EQ(companyRows(), 1);
    db::Query q(conn(), QStringLiteral("SELECT * FROM Company"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("Name")), QStringLiteral("Weft & Warp Textiles"));
    EXPECT_EQ(q.text(QStringLiteral("State")), QStringLiteral("NC"));
    EXPECT_EQ(q.text(QStringLiteral("ImageDirectory")), QStringLiteral("C:\\Pictures\\"));
    // The box was given ten bare digits, and the column holds them in the punctuated form.
    EXPECT_EQ(q.text(QStringLiteral("Phone")), QStringLiteral("(555) 123-4567"));
    EXPECT_EQ(q.text(QStringLiteral("ReqEmailAddress")), QStringLiteral("reqs@example.com"));
    EXPECT_EQ(q.text(QStringLiteral("Address1")), QString());
    EXPECT_DOUBLE_EQ(q.toDouble(QStringLiteral("KeyPressDelay")), 1.5);
    EXPECT_EQ(q.toInt(QStringLiteral("SalesOrderPrintQty")), 2);
    EXPECT_EQ(q.toInt(QStringLiteral("PickTicketPrintQty")), 4);
    // Stored as numbers, so the database can compare them.
    EXPECT_TRUE(db::exists(conn(), QStringLiteral("SELECT 1 FROM Company WHERE InvoicePrintQty = 3 AND KeyPressDelay > 1")));

    // The program-wide state took the new row.
    EXPECT_EQ(AppState.CompanyName, QStringLiteral("Weft & Warp Textiles"));
    EXPECT_DOUBLE_EQ(AppState.KeyPressDelay, 1.5);
    EXPECT_EQ(AppState.ImageDirectory, QStringLiteral("C:\\Pictures\\"));
}

TEST_F(CompanySettingsTest, ASaveUpdatesTheOneRowKeepsTheLogoAndPutsTheCompanyPrintQuantitiesInForce)
{
    // The logo and the NULL image folder are there to show what a save does with values the user
    // did not touch.
    db::exec(conn(),
             QStringLiteral("INSERT INTO Company (Name, State, Logo, KeyPressDelay, ImageDirectory, SalesOrderPrintQty, "
                            "InvoicePrintQty, PackingSlipPrintQty, PickTicketPrintQty, Fax) "
                            "VALUES ('Old Name', 'TX', 'logo.bmp', 2, NULL, 1, 1, 1, 1, '')"));
    // A user whose own invoice quantity replaced the company's at login.
    const int ann = addUser(conn(), QStringLiteral("ann"), {QString::fromUtf8(perm::CompanyInfo)}, QStringLiteral("User"),
                            {{QStringLiteral("InvoicePrintQty"), 5}});
    // The company row is loaded before Ann signs in, so that her 5 replaces the company's 1. In
    // the opposite order the load would put the company's quantity back over hers.
    ASSERT_TRUE(LoadCompanySettings());
    signInAs(ann);
    ASSERT_EQ(AppState.InvoicePrintQty, 5);

    frmCompanyInfo* f = open();
    EXPECT_EQ(f->txtCompany->text(), QStringLiteral("Old Name"));
    EXPECT_EQ(f->cmbState->currentText(), QStringLiteral("TX"));
    // The form has no box for the logo, so it keeps the loaded value itself; the check after the
    // save shows that the column still holds it.
    EXPECT_EQ(f->loadedLogo(), QStringLiteral("logo.bmp"));
    EXPECT_EQ(f->txtKeyPressDelay->text(), QStringLiteral("2"));
    EXPECT_EQ(f->txtImageDirectory->text(), QString());
    EXPECT_EQ(f->txtFax->value(), QString());

    f->txtCompany->setText(QStringLiteral("New Name"));
    f->txtInvoicePrintQty->setText(QStringLiteral("2"));
    f->btnSave_Click();
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(companyRows(), 1);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT Logo FROM Company")).toString(), QStringLiteral("logo.bmp"));
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT ImageDirectory FROM Company")).toString(), QString());
    EXPECT_EQ(AppState.CompanyName, QStringLiteral("New Name"));
    // The company's quantities are in force until the next login.
    EXPECT_EQ(AppState.InvoicePrintQty, 2);
    // The save put the company's 2 in force even though Ann's own row says 5; signing in again
    // applies her value once more.
    signInAs(ann);
    EXPECT_EQ(AppState.InvoicePrintQty, 5);
}

// Calls the leave handlers directly, pairing each box with its own handler and message in a table.
// A new number field needs a row here and one more in the final count.
TEST_F(CompanySettingsTest, LeavingANumberFieldRefusesValuesBelowOne)
{
    frmCompanyInfo* f = open();
    struct Case {
        QLineEdit* box;
        void (frmCompanyInfo::*leave)();
        QString refusal;
    };
    const QString qty = QStringLiteral("Print quantity must be greater than 0.");
    const Case cases[] = {
        {f->txtKeyPressDelay, &frmCompanyInfo::txtKeyPressDelay_LostFocus, QStringLiteral("Quantity must be greater than 0.")},
        {f->txtSalesOrderPrintQty, &frmCompanyInfo::txtSalesOrderPrintQty_LostFocus, qty},
        {f->txtInvoicePrintQty, &frmCompanyInfo::txtInvoicePrintQty_LostFocus, qty},
        {f->txtPackingSlipPrintQty, &frmCompanyInfo::txtPackingSlipPrintQty_LostFocus, qty},
        {f->txtPickTicketPrintQty, &frmCompanyInfo::txtPickTicketPrintQty_LostFocus, qty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        // 0.5 is above zero but below the limit, while 1 is the lowest value that passes.
        c.box->setText(QStringLiteral("0.5"));
        messages.answerOk(c.refusal);
        (f->*c.leave)();
        EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
        EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
        c.box->setText(QStringLiteral("1"));
        (f->*c.leave)();
        // No reply is queued for the second leave, so an accepted value must not raise a box.
        EXPECT_EQ(messages.pending(), 0);
    }
    // Five boxes with one refusal each; a sixth message would mean that a 1 was refused.
    EXPECT_EQ(messages.shown().size(), 5u);
}

TEST_F(CompanySettingsTest, TheSetupItemNeedsCompanyInfoWhileTheUserEditorOpensForEveryone)
{
    // This user has no grants, so the refusal comes from the menu item's own permission check.
    signInAs(addUser(conn(), QStringLiteral("plain")));
    messages.answerOk(QStringLiteral("You do not have permission to view this screen."));
    chooseMenuItem(QStringLiteral("CompanyInfo"));
    EXPECT_TRUE(openWindows().isEmpty());
    chooseMenuItem(QStringLiteral("UserEntry"));
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmUserEntry")});

    signInAdmin();
    chooseMenuItem(QStringLiteral("CompanyInfo"));
    // The user editor is still open from the step before, and the list follows opening order, so
    // it comes first.
    EXPECT_EQ(openWindows(), (QStringList{QStringLiteral("frmUserEntry"), QStringLiteral("frmCompanyInfo")}));
}

} // namespace
