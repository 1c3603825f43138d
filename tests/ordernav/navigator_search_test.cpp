// The sales order navigator: opening, its lists, the search, the order list
// and its colours, Clear, and the lines of the current order.
#include "OrderNavFixture.h"
#include "ordernav/frmOrderNavigator.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace ordernav;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// The tests insert rows straight through conn(), drive the form by its public handlers and read
// the result back from the grids. The form opens after the rows are in place wherever a test
// chooses them from a box, since choose() must find the entry in the list.
class NavigatorSearch : public OrderNavTest {
protected:
    // Two reps (names are unique here; the search takes the chosen entry's
    // user ID); ACME's orders A123 and 12B, Brill's O'Brien-7,
    // 5%OFF and 55OFF, and one of ACME from before the access date.
    void addOrders()
    {
        // One rep's name begins with the other's, so a match on the beginning of the name would
        // find both reps' orders, while the user ID tells them apart.
        patOne = addUser(conn(), u"patlee1"_s, {}, u"Sales Rep"_s, {{u"Name"_s, u"Pat Lee"_s}});
        patTwo = addUser(conn(), u"patlee2"_s, {}, u"Sales Rep"_s, {{u"Name"_s, u"Pat Lee Jr"_s}});
        a123 = order(u"ACME"_s, u"A123"_s, u"Open"_s, QDate(2026, 3, 10), {{u"SalesRep"_s, patOne}});
        // This is the one order here stated as having its pick ticket printed, so the pick ticket
        // filter must drop exactly this one.
        b12 = order(u"ACME"_s, u"12B"_s, u"Partially Shipped"_s, QDate(2026, 2, 1),
                    {{u"SalesRep"_s, patTwo}, {u"PickTicketPrinted"_s, 1}});
        obrien = order(u"Brill"_s, u"O'Brien-7"_s, u"Void"_s, QDate(2026, 1, 5),
                       {{u"Location"_s, u"Annex"_s}, {u"OrderType"_s, u"CONTAINER"_s}});
        // This and 55OFF are a pair for the wildcard cases: read as a pattern, 5% would match both
        // numbers and so would 5_OFF. Taken as typed, 5% matches this one and 5_OFF matches
        // neither.
        percent = order(u"Brill"_s, u"5%OFF"_s, u"Closed"_s, QDate(2026, 3, 1));
        fives = order(u"Brill"_s, u"55OFF"_s, u"Open"_s, QDate(2026, 3, 2));
        // The number contains 12, so this order would turn up in the "12 anywhere" case if the
        // access date were not applied there too.
        early = order(u"ACME"_s, u"X12"_s, u"Open"_s, QDate(2025, 12, 1));
        // The location and the order type need rows of their own for the two boxes to offer them;
        // naming them on an order is not enough.
        addLocation(conn(), u"Annex"_s);
        db::exec(conn(), u"INSERT INTO OrderType (Name) VALUES ('CONTAINER')"_s);
    }

    // The IDs are 0 until addOrders has run. The case tables copy them when they are built, so
    // addOrders must come first.
    int patOne = 0, patTwo = 0;
    int a123 = 0, b12 = 0, obrien = 0, percent = 0, fives = 0, early = 0;
};

TEST_F(NavigatorSearch, OpensEmptyWithItsListsAndSaysItIsOpenUntilItCloses)
{
    // The two customers separate two readings of Inactive: the list leaves out the value 1, while
    // the warning on leaving the box takes any value that reads as true. With -1 Odd Ltd is
    // therefore offered and still warned about.
    addCustomer(conn(), u"Gone Ltd"_s, {{u"Inactive"_s, 1}});
    addCustomer(conn(), u"Odd Ltd"_s, {{u"Inactive"_s, -1}});
    frmOrderNavigator* n = openNavigator();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(AppState.OrderNavigatorOpen);
    // The form takes nine tenths of the workspace height. The 30 twips of tolerance are two pixels
    // at 96 dpi, room for rounding between the two units.
    EXPECT_NEAR(n->heightTwips(), ui::Workspace::mainSizeTwips().height() * 0.9, 30);
    // Before the first search there is not even a heading row. A search that finds nothing gives
    // one row, so 0 and 1 mean different things.
    EXPECT_EQ(n->vsfgOrders->rows(), 0);
    EXPECT_EQ(n->vsfgItems->rows(), 0);
    EXPECT_EQ(n->cmbStatus->count(), 6);
    EXPECT_EQ(n->cmbStatus->text(5), u"Void"_s);
    EXPECT_TRUE(n->cmbStatus->tickedTexts().isEmpty());
    // Every customer but those whose Inactive is 1, nothing chosen.
    QStringList customers;
    for (int i = 0; i < n->cmbCustomer->count(); ++i)
        customers << n->cmbCustomer->itemText(i);
    EXPECT_TRUE(customers.contains(u"Odd Ltd"_s));
    EXPECT_FALSE(customers.contains(u"Gone Ltd"_s));
    EXPECT_EQ(n->cmbCustomer->currentIndex(), -1);
    EXPECT_EQ(n->dtStartDate->value(), QDate(2026, 3, 15));
    // isVisibleTo asks whether the button would show once the form does, so a form that is itself
    // not on screen cannot make this pass by accident.
    EXPECT_FALSE(n->btnPrintSearchShort->isVisibleTo(n));
    EXPECT_FALSE(n->vsfgOrders->view()->horizontalHeader()->sectionsMovable());

    // Leaving the customer box: the warning for a customer whose Inactive
    // reads as true; none for another or with nothing chosen.
    n->cmbCustomer_LostFocus();
    ASSERT_TRUE(n->cmbCustomer->choose(u"ACME"_s));
    n->cmbCustomer_LostFocus();
    // This covers both calls above, the one with nothing chosen and the one with ACME, so it has
    // to stand before the first answer is queued.
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_TRUE(n->cmbCustomer->choose(u"Odd Ltd"_s));
    // The answer is queued before the handler is called, because the message box opens and must be
    // answered inside that call.
    messages.answerOk(u"This customer is set to InActive Status."_s);
    n->cmbCustomer_LostFocus();
    EXPECT_EQ(messages.last().title, u"Inactive Customer"_s);
    // The warning informs and does not undo: the inactive customer stays chosen.
    EXPECT_EQ(ui::chosenText(n->cmbCustomer), u"Odd Ltd"_s);

    // The menu item again leaves it as it is.
    n->txtOrderNumber->setText(u"12"_s);
    EXPECT_EQ(openNavigator(), n);
    EXPECT_EQ(n->txtOrderNumber->text(), u"12"_s);
    n->btnExit_Click();
    settle();
    EXPECT_FALSE(AppState.OrderNavigatorOpen);
}

TEST_F(NavigatorSearch, TheMenuRefusesAUserWithoutThePermission)
{
    // Signing in with an empty permission list has to come before the menu call, which checks the
    // permission at that moment.
    signIn({});
    messages.answerOk(u"You do not have permission to view this report."_s);
    // A refusal is a null form together with the message, so a caller of openNavigator has to be
    // ready for null.
    EXPECT_EQ(openNavigator(), nullptr);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
}

// Every filter is a bound value: an apostrophe, % and _ typed into the
// order number box are themselves.
TEST_F(NavigatorSearch, EachFilterFindsItsOrders)
{
    addOrders();
    frmOrderNavigator* n = openNavigator();
    using Set = std::function<void(frmOrderNavigator*)>;
    // The helpers take a pointer to a member instead of a box, and return a function that sets the
    // filter later. The table can then name its filters in plain rows and leave the setting to the
    // loop.
    auto choose = [](ui::ComboBox* frmOrderNavigator::*list, const char* text) -> Set {
        // A fatal assertion needs a function returning void, and it leaves just this lambda. The
        // loop would still press Find and compare, so one wrong entry can show up as two failures.
        return [=](frmOrderNavigator* f) { ASSERT_TRUE((f->*list)->choose(QString::fromUtf8(text))); };
    };
    auto type = [](QLineEdit* frmOrderNavigator::*box, const char* text) -> Set {
        return [=](frmOrderNavigator* f) { (f->*box)->setText(QString::fromUtf8(text)); };
    };
    auto tick = [](QStringList statuses) -> Set {
        return [=](frmOrderNavigator* f) {
            // The loop sets each entry one way or the other, so the outcome does not depend on
            // what was ticked before.
            for (int i = 0; i < f->cmbStatus->count(); ++i)
                f->cmbStatus->setTicked(i, statuses.contains(f->cmbStatus->text(i)));
        };
    };
    // The dates are set even when the box stays unticked. That is how the "dates not ticked" case
    // shows that they are ignored: 2/2/2026 to 2/2/2026 would otherwise find nothing.
    auto dates = [](bool ticked, QDate from, QDate to) -> Set {
        return [=](frmOrderNavigator* f) {
            f->chkOrderDate->setChecked(ticked);
            f->dtStartDate->setValue(from);
            f->dtEndDate->setValue(to);
        };
    };
    // The lists in found are compared in order, by customer and then number: 12B before A123,
    // 5%OFF before 55OFF. A start of 6/1/2025 still leaves out the order of 12/1/2025, so the
    // access date stays the lower bound, and the end date counts itself, as 12B of 2/1/2026 is
    // found with that day as the end.
    const struct {
        const char* name;
        Set set;
        QList<int> found;
    } cases[] = {
        {"no filter: from the access date, by customer and number", [](frmOrderNavigator*) {},
         {b12, a123, percent, fives, obrien}},
        {"a customer", choose(&frmOrderNavigator::cmbCustomer, "Brill"), {percent, fives, obrien}},
        {"two statuses", tick({u"Open"_s, u"Void"_s}), {a123, fives, obrien}},
        {"all six: not Closed", tick(navigatorStatuses()), {b12, a123, fives, obrien}},
        {"a start before the access date", dates(true, QDate(2025, 6, 1), QDate(2026, 2, 1)), {b12, obrien}},
        {"a start after it", dates(true, QDate(2026, 2, 2), QDate(2026, 3, 15)), {a123, percent, fives}},
        {"dates not ticked", dates(false, QDate(2026, 2, 2), QDate(2026, 2, 2)), {b12, a123, percent, fives, obrien}},
        {"an end before the start", dates(true, QDate(2026, 3, 1), QDate(2026, 2, 1)), {}},
        {"pick ticket not printed",
         [](frmOrderNavigator* f) { f->chkPickTicket->setChecked(true); }, {a123, percent, fives, obrien}},
        {"12 anywhere in the number", type(&frmOrderNavigator::txtOrderNumber, "12"), {b12, a123}},
        {"an apostrophe", type(&frmOrderNavigator::txtOrderNumber, "O'Brien"), {obrien}},
        {"a percent sign", type(&frmOrderNavigator::txtOrderNumber, "5%"), {percent}},
        {"an underscore", type(&frmOrderNavigator::txtOrderNumber, "5_OFF"), {}},
        {"a ship-to state", choose(&frmOrderNavigator::cmbState, "GA"), {percent, fives, obrien}},
        {"a rep, by the user ID of the entry chosen",
         [this](frmOrderNavigator* f) { ASSERT_TRUE(f->cmbSalesRep->chooseKey(patOne)); }, {a123}},
        {"another rep", [this](frmOrderNavigator* f) { ASSERT_TRUE(f->cmbSalesRep->chooseKey(patTwo)); }, {b12}},
        {"a location", choose(&frmOrderNavigator::cmbLocation, "Annex"), {obrien}},
        {"an order type", choose(&frmOrderNavigator::cmbOrderType, "CONTAINER"), {obrien}},
        {"an order ID", [this](frmOrderNavigator* f) { f->txtID->setText(QString::number(fives)); }, {fives}},
        {"an ID from before the access date",
         [this](frmOrderNavigator* f) { f->txtID->setText(QString::number(early)); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One form serves the whole table, so the filter of the case before has to go first. Clear
        // also unticks the date box, which makes the dates left in the two date boxes harmless.
        n->btnClear_Click();
        // Clear keeps the pick ticket box as it is. Left ticked after its own case, it would drop
        // 12B from the cases that follow, such as "12 anywhere in the number".
        n->chkPickTicket->setChecked(false);
        c.set(n);
        n->btnFind_Click();
        // QList compares element by element, so this checks the sort order and the absence of
        // duplicates as well as which orders were found.
        EXPECT_EQ(listed(n), c.found);
        EXPECT_EQ(n->vsfgOrders->rows(), 1 + int(c.found.size())) << "a heading row above the orders found";
    }
    // No case may raise a message, not even an end date before the start or an ID from before the
    // access date: both simply find nothing.
    EXPECT_TRUE(messages.shown().empty());
}

// This goes through real focus and key events instead of setValue, because it is about how the
// boxes read typed text and what Tab and Return do in them.
TEST_F(NavigatorSearch, TheDateFilterTakesDatesTypedWholeAndRefusesOthers)
{
    addOrders();
    frmOrderNavigator* n = openNavigator();
    n->chkOrderDate->setChecked(true);
    n->chkPickTicket->setChecked(false);
    // Focus starts on another control so that the click below really enters the date box. The
    // events are processed after each move, before keys are sent.
    n->chkOrderDate->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(n->dtStartDate, Qt::LeftButton);
    QApplication::processEvents();
    // Nothing is deleted first: the typed text takes the place of the date in the box. The year
    // may have two digits, and 26 is read as 2026.
    QTest::keyClicks(n->dtStartDate, u"2/2/26"_s);
    QTest::keyClick(n->dtStartDate, Qt::Key_Tab);
    QApplication::processEvents();
    // This is fatal because the keys that follow are about the end date box, and Tab from the
    // start date has to lead there.
    ASSERT_TRUE(n->dtEndDate->hasFocus());
    QTest::keyClicks(n->dtEndDate, u"3/32/2026"_s);
    messages.answerOk(u"End Date must be a date, such as 3/15/2026."_s);
    // Return in a date box starts the search, so the typed text has to be checked before the query
    // runs.
    QTest::keyClick(n->dtEndDate, Qt::Key_Return);
    EXPECT_EQ(n->vsfgOrders->rows(), 0) << "nothing was searched";
    // The refused text stays as typed so that the user can correct it, instead of being replaced
    // by the last good date.
    EXPECT_EQ(n->dtEndDate->text(), u"3/32/2026"_s);
    // One Backspace must take away the whole refused text. If it took just the last character, the
    // keys below would make 3/32/20203/15/2026, which is no date, and a second refusal would
    // follow that no answer was queued for.
    QTest::keyClick(n->dtEndDate, Qt::Key_Backspace);
    QTest::keyClicks(n->dtEndDate, u"03/15/2026"_s);
    QTest::keyClick(n->dtEndDate, Qt::Key_Return);
    EXPECT_EQ(n->dtStartDate->value(), QDate(2026, 2, 2));
    // The order of 2/1/2026 falls one day before the start and is left out, which shows that the
    // typed dates reached the query.
    EXPECT_EQ(listed(n), (QList<int>{a123, percent, fives}));
    // No queued answer is left over, so the refusal really was shown.
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(NavigatorSearch, AnOrderIdThatIsNoWholeNumberIsRefusedAndNothingIsSearched)
{
    addOrders();
    frmOrderNavigator* n = openNavigator();
    n->btnFind_Click();
    // Five orders and the heading row. The list is filled first so that a refused search can be
    // seen to leave it alone, neither emptied nor searched anew.
    ASSERT_EQ(n->vsfgOrders->rows(), 6);
    // The samples are letters, a fraction, digits split by a space, and a number made of digits
    // alone but beyond 2147483647, the largest 32-bit integer. The last must be refused too, not
    // cut down to some other ID.
    for (const char* typed : {"abc", "12.5", "1 2", "99999999999"}) {
        SCOPED_TRACE(typed);
        n->txtID->setText(QString::fromUtf8(typed));
        messages.answerOk(u"The order ID must be a whole number."_s);
        n->btnFind_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_EQ(n->vsfgOrders->rows(), 6);
    }
}

TEST_F(NavigatorSearch, TheListShowsFifteenColumnsOrSixteenWithThePaidAmount)
{
    const int paid = order(u"ACME"_s, u"P-1"_s, u"Partially Paid"_s, QDate(2026, 3, 1),
                           {{u"ShipMethod"_s, u"UPS"_s}, {u"Memo"_s, u"rush"_s}, {u"ShipTo"_s, u"ACME Dock"_s},
                            {u"ShipToAddress1"_s, u"1 Main St"_s}, {u"ShipToAddress2"_s, u"Door 4"_s},
                            {u"ShipToCity"_s, u"Austin"_s}, {u"ShipToState"_s, u"TX"_s}, {u"ShipToZip"_s, u"73301"_s},
                            {u"ShipToPhone"_s, u"555-1000"_s}, {u"Total"_s, 1234.5}, {u"ShipDate"_s, u"3/4/2026"_s}});
    // The paid amount hangs on a chain of order, shipment, invoice and payment, so the rows have
    // to be made in this order, each from the ID of the one before.
    const int invoice = addInvoice(conn(), addShipment(conn(), paid, {{.orderLine = 1, .quantity = 10}}));
    // The two amounts count together in the Amount Paid column: 30.00 + 2.50 = 32.50.
    addPayment(conn(), invoice, Money::fromWhole(30), Money::fromCents(250));
    // This order has no second address line and no payment, which gives the shorter ship-to text
    // and the empty paid cell checked below.
    const int unpaid = order(u"ACME"_s, u"P-2"_s, u"Open"_s, QDate(2026, 3, 2),
                             {{u"ShipTo"_s, u"ACME"_s}, {u"ShipToAddress1"_s, u"9 Side Rd"_s},
                              {u"ShipToCity"_s, u"Waco"_s}, {u"ShipToState"_s, u"TX"_s}, {u"ShipToZip"_s, u"76701"_s}});
    frmOrderNavigator* n = openNavigator();
    n->btnFind_Click();
    grid::Grid* g = n->vsfgOrders;
    ASSERT_EQ(g->cols(), 15);
    EXPECT_EQ(g->text(0, 13), u"OrderID"_s);
    EXPECT_EQ(g->text(0, 14), u"Pict Ticket Printed"_s);
    // The row is looked up by order ID, so the checks do not depend on where the search puts the
    // order.
    const int r = rowOf(n, paid);
    // These are the texts as displayed, with dates and money formatted. The ship-to parts are
    // joined by commas, except that a space stands between state and zip.
    const QStringList shown{u"P-1"_s,       u"ACME"_s,  u"3/1/2026"_s,  u"3/4/2026"_s,
                            u"3/15/2026"_s, u"UPS"_s,   u"Partially Paid"_s, u"$1,234.50"_s,
                            u"rush"_s,      u"ACME Dock, 1 Main St, Door 4, Austin, TX 73301"_s,
                            u"555-1000"_s,  u""_s,      u"3/15/2026"_s, QString::number(paid), u"0"_s};
    for (int col = 0; col < 15; ++col)
        EXPECT_EQ(g->shownText(r, col), shown[col]) << "column " << col;
    // A missing address part leaves no gap: the street is followed directly by the city, without a
    // doubled comma.
    EXPECT_EQ(g->text(rowOf(n, unpaid), ordercol::ShipTo), u"ACME, 9 Side Rd, Waco, TX 76701"_s);
    // The cell keeps the exact amount behind its displayed text, 123450 cents for $1,234.50.
    EXPECT_EQ(g->value(r, ordercol::Total).money(), Money::fromCents(123450));

    // Ticking the box changes nothing until the next search.
    n->chkShowPaid->setChecked(true);
    EXPECT_EQ(g->cols(), 15);
    n->btnFind_Click();
    ASSERT_EQ(g->cols(), 16);
    EXPECT_EQ(g->text(0, ordercol::AmountPaid), u"Amount Paid"_s);
    // The paid amount goes in before the ID and pushes it from column 13 to 14. Code that reads
    // the ID from the list has to allow for both layouts.
    EXPECT_EQ(g->text(0, 14), u"OrderID"_s);
    EXPECT_EQ(g->shownText(rowOf(n, paid), ordercol::AmountPaid), u"$32.50"_s);
    // An order without a payment shows an empty cell, not $0.00.
    EXPECT_EQ(g->text(rowOf(n, unpaid), ordercol::AmountPaid), u""_s);
    EXPECT_EQ(g->text(rowOf(n, paid), 14), QString::number(paid));
}

TEST_F(NavigatorSearch, RowsAreColouredByTheFlagAndTheCustomersAccounts)
{
    // Invoices: ACME owes 0.02 past due, Brill exactly 0.01; Brill's limit
    // equals its balance; "Cash Co" has a negative limit; "Ghost" is no customer.
    addCustomer(conn(), u"Cash Co"_s, {{u"CreditLimit"_s, -1}});
    // The limit equals the sum of Brill's two invoices below, 0.01 + 40.00 = 40.01, which puts the
    // case right on the boundary where the limit counts as reached.
    db::exec(conn(), u"UPDATE Customer SET CreditLimit = 40.01 WHERE Name = 'Brill'"_s);
    // A customer's balance comes from invoices, and an invoice needs a shipment of an order, so
    // the helper builds all three and sets the total and the due date on the invoice.
    auto owes = [&](const QString& customer, Money total, const QDate& due) {
        const int o = order(customer, u"INV"_s, u"Fully Shipped"_s, QDate(2026, 1, 2));
        addInvoice(conn(), addShipment(conn(), o, {{.orderLine = 1, .quantity = 10}}),
                   {{u"Total"_s, QVariant::fromValue(total)}, {u"DueDate"_s, due}});
        return o;
    };
    owes(u"ACME"_s, Money::fromCents(2), QDate(2026, 3, 5));
    owes(u"Brill"_s, Money::fromCents(1), QDate(2026, 3, 5));
    owes(u"Brill"_s, Money::fromWhole(40), QDate(2026, 4, 1)); // not yet due
    // The next three orders are flagged, which alone would paint them light red. They show that
    // the colour from the customer's account goes before the flag.
    const int flaggedAcme = order(u"ACME"_s, u"F1"_s, u"Open"_s, QDate(2026, 3, 1), {{u"Flagged"_s, 1}});
    const int flaggedBrill = order(u"Brill"_s, u"F2"_s, u"Open"_s, QDate(2026, 3, 1), {{u"Flagged"_s, 1}});
    const int cash = order(u"Cash Co"_s, u"F3"_s, u"Open"_s, QDate(2026, 3, 1), {{u"Flagged"_s, 1}});
    // A null flag counts as not flagged and -1 below counts as flagged. With no customer row there
    // is no account to look at, so the flag alone decides.
    const int ghost = order(u"Ghost"_s, u"G1"_s, u"Open"_s, QDate(2026, 3, 1), {{u"Flagged"_s, QVariant()}});
    const int flaggedGhost = order(u"Ghost"_s, u"G2"_s, u"Open"_s, QDate(2026, 3, 1), {{u"Flagged"_s, -1}});
    frmOrderNavigator* n = openNavigator();
    n->btnFind_Click();
    const QColor lightRed(255, 192, 192), yellow(255, 255, 0), red(255, 0, 0);
    const struct {
        const char* name;
        int order;
        QColor colour;
    } rows[] = {
        {"past due 0.02 over the flag", flaggedAcme, yellow},
        {"the limit reached over past due 0.01", flaggedBrill, yellow},
        {"a negative limit over the flag", cash, red},
        {"no customer, no flag", ghost, QColor()},
        {"no customer, flagged", flaggedGhost, lightRed},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const int row = rowOf(n, r.order);
        // Row 0 is the heading, so the order must be found below it before its colours mean
        // anything.
        ASSERT_GT(row, 0);
        EXPECT_EQ(n->vsfgOrders->cellBackColor(row, 0), r.colour);
        // The first and the last column together stand for the whole row being painted.
        EXPECT_EQ(n->vsfgOrders->cellBackColor(row, 14), r.colour);
    }
    // The colours move with their rows when a heading sorts them.
    n->vsfgOrders->sort(ordercol::OrderNumber, Qt::DescendingOrder);
    // The row is looked up again after the sort, since the order has moved.
    EXPECT_EQ(n->vsfgOrders->cellBackColor(rowOf(n, cash), 3), red);
}

// A long list shows its first screen and reads on as the view scrolls: every
// order once, in the search's order, each screen's rows coloured by the
// balances of that screen's customers.
TEST_F(NavigatorSearch, ALongListIsReadAScreenAtATimeEveryOrderOnce)
{
    // Zeta sorts after the other two customers, so its one order is the last of the list. Its
    // negative limit makes it red, which shows that rows read later are coloured too.
    addCustomer(conn(), u"Zeta"_s, {{u"CreditLimit"_s, -1}});
    QList<int> expected;
    // Two customers with 110 orders and Zeta's one make 221. The numbers are padded, N000 to N109,
    // because as text N10 would come before N2 and the list built here would not match the
    // search's order.
    for (const QString& customer : {u"ACME"_s, u"Brill"_s})
        for (int i = 0; i < 110; ++i)
            expected << order(customer, u"N%1"_s.arg(i, 3, 10, QChar(u'0')), u"Open"_s, QDate(2026, 3, 1));
    const int zeta = order(u"Zeta"_s, u"Z1"_s, u"Open"_s, QDate(2026, 3, 1));
    expected << zeta;
    frmOrderNavigator* n = openNavigator();
    // The spy has to exist before Find, or a count that arrives early would be missed.
    QSignalSpy counted(n->vsfgOrders, &grid::Grid::listCounted);
    n->btnFind_Click();
    EXPECT_EQ(n->vsfgOrders->rows(), 1 + grid::GridModel::FirstScreenRows) << "the first screen";
    // -1 means not counted yet. The rows show first, and the total follows with the signal.
    EXPECT_EQ(n->vsfgOrders->listCount(), -1) << "counted a moment later";
    ASSERT_TRUE(counted.wait(10000));
    // The count is of orders, 221, while rows() includes the heading row.
    EXPECT_EQ(n->vsfgOrders->listCount(), int(expected.size()));

    // Scrolling to the end makes the grid read on. The loop stops when a pass adds no rows;
    // starting from 0 lets the first pass run.
    for (int before = 0; before != n->vsfgOrders->rows();) {
        before = n->vsfgOrders->rows();
        n->vsfgOrders->view()->scrollToBottom();
        QApplication::processEvents();
    }
    EXPECT_EQ(listed(n), expected);
    EXPECT_EQ(n->vsfgOrders->cellBackColor(rowOf(n, zeta), 0), QColor(255, 0, 0)) << "on the last screen";

    // Ctrl+End reads the last screen alone, Find starts at the top again.
    n->btnFind_Click();
    n->vsfgOrders->setCurrentCell(1, 0);
    QTest::keyClick(n->vsfgOrders->view(), Qt::Key_End, Qt::ControlModifier);
    // The last 100 of 221 start at position 121: Brill's N011 to N109, which are 99, and Zeta's
    // order.
    EXPECT_EQ(listed(n), expected.mid(expected.size() - 100));
    EXPECT_EQ(n->vsfgOrders->row(), 100);
    EXPECT_EQ(n->vsfgItems->rows(), 2) << "the last order's line";

    // A heading sorts by asking the database again.
    n->vsfgOrders->sort(ordercol::OrderID, Qt::DescendingOrder);
    EXPECT_EQ(n->vsfgOrders->rows(), 101);
    // Zeta's order was inserted last and so has the highest ID, which puts it first in descending
    // order.
    EXPECT_EQ(listed(n).front(), zeta);
}

TEST_F(NavigatorSearch, ClearEmptiesTheFiltersAndBothListsButKeepsTheDatesAndThePickTicketBox)
{
    addOrders();
    frmOrderNavigator* n = openNavigator();
    ASSERT_TRUE(n->cmbCustomer->choose(u"ACME"_s));
    n->cmbStatus->setTicked(0, true);
    n->txtOrderNumber->setText(u"1"_s);
    n->txtID->setText(u"7"_s);
    n->chkOrderDate->setChecked(true);
    n->chkShowPaid->setChecked(true);
    n->chkPickTicket->setChecked(true);
    n->dtStartDate->setValue(QDate(2026, 1, 2));
    // The ID comes out for this search, because 7 is no order the test has made sure of. It goes
    // back in afterwards so that Clear has something to empty.
    n->txtID->clear();
    n->btnFind_Click();
    n->vsfgOrders->setCurrentCell(1, 1);
    // Both lists must hold rows before Clear, or finding them empty afterwards would prove
    // nothing.
    ASSERT_GT(n->vsfgItems->rows(), 0);
    n->txtID->setText(u"7"_s);
    // The location is chosen after the search, since Annex belongs to Brill's order and would have
    // left ACME's list empty.
    ASSERT_TRUE(n->cmbLocation->choose(u"Annex"_s));

    n->btnClear_Click();
    EXPECT_EQ(n->cmbCustomer->currentIndex(), -1);
    EXPECT_EQ(n->cmbLocation->currentIndex(), -1);
    EXPECT_TRUE(n->cmbStatus->tickedTexts().isEmpty());
    EXPECT_TRUE(n->txtOrderNumber->text().isEmpty());
    EXPECT_TRUE(n->txtID->text().isEmpty());
    EXPECT_FALSE(n->chkOrderDate->isChecked());
    EXPECT_FALSE(n->chkShowPaid->isChecked());
    EXPECT_TRUE(n->chkPickTicket->isChecked());
    EXPECT_EQ(n->dtStartDate->value(), QDate(2026, 1, 2));
    // Clear takes the heading rows away as well, back to the state of a newly opened form.
    EXPECT_EQ(n->vsfgOrders->rows(), 0);
    EXPECT_EQ(n->vsfgItems->rows(), 0);
    EXPECT_EQ(n->Frame3->title(), u"Line Items"_s);
}

TEST_F(NavigatorSearch, TheCurrentOrdersLinesShowWithTheShortOnesPainted)
{
    // On hand 100, committed 120 at the order's location: every open line of
    // the item is short. Twill: 120 and 120, never short.
    const int twill = addItem(conn(), u"Blue Twill"_s);
    const int gone = addItem(conn(), u"Gone Item"_s);
    db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES "
                     "(?, 'VQP - MS', 100, 120, 0), (?, 'VQP - MS', 120, 120, 0)"_s,
             {velvet, twill});
    // The first two lines are open and short together: even the line of 5 counts, though 100 are
    // on hand, because the item as a whole is overcommitted. The third has shipped its 8 of 8, so
    // nothing is open on it and it stays unpainted.
    const int id = addOrder(conn(), u"ACME"_s,
                            {{.item = velvet, .quantity = 5, .priceEach = Money::fromCents(425)},
                             {.item = velvet, .quantity = 500, .priceEach = Money::fromWhole(4)},
                             {.item = velvet, .quantity = 8, .priceEach = Money::fromWhole(4), .more = {{u"Shipped"_s, 8}}},
                             {.item = twill, .quantity = 30, .priceEach = Money::fromWhole(2)},
                             {.item = gone, .quantity = 3, .priceEach = Money::fromWhole(1)}},
                            {{u"OrderNumber"_s, u"PO-77"_s}});
    // The item is deleted after the order is made, leaving a line that points to no item. The line
    // must still be listed, with an empty item cell.
    db::exec(conn(), u"DELETE FROM Item WHERE ID = ?"_s, {gone});
    const int empty = addOrder(conn(), u"Brill"_s, {}, {{u"OrderNumber"_s, u"NONE"_s}});
    frmOrderNavigator* n = openNavigator();
    n->chkShowPaid->setChecked(true); // the ID from column 14
    n->btnFind_Click();
    n->vsfgOrders->setCurrentCell(rowOf(n, id), 3);
    EXPECT_EQ(n->Frame3->title(), u"Order PO-77 Line Items"_s);
    grid::Grid* g = n->vsfgItems;
    ASSERT_EQ(g->cols(), 13);
    ASSERT_EQ(g->rows(), 6);
    // Hidden columns still count towards the 13, so column numbers do not shift.
    EXPECT_TRUE(g->isColHidden(orderlinecol::PartNo));
    EXPECT_TRUE(g->isColHidden(orderlinecol::Category));
    EXPECT_EQ(g->shownText(1, orderlinecol::PriceEach), u"$4.25"_s);
    EXPECT_EQ(g->text(5, orderlinecol::Item), u""_s) << "an item gone from the master";
    const QColor lightRed(255, 192, 192);
    const QList<QColor> expected{lightRed, lightRed, QColor(), QColor(), QColor()};
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(g->cellBackColor(row, orderlinecol::Status), expected[row - 1]) << "line " << row;

    // Another column of the same row loads the lines again; the heading row changes nothing.
    db::exec(conn(), u"DELETE FROM OrderItems WHERE OrderID = ? AND ItemNumber = 5"_s, {id});
    n->vsfgOrders->setCurrentCell(rowOf(n, id), 4);
    EXPECT_EQ(g->rows(), 5);
    // This calls the handler directly with row 0, the heading, which holds no order. The lines
    // shown before must stay.
    n->ShowOrderLineItems(0);
    EXPECT_EQ(g->rows(), 5);
    // An order without lines: the heading row alone.
    n->vsfgOrders->setCurrentCell(rowOf(n, empty), 0);
    EXPECT_EQ(n->Frame3->title(), u"Order NONE Line Items"_s);
    EXPECT_EQ(g->rows(), 1);
    // A new search starts at its first row, whose lines show.
    n->btnFind_Click();
    EXPECT_EQ(n->vsfgOrders->row(), 1);
    // ACME sorts before Brill, so the first row is now PO-77 and the title has to follow it.
    EXPECT_NE(n->Frame3->title(), u"Order NONE Line Items"_s);
    EXPECT_GE(g->rows(), 1);
}

} // namespace
