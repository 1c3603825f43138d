// The rules of the shipment's lines without a window: what the rows add up
// to, and how roll rows are inserted, deleted, loaded from scans and moved.
#include "shipping/rules/ShipmentLines.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

// Amounts are written as text so that figures such as 149.375 reach Money without passing through
// floating point. The text must parse, as value() is taken without a check.
Money m(const char* text) { return Money::parse(QString::fromLatin1(text)).value(); }

ShipmentRow orderLine(int number, const char* price, const char* rolls = "0", const char* yardsPerRoll = "0",
                      const char* weight = "0", const char* cost = "0")
{
    ShipmentRow row;
    row.ItemNumber = number;
    row.ItemName = u"Item "_s + QString::number(number);
    row.Item = 100 + number;
    row.PriceEach = m(price);
    row.Rolls = m(rolls);
    row.YardsPerRoll = m(yardsPerRoll);
    row.WeightEach = m(weight);
    row.CostEach = m(cost);
    row.MainRow = QString::fromLatin1(MainRowMark);
    return row;
}

// The serial goes into ItemName, where shape() reads it and where deleteRow finds the serial to
// take off the list. Without one the row stands for a roll not yet identified.
ShipmentRow rollRow(const char* rolls, const char* yardsPerRoll, const QString& serial = {})
{
    ShipmentRow row;
    row.Rolls = m(rolls);
    row.YardsPerRoll = m(yardsPerRoll);
    row.ItemName = serial;
    return row;
}

// "#" of an order-line row, the serial of a roll row: how the rows stand.
QStringList shape(const ShipmentLines& lines)
{
    QStringList out;
    // ItemNumber is dereferenced for order lines alone; a roll row made here has none.
    for (const ShipmentRow& row : lines.rows)
        out << (row.isOrderLine() ? u"#"_s + QString::number(*row.ItemNumber) : row.ItemName);
    return out;
}

// The cases fill this by position, so a new field in the middle would shift the figures after it.
// Both lists have one entry for each order line and none for roll rows.
struct TotalsCase {
    const char* name;
    QList<ShipmentRow> rows;
    ShipmentCharges charges;
    QList<Money> thisShipment; // of the order-line rows, top to bottom
    // Rounded to cents, halves away from zero: 2.5 x 4.002 = 10.005 gives 10.01, and the
    // reversal's -10.005 gives -10.01, so the two cancel out.
    QList<Money> priceExt;
    Money subtotal;
    // Yards times the line's weight, plus 35 for each skid: 10 yards at 1 with 2 skids make 10 +
    // 70 = 80, with 2.5 skids 97.5. Skids count even without lines: 3 x 35 = 105.
    Money weight;
    // Not rounded to cents: 119.5 yards at 1.25 stay 149.375.
    Money totalCost;
    // The discount comes off the subtotal alone, then the charges are added, and the tax falls on
    // the sum: 100 - 10 + 20 = 110, and 5 % on it makes 115.5. With no lines, (20 + 5) x 1.08 =
    // 27.
    Money total;
};

// A line's yards are its own rolls times yards plus those of the roll rows down to the next order
// line. In the first case 0 x 40 + 40 + 38.5 + 41 = 119.5, priced at 2 to 239; with two rolls of
// its own, 80 more yards make 199.5 and 399.
TEST(ShipmentTotals, EachLineCollectsItsOwnRollsAndTheRollRowsBelowIt)
{
    const QList<TotalsCase> cases = {
        {"three roll rows under a line with no rolls of its own",
         {orderLine(1, "2", "0", "40", "0.5", "1.25"), rollRow("1", "40"), rollRow("1", "38.5"), rollRow("1", "41")},
         {},
         {m("119.5")},
         {m("239")},
         m("239"),
         m("59.75"),
         m("149.375"),
         m("239")},
        {"the line's own two rolls of 40 and the same roll rows",
         {orderLine(1, "2", "2", "40"), rollRow("1", "40"), rollRow("1", "38.5"), rollRow("1", "41")},
         {},
         {m("199.5")},
         {m("399")},
         m("399"),
         m("0"),
         m("0"),
         m("399")},
        {"roll rows under the last line count for it, not for the one above",
         {orderLine(1, "1", "1", "10"), orderLine(2, "3", "0", "0"), rollRow("2", "5")},
         {},
         {m("10"), m("10")},
         {m("10"), m("30")},
         m("40"),
         m("0"),
         m("0"),
         m("40")},
        {"a reversal's negative yards round their price away from zero",
         {orderLine(1, "2.5", "-1", "4.002")},
         {},
         {m("-4.002")},
         {m("-10.01")},
         m("-10.01"),
         m("0"),
         m("0"),
         m("-10.01")},
        {"the same yards shipped",
         {orderLine(1, "2.5", "1", "4.002")},
         {},
         {m("4.002")},
         {m("10.01")},
         m("10.01"),
         m("0"),
         m("0"),
         m("10.01")},
        {"a price of 0",
         {orderLine(1, "0", "3", "40")},
         {},
         {m("120")},
         {m("0")},
         m("0"),
         m("0"),
         m("0"),
         m("0")},
        {"two skids add 70 to the weight",
         {orderLine(1, "1", "1", "10", "1")},
         {.skids = u"2"_s},
         {m("10")},
         {m("10")},
         m("10"),
         m("80"),
         m("0"),
         m("10")},
        {"two and a half skids add 87.5",
         {orderLine(1, "1", "1", "10", "1")},
         {.skids = u"2.5"_s},
         {m("10")},
         {m("10")},
         m("10"),
         m("97.5"),
         m("0"),
         m("10")},
        {"skids that are no number add nothing",
         {orderLine(1, "1", "1", "10", "1")},
         {.skids = u"two"_s},
         {m("10")},
         {m("10")},
         m("10"),
         m("10"),
         m("0"),
         m("10")},
        {"discount 10 % and tax 5 % on 100 with freight 20",
         {orderLine(1, "10", "1", "10")},
         {.freight = m("20"), .discountPercent = m("10"), .taxPercent = m("5")},
         {m("10")},
         {m("100")},
         m("100"),
         m("0"),
         m("0"),
         m("115.5")},
        {"a grid without order lines: the charges with tax, the skids' weight",
         {},
         {.freight = m("20"), .miscellaneous = m("5"), .taxPercent = m("8"), .skids = u"3"_s},
         {},
         {},
         m("0"),
         m("105"),
         m("0"),
         m("27")},
        {"the total is the invoice's: rounded to cents",
         {orderLine(1, "3.33", "1", "3")},
         {.discountPercent = m("7.5"), .taxPercent = m("6.25")},
         {m("3")},
         {m("9.99")},
         m("9.99"),
         m("0"),
         m("0"),
         m("9.82")},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShipmentLines lines;
        lines.rows = c.rows;
        // One call does both jobs: it writes the extensions into the order-line rows and returns
        // the sums over them.
        const ShipmentTotals t = lines.updateTotals(c.charges);
        QList<Money> thisShipment, priceExt;
        for (const ShipmentRow& row : lines.rows) {
            if (row.isOrderLine()) {
                thisShipment << row.ThisShipment.value();
                priceExt << row.PriceExt.value();
            } else {
                // Roll rows are never written.
                EXPECT_FALSE(row.ThisShipment || row.PriceExt || row.WeightExt || row.CostExt);
            }
        }
        EXPECT_EQ(thisShipment, c.thisShipment);
        EXPECT_EQ(priceExt, c.priceExt);
        EXPECT_EQ(t.subtotal, c.subtotal);
        EXPECT_EQ(t.weight, c.weight);
        EXPECT_EQ(t.totalCost, c.totalCost);
        EXPECT_EQ(t.total, c.total);
        // Worked out again from the rows, nothing adds up twice.
        EXPECT_EQ(lines.updateTotals(c.charges).total, c.total);
    }
}

// The first figure is the order's charge, the second what its earlier shipments billed. The rest
// is due, 50 - 20 = 30, but where it would be -10 the answer is 0.
TEST(ChargeToBill, WhatEarlierShipmentsBilledComesOffNeverBelowNothing)
{
    EXPECT_EQ(chargeToBill(m("50"), m("20")), m("30"));
    EXPECT_EQ(chargeToBill(m("50"), m("60")), m("0")); // billed more than the order carries
    // Billed 50 and reversed -50 add up to nothing billed, so the full 50 is due again.
    EXPECT_EQ(chargeToBill(m("50"), m("50") + m("-50")), m("50")); // a reversal gives it back
    EXPECT_EQ(chargeToBill(m("0"), m("0")), m("0"));
}

// insertRollRow puts the new row directly below the given one and returns its index, which callers
// need because the rows after it have moved down.
TEST(RollRows, AnInsertedRowTakesTheYardsOfTheRowAboveItAndNothingElse)
{
    ShipmentLines lines;
    lines.rows = {orderLine(1, "2", "0", "40"), orderLine(2, "3", "0", "60")};
    EXPECT_EQ(lines.insertRollRow(0), 1);
    // Now differs from the order line's 40, so the next insert shows which row the yards are taken
    // from.
    lines.rows[1].YardsPerRoll = m("38.5");
    lines.rows[1].ItemName = u"1100"_s;
    // Under a roll row: below it, with its yards.
    EXPECT_EQ(lines.insertRollRow(1), 2);
    // Compared as a whole row, so a copied serial, roll count or mark would fail the test too.
    ShipmentRow expected;
    expected.YardsPerRoll = m("38.5");
    EXPECT_EQ(lines.rows.at(2), expected);
    EXPECT_EQ(shape(lines), (QStringList{u"#1"_s, u"1100"_s, u""_s, u"#2"_s}));
}

// An order line answers OrderLine and stays. For a roll row the serial is taken from its name and
// removed from the list wherever it stands there: deleting the row "1100" leaves 1200, though 1100
// was second.
TEST(RollRows, DeletingTakesRollRowsAndTheirSerialButNeverAnOrderLine)
{
    ShipmentLines lines;
    lines.rows = {orderLine(1, "2"), rollRow("1", "40", u"1100"_s), rollRow("1", "40", u"1200"_s)};
    lines.serials = {1200, 1100};
    EXPECT_EQ(lines.deleteRow(0), ShipmentLines::DeleteResult::OrderLine);
    EXPECT_EQ(lines.rows.size(), 3);
    EXPECT_EQ(lines.deleteRow(1), ShipmentLines::DeleteResult::Deleted);
    EXPECT_EQ(shape(lines), (QStringList{u"#1"_s, u"1200"_s}));
    EXPECT_EQ(lines.serials, (QList<qint64>{1200}));
    // A serial typed by hand was never listed: the list stays.
    lines.rows << rollRow("1", "40", u"999"_s);
    // After the first deletion the rows moved up, so the typed roll is at index 2.
    EXPECT_EQ(lines.deleteRow(2), ShipmentLines::DeleteResult::Deleted);
    EXPECT_EQ(lines.serials, (QList<qint64>{1200}));
}

TEST(RollRows, ScansLoadInAscendingSerialsDirectlyUnderTheirLineAndOnlyOnce)
{
    ShipmentLines lines;
    lines.rows = {orderLine(1, "2", "0", "40"), orderLine(2, "1"), orderLine(3, "3", "0", "60"),
                  rollRow("2", "60", u"typed"_s)};
    // As the scans come from the database: highest line, then highest serial, first.
    const QList<ScannedRoll> scans = {
        {.SN = 1200, .OrderRow = 3, .LineItem = 103, .ItemName = u"Blue Twill"_s, .POID = 77, .Yards = m("61.5")},
        {.SN = 1100, .OrderRow = 3, .LineItem = 103, .ItemName = u"Blue Twill"_s, .POID = std::nullopt,
         .Yards = m("59")},
        // Of an item no line of the order holds.
        {.SN = 1300, .OrderRow = 9, .LineItem = std::nullopt, .ItemName = u"Lost Lace"_s, .POID = 1,
         .Yards = m("10")},
        {.SN = 1400, .OrderRow = std::nullopt, .LineItem = 101, .ItemName = u"Apple Linen"_s, .POID = 1,
         .Yards = m("10")},
        {.SN = 1000, .OrderRow = 1, .LineItem = 101, .ItemName = u"Apple Linen"_s, .POID = 5, .Yards = m("40")},
    };
    // A serial no row shows: loading builds the list anew from the rolls, so 55 is gone
    // afterwards.
    lines.serials = {55};
    const ScanLoad first = lines.loadScans(scans);
    EXPECT_EQ(first.inserted, 3);
    // Only 1300 is reported, as its item is on no line. 1400 has no recorded line number and is
    // neither inserted nor reported, which leaves three inserted out of five scans.
    ASSERT_EQ(first.notFound.size(), 1);
    EXPECT_EQ(first.notFound.at(0).SN, 1300);
    EXPECT_EQ(shape(lines), (QStringList{u"#1"_s, u"1000"_s, u"#2"_s, u"#3"_s, u"1100"_s, u"1200"_s, u"typed"_s}));
    // Row 5 is roll 1200: one roll with the scanned 61.5 yards, not the 60 of its line, and the
    // scan's POID as text. Roll 1100 above it has no POID and gets an empty text.
    const ShipmentRow& roll = lines.rows.at(5);
    EXPECT_EQ(roll.Rolls, m("1"));
    EXPECT_EQ(roll.YardsPerRoll, m("61.5"));
    EXPECT_EQ(roll.VendorPartNumber, u"77"_s);
    EXPECT_EQ(lines.rows.at(4).VendorPartNumber, u""_s);
    // The list keeps the order of the scans, highest first, while the rows stand in ascending
    // order.
    EXPECT_EQ(lines.serials, (QList<qint64>{1200, 1100, 1000}));

    // Pressed again: the rolls shown stay as they are, each listed once.
    const QList<ShipmentRow> before = lines.rows;
    // A roll whose serial already stands in a row is not inserted again, while 1300 is reported
    // every time because it never got a row.
    const ScanLoad second = lines.loadScans(scans);
    EXPECT_EQ(second.inserted, 0);
    EXPECT_EQ(second.notFound.size(), 1);
    EXPECT_EQ(lines.rows, before);
    EXPECT_EQ(lines.serials, (QList<qint64>{1200, 1100, 1000}));

    // Rows made afresh take the serials their rolls stood in with them.
    lines.fill({orderLine(1, "2")});
    EXPECT_TRUE(lines.serials.isEmpty());
}

// Lines 1, 3 and 4 hold item 101, line 2 item 102; lines 1 and 2 are shipped in full.
QList<ShipmentRow> renumberedLines()
{
    QList<ShipmentRow> rows = {orderLine(1, "1"), orderLine(2, "1"), orderLine(3, "1"), orderLine(4, "1")};
    for (ShipmentRow& row : rows) {
        row.Quantity = m("100");
        row.Shipped = m("0");
    }
    // Overrides the items orderLine gave, 101 to 104, so that three lines share one item.
    rows[0].Item = rows[2].Item = rows[3].Item = 101;
    rows[1].Item = 102;
    rows[0].Shipped = m("100");
    // 120 of 100: a line shipped beyond its quantity counts as full as well.
    rows[1].Shipped = m("120");
    return rows;
}

TEST(RollRows, AScanGoesOnlyToALineOfItsItemWhateverItsRecordedNumberNowHolds)
{
    ShipmentLines lines;
    lines.rows = renumberedLines();
    struct Case {
        const char* name;
        std::optional<int> recorded;
        std::optional<int> item;
        std::optional<int> line; // the number of the line it goes under; none: not loaded
    };
    const Case cases[] = {
        {"the recorded line still holds the item", 3, 101, 3},
        {"the recorded line holds it, though shipped in full", 1, 101, 1},
        {"the recorded number now holds another item: the first open line of the item", 2, 101, 3},
        {"the recorded line was removed", 9, 101, 3},
        {"every line of the item shipped in full: its first line", 4, 102, 2},
        {"the item is on no line", 2, 105, std::nullopt},
        {"no line takes the roll", 1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<int> row = lines.lineOfScan({.SN = 1, .OrderRow = c.recorded, .LineItem = c.item});
        ASSERT_EQ(row.has_value(), c.line.has_value());
        if (row) {
            EXPECT_EQ(lines.rows.at(*row).ItemNumber, c.line);
            EXPECT_EQ(lines.rows.at(*row).Item, c.item);
        }
    }

    // Two scans recorded for different numbers meet under line 3 and stand
    // there in ascending serial order; one of an item no longer on the order
    // is listed, not loaded.
    const QList<ScannedRoll> scans = {
        {.SN = 500, .OrderRow = 3, .LineItem = 101, .Yards = m("40")},
        {.SN = 700, .OrderRow = 2, .LineItem = 101, .Yards = m("30")},
        {.SN = 600, .OrderRow = 2, .LineItem = std::nullopt, .ItemName = u"Łódź Linen"_s, .Yards = m("20")},
    };
    const ScanLoad load = lines.loadScans(scans);
    EXPECT_EQ(load.inserted, 2);
    ASSERT_EQ(load.notFound.size(), 1);
    EXPECT_EQ(load.notFound.at(0).SN, 600);
    EXPECT_EQ(shape(lines), (QStringList{u"#1"_s, u"#2"_s, u"#3"_s, u"500"_s, u"700"_s, u"#4"_s}));
    // Again in the order of the scans, which this time is ascending.
    EXPECT_EQ(lines.serials, (QList<qint64>{500, 700}));
}

TEST(RollRows, ABlockMovesInOrderAndStopsAtAnOrderLine)
{
    const auto start = [] {
        ShipmentLines lines;
        lines.rows = {orderLine(1, "1"), rollRow("1", "1", u"a"_s), rollRow("1", "1", u"b"_s),
                      rollRow("1", "1", u"c"_s), orderLine(2, "1"), rollRow("1", "1", u"d"_s), orderLine(3, "1")};
        return lines;
    };
    struct Move {
        const char* name;
        int top, bottom, drop;
        ShipmentLines::MoveResult result;
        QStringList after;
    };
    const QList<Move> moves = {
        {"three rows down under line 2", 1, 3, 5, ShipmentLines::MoveResult::Moved,
         {u"#1"_s, u"#2"_s, u"d"_s, u"a"_s, u"b"_s, u"c"_s, u"#3"_s}},
        {"the block stops at the order line below it", 2, 4, 5, ShipmentLines::MoveResult::Moved,
         {u"#1"_s, u"a"_s, u"#2"_s, u"d"_s, u"b"_s, u"c"_s, u"#3"_s}},
        {"one row up", 5, 5, 2, ShipmentLines::MoveResult::Moved,
         {u"#1"_s, u"a"_s, u"d"_s, u"b"_s, u"c"_s, u"#2"_s, u"#3"_s}},
        {"up, the block stops at an order line", 5, 6, 1, ShipmentLines::MoveResult::Moved,
         {u"#1"_s, u"d"_s, u"a"_s, u"b"_s, u"c"_s, u"#2"_s, u"#3"_s}},
        {"two rows up in order", 2, 3, 1, ShipmentLines::MoveResult::Moved,
         {u"#1"_s, u"b"_s, u"c"_s, u"a"_s, u"#2"_s, u"d"_s, u"#3"_s}},
        {"above the first line a roll would belong to no line", 1, 2, 0, ShipmentLines::MoveResult::Refused,
         {u"#1"_s, u"a"_s, u"b"_s, u"c"_s, u"#2"_s, u"d"_s, u"#3"_s}},
    };
    for (const Move& mv : moves) {
        SCOPED_TRACE(mv.name);
        // A fresh set for each move, since a move changes what the indexes mean.
        ShipmentLines lines = start();
        EXPECT_EQ(lines.moveRollBlock(mv.top, mv.bottom, mv.drop), mv.result);
        EXPECT_EQ(shape(lines), mv.after);
    }
}

// lineItem looks from a roll row up to the nearest order line, so row 3 has item 102 from row 2;
// an order line answers with its own item.
TEST(RollRows, TheItemOfARowIsItsLinesAndTypedQuantitiesSettleOnZero)
{
    ShipmentLines lines;
    lines.rows = {orderLine(1, "1"), rollRow("1", "1"), orderLine(2, "1"), rollRow("1", "1")};
    EXPECT_EQ(lines.lineItem(1), 101);
    EXPECT_EQ(lines.lineItem(2), 102);
    EXPECT_EQ(lines.lineItem(3), 102);
    // Stands for a cell the user emptied: settleQuantities turns the missing figure into 0 and
    // leaves the 1 yard that is there.
    lines.rows[3].Rolls.reset();
    lines.settleQuantities(3);
    EXPECT_EQ(lines.rows.at(3).Rolls, m("0"));
    EXPECT_EQ(lines.rows.at(3).YardsPerRoll, m("1"));
}

} // namespace
