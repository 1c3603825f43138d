// Rolls scanned for an order whose lines were then edited (removed,
// inserted, reordered, an item changed): "Load Scans" puts each roll on a
// line of its own item, whatever number that line has now, or lists it,
// never on a line of another item that shares its description; the scan
// station refuses a roll whose item has no open line left; and the shipment
// saved from the loaded rolls keeps every figure.
#include "OrderEdits.h"
#include "SaveFixture.h"
#include "ledger/Barcodes.h"
#include "orders/rules/OrderSave.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shipping/frmShipScan.h"
#include "shipping/frmShipmentEntry.h"
#include "shipping/rules/RollScans.h"
#include "shipping/rules/ScanStation.h"

#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <functional>
#include "platform/ui/RefusedScans.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

// ACME's order of "Apple Linen" 100 yards (line 1), "Blue Twill" 50 (line 2)
// and "Ωμέγα Velvet" 200 (line 3), and a roll of each on hand: apple 40
// yards, twill 60, velvet 150. "Łódź Felt" is on no line.
class ScansAfterOrderEditTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        db::Connection& c = conn();
        velvet = addItem(c, u"Ωμέγα Velvet"_s, {{u"Weight"_s, 0.75}, {u"LandedCost"_s, 5}});
        felt = addItem(c, u"Łódź Felt"_s, {{u"LandedCost"_s, 2}});
        addStock(c, velvet, QString::fromLatin1(Vqp), {.onHand = 1000});
        addStock(c, felt, QString::fromLatin1(Vqp), {.onHand = 500});
    }

    // A fresh order of the three lines, its rolls and its scans at the
    // station, each recorded for the line of its item.
    void scanThreeRolls()
    {
        order = addOrder(conn(), u"ACME"_s,
                         {{.item = apple, .quantity = 100, .priceEach = Money::fromWhole(2)},
                          {.item = twill, .quantity = 50, .priceEach = Money::fromCents(450)},
                          {.item = velvet, .quantity = 200, .priceEach = Money::fromCents(3109)}});
        const QString vqp = QString::fromLatin1(Vqp);
        rolls = {{addRoll(conn(), apple, 40, vqp), u"apple"_s},
                 {addRoll(conn(), twill, 60, vqp), u"twill"_s},
                 {addRoll(conn(), velvet, 150, vqp), u"velvet"_s}};
        int number = 0;
        for (auto roll = rolls.cbegin(); roll != rolls.cend(); ++roll) {
            const RollScan done = scanRoll(conn(), order, loadScanLines(conn(), order), roll.key(), u"clerk"_s,
                                           core::Clock::now());
            EXPECT_EQ(done.result, RollScan::Result::Recorded);
            EXPECT_EQ(done.line, ++number);
        }
    }

    // A line of the item as the order window adds it.
    orders::OrderLine line(int item, double yards, const Money& price)
    {
        orders::OrderLine l;
        l.Item = item;
        l.ItemName = db::scalar(conn(), u"SELECT Name FROM Item WHERE ID = ?"_s, {item}).toString();
        l.Quantity = Money::fromDouble(yards);
        l.PriceEach = price;
        return orders::withExtensions(l);
    }

    // The order saved with `lines`, numbered 1, 2, … in the order given:
    // every stored line taken off and these written in their place.
    void rewriteLines(QList<orders::OrderLine> lines)
    {
        orders::OrderDocument d = openedOrder(conn(), order);
        d.removedLines = d.savedLines;
        d.savedLines.clear();
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i].ItemNumber = int(i) + 1;
        d.lines = lines;
        orders::saveOrder(conn(), d, by, core::Clock::now());
    }

    // The stored lines that the order held as first entered, by item.
    orders::OrderLine stored(int item)
    {
        for (const orders::OrderLine& l : orders::loadOrderLines(conn(), order))
            if (l.Item == item)
                return l;
        ADD_FAILURE() << "no line of item " << item;
        return {};
    }

    // Each roll row as "roll #line item", the line being the one it stands under.
    QStringList placed(const ShipmentLines& l) const
    {
        QStringList out;
        const ShipmentRow* under = nullptr;
        for (const ShipmentRow& row : l.rows) {
            if (row.isOrderLine())
                under = &row;
            else if (under)
                out << u"%1 #%2 %3"_s.arg(rolls.value(row.ItemName.toLongLong())).arg(*under->ItemNumber).arg(
                    under->ItemName);
        }
        return out;
    }

    // The yards shipped on each line of the order: "#line item yards".
    QStringList shippedLines()
    {
        db::Query q(conn(), u"SELECT ItemNumber, ItemName, Shipped FROM OrderItems WHERE OrderID = ? "
                            "ORDER BY ItemNumber"_s);
        q.exec({order});
        QStringList out;
        while (q.next())
            out << u"#%1 %2 %3"_s.arg(q.toInt(u"ItemNumber"_s)).arg(q.text(u"ItemName"_s)).arg(
                q.money(u"Shipped"_s).toString());
        return out;
    }

    qint64 serial(const QString& name) const { return rolls.key(name); }

    // Ship Scan, opened by a clerk who may scan and ship.
    frmShipScan* openStation()
    {
        signIn({QString::fromLatin1(perm::ShipmentEntry), QString::fromLatin1(perm::InventoryRollSplit)});
        shell::chooseMenuItem(u"mnuShipRollScan"_s);
        return ui::Workspace::find<frmShipScan>();
    }
    // A label typed into the station's scan box key by key, then Enter.
    static void scanAt(frmShipScan* station, const QString& text)
    {
        QTest::keyClicks(station->txtScan, text);
        QTest::keyClick(station->txtScan, Qt::Key_Return);
        EXPECT_TRUE(station->txtScan->text().isEmpty());
    }

    int velvet = 0, felt = 0;
    QMap<qint64, QString> rolls; // serial: name
};

TEST_F(ScansAfterOrderEditTest, EveryRollLandsOnALineOfItsItemOrIsListedAndTheSaveKeepsTheFigures)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
        QStringList placed;   // "roll #line item", top to bottom
        QStringList listed;   // the rolls not loaded
        QStringList shipped;  // "#line item yards" after the save
    };
    const Case cases[] = {
        {"line 1 removed, the others renumbered",
         [this] {
             orders::OrderDocument d = openedOrder(conn(), order);
             removeLine(d, 1);
             orders::saveOrder(conn(), d, by, core::Clock::now());
         },
         {u"twill #1 Blue Twill"_s, u"velvet #2 Ωμέγα Velvet"_s},
         {u"apple"_s},
         {u"#1 Blue Twill 60"_s, u"#2 Ωμέγα Velvet 150"_s}},
        {"a line inserted above the others",
         [this] {
             rewriteLines({line(felt, 30, Money::fromWhole(7)), stored(apple), stored(twill), stored(velvet)});
         },
         {u"apple #2 Apple Linen"_s, u"twill #3 Blue Twill"_s, u"velvet #4 Ωμέγα Velvet"_s},
         {},
         {u"#1 Łódź Felt 0"_s, u"#2 Apple Linen 40"_s, u"#3 Blue Twill 60"_s, u"#4 Ωμέγα Velvet 150"_s}},
        {"the lines reordered",
         [this] { rewriteLines({stored(velvet), stored(twill), stored(apple)}); },
         {u"velvet #1 Ωμέγα Velvet"_s, u"twill #2 Blue Twill"_s, u"apple #3 Apple Linen"_s},
         {},
         {u"#1 Ωμέγα Velvet 150"_s, u"#2 Blue Twill 60"_s, u"#3 Apple Linen 40"_s}},
        {"the item of line 3 changed",
         [this] { rewriteLines({stored(apple), stored(twill), line(felt, 200, Money::fromWhole(3))}); },
         {u"apple #1 Apple Linen"_s, u"twill #2 Blue Twill"_s},
         {u"velvet"_s},
         {u"#1 Apple Linen 40"_s, u"#2 Blue Twill 60"_s, u"#3 Łódź Felt 0"_s}},
        {"a second twill line inserted at the top: the recorded line of twill keeps its roll",
         [this] {
             rewriteLines({line(twill, 10, Money::fromWhole(5)), stored(twill), stored(apple), stored(velvet)});
         },
         {u"twill #2 Blue Twill"_s, u"apple #3 Apple Linen"_s, u"velvet #4 Ωμέγα Velvet"_s},
         {},
         {u"#1 Blue Twill 0"_s, u"#2 Blue Twill 60"_s, u"#3 Apple Linen 40"_s, u"#4 Ωμέγα Velvet 150"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scanThreeRolls();
        c.edit();

        ShipmentLines l = orderLines();
        const ScanLoad load = l.loadScans(loadOrderScans(conn(), order));
        EXPECT_EQ(placed(l), c.placed);
        QStringList listed;
        for (const ScannedRoll& scan : load.notFound)
            listed << rolls.value(scan.SN);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(load.inserted, c.placed.size());

        const int id = save(document(l));
        EXPECT_EQ(shippedLines(), c.shipped);
        // A listed roll stays on hand, its scan live for the clerk to clear.
        for (const QString& name : c.listed) {
            EXPECT_EQ(db::scalar(conn(), u"SELECT Shipped FROM RollSN WHERE ID = ?"_s, {serial(name)}).toInt(), 0);
            EXPECT_EQ(db::scalar(conn(), u"SELECT Deleted FROM BCScanShipment WHERE SN = ?"_s, {serial(name)}).toInt(),
                      0);
        }
        EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM RollSN WHERE ShipmentID = ?"_s, {id}).toInt(),
                  c.placed.size());
        EXPECT_TRUE(figureCheck().unchanged());
    }
}

TEST_F(ScansAfterOrderEditTest, TheStationRefusesARollWhoseItemHasNoOpenLineLeft)
{
    scanThreeRolls();
    const QList<ScanLine> shown = loadScanLines(conn(), order);
    // Line 1 (apple) taken off the order after the grid was shown, line 2
    // (twill, now line 1) shipped in full by an earlier shipment.
    orders::OrderDocument d = openedOrder(conn(), order);
    removeLine(d, 1);
    orders::saveOrder(conn(), d, by, core::Clock::now());
    ShipmentLines l = orderLines();
    own(l, 1, 1, 50);
    save(document(l));

    const QString vqp = QString::fromLatin1(Vqp);
    struct Case {
        const char* name;
        qint64 roll;
        RollScan::Result result;
        int line;
    };
    const Case cases[] = {
        {"its line taken off since the grid was shown", addRoll(conn(), apple, 40, vqp),
         RollScan::Result::NoOpenLine, 0},
        {"its only line shipped in full", addRoll(conn(), twill, 60, vqp), RollScan::Result::NoOpenLine, 0},
        {"never on the order", addRoll(conn(), felt, 60, vqp), RollScan::Result::NotOnOrder, 0},
        {"recorded for its line by the number it has now", addRoll(conn(), velvet, 20, vqp),
         RollScan::Result::Recorded, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int live = db::scalar(conn(), u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 0"_s).toInt();
        const RollScan done = scanRoll(conn(), order, shown, c.roll, u"clerk"_s, core::Clock::now());
        EXPECT_EQ(done.result, c.result);
        EXPECT_EQ(done.line, c.line);
        EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 0"_s).toInt(),
                  live + (c.result == RollScan::Result::Recorded ? 1 : 0));
    }
    EXPECT_EQ(rollScanText({RollScan::Result::NoOpenLine}), u"The SKU has no open line left on this Order."_s);
    EXPECT_TRUE(figureCheck().unchanged());
}

// The day at the windows: three rolls scanned at Ship Scan, the
// order's first line removed, a roll of that line's item refused, and the
// shipment window loading the scans onto the lines of their items, saved.
TEST_F(ScansAfterOrderEditTest, ThroughTheWindowsEveryRollIsOnItsItemsLineOrListed)
{
    frmShipScan* station = openStation();
    ASSERT_NE(station, nullptr);
    const auto scan = [station](const QString& text) { scanAt(station, text); };
    order = addOrder(conn(), u"ACME"_s,
                     {{.item = velvet, .quantity = 200, .priceEach = Money::fromCents(3109)},
                      {.item = twill, .quantity = 300, .priceEach = Money::fromCents(450)},
                      {.item = apple, .quantity = 100, .priceEach = Money::fromWhole(2)}});
    const QString vqp = QString::fromLatin1(Vqp);
    rolls = {{addRoll(conn(), velvet, 150, vqp), u"velvet"_s},
             {addRoll(conn(), twill, 60, vqp), u"twill"_s},
             {addRoll(conn(), apple, 40, vqp), u"apple"_s},
             {addRoll(conn(), velvet, 100, vqp), u"velvet 2"_s},
             {addRoll(conn(), apple, 30, vqp), u"apple 2"_s}};
    scan(u"pt%1"_s.arg(order));
    for (const QString& name : {u"velvet"_s, u"twill"_s, u"apple"_s})
        scan(ledger::rollSerialText(serial(name)));
    EXPECT_TRUE(messages.shown().empty());

    // The order window takes line 1 (velvet) off; twill and apple move up.
    orders::OrderDocument d = openedOrder(conn(), order);
    removeLine(d, 1);
    orders::saveOrder(conn(), d, by, core::Clock::now());

    // The station still shows the order as it was: a velvet roll is refused,
    // an apple roll recorded for apple's line as it is numbered now.
    scan(ledger::rollSerialText(serial(u"velvet 2"_s)));
    EXPECT_TRUE(messages.shown().empty()); // listed in the window, never a box that takes the keyboard
    EXPECT_TRUE(station->refusedScans->lblLastRefused->text().endsWith(
        u"%1: The SKU has no open line left on this Order."_s.arg(ledger::rollSerialText(serial(u"velvet 2"_s)))))
        << station->refusedScans->lblLastRefused->text().toStdString();
    // The refusal shows the grid was behind the stored order: it shows the order as it is now.
    EXPECT_EQ(station->vsfgItems->rows() - 1, 2) << "the order's two lines left";
    scan(ledger::rollSerialText(serial(u"apple 2"_s)));
    EXPECT_EQ(db::scalar(conn(), u"SELECT OrderRow FROM BCScanShipment WHERE SN = ? AND Deleted = 0"_s,
                         {serial(u"apple 2"_s)})
                  .toInt(),
              2);
    EXPECT_FALSE(db::exists(conn(), u"SELECT 1 FROM BCScanShipment WHERE SN = ?"_s, {serial(u"velvet 2"_s)}));

    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    messages.answerOk(u"The Roll Scanned with SN %1 for Ωμέγα Velvet was not found on this order."_s.arg(
        serial(u"velvet"_s)));
    f->btnLoadScans_Click();
    EXPECT_EQ(messages.last().title, u"Item Not Found"_s);
    EXPECT_EQ(messages.pending(), 0);
    QStringList shown;
    for (int r = 1; r < f->vsfgItems->rows(); ++r)
        shown << (f->vsfgItems->text(r, shipcol::MainRow) == u"YES"_s
                      ? f->vsfgItems->text(r, shipcol::Number) + u" "_s + f->vsfgItems->text(r, shipcol::ItemRoll)
                      : rolls.value(f->lines().rows.at(r - 1).ItemName.toLongLong()));
    EXPECT_EQ(shown, (QStringList{u"1 Blue Twill"_s, u"twill"_s, u"2 Apple Linen"_s, u"apple"_s, u"apple 2"_s}));

    ASSERT_TRUE(f->cmbShipMethod->choose(u"Truck"_s));
    ASSERT_TRUE(f->cmbTerms->choose(u"Net 90"_s));
    f->dtDate->setValue(ShipDay);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(shippedLines(), (QStringList{u"#1 Blue Twill 60"_s, u"#2 Apple Linen 70"_s}));
    EXPECT_EQ(db::scalar(conn(), u"SELECT Shipped FROM RollSN WHERE ID = ?"_s, {serial(u"velvet"_s)}).toInt(), 0);
    EXPECT_TRUE(figureCheck().unchanged());
}

// Two items of one description: DRA-00182 on the order, DRA-00125 in its
// place after an edit, both "Blush drapery". A roll of DRA-00182 is never
// taken for DRA-00125: the station refuses one and counts none on the line,
// "Load Scans" names the one scanned before the edit and leaves it out, and
// the shipment ships and bills DRA-00125's own roll. Each item's stock stays
// the yards of its rolls on hand.
TEST_F(ScansAfterOrderEditTest, ARollIsNeverTakenForAnotherItemOfTheSameDescription)
{
    db::Connection& c = conn();
    const QString vqp = QString::fromLatin1(Vqp);
    const int d182 = addItem(c, u"DRA-00182"_s, {{u"Description"_s, u"Blush drapery"_s}});
    const int d125 = addItem(c, u"DRA-00125"_s, {{u"Description"_s, u"Blush drapery"_s}});
    rolls = {{addRoll(c, d182, 60, vqp), u"182 a"_s},
             {addRoll(c, d182, 55, vqp), u"182 b"_s},
             {addRoll(c, d125, 70, vqp), u"125"_s}};
    addStock(c, d182, vqp, {.onHand = 115});
    addStock(c, d125, vqp, {.onHand = 70});
    order = addOrder(c, u"ACME"_s,
                     {{.item = apple, .quantity = 100, .priceEach = Money::fromWhole(2)},
                      {.item = d182, .quantity = 100, .priceEach = Money::fromWhole(9)}});

    frmShipScan* station = openStation();
    ASSERT_NE(station, nullptr);
    const auto scan = [station](const QString& text) { scanAt(station, text); };
    const auto line2 = [station] {
        EXPECT_EQ(station->vsfgItems->rows(), 3) << "each line in one row";
        return station->vsfgItems->text(2, scancol::Item) + u" "_s + station->vsfgItems->text(2, scancol::Scanned);
    };
    scan(u"PT%1"_s.arg(order));
    scan(ledger::rollSerialText(serial(u"182 a"_s)));
    EXPECT_EQ(line2(), u"DRA-00182 60"_s);

    rewriteLines({stored(apple), line(d125, 100, Money::fromWhole(9))});
    scan(u"PT%1"_s.arg(order));
    EXPECT_EQ(line2(), u"DRA-00125 0"_s);
    scan(ledger::rollSerialText(serial(u"182 b"_s)));
    EXPECT_TRUE(station->refusedScans->lblLastRefused->text().endsWith(
        u"%1: %1 is DRA-00182; this order has DRA-00125"_s.arg(ledger::rollSerialText(serial(u"182 b"_s)))))
        << station->refusedScans->lblLastRefused->text().toStdString();
    scan(ledger::rollSerialText(serial(u"125"_s)));
    EXPECT_EQ(line2(), u"DRA-00125 70"_s);
    EXPECT_FALSE(db::exists(c, u"SELECT 1 FROM BCScanShipment WHERE SN = ?"_s, {serial(u"182 b"_s)}));
    EXPECT_TRUE(messages.shown().empty());

    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    messages.answerOk(u"The Roll Scanned with SN %1 for DRA-00182 was not found on this order."_s.arg(
        serial(u"182 a"_s)));
    f->btnLoadScans_Click();
    EXPECT_EQ(messages.last().title, u"Item Not Found"_s);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(f->lines().serials, QList<qint64>{serial(u"125"_s)});
    ASSERT_TRUE(f->cmbShipMethod->choose(u"Truck"_s));
    ASSERT_TRUE(f->cmbTerms->choose(u"Net 90"_s));
    f->dtDate->setValue(ShipDay);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());

    EXPECT_EQ(shippedLines(), (QStringList{u"#1 Apple Linen 0"_s, u"#2 DRA-00125 70"_s}));
    db::Query billed(c, u"SELECT Item, Qty FROM ShipmentItems WHERE OrderID = ?"_s);
    billed.exec({order});
    ASSERT_TRUE(billed.next());
    EXPECT_EQ(billed.toInt(u"Item"_s), d125);
    EXPECT_EQ(billed.money(u"Qty"_s), Money::fromWhole(70));
    EXPECT_FALSE(billed.next());
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM RollSN WHERE Shipped = 1"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(c, u"SELECT Deleted FROM BCScanShipment WHERE SN = ?"_s, {serial(u"182 a"_s)}).toInt(), 0);
    EXPECT_TRUE(stockAgreesWithRolls(c, {d182, d125}));
    EXPECT_TRUE(figureCheck().unchanged());
}

} // namespace
