// Leaving the customer box: the header reset and filled from the customer,
// the account position with its warning colours, the past-due question, the
// partner's presets, "(Add New Customer)" and the container order.
#include "OrderEntryFixture.h"
#include "PastDueDouble.h"
#include "orders/HandOffs.h"
#include "platform/core/Clock.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/format/NumberFormat.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

// Drives the customer box of frmOrderEntry and reads the header back from its widgets. The tests
// put customers and invoices into the database through conn(), open a window, and call leave(),
// which chooses an entry and runs cmbCustomer_LostFocus(); choosing alone copies nothing into the
// header. A customer added while a window is open needs BindCustomers() before it can be chosen.
// PastDueDouble takes the place of the past-due question: it lists the names asked in `asked`, and
// when built without an argument it leaves the window disabled until answer() is called. Message
// boxes are answered through `messages`, before the click that raises them.
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

// Reads the Base role, the background behind a line edit's text. The colour of a box without a
// warning depends on the style, so the tests compare with another box of the same window and not
// with white.
QColor colour(const QLineEdit* box)
{
    return box->palette().color(QPalette::Base);
}

// Adds a 30-day term and an active sales rep to the base fixture, for customers that name them.
// Plain Buyer, ACME and ZUROVE RESIDENTIAL are not added by these tests, which rely on the base
// fixture for them.
class CustomerBox : public OrderEntryTest {
protected:
    void SetUp() override
    {
        // Has to run first, because the rows below are written through conn(). They are in place
        // before a window opens, so its term and rep lists can hold them without being bound
        // again.
        OrderEntryTest::SetUp();
        db::exec(conn(), u"INSERT INTO Term (Name, DueDays) VALUES ('Net 30', 30)"_s);
        rita = addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
    }

    // Chooses the customer and leaves the box.
    static void leave(frmOrderEntry* f, const QString& customer)
    {
        // An empty name means a box with nothing chosen, index -1, which is also the state a "No"
        // to the question leaves behind.
        if (customer.isEmpty())
            f->cmbCustomer->chooseIndex(-1);
        else
            ASSERT_TRUE(f->cmbCustomer->choose(customer)) << customer.toStdString();
        // Called directly, so the handler runs whether or not the test window has the keyboard
        // focus. A failed ASSERT_TRUE above returns from leave() only, and the calling test
        // carries on without the box having been left.
        f->cmbCustomer_LostFocus();
    }

    // An invoice of the customer for `total`, dated `day`.
    void invoice(const QString& customer, const char* total, const QDate& day)
    {
        // An invoice needs a shipment and a shipment needs an order, so all three are made, the
        // first two without lines. The total comes in as text so that 39.99 does not pass through
        // a double.
        const int order = addOrder(conn(), customer, {});
        addInvoice(conn(), addShipment(conn(), order, {}),
                   {{u"Total"_s, QVariant::fromValue(money(total))}, {u"InvoiceDate"_s, day}});
    }

    // User ID of the active rep, set in SetUp() because the user must be inserted first. A
    // customer's SalesRep column holds such an ID, not a name.
    int rita = 0;
};

TEST_F(CustomerBox, TheCustomersColumnsFillTheHeaderAfterTheReset)
{
    // The ship and bill columns hold different values throughout, so two boxes filled from each
    // other's column would show up.
    addCustomer(conn(), u"Harbor Interiors"_s,
                {{u"OceanFreightRate"_s, 1.25}, {u"RetainItemPrice"_s, 1},
                 {u"ShipTo"_s, u"Harbor Warehouse"_s}, {u"ShipAddress1"_s, u"1 Dock St"_s},
                 {u"ShipAddress2"_s, u"Bay 4"_s}, {u"ShipCity"_s, u"Savannah"_s}, {u"ShipState"_s, u"GA"_s},
                 {u"ShipZip"_s, u"31401"_s}, {u"ShipContact"_s, u"Sam"_s}, {u"ShipPhone"_s, u"555-0101"_s},
                 {u"ShipFax"_s, u"555-0102"_s}, {u"BillTo"_s, u"Harbor Interiors LLC"_s},
                 {u"BillAddress1"_s, u"9 Main St"_s}, {u"BillAddress2"_s, u"Suite 2"_s}, {u"BillCity"_s, u"Charlotte"_s},
                 {u"BillState"_s, u"NC"_s}, {u"BillZip"_s, u"28202"_s}, {u"BillContact"_s, u"Bea"_s},
                 {u"BillPhone"_s, u"555-0201"_s}, {u"BillFax"_s, u"555-0202"_s}, {u"Discounts"_s, 5},
                 {u"TaxRate"_s, 7.25}, {u"Terms"_s, u"Net 30"_s}, {u"FreightAcct"_s, u"FX-77"_s},
                 {u"Memo"_s, u"Call before delivery"_s}, {u"Memo2"_s, u"Pays late"_s}, {u"SalesRep"_s, rita},
                 {u"CreditLimit"_s, 5000}});
    frmOrderEntry* f = open();
    // What the reset empties and what it leaves.
    f->txtOrderNumber->setText(u"PO-1"_s);
    f->txtInvoiceMemo->setPlainText(u"old"_s);
    // Of the three boxes filled by hand this one outlives the reset: it still reads 12 below,
    // while the order number and the invoice memo come back empty.
    f->txtFreight->setText(u"12"_s);
    leave(f, u"Harbor Interiors"_s);

    // Lookups are compared by the text they show. The order type was not set by the test or the
    // customer, so REGULAR in the last row comes from the window itself.
    const QList<std::pair<QString, QString>> shown{
        {f->txtFreightRate->text(), u"1.25"_s},
        {f->txtShipto->text(), u"Harbor Warehouse"_s},
        {f->txtShipAddress1->text(), u"1 Dock St"_s},
        {f->txtShipAddress2->text(), u"Bay 4"_s},
        {f->txtShipCity->text(), u"Savannah"_s},
        {ui::chosenText(f->cmbShipState), u"GA"_s},
        {f->txtShipZip->text(), u"31401"_s},
        {f->txtShipContact->text(), u"Sam"_s},
        {f->txtShipPhone->text(), u"555-0101"_s},
        {f->txtShipFax->text(), u"555-0102"_s},
        {f->txtBillTo->text(), u"Harbor Interiors LLC"_s},
        {f->txtBillAddress1->text(), u"9 Main St"_s},
        {f->txtBillAddress2->text(), u"Suite 2"_s},
        {f->txtBillCity->text(), u"Charlotte"_s},
        {ui::chosenText(f->cmbBillState), u"NC"_s},
        {f->txtBillZip->text(), u"28202"_s},
        {f->txtBillContact->text(), u"Bea"_s},
        {f->txtBillPhone->text(), u"555-0201"_s},
        {f->txtBillFax->text(), u"555-0202"_s},
        {f->txtDiscountPercent->text(), u"5"_s},
        {f->txtTaxPercent->text(), u"7.25"_s},
        {ui::chosenText(f->cmbTerms), u"Net 30"_s},
        {f->txtAcctNo->text(), u"FX-77"_s},
        {f->txtMemo->toPlainText(), u"Call before delivery"_s},
        {f->txtMemo2->toPlainText(), u"Pays late"_s},
        {ui::chosenText(f->cmbSalesRep), u"Rita Rep"_s},
        {f->txtCreditLimit->text(), u"$5,000"_s},
        {f->txtOrderNumber->text(), u""_s},
        {f->txtInvoiceMemo->toPlainText(), u""_s},
        {f->txtFreight->text(), u"12"_s},
        {ui::chosenText(f->cmbOrderType), u"REGULAR"_s},
    };
    // EXPECT_EQ lets the loop go on, so one run reports all wrong boxes. Rows count from 0: row 0
    // is the freight rate, row 20 the tax percent.
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].first, shown[i].second) << "row " << i;
    // Ticked by the customer's RetainItemPrice of 1.
    EXPECT_TRUE(f->chkPriceHistory->isChecked());
    // The name shown was checked above; this proves that the entry behind it carries the user's
    // ID.
    EXPECT_EQ(f->cmbSalesRep->chosenKey().toInt(), rita);

    // A customer whose columns are empty after one that had them: the
    // freight rate stays, the percents are empty, terms, states and rep unchosen.
    addCustomer(conn(), u"Bare Goods"_s,
                {{u"OceanFreightRate"_s, QVariant()}, {u"Discounts"_s, QVariant()}, {u"TaxRate"_s, QVariant()},
                 {u"CreditLimit"_s, QVariant()}});
    f->BindCustomers();
    leave(f, u"Bare Goods"_s);
    EXPECT_EQ(f->txtFreightRate->text(), u"1.25"_s);
    // The tick left by Harbor Interiors must not carry over to a customer that was given no
    // RetainItemPrice.
    EXPECT_FALSE(f->chkPriceHistory->isChecked());
    EXPECT_EQ(f->txtShipto->text(), u""_s);
    EXPECT_EQ(f->cmbShipState->currentIndex(), -1);
    EXPECT_EQ(f->cmbBillState->currentIndex(), -1);
    EXPECT_EQ(f->txtDiscountPercent->text(), u""_s);
    EXPECT_EQ(f->txtTaxPercent->text(), u""_s);
    EXPECT_EQ(f->cmbTerms->currentIndex(), -1);
    EXPECT_EQ(f->cmbSalesRep->currentIndex(), -1);
    // A null limit is shown as zero. The expected text comes from the formatter with the same
    // pattern, so this test does not fix how a zero is written.
    EXPECT_EQ(f->txtCreditLimit->text(), format::number(Money(), u"$0,00#.##"));
    EXPECT_EQ(f->txtMemo->toPlainText(), u""_s);
}

// One window goes through all the cases in turn, each with a customer of its own, so a colour set
// by one case has to be taken back by the next.
TEST_F(CustomerBox, TheWarningsColourTheBoxesAndRefuseNothing)
{
    const QDate today = core::Clock::today();
    // Ninety days back falls into the older balance. An invoice of 60 days ago still counts as
    // recent: in the fifth case its 40 joins today's 60 to make 100.
    const QDate old = today.addDays(-90);
    // One customer and what the window should show for it. The table is built before a window is
    // open, when the normal colour is not yet known, so an invalid QColor marks "no warning" and
    // is replaced at the comparison.
    struct Case {
        const char* name;
        QList<std::pair<const char*, QDate>> invoices;
        QVariant limit;
        QColor older;  // of txtCustomerBalance2; invalid: normal
        QColor credit; // of txtCreditLimit; invalid: normal
        // Expected text of txtCustomerBalance, with neither currency sign nor trailing zeros.
        const char* recent;
        const char* olderText;
    };
    // An older balance of 0.01 gives no warning, 0.02 turns Yellow. A limit of 0 means no limit,
    // even with 900 + 900 owed; -5 is Red with nothing owed at all. Against a limit of 100, 60 +
    // 40 reaches it and turns Yellow, while 60 + 39.99 = 99.99 does not.
    const QList<Case> cases{
        {"older a cent", {{"0.01", old}}, 0, {}, {}, "0", "0.01"},
        {"older two cents", {{"0.02", old}}, 0, Yellow, {}, "0", "0.02"},
        {"no limit whatever the balance", {{"900", today}, {"900", old}}, 0, Yellow, {}, "900", "900"},
        {"negative limit", {}, -5, {}, Red, "0", "0"},
        {"balance equal to the limit", {{"60", today}, {"40", today.addDays(-60)}}, 100, {}, Yellow, "100", "0"},
        {"balance under the limit", {{"60", today}, {"39.99", old}}, 100, Yellow, {}, "60", "39.99"},
    };
    frmOrderEntry* f = open();
    // Taken before a customer is chosen. The loop also asserts that this box keeps this colour in
    // each case, which makes it a fair reference.
    const QColor normal = colour(f->txtCustomerBalance);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the customer's name. The names differ, so the invoices of one
        // case do not count in another's balance.
        const QString name = QString::fromLatin1(c.name);
        addCustomer(conn(), name, {{u"CreditLimit"_s, c.limit}});
        for (const auto& [total, day] : c.invoices)
            invoice(name, total, day);
        f->BindCustomers();
        leave(f, name);
        EXPECT_EQ(f->txtCustomerBalance->text(), QString::fromLatin1(c.recent));
        EXPECT_EQ(f->txtCustomerBalance2->text(), QString::fromLatin1(c.olderText));
        EXPECT_EQ(colour(f->txtCustomerBalance2), c.older.isValid() ? c.older : normal);
        EXPECT_EQ(colour(f->txtCreditLimit), c.credit.isValid() ? c.credit : normal);
        // None of these customers has paid anything, so there is no average; it reads N/A and not
        // 0.
        EXPECT_EQ(f->txtAverageDays->text(), u"N/A"_s);
        EXPECT_EQ(colour(f->txtCustomerBalance), normal);
    }
    // Days to pay: an invoice of 20 days ago paid 8 days after it.
    addCustomer(conn(), u"Prompt Payer"_s);
    invoice(u"Prompt Payer"_s, "50", today.addDays(-20));
    // invoice() returns no ID, so the highest one is taken as the row just added. The payment is
    // dated 12 days ago: 20 - 12 = 8 days to pay, and 50 - 50 leaves a balance of 0.
    addPayment(conn(), scalar(u"SELECT MAX(ID) FROM Invoice"_s).toInt(), money("50"), {}, today.addDays(-12));
    f->BindCustomers();
    leave(f, u"Prompt Payer"_s);
    EXPECT_EQ(f->txtAverageDays->text(), u"8"_s);
    EXPECT_EQ(f->txtCustomerBalance->text(), u"0"_s);
    EXPECT_TRUE(messages.shown().empty()) << "the warnings are colours only";
}

TEST_F(CustomerBox, AnEmptyBoxResetsTheHeaderAndAsksNothing)
{
    // Here to count what is asked; this test calls no answer().
    PastDueDouble question(true);
    // This customer earns both warnings, Red for the limit of -5 and Yellow for the older 0.02
    // invoiced next, so the reset has two colours to take back.
    addCustomer(conn(), u"Limited"_s, {{u"CreditLimit"_s, -5}, {u"BillTo"_s, u"Limited Inc"_s}});
    invoice(u"Limited"_s, "0.02", core::Clock::today().addDays(-90));
    frmOrderEntry* f = open();
    leave(f, u"Limited"_s);
    EXPECT_EQ(question.asked.size(), 1);
    f->txtOrderNumber->setText(u"PO-9"_s);

    leave(f, {});
    EXPECT_EQ(question.asked.size(), 1) << "no question without a customer";
    EXPECT_EQ(f->txtOrderNumber->text(), u""_s);
    EXPECT_EQ(f->txtBillTo->text(), u""_s);
    EXPECT_EQ(f->txtCustomerBalance->text(), u"0"_s);
    EXPECT_EQ(f->txtCustomerBalance2->text(), u"0"_s);
    EXPECT_EQ(f->txtAverageDays->text(), u"N/A"_s);
    // The limit keeps its text and loses only its colour, unlike the two balances and the average,
    // which go back to their empty values.
    EXPECT_EQ(f->txtCreditLimit->text(), format::number(money("-5"), u"$0,00#.##")) << "the limit keeps its text";
    // Read after the reset from the recent balance box, which takes no warning colour.
    const QColor normal = colour(f->txtCustomerBalance);
    EXPECT_EQ(colour(f->txtCreditLimit), normal);
    EXPECT_EQ(colour(f->txtCustomerBalance2), normal);
}

TEST_F(CustomerBox, ARepWhoIsNotListedIsAddedOnceAndAMissingUserLeavesNone)
{
    // An inactive user is left out of the rep list when the window opens, so the first customer
    // naming this one forces an extra entry.
    const int former = addUser(conn(), u"Former Rep"_s, {}, u"Sales Rep"_s, {{u"Inactive"_s, 1}});
    addCustomer(conn(), u"Old Friend"_s, {{u"SalesRep"_s, former}});
    // No user has the ID 9999, so there is no name to add to the list.
    addCustomer(conn(), u"Orphan"_s, {{u"SalesRep"_s, 9999}});
    frmOrderEntry* f = open();
    const int reps = f->cmbSalesRep->count();
    leave(f, u"Old Friend"_s);
    EXPECT_EQ(ui::chosenText(f->cmbSalesRep), u"Former Rep"_s);
    EXPECT_EQ(f->cmbSalesRep->chosenKey().toInt(), former);
    EXPECT_EQ(f->cmbSalesRep->count(), reps + 1);
    // Another customer in between makes the next choice of Old Friend a real change, so the rep is
    // looked up again with the extra entry already in the list.
    leave(f, u"Plain Buyer"_s);
    leave(f, u"Old Friend"_s);
    EXPECT_EQ(f->cmbSalesRep->count(), reps + 1) << "found by its ID the second time";
    EXPECT_EQ(f->cmbSalesRep->chosenKey().toInt(), former);

    leave(f, u"Orphan"_s);
    // An unknown ID leaves the rep unchosen, clears the former one and adds no blank entry.
    EXPECT_EQ(f->cmbSalesRep->currentIndex(), -1);
    EXPECT_EQ(f->cmbSalesRep->count(), reps + 1);
}

TEST_F(CustomerBox, ThePastDueQuestionHoldsTheWindowUntilItAnswers)
{
    // Held in an optional so that the question can be withdrawn part way through the test. It is
    // built without an argument, so it waits for answer().
    std::optional<PastDueDouble> question(std::in_place);
    frmOrderEntry* f = open();
    leave(f, u"ZUROVE RESIDENTIAL"_s);
    EXPECT_EQ(question->asked, QStringList{u"ZUROVE RESIDENTIAL"_s});
    // Disabling the window keeps the clerk from going on with the order while the question is
    // open.
    EXPECT_FALSE(f->isEnabled());
    // The partner's presets are in place before the answer.
    EXPECT_EQ(ui::chosenText(f->cmbOrderType), u"ZUROVE - DROP SHIP"_s);
    EXPECT_EQ(ui::chosenText(f->cmbItemStatus), u"CONFIRMED-IN STOCK"_s);

    // "No" clears only the customer.
    question->answer(false);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    EXPECT_EQ(ui::chosenText(f->cmbOrderType), u"ZUROVE - DROP SHIP"_s);
    EXPECT_EQ(ui::chosenText(f->cmbItemStatus), u"CONFIRMED-IN STOCK"_s);
    // A "No" does not roll back the header: the terms copied from the customer stay, as do the
    // presets.
    EXPECT_EQ(ui::chosenText(f->cmbTerms), u"Net 60"_s) << "what was copied stays";

    // "Yes" keeps it.
    addCustomer(conn(), u"Owing"_s, {{u"BillTo"_s, u"Owing Ltd"_s}});
    f->BindCustomers();
    leave(f, u"Owing"_s);
    EXPECT_FALSE(f->isEnabled());
    question->answer(true);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"Owing"_s);
    EXPECT_EQ(f->txtBillTo->text(), u"Owing Ltd"_s);
    // The presets belong to the partner only; leaving the box with another customer puts the order
    // type back to REGULAR.
    EXPECT_EQ(ui::chosenText(f->cmbOrderType), u"REGULAR"_s);

    // An answer after the window closed reaches nothing.
    leave(f, u"Plain Buyer"_s);
    messages.answerDiscard(u"Save the new order?"_s);
    f->btnExit_Click();
    workspace.reset();
    // No event loop runs here, so deletions put off with deleteLater() would wait. This carries
    // them out at once, so that the window is gone before the answer arrives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // f no longer points to a window here. The test passes if the late answer finds that out and
    // touches nothing.
    question->answer(true);

    // While receivables provides no question every customer passes at once.
    question.reset();
    // The double is destroyed by now, so nobody provides the question. f gets a new window,
    // because the former one went with its workspace.
    f = open();
    leave(f, u"ACME"_s);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"ACME"_s);
}

TEST_F(CustomerBox, AddNewCustomerOpensTheEditorAfterTheReset)
{
    int opened = 0;
    // Provides the customer editor for this test and counts how often it is opened.
    handoff::Provided editor{orders::customerEntryWindow, {.openForNewCustomer = [&] { ++opened; }}};
    PastDueDouble question(true);
    // A limit of 300 and the 40 owed below it give the account boxes values that can be recognised
    // after the reset.
    addCustomer(conn(), u"Limited"_s, {{u"CreditLimit"_s, 300}});
    invoice(u"Limited"_s, "40", core::Clock::today());
    frmOrderEntry* f = open();
    leave(f, u"Limited"_s);
    f->txtOrderNumber->setText(u"PO-3"_s);
    EXPECT_EQ(question.asked.size(), 1);

    // This entry is an action and not a customer: the header is reset and the editor opened, but
    // no account is looked up.
    leave(f, u"(Add New Customer)"_s);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(question.asked.size(), 1) << "no question for the editor";
    EXPECT_EQ(f->txtOrderNumber->text(), u""_s);
    EXPECT_EQ(f->txtCustomerBalance->text(), u"40"_s) << "the account boxes keep what they showed";
    // The pattern "$0,00#.##" writes at least four digits before the point, so 300 becomes $0,300
    // while 5000 becomes $5,000.
    EXPECT_EQ(f->txtCreditLimit->text(), u"$0,300"_s);

    // The editor's hand-back chooses the new customer; leaving the box copies its defaults.
    addCustomer(conn(), u"Fresh Fabrics"_s, {{u"BillTo"_s, u"Fresh Fabrics Co"_s}});
    // BindCustomers() is not called here: the hand-back itself has to bring the new name into the
    // list before choosing it.
    orders::newCustomerSaved(u"Fresh Fabrics"_s);
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"Fresh Fabrics"_s);
    // Still empty from the reset, since the hand-back chooses the customer without running the
    // leave handler.
    EXPECT_EQ(f->txtBillTo->text(), u""_s);
    f->cmbCustomer_LostFocus();
    EXPECT_EQ(f->txtBillTo->text(), u"Fresh Fabrics Co"_s);
    // One question for Limited and one for Fresh Fabrics.
    EXPECT_EQ(question.asked.size(), 2);
}

TEST_F(CustomerBox, TheFormerCustomerChosenAgainRefillsTheHeaderAndEveryLeaveAsks)
{
    // Opens nothing and saves nothing, like an editor closed without a new customer.
    handoff::Provided editor{orders::customerEntryWindow, {.openForNewCustomer = [] {}}};
    std::optional<PastDueDouble> question(std::in_place);
    addCustomer(conn(), u"Harbor Interiors"_s,
                {{u"BillTo"_s, u"Harbor Interiors LLC"_s}, {u"ShipTo"_s, u"Harbor Dock"_s}, {u"Terms"_s, u"Net 30"_s},
                 {u"Discounts"_s, 3}, {u"Memo"_s, u"Default memo"_s}});
    // The five values that come from the customer's own columns. A header left empty by the reset
    // fails all of them.
    const auto expectHarborHeader = [](frmOrderEntry* f) {
        EXPECT_EQ(f->txtBillTo->text(), u"Harbor Interiors LLC"_s);
        EXPECT_EQ(f->txtShipto->text(), u"Harbor Dock"_s);
        EXPECT_EQ(ui::chosenText(f->cmbTerms), u"Net 30"_s);
        EXPECT_EQ(f->txtDiscountPercent->text(), u"3"_s);
        EXPECT_EQ(f->txtMemo->toPlainText(), u"Default memo"_s);
    };
    frmOrderEntry* f = open();
    leave(f, u"Harbor Interiors"_s);
    question->answer(true);

    // "(Add New Customer)" resets the header; the editor is left without a
    // save and the former customer chosen again: the header is filled anew.
    leave(f, u"(Add New Customer)"_s);
    EXPECT_EQ(f->txtBillTo->text(), u""_s);
    // The same name as before the reset. Comparing it only with the last customer copied would
    // take this for no change and leave the header empty.
    leave(f, u"Harbor Interiors"_s);
    expectHarborHeader(f);
    EXPECT_EQ(question->asked, (QStringList{u"Harbor Interiors"_s, u"Harbor Interiors"_s}));
    question->answer(true);

    // Answered "No", then the same customer chosen again: asked again, and
    // the header it shows is its own.
    leave(f, u"Harbor Interiors"_s);
    question->answer(false);
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    leave(f, u"Harbor Interiors"_s);
    // Asked at the first choice, after "(Add New Customer)", before the "No" and after it: 1 + 1 +
    // 1 + 1 = 4.
    EXPECT_EQ(question->asked.size(), 4);
    EXPECT_FALSE(f->isEnabled());
    question->answer(true);
    expectHarborHeader(f);

    // A stored order's box left as it is: nothing asked, the stored header kept.
    const int id = addOrder(conn(), u"Harbor Interiors"_s, {{.item = velvet, .quantity = 4, .priceEach = money("8.5")}},
                            {{u"Location"_s, u"MAIN"_s}, {u"Memo"_s, u"Rush"_s}});
    messages.answerDiscard(u"Save the new order?"_s);
    f->btnExit_Click();
    f = openStored(id);
    // Emptied so that only what the stored order causes is counted.
    question->asked.clear();
    f->cmbCustomer_LostFocus();
    EXPECT_TRUE(question->asked.isEmpty());
    EXPECT_TRUE(f->isEnabled());
    // The customer's own memo is "Default memo", so "Rush" shows that nothing was copied over the
    // order's.
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Rush"_s);
}

// The question comes when the clerk chooses a customer for a new order;
// a customer the window is given (a stored order from a navigator, shipped
// and with its customer box locked, or its copy) is asked nothing, and a
// "No" that comes after a stored order took the window empties nothing of it.
TEST_F(CustomerBox, AStoredOrderIsShownWithoutThePastDueQuestionAndAnswersNeverEmptyIt)
{
    std::optional<PastDueDouble> question(std::in_place);
    // The Polish and Hebrew letters do not fit into Latin-1, so a narrowing between the database
    // and the list would lose the name.
    const QString customer = u"Łódź Draperies אריגים"_s;
    addCustomer(conn(), customer, {{u"BillTo"_s, u"Łódź Draperies"_s}});
    const int id = addOrder(conn(), customer, {{.item = velvet, .quantity = 4, .priceEach = money("8.5")}},
                            {{u"Location"_s, u"MAIN"_s}});
    // 4 x 8.5 = 34, due in January 2025 and without a payment, so this customer has a past-due
    // invoice that a question could be about.
    addInvoice(conn(), addShipment(conn(), id, {{.orderLine = 1, .quantity = 4}}),
               {{u"Total"_s, QVariant::fromValue(money("34"))}, {u"DueDate"_s, QDate(2025, 1, 2)}});
    open();
    orders::openOrderWindow(id);
    auto* f = ui::Workspace::find<frmOrderEntry>();
    ASSERT_NE(f, nullptr);
    // Leaving the box is the step that asks in a new order; here the customer came with the order
    // and was not chosen by the clerk.
    f->cmbCustomer_LostFocus();
    EXPECT_TRUE(question->asked.isEmpty());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), customer);
    f->btnExit_Click();
    EXPECT_TRUE(f->isUnloaded()) << "nothing changed, nothing to ask";

    // Its copy is a new order for the customer it was given: nothing asked
    // until the clerk chooses one.
    shell::AppState.OrderCopyPending = true;
    f = open();
    // OrderCopyPending has to be set before this call, as it makes the order load as a copy. It is
    // put back to false before the stored order is opened below.
    f->OpenOrder(id);
    f->cmbCustomer_LostFocus();
    EXPECT_TRUE(question->asked.isEmpty());
    leave(f, u"ACME"_s);
    EXPECT_EQ(question->asked, QStringList{u"ACME"_s});
    EXPECT_FALSE(f->isEnabled());

    // The stored order opened from the navigator while the question waits,
    // then "No": the stored order keeps its customer and is unchanged.
    shell::AppState.OrderCopyPending = false;
    messages.answerDiscard(u"Save the new order?"_s);
    // The waiting window holds an unsaved copy, so the answer to the save question is set up
    // first. The stored order then takes over this same window, as its lblID shows.
    orders::openOrderWindow(id);
    ASSERT_EQ(f->lblID->text(), QString::number(id));
    // This "No" was meant for ACME in the copy. It may enable the window again, but must not clear
    // the customer now in the box.
    question->answer(false);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), customer);
    // Closing without a question shows that the late answer did not mark the order as changed.
    f->btnExit_Click();
    EXPECT_TRUE(f->isUnloaded());
}

TEST_F(CustomerBox, TabbingThroughTheBoxKeepsTheHeaderOfItsCustomer)
{
    // Memo and bill-to differ from those of the order below, so copying the defaults over them
    // would be seen.
    addCustomer(conn(), u"Harbor Interiors"_s,
                {{u"BillTo"_s, u"Harbor Interiors LLC"_s}, {u"Memo"_s, u"Default memo"_s}, {u"CreditLimit"_s, 50}});
    invoice(u"Harbor Interiors"_s, "75", core::Clock::today());
    const int id = addOrder(conn(), u"Harbor Interiors"_s, {{.item = velvet, .quantity = 4, .priceEach = money("8.5")}},
                            {{u"Location"_s, u"MAIN"_s}, {u"Memo"_s, u"Rush"_s}, {u"BillTo"_s, u"Harbor, Receiving"_s},
                             {u"OrderDate"_s, QDate(2026, 3, 2)}, {u"ShipFrom"_s, u"Mill"_s}});
    // MovedToPayment is 0, so the 20 still belongs to the order and is shown in its payment box.
    db::exec(conn(), u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod, CheckNo, MovedToPayment) "
                     "VALUES (?, 20, 'Check', '77', 0)"_s,
             {id});
    frmOrderEntry* f = openStored(id);
    f->cmbCustomer_LostFocus();
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Rush"_s);
    EXPECT_EQ(f->txtBillTo->text(), u"Harbor, Receiving"_s);
    EXPECT_EQ(f->dtOrderDate->date(), QDate(2026, 3, 2));
    EXPECT_EQ(f->txtShipFrom->text(), u"Mill"_s);
    EXPECT_EQ(f->txtPayment->text(), u"20"_s);
    EXPECT_FALSE(f->txtDownPaymentID->text().isEmpty());
    EXPECT_EQ(f->lblSubTotal->text(), u"34"_s);
    // The account is shown all the same.
    EXPECT_EQ(f->txtCustomerBalance->text(), u"75"_s);
    // 75 owed is over the limit of 50. The account position is worked out even when the header is
    // left as it is.
    EXPECT_EQ(colour(f->txtCreditLimit), Yellow);
    EXPECT_EQ(f->txtCreditLimit->text(), u"$0,050"_s);
    // A save keeps the one down payment.
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    // The save neither added a second down payment nor dropped the first.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SODownPayment WHERE OrderID = ?"_s, {id}).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT Memo FROM Orders WHERE ID = ?"_s, {id}).toString(), u"Rush"_s);

    // A new order: what was typed after the customer was chosen stays
    // until another customer is chosen; the totals are the lines'.
    f = openOrder();
    f->cmbCustomer_LostFocus();
    enterLine(f, u"Linen Grey"_s, u"10"_s);
    f->txtOrderNumber->setText(u"PO-12"_s);
    // The customer is the same as at the last leave, so the order number typed meanwhile must
    // stay.
    f->cmbCustomer_LostFocus();
    EXPECT_EQ(f->txtOrderNumber->text(), u"PO-12"_s);
    leave(f, u"Harbor Interiors"_s);
    EXPECT_EQ(f->txtOrderNumber->text(), u""_s);
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Default memo"_s);
    // The header reset does not touch the lines: 10 yards at 4 still make 40.
    EXPECT_EQ(f->lblSubTotal->text(), u"40"_s) << "never the reset's 0";
    EXPECT_EQ(f->lblTotal->text(), u"40"_s);
}

TEST_F(CustomerBox, AContainerOrderKeepsItsSalesTypeAfterEveryReset)
{
    orders::OrderLine a;
    a.ItemNumber = 1;
    a.ItemName = u"Velvet Blue"_s;
    a.Item = velvet;
    // 100 x 4.5 = 450, the subtotal expected after each customer below.
    a.Quantity = money("100");
    a.PriceEach = money("4.5");
    // Replaced by a fresh workspace before the hand-off, so that the window found in it is the one
    // opened for the container.
    workspace = std::make_unique<TestWorkspace>();
    orders::openContainerOrder({a});
    frmOrderEntry* f = ui::Workspace::find<frmOrderEntry>();
    ASSERT_NE(f, nullptr);
    // Two customers, so that the sales type has to survive a second reset as well as the first.
    for (const QString& customer : {u"ACME"_s, u"Plain Buyer"_s}) {
        leave(f, customer);
        EXPECT_EQ(ui::chosenText(f->cmbSalesType), u"Container"_s);
        EXPECT_FALSE(f->cmbSalesType->isEnabled());
        EXPECT_EQ(f->lblSubTotal->text(), u"450"_s);
    }
}

TEST_F(CustomerBox, TypingIntoTheCustomerAndBillStateListsPicksTheEntry)
{
    frmOrderEntry* f = open();
    f->cmbCustomer->setFocus();
    QTest::keyClick(f->cmbCustomer, Qt::Key_P);
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"Plain Buyer"_s);
    // keyClick() delivers the key straight to the list, so this box needs no focus of its own.
    QTest::keyClick(f->cmbBillState, Qt::Key_N);
    EXPECT_EQ(ui::chosenText(f->cmbBillState), u"NC"_s);
}

} // namespace
