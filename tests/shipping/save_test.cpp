// Saving a shipment: what each kind of save posts to the order lines, the
// stock and its log, the rolls and the scans; its lines and roll entries;
// the shipment's invoice and the order's down payment; and the saves that
// are refused or fail, which store nothing.
#include "FigureCheck.h"
#include "InjectedFailures.h"
#include "OrderEdits.h"
#include "ledger/InvoiceTotals.h"
#include "SaveFixture.h"
#include "ledger/StockLedger.h"
#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderRecord.h"
#include "orders/rules/OrderSave.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Transaction.h"
#include "shipping/rules/RollScans.h"
#include "shipping/rules/SavedShipment.h"

#include <chrono>
#include <functional>
#include <latch>
#include <thread>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

// One save (or a save and then an edit or reversal of it) and what it leaves.
struct SaveCase {
    const char* name;
    std::function<int(SaveTest&)> act; // the last shipment saved
    // Chooses which note the log rows are looked up under: the test passes !edit to shipment(). A
    // reversal counts as a new save here, so its case keeps false.
    bool edit;                         // the last save is an edit ("Shipment N Edit")
    Money line1, line2;                // the order lines' shipped yards
    // Each entry reads item, location, then quantity on hand / quantity committed to orders;
    // "none" stands for an item without a stock row at that location.
    QStringList figures;               // apple and twill at VQP, then at Annex
    // Rows carry signed changes: stock leaving is negative, stock coming back positive. An edit
    // logs the difference from the save before it, and a line whose yards did not change still
    // logs a 0.
    QStringList log;                   // the last save's log rows
    // Read from the shipment whose ID act returns. A first save stores 0; an edit and a reversal
    // both store 1.
    int revision;
    QList<int> shippedRolls;           // r1 … r3 shipped by the first shipment
    // Also tells the test which rolls were written at all: a listed roll must have a version above
    // 0, the others must still be at 0. After a reversal the scans stay deleted though the rolls
    // are free again, so this list can be longer than shippedRolls.
    QList<int> deletedScans;           // the scans of r1, r2 deleted
};

// The first shipment of the cases that edit or reverse one: line 1 with one
// roll of 20 on its own row and r1 under it (60), line 2 one roll of 10.
int mixed(SaveTest& t, ShipmentLines& l)
{
    // The rows are handed back through l because an edit needs both the rows as opened and a
    // changed copy of them. Whatever l held before is overwritten.
    l = t.orderLines();
    t.own(l, 1, 1, 20);
    t.scanned(l, 1, t.r1);
    t.own(l, 2, 1, 10);
    return t.save(t.document(l));
}

Money yards(int y)
{
    return Money::fromWhole(y);
}

// Every case starts from apple 400/100 and twill 200/50 at VQP, apple 80/0 at Annex and no twill
// row at Annex. The expected figures are those numbers with the case's yards taken off, so a
// change to the fixture's stock or order quantities changes them all.
const SaveCase Cases[] = {
    {"RollRowsOnly",
     [](SaveTest& t) {
         ShipmentLines l = t.orderLines();
         t.loadScans(l);
         return t.save(t.document(l));
     },
     false, yards(80), yards(0),
     {u"apple VQP - MS 320/20"_s, u"twill VQP - MS 200/50"_s, u"apple Annex 80/0"_s, u"twill Annex none"_s},
     {u"apple VQP - MS qty -80"_s, u"apple VQP - MS committed -80"_s}, 0, {1, 2}, {1, 2}},
    {"OrderLineRowOnly",
     [](SaveTest& t) {
         ShipmentLines l = t.orderLines();
         t.own(l, 2, 2, 25);
         return t.save(t.document(l));
     },
     false, yards(0), yards(50),
     {u"apple VQP - MS 400/100"_s, u"twill VQP - MS 150/0"_s, u"apple Annex 80/0"_s, u"twill Annex none"_s},
     {u"twill VQP - MS qty -50"_s, u"twill VQP - MS committed -50"_s}, 0, {}, {}},
    {"Mixed",
     [](SaveTest& t) {
         ShipmentLines l;
         return mixed(t, l);
     },
     false, yards(60), yards(10),
     {u"apple VQP - MS 340/40"_s, u"twill VQP - MS 190/40"_s, u"apple Annex 80/0"_s, u"twill Annex none"_s},
     {u"apple VQP - MS qty -60"_s, u"apple VQP - MS committed -60"_s, u"twill VQP - MS qty -10"_s,
      u"twill VQP - MS committed -10"_s},
     0, {1}, {1}},
    {"ShipFromAnotherLocation",
     [](SaveTest& t) {
         ShipmentLines l = t.orderLines();
         // The stock and the commitment part ways here: 60 yards leave Annex (80 - 60 = 20), but
         // the commitment is released at the order's own location (100 - 60 = 40), where the order
         // had placed it.
         t.own(l, 1, 2, 30);
         return t.save(t.document(l, u"Annex"_s));
     },
     false, yards(60), yards(0),
     {u"apple VQP - MS 400/40"_s, u"twill VQP - MS 200/50"_s, u"apple Annex 20/0"_s, u"twill Annex none"_s},
     {u"apple Annex qty -60"_s, u"apple VQP - MS committed -60"_s}, 0, {}, {}},
    {"ItemWithoutAStockRow",
     [](SaveTest& t) {
         ShipmentLines l = t.orderLines();
         // Twill has no row at Annex, so the save must create one, and it goes straight to -50.
         // Shipping more than is on hand is not refused; the commitment still comes off at VQP.
         t.own(l, 2, 1, 50);
         return t.save(t.document(l, u"Annex"_s));
     },
     false, yards(0), yards(50),
     {u"apple VQP - MS 400/100"_s, u"twill VQP - MS 200/0"_s, u"apple Annex 80/0"_s, u"twill Annex -50/0"_s},
     {u"twill Annex qty -50"_s, u"twill VQP - MS committed -50"_s}, 0, {}, {}},
    {"Reversal",
     [](SaveTest& t) {
         ShipmentLines l = t.orderLines();
         t.loadScans(l);
         const int first = t.save(t.document(l));
         // The 80 yards come back to both figures and the rolls are freed, but the scans remain
         // deleted. The ID returned is the reversal's, so the log and revision checked are the
         // reversal's too.
         return t.save(t.reversal(first, l));
     },
     false, yards(0), yards(0),
     {u"apple VQP - MS 400/100"_s, u"twill VQP - MS 200/50"_s, u"apple Annex 80/0"_s, u"twill Annex none"_s},
     {u"apple VQP - MS qty 80"_s, u"apple VQP - MS committed 80"_s}, 1, {}, {1, 2}},
    {"EditAtTheSameShipFrom",
     [](SaveTest& t) {
         ShipmentLines opened;
         const int id = mixed(t, opened);
         ShipmentLines l = opened;
         t.own(l, 1, 0, 20);
         return t.save(t.edit(id, opened, l));
     },
     true, yards(40), yards(10),
     {u"apple VQP - MS 360/60"_s, u"twill VQP - MS 190/40"_s, u"apple Annex 80/0"_s, u"twill Annex none"_s},
     {u"apple VQP - MS qty 20"_s, u"apple VQP - MS committed 20"_s, u"twill VQP - MS qty 0"_s,
      u"twill VQP - MS committed 0"_s},
     1, {1}, {1}},
    {"EditThatChangesTheShipFrom",
     [](SaveTest& t) {
         ShipmentLines opened = t.orderLines();
         t.own(opened, 2, 2, 25);
         const int id = t.save(t.document(opened));
         ShipmentLines l = opened;
         // The rows are the same and only the location differs. The old location gets its 50 back
         // and Annex gives 50, which takes two quantity rows, while the commitment sits at VQP
         // both times and nets to 0 in one row.
         return t.save(t.edit(id, opened, l, u"Annex"_s));
     },
     true, yards(0), yards(50),
     {u"apple VQP - MS 400/100"_s, u"twill VQP - MS 200/0"_s, u"apple Annex 80/0"_s, u"twill Annex -50/0"_s},
     {u"twill VQP - MS qty 50"_s, u"twill Annex qty -50"_s, u"twill VQP - MS committed 0"_s},
     1, {}, {}},
    {"EditThatAddsARollRowToLineOne",
     [](SaveTest& t) {
         ShipmentLines opened;
         const int id = mixed(t, opened);
         ShipmentLines l = opened;
         t.scanned(l, 1, t.r2); // every row below it moves down one
         return t.save(t.edit(id, opened, l));
     },
     true, yards(100), yards(10),
     {u"apple VQP - MS 300/0"_s, u"twill VQP - MS 190/40"_s, u"apple Annex 80/0"_s, u"twill Annex none"_s},
     {u"apple VQP - MS qty -40"_s, u"apple VQP - MS committed -40"_s, u"twill VQP - MS qty 0"_s,
      u"twill VQP - MS committed 0"_s},
     1, {1, 2}, {1, 2}},
    {"EditThatBringsALineToZero",
     [](SaveTest& t) {
         ShipmentLines opened;
         const int id = mixed(t, opened);
         ShipmentLines l = opened;
         t.own(l, 2, 0, 10);
         return t.save(t.edit(id, opened, l));
     },
     true, yards(60), yards(0),
     {u"apple VQP - MS 340/40"_s, u"twill VQP - MS 200/50"_s, u"apple Annex 80/0"_s, u"twill Annex none"_s},
     {u"apple VQP - MS qty 0"_s, u"apple VQP - MS committed 0"_s, u"twill VQP - MS qty 10"_s,
      u"twill VQP - MS committed 10"_s},
     1, {1}, {1}},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as SaveCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

// SaveTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class SaveCases : public SaveTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCases, PostTheLinesTheStockTheRollsAndTheScans)
{
    // The act runs against this test's own fixture, then everything it could have touched is
    // compared with the case, including the rolls and locations it should have left alone.
    const SaveCase& k = GetParam();
    const int id = k.act(*this);
    ASSERT_GT(id, 0);
    EXPECT_EQ(shipped(1), k.line1);
    EXPECT_EQ(shipped(2), k.line2);
    // Every line of the order, shipped now or not, is in transit.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM OrderItems WHERE OrderID = ? AND ItemStatus = ?"_s,
                         {order, u"IN TRANSIT-SHIPPED"_s})
                  .toInt(),
              2);
    // All four item and location pairs are compared as one list, so stock posted to the wrong
    // location shows up even when the right one is correct.
    EXPECT_EQ((QStringList{figures(apple, QString::fromLatin1(Vqp)), figures(twill, QString::fromLatin1(Vqp)),
                           figures(apple, QString::fromLatin1(Annex)), figures(twill, QString::fromLatin1(Annex))}),
              k.figures);
    // The note picks out the rows of the last save only. That is how an edit's rows are told apart
    // from those of the first save of the same shipment.
    EXPECT_EQ(log(ledger::ledgerNotes::shipment(id, !k.edit)), k.log);
    EXPECT_EQ(shipmentColumn(id, u"Revision"_s).toInt(), k.revision);

    // Rolls belong to the first shipment saved, which has the lowest ID. An edit keeps that ID,
    // but a reversal returns another one, so id cannot be used here.
    const int first = db::scalar(conn(), u"SELECT MIN(ID) FROM Shipment"_s).toInt();
    const qint64 rolls[] = {r1, r2, r3};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        db::Query q(conn(), u"SELECT Shipped, ShipmentID, ShipDate, Version FROM RollSN WHERE ID = ?"_s);
        q.exec({rolls[n - 1]});
        ASSERT_TRUE(q.next());
        // A roll the save wrote has a new version.
        EXPECT_EQ(q.toInt(u"Version"_s) > 0, k.deletedScans.contains(n));
        if (k.shippedRolls.contains(n)) {
            EXPECT_EQ(q.toInt(u"Shipped"_s), 1);
            EXPECT_EQ(q.optionalInt(u"ShipmentID"_s), first);
            EXPECT_EQ(q.date(u"ShipDate"_s), ShipDay);
        } else {
            EXPECT_EQ(q.toInt(u"Shipped"_s), 0);
            EXPECT_TRUE(q.isNull(u"ShipmentID"_s));
            EXPECT_TRUE(q.isNull(u"ShipDate"_s));
        }
        // The scan check covers r1 and r2 only, the rolls whose scans the cases describe.
        if (n < 3) {
            EXPECT_EQ(db::scalar(conn(), u"SELECT Deleted FROM BCScanShipment WHERE SN = ?"_s, {rolls[n - 1]}).toInt(),
                      k.deletedScans.contains(n) ? 1 : 0);
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which limits what SaveCase::name may hold.
INSTANTIATE_TEST_SUITE_P(Saves, SaveCases, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(SaveTest, LinesAndRollEntriesFollowTheRows)
{
    ShipmentLines l;
    const int id = mixed(*this, l);
    // A roll row without rolls stores nothing; a serial typed by hand is
    // stored with its entry but does not ship the roll.
    ShipmentLines edited = l;
    edited.insertRollRow(lineRow(edited, 2));
    // A reference into the row list: inserting another row while it is in use would invalidate it.
    // The row above it is left without rolls on purpose.
    ShipmentRow& typed = edited.rows[edited.insertRollRow(lineRow(edited, 2))];
    typed.Rolls = Money::fromWhole(1);
    typed.YardsPerRoll = Money::fromWhole(40);
    // In a roll row the item name holds the serial and the vendor part number holds the purchase
    // order number; they are read back below as RollNumber and PONumber.
    typed.ItemName = QString::number(r3);
    typed.VendorPartNumber = u"77"_s;
    save(edit(id, l, edited));

    // Puts each stored line into one string so that a whole shipment compares in one step, in
    // order-line order. The order ID is checked on the way and left out of the text.
    auto lines = [&](int shipment) {
        db::Query q(conn(), u"SELECT OrderID, OrderLineItem, Item, ItemName, Qty, CostExt FROM ShipmentItems "
                            "WHERE ShipmentID = ? ORDER BY OrderLineItem"_s);
        q.exec({shipment});
        QStringList out;
        while (q.next()) {
            EXPECT_EQ(q.toInt(u"OrderID"_s), order);
            out << u"%1 %2 %3 %4 %5"_s.arg(q.toInt(u"OrderLineItem"_s))
                       .arg(name(q.toInt(u"Item"_s)), q.text(u"ItemName"_s), q.money(u"Qty"_s).toString(),
                            q.money(u"CostExt"_s).toString());
        }
        return out;
    };
    // Sorted by ID, the entries come in the order they were stored, which should be the order of
    // the rows. NULL is written as "-" so that a missing serial differs from an empty one.
    auto entries = [&](int shipment) {
        db::Query q(conn(), u"SELECT OrderID, OrderLineItem, Rolls, YardsPerRoll, RollNumber, PONumber "
                            "FROM ShipmentItemsDetail WHERE ShipmentID = ? ORDER BY ID"_s);
        q.exec({shipment});
        QStringList out;
        while (q.next()) {
            EXPECT_EQ(q.toInt(u"OrderID"_s), order);
            out << u"%1: %2 x %3 %4 %5"_s.arg(q.toInt(u"OrderLineItem"_s))
                       .arg(q.money(u"Rolls"_s).toString(), q.money(u"YardsPerRoll"_s).toString(),
                            q.isNull(u"RollNumber"_s) ? u"-"_s : q.text(u"RollNumber"_s),
                            q.isNull(u"PONumber"_s) ? u"-"_s : q.text(u"PONumber"_s));
        }
        return out;
    };
    EXPECT_EQ(lines(id), (QStringList{u"1 apple Apple Linen 60 75"_s, u"2 twill Blue Twill 50 150"_s}));
    EXPECT_EQ(entries(id), (QStringList{u"1: 1 x 20 - -"_s, u"1: 1 x 40 %1 501"_s.arg(r1), u"2: 1 x 10 - -"_s,
                                        u"2: 1 x 40 %1 77"_s.arg(r3)}));
    EXPECT_EQ(db::scalar(conn(), u"SELECT Shipped FROM RollSN WHERE ID = ?"_s, {r3}).toInt(), 0);

    // A reversal's lines and entries are negative and name no roll.
    const int back = save(reversal(id, edited));
    EXPECT_EQ(lines(back), (QStringList{u"1 apple Apple Linen -60 -75"_s, u"2 twill Blue Twill -50 -150"_s}));
    EXPECT_EQ(entries(back),
              (QStringList{u"1: -1 x 20 - -"_s, u"1: -1 x 40 - -"_s, u"2: -1 x 10 - -"_s, u"2: -1 x 40 - -"_s}));
}

TEST_F(SaveTest, AnEditReturnsTheRollsItTookOffTheShipment)
{
    ShipmentLines l = orderLines();
    loadScans(l);
    const int id = save(document(l));
    // Del Row on r2's row: the row and its serial go.
    ShipmentLines edited = l;
    // The size is read again on each pass, so the loop stays in range after the row is removed.
    for (int i = 0; i < edited.rows.size(); ++i)
        if (edited.rows.at(i).ItemName == QString::number(r2)) {
            ASSERT_EQ(edited.deleteRow(i), ShipmentLines::DeleteResult::Deleted);
        }
    // Load Scans again would have emptied the serial list: r1 stays shipped as long as its row names it.
    edited.serials.clear();
    save(edit(id, l, edited));
    EXPECT_EQ(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {r1}).toInt(), id);
    EXPECT_TRUE(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {r2}).isNull());
    EXPECT_EQ(db::scalar(conn(), u"SELECT Shipped FROM RollSN WHERE ID = ?"_s, {r2}).toInt(), 0);
    EXPECT_EQ(shipped(1), Money::fromWhole(40));
}

TEST_F(SaveTest, AnEditOfAReversedShipmentLeavesTheRollsItGaveBackAlone)
{
    ShipmentLines l = orderLines();
    loadScans(l);
    const int id = save(document(l));
    save(reversal(id, l));
    // r1 is back in stock and scanned for the order again.
    addScan(order, 1, int(r1));
    // Made after the reversal, so that the comparison at the end has the reversed state behind it
    // and is asked only once the edit is stored.
    FigureCheck figures(conn());

    ShipmentLines opened = orderLines();
    // Rebuilds the rows from the stored entries, as reopening the shipment would, instead of
    // reusing l. The serial list must come out empty because the reversal gave both rolls back.
    placeSavedEntries(opened, loadSavedEntries(conn(), id));
    opened.updateTotals({});
    EXPECT_TRUE(opened.serials.isEmpty());
    ShipmentLines now = opened;
    // Nothing is changed between the two sets of rows. Even so, the entries still name r1 and r2,
    // and a save that trusted them would ship both rolls again.
    save(edit(id, opened, now));
    for (qint64 roll : {r1, r2}) {
        EXPECT_EQ(db::scalar(conn(), u"SELECT Shipped FROM RollSN WHERE ID = ?"_s, {roll}).toInt(), 0) << roll;
        EXPECT_TRUE(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {roll}).isNull()) << roll;
    }
    // The new scan must survive, otherwise r1 could not be loaded for its next shipment.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM BCScanShipment WHERE SN = ? AND Deleted = 0"_s, {r1}).toInt(), 1);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(SaveTest, TheInvoiceIsCreatedOnceAndRefreshedByEveryEdit)
{
    db::exec(conn(), u"INSERT INTO Term (Name, DueDays, DiscountDays, Discount) VALUES ('2% 10 Net 30', 30, 10, 2)"_s);
    ShipmentLines l = orderLines();
    // 60 yards at 2 and 10 at 4.50 make 120 + 45 = 165, the subtotal expected below. The costs are
    // 60 x 1.25 + 10 x 3 = 105.
    own(l, 1, 1, 60);
    own(l, 2, 1, 10);
    const ShipmentCharges charges{.freight = Money::fromCents(1250),
                                  .miscellaneous = Money::fromWhole(2),
                                  .discountPercent = Money::fromWhole(5),
                                  .taxPercent = Money::fromWhole(7)};
    ShipmentDocument d = document(l, QString::fromLatin1(Vqp), charges);
    d.terms = u"2% 10 Net 30"_s;
    d.fields.Memo = u"Leave at dock 2"_s;
    const int id = save(d);

    EXPECT_EQ(count(u"Invoice"_s), 1);
    const int invoice = invoiceColumn(id, u"ID"_s).toInt();
    EXPECT_EQ(invoiceColumn(id, u"OrderID"_s).toInt(), order);
    EXPECT_EQ(invoiceColumn(id, u"Customer"_s).toString(), u"ACME"_s);
    EXPECT_EQ(db::toDate(invoiceColumn(id, u"InvoiceDate"_s)), ShipDay);
    // The due date counts from the ship date, which is also the invoice date, and not from the day
    // of entry.
    EXPECT_EQ(db::toDate(invoiceColumn(id, u"DueDate"_s)), ShipDay.addDays(30));
    EXPECT_EQ(invoiceColumn(id, u"TermName"_s).toString(), u"2% 10 Net 30"_s);
    EXPECT_EQ(invoiceColumn(id, u"TermDueDays"_s).toInt(), 30);
    EXPECT_EQ(invoiceColumn(id, u"TermDiscountDays"_s).toInt(), 10);
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"TermDiscount"_s)), Money::fromWhole(2));
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Freight"_s)), Money::fromCents(1250));
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Miscellaneous"_s)), Money::fromWhole(2));
    // The percents stay percents, and the total is the shipment's own.
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Tax"_s)), Money::fromWhole(7));
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Discount"_s)), Money::fromWhole(5));
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Subtotal"_s)), Money::fromWhole(165));
    // (165 + 12.50 + 2 - 8.25) x 1.07 = 183.2375
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Total"_s)), Money::fromCents(18324));
    EXPECT_EQ(Money::fromVariant(shipmentColumn(id, u"Total"_s)), Money::fromCents(18324));
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"TotalCost"_s)), Money::fromWhole(105));
    EXPECT_EQ(invoiceColumn(id, u"MemoField"_s).toString(), u"Leave at dock 2"_s);
    EXPECT_EQ(invoiceColumn(id, u"Revision"_s).toInt(), 0);
    EXPECT_EQ(invoiceColumn(id, u"Printed"_s).toInt(), 0);
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Paid"_s)), Money());
    EXPECT_EQ(shipmentColumn(id, u"Invoiced"_s).toInt(), 1);
    // The shipment's InvoiceDate is the day the user saved it, unlike the invoice's own
    // InvoiceDate, which is the ship date.
    EXPECT_EQ(db::toDate(shipmentColumn(id, u"InvoiceDate"_s)), by.today);

    // Printed and paid since; an edit rewrites the same invoice and keeps what was paid.
    db::exec(conn(), u"UPDATE Invoice SET Printed = 1, Paid = 25 WHERE ID = ?"_s, {invoice});
    ShipmentLines edited = l;
    own(edited, 2, 0, 10);
    ShipmentDocument e = edit(id, l, edited);
    e.fields.Freight = Money();
    e.fields.Miscellaneous = Money();
    e.fields.DiscountPercent = Money::fromWhole(5);
    e.fields.TaxPercent = Money::fromWhole(7);
    // The rows add up to 120.00, so a subtotal of 120.49 shows that the invoice takes the figure
    // in the document and does not work it out again from the rows.
    e.fields.SubTotal = Money::fromCents(12049); // shown "120.49"
    save(e);
    EXPECT_EQ(count(u"Invoice"_s), 1);
    EXPECT_EQ(invoiceColumn(id, u"ID"_s).toInt(), invoice);
    EXPECT_EQ(invoiceColumn(id, u"Revision"_s).toInt(), 1);
    EXPECT_EQ(invoiceColumn(id, u"Printed"_s).toInt(), 0);
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Paid"_s)), Money::fromWhole(25));
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Subtotal"_s)), Money::fromCents(12049));
    // Freight and miscellaneous are left at zero here to match the fields cleared above; if either
    // kept its first value, the totals would differ.
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Total"_s)),
              ledger::invoiceTotal({.subtotal = Money::fromCents(12049),
                                    .discountPercent = Money::fromWhole(5),
                                    .taxPercent = Money::fromWhole(7)}));
    // The terms box left empty: the order's terms (none).
    EXPECT_TRUE(invoiceColumn(id, u"TermName"_s).isNull());
}

TEST_F(SaveTest, TermsComeFromTheBoxOrTheOrderAndUnreadableOnesGiveNone)
{
    struct Case {
        const char* name;
        QVariant orderTerms;
        QString box;
        // A QVariant so that a case can expect NULL, which means the invoice has no terms.
        QVariant termName;
        int dueDays;
    };
    // A filled box wins over the order, and an empty one falls back to it. In the last case the
    // box names unknown terms and the result is no terms at all: it does not fall back to the
    // order's Net 90.
    const Case cases[] = {
        {"the box", u"Net 60"_s, u"Net 90"_s, u"Net 90"_s, 90},
        {"the order's", u"Net 90"_s, u""_s, u"Net 90"_s, 90},
        {"an order without terms", QVariant(), u""_s, QVariant(), 0},
        {"an order's terms no longer listed", u"Net 15"_s, u""_s, QVariant(), 0},
        {"a box naming terms no longer listed", u"Net 90"_s, u"Net 15"_s, QVariant(), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        db::exec(conn(), u"UPDATE Orders SET Terms = ? WHERE ID = ?"_s, {k.orderTerms, order});
        ShipmentLines l = orderLines();
        own(l, 2, 1, 1);
        ShipmentDocument d = document(l);
        d.terms = k.box;
        const int id = save(d);
        const QVariant termName = invoiceColumn(id, u"TermName"_s);
        // Compared separately because a null QVariant and an empty string both give empty text, so
        // the next check alone could not tell them apart.
        EXPECT_EQ(termName.isNull(), k.termName.isNull());
        EXPECT_EQ(termName.toString(), k.termName.toString());
        EXPECT_EQ(invoiceColumn(id, u"TermDueDays"_s).toInt(), k.dueDays);
        // Without terms the due days are 0 and the invoice falls due on the ship date itself.
        EXPECT_EQ(db::toDate(invoiceColumn(id, u"DueDate"_s)), ShipDay.addDays(k.dueDays));
    }
}

TEST_F(SaveTest, PendingDownPaymentsMoveOnePerSaveLowestIdFirst)
{
    // The row with the lower ID was written last.
    const QString insert = u"INSERT INTO SODownPayment (ID, OrderID, Amount, PaymentMethod, CheckNo) VALUES (?, ?, ?, ?, ?)"_s;
    db::exec(conn(), insert, {7, order, 20, u"Cash"_s, u""_s});
    // The apostrophe must reach both the receipt's reference number and the payment's check number
    // unchanged, which would fail if the value were pasted into SQL text.
    db::exec(conn(), insert, {3, order, 30, u"Check"_s, u"12'3"_s});
    db::exec(conn(), insert, {9, order + 1, 40, u"Check"_s, u"1"_s}); // another order's

    // Each call saves a new shipment of one yard and so gives the save one chance to move a down
    // payment.
    auto shipOne = [&] {
        ShipmentLines l = orderLines();
        own(l, 2, 1, 1);
        return save(document(l));
    };
    const int first = shipOne();
    const int invoice = invoiceColumn(first, u"ID"_s).toInt();
    db::Query r(conn(), u"SELECT * FROM ReceivePayment"_s);
    r.exec();
    ASSERT_TRUE(r.next());
    // Kept to prove the link: the payment row has to point to this receipt and to the shipment's
    // invoice.
    const int receipt = r.toInt(u"ID"_s);
    EXPECT_EQ(r.text(u"Customer"_s), u"ACME"_s);
    EXPECT_EQ(r.date(u"PaymentDate"_s), ShipDay);
    EXPECT_EQ(r.money(u"Amount"_s), Money::fromWhole(30));
    EXPECT_EQ(r.text(u"PaymentMethod"_s), u"Check"_s);
    EXPECT_EQ(r.text(u"ReferenceNumber"_s), u"12'3"_s);
    EXPECT_EQ(r.text(u"Note"_s), u"Downpayment"_s);
    EXPECT_EQ(r.text(u"EnteredBy"_s), by.user);
    // Exact equality needs a clock that gives the same time here as it did during the save.
    EXPECT_EQ(r.dateTime(u"EnteredDate"_s), core::Clock::now());
    // Two payments were pending for the order, yet there is only one receipt: a save moves one and
    // leaves the next for a later save.
    EXPECT_FALSE(r.next());
    db::Query p(conn(), u"SELECT * FROM Payments"_s);
    p.exec();
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.toInt(u"ReceivePaymentID"_s), receipt);
    EXPECT_EQ(p.toInt(u"Invoice"_s), invoice);
    EXPECT_EQ(p.money(u"Amount"_s), Money::fromWhole(30));
    EXPECT_EQ(p.money(u"Adjustment"_s), Money());
    EXPECT_EQ(p.date(u"EntryDate"_s), ShipDay);
    EXPECT_EQ(p.text(u"CheckNum"_s), u"12'3"_s);
    EXPECT_EQ(p.text(u"Customer"_s), u"ACME"_s);
    // The invoice's Paid figure has to rise together with the payment row, here by the 30 of ID 3.
    // ID 7 was inserted first but must wait.
    EXPECT_EQ(Money::fromVariant(invoiceColumn(first, u"Paid"_s)), Money::fromWhole(30));
    auto moved = [&](int id) {
        return db::scalar(conn(), u"SELECT MovedToPayment FROM SODownPayment WHERE ID = ?"_s, {id}).toInt();
    };
    EXPECT_EQ(moved(3), 1);
    EXPECT_EQ(moved(7), 0);
    EXPECT_EQ(db::scalar(conn(), u"SELECT Status FROM Orders WHERE ID = ?"_s, {order}).toString(),
              u"Partially Shipped"_s);

    const int second = shipOne();
    EXPECT_EQ(moved(7), 1);
    EXPECT_EQ(Money::fromVariant(invoiceColumn(second, u"Paid"_s)), Money::fromWhole(20));
    // Nothing is pending for this order by now. The save still succeeds, and the receipts stay at
    // 2.
    shipOne();
    EXPECT_EQ(count(u"ReceivePayment"_s), 2);
    EXPECT_EQ(moved(9), 0);
}

TEST_F(SaveTest, AnEditOfAShipmentChangedSinceItWasOpenedStoresNothing)
{
    ShipmentLines l;
    const int id = mixed(*this, l);
    ShipmentLines edited = l;
    own(edited, 2, 0, 10);
    // The document carries the shipment's version as it stands at this call, so it has to be built
    // before the other save below; built afterwards it would be current and go through.
    const ShipmentDocument late = edit(id, l, edited);
    // Another workstation saves the shipment first …
    save(edit(id, l, l));
    // Taken after the other workstation's save, so any difference later can only come from the
    // refused one.
    const QStringList before{figures(apple, QString::fromLatin1(Vqp)), figures(twill, QString::fromLatin1(Vqp))};
    const int logged = count(u"Adjustments"_s);
    ShipmentSave s(conn(), late, by, core::Clock::now());
    EXPECT_THROW(s.run(), db::RecordChanged);
    // The 1 is the other workstation's edit; the refused save must not add another.
    EXPECT_EQ(shipmentColumn(id, u"Revision"_s).toInt(), 1);
    EXPECT_EQ(shipped(2), Money::fromWhole(10));
    EXPECT_EQ((QStringList{figures(apple, QString::fromLatin1(Vqp)), figures(twill, QString::fromLatin1(Vqp))}),
              before);
    EXPECT_EQ(count(u"Adjustments"_s), logged);

    // … or takes a roll off it.
    const ShipmentDocument again = edit(id, l, edited);
    ASSERT_EQ(RollRemoval(conn(), loaded(conn(), u"Shipment"_s, id), r1, by, core::Clock::now()).run(),
              RollRemoval::Result::Removed);
    ShipmentSave t(conn(), again, by, core::Clock::now());
    EXPECT_THROW(t.run(), db::RecordChanged);
}

// A line shipped beyond its quantity commits nothing, whatever moves it:
// line 1 (100 yards, 100 committed) shipped 120, its quantity raised and
// lowered, the order closed, the shipment reversed.
TEST_F(SaveTest, AnOverShippedLineCommitsNothingThroughEveryPostingThatMovesIt)
{
    // Two scanned rolls plus r3, 40 yards each, ship 120 against an ordered 100. Stock falls by
    // all 120, but only the 100 committed yards can be released, so the commitment ends at 0 and
    // not at -20.
    ShipmentLines l = orderLines();
    loadScans(l);
    scanned(l, 1, r3);
    const int id = save(document(l));
    EXPECT_EQ(shipped(1), yards(120));
    EXPECT_EQ(figures(apple, QString::fromLatin1(Vqp)), u"apple VQP - MS 280/0"_s);
    EXPECT_EQ(log(ledger::ledgerNotes::shipment(id, true)),
              (QStringList{u"apple VQP - MS qty -120"_s, u"apple VQP - MS committed -100"_s}));
    EXPECT_TRUE(figureCheck().unchanged());

    // The order edited (Close Order: its quantity cut to what shipped).
    const struct {
        double quantity;
        const char* figures;
    } edits[] = {{130, "apple VQP - MS 280/10"}, {110, "apple VQP - MS 280/0"}, {120, "apple VQP - MS 280/0"}};
    // The commitment is the quantity less the 120 shipped, never below 0: 130 gives 10, while 110
    // and 120 give 0. The stock on hand stays at 280 since an order edit moves no goods.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.quantity);
        // Loaded again on each pass because the save before it changed the order, and a document
        // with the earlier version would be refused.
        const std::optional<orders::StoredOrder> stored = orders::loadOrder(conn(), order);
        ASSERT_TRUE(stored);
        orders::OrderDocument d;
        d.orderId = order;
        d.loadedVersion = stored->Version;
        d.fields = stored->fields;
        // Both lists start as the stored lines and only d.lines is changed below, so the save can
        // see what the line was before.
        d.lines = d.savedLines = orders::loadOrderLines(conn(), order);
        d.lines[0].Quantity = Money::fromDouble(e.quantity);
        // The line's amounts depend on its quantity, so they are worked out again before the save.
        d.lines[0] = orders::withExtensions(d.lines[0]);
        d.loadedLocation = stored->fields.Location;
        orders::saveOrder(conn(), d, by, core::Clock::now());
        EXPECT_EQ(figures(apple, QString::fromLatin1(Vqp)), QString::fromLatin1(e.figures));
        EXPECT_TRUE(figureCheck().unchanged());
    }

    // Reversed, the line holds its whole quantity again.
    save(reversal(id, l));
    EXPECT_EQ(shipped(1), Money());
    // The last edit left the quantity at 120, so that is what is committed again, not the 100 the
    // order began with.
    EXPECT_EQ(figures(apple, QString::fromLatin1(Vqp)), u"apple VQP - MS 400/120"_s);
}

// "Remove These Rolls" on a shipment from another location than its order's:
// what an edit deleting the roll's row would store.
TEST_F(SaveTest, ARemovedRollComesOffTheShipmentAsAnEditDeletingItsRowWould)
{
    ShipmentLines l = orderLines();
    loadScans(l);
    own(l, 2, 1, 10);
    // Shipping both rolls empties apple at Annex (80 - 80 = 0) and leaves 100 - 80 = 20 committed
    // at VQP. The checks after the removal build on these numbers.
    const int id = save(document(l, QString::fromLatin1(Annex)));
    ASSERT_EQ(figures(apple, QString::fromLatin1(Annex)), u"apple Annex 0/0"_s);
    addScan(order, 1, int(r1)); // scanned again since

    // Kept in a variable, unlike the other removals, because invoiceId() is asked for after run().
    RollRemoval removal(conn(), loaded(conn(), u"Shipment"_s, id), r1, by, core::Clock::now());
    ASSERT_EQ(removal.run(), RollRemoval::Result::Removed);
    EXPECT_EQ(shipped(1), yards(40));
    EXPECT_EQ(shipped(2), yards(10));
    // The 40 yards go back to Annex, where the roll was shipped from (0 + 40), and the commitment
    // returns to the order's location (20 + 40 = 60).
    EXPECT_EQ((QStringList{figures(apple, QString::fromLatin1(Vqp)), figures(apple, QString::fromLatin1(Annex))}),
              (QStringList{u"apple VQP - MS 400/60"_s, u"apple Annex 40/0"_s}));
    // The rows are found under the note of an edit, and the untouched twill line logs zeros just
    // as it does in an edit.
    EXPECT_EQ(log(ledger::ledgerNotes::shipment(id, false)),
              (QStringList{u"apple Annex qty 40"_s, u"apple VQP - MS committed 40"_s, u"twill Annex qty 0"_s,
                           u"twill VQP - MS committed 0"_s}));
    EXPECT_EQ(Money::fromVariant(db::scalar(conn(), u"SELECT Qty FROM ShipmentItems WHERE ShipmentID = ? "
                                                    "AND OrderLineItem = 1"_s, {id})),
              yards(40));
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM ShipmentItemsDetail WHERE ShipmentID = ? AND RollNumber = ?"_s,
                         {id, QString::number(r1)}).toInt(),
              0);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {r2}).toInt(), id);
    EXPECT_TRUE(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {r1}).isNull());
    EXPECT_EQ(db::scalar(conn(), u"SELECT Shipped FROM RollSN WHERE ID = ?"_s, {r1}).toInt(), 0);
    // Covers the scan added after the save as well: the removal deletes r1's live scan, so none is
    // left for the order.
    EXPECT_EQ(count(u"BCScanShipment WHERE Deleted = 0"_s), 0);
    // 40 yards at 2 and 10 at 4.50: the invoice is the shipment's again.
    EXPECT_EQ(removal.invoiceId(), invoiceColumn(id, u"ID"_s).toInt());
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Subtotal"_s)), Money::fromWhole(125));
    EXPECT_EQ(Money::fromVariant(shipmentColumn(id, u"SubTotal"_s)), Money::fromWhole(125));
    EXPECT_EQ(shipmentColumn(id, u"Revision"_s).toInt(), 1);
    EXPECT_EQ(shipmentColumn(id, u"Location"_s).toString(), QString::fromLatin1(Annex));
}

TEST_F(SaveTest, ARollStaysOnItsShipmentWhenItsRemovalIsRefusedOrFails)
{
    ShipmentLines l = orderLines();
    loadScans(l);
    const int id = save(document(l));
    const int invoice = invoiceColumn(id, u"ID"_s).toInt();
    // Read once and used for every attempt below. A refused or failed removal must leave the
    // shipment's version alone, or the next attempt would report a changed record instead of its
    // own result.
    const db::LoadedRow opened = loaded(conn(), u"Shipment"_s, id);
    const QString before = figures(apple, QString::fromLatin1(Vqp));
    const int logged = count(u"Adjustments"_s);
    auto remove = [&](qint64 serial) { return RollRemoval(conn(), opened, serial, by, core::Clock::now()).run(); };
    // Checks the stock, its log, the order line and the roll together, since a removal writes to
    // all of them and a half-stored one would show in at least one.
    auto unchanged = [&] {
        EXPECT_EQ(figures(apple, QString::fromLatin1(Vqp)), before);
        EXPECT_EQ(count(u"Adjustments"_s), logged);
        EXPECT_EQ(shipped(1), yards(80));
        EXPECT_EQ(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {r1}).toInt(), id);
    };

    // A roll the shipment does not carry.
    EXPECT_EQ(remove(r3), RollRemoval::Result::NotOnShipment);
    unchanged();

    // An invoice with a payment on it.
    const int payment = addPayment(conn(), invoice, Money::fromWhole(5));
    RollRemoval paid(conn(), opened, r1, by, core::Clock::now());
    EXPECT_EQ(paid.run(), RollRemoval::Result::InvoicePaid);
    EXPECT_EQ(paid.invoiceId(), invoice);
    EXPECT_EQ(invoicePaidText(invoice),
              u"Invoice %1 of this shipment has payments, so its rolls cannot be removed. Reverse the shipment instead."_s
                  .arg(invoice));
    unchanged();
    // The payment has to go, or the next attempt would be refused before it reached the update
    // that is meant to fail.
    db::exec(conn(), u"DELETE FROM Payments WHERE ID = ?"_s, {payment});

    // A failure half-way.
    {
        // Updates of the scan table fail while this object lives. The block ends it before the
        // later save, which must work normally.
        FailingTable failing(conn(), u"BCScanShipment"_s, u"UPDATE"_s);
        EXPECT_THROW(remove(r1), db::Error);
    }
    unchanged();
    EXPECT_EQ(shipmentColumn(id, u"Revision"_s).toInt(), 0);

    // The shipment saved on another workstation since the window opened it.
    save(edit(id, l, l));
    // The edit changed no yards, but a fresh reading keeps this last check independent of that.
    const QString edited = figures(apple, QString::fromLatin1(Vqp));
    EXPECT_THROW(remove(r1), db::RecordChanged);
    EXPECT_EQ(figures(apple, QString::fromLatin1(Vqp)), edited);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {r1}).toInt(), id);
}

using SaveOnTwoWorkstations = OnTwoWorkstations<SaveTest>;

// A payment being received on another workstation while a roll comes off
// the shipment: the removal waits for it, sees it and refuses.
TEST_F(SaveOnTwoWorkstations, ARollRemovalBesideAPaymentBeingReceivedWaitsAndRefuses)
{
    ShipmentLines l = orderLines();
    loadScans(l);
    const int id = save(document(l));
    const int invoice = invoiceColumn(id, u"ID"_s).toInt();
    const db::LoadedRow opened = loaded(conn(), u"Shipment"_s, id);
    // Counts the cashier and the test itself. Neither goes on until both have arrived, so the
    // removal starts only once the payment is written but not yet committed.
    std::latch receiving(2);
    // The settings are copied while the thread is being created, so it never uses the test's
    // connection; it opens its own, as another workstation would.
    std::thread cashier([&, settings = conn().settings()] {
        db::Connection c;
        c.open(settings);
        db::Transaction tx(c);
        addPayment(c, invoice, Money::fromWhole(5));
        // Besides recording the amount, this update holds the invoice's row until the commit,
        // which is what the removal has to wait for.
        db::exec(c, u"UPDATE Invoice SET Paid = Paid + 5 WHERE ID = ?"_s, {invoice});
        receiving.arrive_and_wait();
        // Keeps the transaction open long enough for the removal to run into it. If the commit
        // came first, the removal would still refuse, but the waiting would go untested.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    receiving.arrive_and_wait();
    const RollRemoval::Result result = RollRemoval(conn(), opened, r1, by, core::Clock::now()).run();
    // Joined before any check, because a std::thread destroyed while still joinable ends the whole
    // program.
    cashier.join();

    EXPECT_EQ(result, RollRemoval::Result::InvoicePaid);
    EXPECT_EQ(shipped(1), yards(80));
    EXPECT_EQ(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {r1}).toInt(), id);
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Paid"_s)), Money::fromWhole(5));
}

TEST_F(SaveTest, AShipmentOfTheOrderRefusesAnOrderWindowOpenedBefore)
{
    // Opened before the shipment is saved, so its version is older than the one the shipment
    // leaves on the order. Storing it could otherwise write back a line that knows nothing of the
    // 10 yards shipped.
    const orders::OrderDocument d = openedOrder(conn(), order);
    ShipmentLines l = orderLines();
    own(l, 1, 1, 10);
    save(document(l));
    EXPECT_THROW(orders::saveOrder(conn(), d, by, core::Clock::now()), db::RecordChanged);
    EXPECT_EQ(shipped(1), Money::fromWhole(10));
}

// Two workstations shipping the same order line at once: every shipment
// counts, and the one pending down payment is moved once.
TEST(SaveWorkstations, ShipmentsOfOneLineAllCountAndTheDownPaymentMovesOnce)
{
    // The workstations need connections of their own to one database, so the test sets up its
    // customer, item and order here instead of using the SaveTest fixture.
    const SharedDatabase shared;
    const std::unique_ptr<db::Connection> c = shared.connect();
    addCustomer(*c, u"ACME"_s);
    const int item = addItem(*c, u"Apple Linen"_s);
    const int order = addOrder(*c, u"ACME"_s, {{.item = item, .quantity = 100, .priceEach = Money::fromWhole(2)}});
    db::exec(*c, u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod, CheckNo) VALUES (?, 50, 'Check', '7')"_s,
             {order});
    const QList<ShipmentRow> rows = loadOrderLineRows(*c, order);
    const FigureCheck figures(*c);
    ShipmentLines l;
    l.fill(rows);
    // One roll of 2 yards per shipment: ten shipments take 20 of the 100 ordered, so the line is
    // never over-shipped and the sums below stay simple.
    l.rows[0].Rolls = Money::fromWhole(1);
    l.rows[0].YardsPerRoll = Money::fromWhole(2);
    const ShipmentTotals t = l.updateTotals({});
    ShipmentDocument d;
    d.orderId = order;
    d.fields.Customer = u"ACME"_s;
    d.fields.ShipDate = QDate(2026, 3, 13);
    d.fields.Location = u"VQP - MS"_s;
    d.fields.SubTotal = t.subtotal;
    d.fields.Total = t.total;
    d.rows = l.rows;
    constexpr int Saves = 5;
    // The parameter hides the outer c on purpose: each workstation saves through its own
    // connection. The document d is shared by both and only read.
    auto ship = [&](db::Connection& c) {
        for (int i = 0; i < Saves; ++i)
            ShipmentSave(c, d, {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), QTime(10, 0))).run();
    };
    runAsWorkstations(shared, {ship, ship});

    EXPECT_TRUE(figures.unchanged());
    // 2 workstations x 5 saves x 2 yards = 20. If two saves read the same shipped figure and both
    // wrote their own sum, the total would fall short.
    EXPECT_EQ(Money::fromVariant(db::scalar(*c, u"SELECT Shipped FROM OrderItems WHERE OrderID = ?"_s, {order})),
              Money::fromWhole(2 * 2 * Saves));
    // The figure has to drop by the same 20 yards; it ends at -20 because nothing was committed
    // for this order when it was set up.
    EXPECT_EQ(Money::fromVariant(db::scalar(*c, u"SELECT SpokenFor FROM ItemLocation"_s)),
              Money::fromWhole(-2 * 2 * Saves));
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM ReceivePayment"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM Payments"_s).toInt(), 1);
    // Summed over all ten invoices, because which save gets the down payment depends on timing.
    // Two saves taking the same pending row would give 100.
    EXPECT_EQ(Money::fromVariant(db::scalar(*c, u"SELECT SUM(Paid) FROM Invoice"_s)), Money::fromWhole(50));
    // Each of the ten shipments has to raise the order's version, which is also what makes an
    // order window opened earlier out of date.
    EXPECT_GE(db::scalar(*c, u"SELECT Version FROM Orders WHERE ID = ?"_s, {order}).toInt(), 2 * Saves);
}

} // namespace
