/*
 * Checks the rules of a purchase order on the document object alone, without a window or a
 * database. Text from the boxes is read as amounts or refused, lines are added, changed, raised by
 * kits and removed, and totals are summed from them. The document holds the edited lines beside
 * the lines as loaded, and receipts are the difference between the two. Several tests therefore
 * open an order first, change it, and then look at both lists. Receiving, voiding and closing the
 * label window all depend on the two lists staying matched by place.
 */
#include "purchasing/rules/PurchaseOrderDocument.h"

#include <gtest/gtest.h>

using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

// The parsed value is taken without a check, so pass only text that reads as a number.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Works the extension out from price and quantity, so a quantity of 10 at the default 2.5 gives
// 25. Weight and printed yards stay unset; tests that need them set them afterwards.
PurchaseOrderLine line(int number, const QString& item, const char* qty, const char* received = "0",
                       const char* price = "2.5")
{
    PurchaseOrderLine l;
    l.ItemNumber = number;
    l.ItemName = item;
    l.Quantity = m(qty);
    l.Received = m(received);
    l.PriceEach = m(price);
    l.PriceExt = l.PriceEach.times(l.Quantity);
    return l;
}

// The part number is made from the first two letters of the name: "Blue Twill" gives "Bl-1". A
// cost left empty means that none is known, which is not the same as a cost of 0.
ItemCosting costing(int id, const QString& name, std::optional<Money> cost, std::optional<Money> weight = {})
{
    return {id, name, name.left(2) + u"-1"_s, cost, weight};
}

// Reading never fails: text without a leading number counts as 0. Grouping commas and the dollar
// sign are skipped, and parentheses make the amount negative, so "(5.00)" is -5.
TEST(AmountOf, ReadsTheWholeTextAsANumberElseItsLeadingNumber)
{
    const struct {
        const char* text;
        const char* amount;
    } cases[] = {{"", "0"},        {"abc", "0"},         {"12.5", "12.5"},   {"1,000", "1000"},
                 {"$4.37", "4.37"}, {"(5.00)", "-5"},    {"12 yd", "12"},    {" 7 ", "7"},
                 {"-2.25", "-2.25"}};
    for (const auto& c : cases)
        EXPECT_EQ(amountOf(QString::fromLatin1(c.text)), m(c.amount)) << c.text;
}

TEST(CompleteLine, NeedsItemQuantityAndCostWithNumbersForBoth)
{
    EXPECT_TRUE(isCompleteLine(u"Apple Linen"_s, u"0"_s, u"2.5"_s));
    EXPECT_TRUE(isCompleteLine(u"Apple Linen"_s, u"1,000"_s, u"$2.50"_s));
    EXPECT_FALSE(isCompleteLine(QString(), u"10"_s, u"2.5"_s));
    EXPECT_FALSE(isCompleteLine(u"Apple Linen"_s, u"10"_s, QString()));
    EXPECT_FALSE(isCompleteLine(u"Apple Linen"_s, u"ten"_s, u"2.5"_s));
    EXPECT_FALSE(isCompleteLine(u"Apple Linen"_s, u"10"_s, u"2.5 each"_s));
}

// A new line takes the last line's number plus one, whatever number it was given, and starts with
// nothing received or printed. addLine returns the place of the line, counted from 0.
TEST(Lines, NewLinesAreNumberedOnFromTheLastLineWithNothingReceived)
{
    PurchaseOrderDocument doc;
    EXPECT_EQ(doc.nextLineNumber(), 1);
    PurchaseOrderLine entered = line(0, u"Apple Linen"_s, "10", "7");
    entered.Printed = m("3");
    EXPECT_EQ(doc.addLine(entered), 0);
    EXPECT_EQ(doc.lines[0].ItemNumber, 1);
    EXPECT_EQ(doc.lines[0].Received, Money());
    EXPECT_FALSE(doc.lines[0].Printed);

    // Lines copied from a sales order keep its numbers; the next goes on from the last.
    doc.lines = {line(1, u"A"_s, "1"), line(2, u"B"_s, "1"), line(4, u"C"_s, "1")};
    // The number comes from the last line, not from the count: three lines would give 4, which is
    // already taken.
    doc.addLine(line(0, u"D"_s, "1"));
    EXPECT_EQ(doc.lines.last().ItemNumber, 5);
}

// The cases differ in one respect each, starting from a line of 50 at 2.5. Ordering 9 when 10 were
// received is refused. The other item is reported as ItemChanged although its quantity and price
// are the same, so the item is judged before the figures.
TEST(Lines, AnUpdateIsRefusedUnlessCostOrQuantityChangedOnTheSameItemAboveWhatWasReceived)
{
    const struct {
        const char* received;
        QString item;
        const char* qty;
        const char* price;
        LineUpdate result;
    } cases[] = {
        {"20", u"Apple Linen"_s, "100", "2.5", LineUpdate::Updated},
        {"10", u"Apple Linen"_s, "9", "2.5", LineUpdate::BelowReceived},
        {"0", u"Apple Linen"_s, "50", "2.50", LineUpdate::Unchanged}, // the same numbers, however typed
        {"0", u"apple linen "_s, "60", "2.5", LineUpdate::Updated},   // the same name
        {"0", u"Blue Twill"_s, "50", "2.5", LineUpdate::ItemChanged},
    };
    for (const auto& c : cases) {
        PurchaseOrderDocument doc;
        doc.lines = {line(1, u"Apple Linen"_s, "50", c.received)};
        doc.lines[0].Printed = m("30");
        // Number 7 is deliberately wrong, to show that an update keeps the number of the line it
        // changes. The printed yards are kept in the same way, while the note is taken over.
        PurchaseOrderLine edited = line(7, c.item, c.qty, c.received, c.price);
        edited.Note = u"rush"_s;
        EXPECT_EQ(doc.updateLine(0, edited), c.result) << c.qty << " " << qPrintable(c.item);
        if (c.result == LineUpdate::Updated) {
            // The status was empty before, so it is the update that sets it; a refused update
            // leaves it empty.
            EXPECT_EQ(doc.status, u"Open"_s);
            EXPECT_EQ(doc.lines[0].ItemNumber, 1);
            EXPECT_EQ(doc.lines[0].Quantity, m(c.qty));
            EXPECT_EQ(doc.lines[0].Note, u"rush"_s);
            EXPECT_EQ(doc.lines[0].Printed, m("30"));
        } else {
            EXPECT_TRUE(doc.status.isEmpty());
            EXPECT_EQ(doc.lines[0].Quantity, m("50"));
        }
    }
}

// A kit adds one line for each member with a cost, all of the same rounded quantity. A member that
// is the item of the last line raises that line instead of adding another.
TEST(Kits, EachMemberBecomesALineOfTheRoundedQuantityAndTheLastLineIsRaisedForItsOwnItem)
{
    PurchaseOrderDocument doc;
    doc.lines = {line(1, u"Apple Linen"_s, "10")};
    const LineNotes first{u"week 9"_s, u"rush"_s, QDate(2026, 5, 1)};
    const LineNotes later{QString(), QString(), QDate(2026, 5, 24)};
    const KitInsertion done = doc.addKit({costing(1, u"Apple Linen"_s, m("2.5"), m("0.5")),
                                          costing(2, u"Blue Twill"_s, m("4.37"), m("0.25")),
                                          costing(3, u"Cord"_s, m("1")), costing(4, u"Damask"_s, std::nullopt),
                                          costing(5, u"Edge"_s, m("3"))},
                                         m("2.5"), first, later);
    // Of the five members, one raises the existing line, three are added and one is only reported,
    // because it has no cost.
    EXPECT_EQ(done.raised, 1);
    EXPECT_EQ(done.added, 3);
    EXPECT_EQ(done.withoutCost, QStringList{u"Damask"_s});
    ASSERT_EQ(doc.lines.size(), 4);
    EXPECT_EQ(doc.lines[0].Quantity, m("12")); // 10 + 2 (2.5 rounds to the even 2)
    // The extension follows the raised quantity: 12 x 2.5 = 30.
    EXPECT_EQ(doc.lines[0].PriceExt, m("30"));
    EXPECT_EQ(doc.lines[1].ItemNumber, 2);
    EXPECT_EQ(doc.lines[1].ItemName, u"Blue Twill"_s);
    EXPECT_EQ(doc.lines[1].Quantity, m("2"));
    EXPECT_EQ(doc.lines[1].PriceExt, m("8.74"));
    EXPECT_EQ(doc.lines[1].WeightExt, m("0.5"));
    EXPECT_EQ(doc.lines[1].Item, 2);
    EXPECT_EQ(doc.lines[1].VendorPartNumber, u"Bl-1"_s);
    // The first set of notes goes to the first line added, not to the first member: the linen
    // raised a line and used none of them. The lines after it get the later set.
    EXPECT_EQ(doc.lines[1].DueDate, u"week 9"_s);
    EXPECT_EQ(doc.lines[1].DueDate2, QDate(2026, 5, 1));
    EXPECT_EQ(doc.lines[2].ItemName, u"Cord"_s);
    EXPECT_EQ(doc.lines[2].WeightExt, Money()); // no weight counts none
    EXPECT_TRUE(doc.lines[2].Note.isEmpty());
    EXPECT_EQ(doc.lines[2].DueDate2, QDate(2026, 5, 24));
    // The member without a cost takes no number, so the line after "Cord" is 4.
    EXPECT_EQ(doc.lines[3].ItemNumber, 4);
    EXPECT_EQ(doc.lines[3].Quantity, m("2"));

    // 3.5 rounds to 4; a kit of the last line's item twice raises it twice.
    PurchaseOrderDocument twice;
    twice.addKit({costing(1, u"Apple Linen"_s, m("2.5")), costing(1, u"Apple Linen"_s, m("2.5"))}, m("3.5"), first,
                 later);
    ASSERT_EQ(twice.lines.size(), 1);
    // The first member adds a line of 4 to the empty order; the second finds its own item last and
    // raises it to 8.
    EXPECT_EQ(twice.lines[0].Quantity, m("8"));
}

// The stored extensions are summed, not quantity times price: the second line would come to 125,
// but its 125.25 is what counts. 250 + 125.25 = 375.25, and with charges of 10 and 2.5 the total
// is 387.75.
TEST(Totals, SumTheLinesAsTheyStandAndAddTheCharges)
{
    PurchaseOrderDocument doc;
    PurchaseOrderLine a = line(1, u"A"_s, "100");
    a.PriceExt = m("250");
    a.WeightExt = m("10");
    PurchaseOrderLine b = line(2, u"B"_s, "50");
    b.PriceExt = m("125.25");
    b.WeightExt = m("5.5");
    doc.lines = {a, b};
    const PurchaseOrderTotals t = doc.totals(m("10"), m("2.5"));
    EXPECT_EQ(t.weight, m("15.5"));
    EXPECT_EQ(t.yards, m("150"));
    EXPECT_EQ(t.subTotal, m("375.25"));
    EXPECT_EQ(t.total, m("387.75"));
}

// Opening sets both lists at once. An order opened for editing keeps its number and a copy of its
// lines to compare with later; one opened as a copy has neither, so nothing ties it to the order
// it came from.
TEST(Opening, AStoredOrderKeepsItsLinesAsLoadedAndACopyBecomesANewOrderWithNothingReceived)
{
    QList<PurchaseOrderLine> stored = {line(1, u"A"_s, "100", "40"), line(2, u"B"_s, "50", "50")};
    stored[0].Printed = m("40");

    PurchaseOrderDocument doc;
    doc.vendorChosen();
    doc.openStored(12, QString(), u"Annex"_s, stored, false);
    EXPECT_EQ(doc.po, 12);
    EXPECT_EQ(doc.loadedPO, 12);
    EXPECT_TRUE(doc.isEdited());
    // The stored status was empty, which is taken as open.
    EXPECT_EQ(doc.status, u"Open"_s);
    EXPECT_EQ(doc.originalLocation, u"Annex"_s);
    ASSERT_EQ(doc.loadedLines.size(), 2);
    EXPECT_EQ(doc.loadedLines[0].Received, m("40"));
    // Printed yards stay with the edited lines only.
    EXPECT_FALSE(doc.loadedLines[0].Printed);
    EXPECT_EQ(doc.lines[0].Printed, m("40"));

    PurchaseOrderDocument copy;
    // The last argument asks for a copy. The status "Closed" is not taken over, because the copy
    // is a new order.
    copy.openStored(12, u"Closed"_s, u"Annex"_s, stored, true);
    EXPECT_FALSE(copy.po);
    EXPECT_FALSE(copy.loadedPO);
    EXPECT_FALSE(copy.isEdited());
    EXPECT_EQ(copy.status, u"Open"_s);
    EXPECT_TRUE(copy.loadedLines.isEmpty());
    EXPECT_TRUE(copy.removedLines.isEmpty());
    ASSERT_EQ(copy.lines.size(), 2);
    EXPECT_EQ(copy.lines[0].Received, Money());
    EXPECT_EQ(copy.lines[1].Received, Money());
    EXPECT_EQ(copy.lines[1].ItemNumber, 2);

    // A stored order without a location keeps the one the window held.
    PurchaseOrderDocument noLocation;
    noLocation.openStored(3, u"Void"_s, QString(), {}, false);
    EXPECT_EQ(noLocation.originalLocation, u"0"_s);
    EXPECT_FALSE(noLocation.acceptsChanges());
}

// Gives the line numbers in order of place, so that gaps show up in a comparison.
QList<int> numbers(const QList<PurchaseOrderLine>& lines)
{
    QList<int> out;
    for (const PurchaseOrderLine& l : lines)
        out << l.ItemNumber;
    return out;
}

// Numbers belong to places: after a removal the lines move up and take the numbers in front of
// them, gaps included, and the last number falls away.
TEST(Removing, NumbersStayInTheirPlacesThroughGapsAndAVoidShowsTheLoadedLinesUnderThem)
{
    // Lines numbered with a gap (as copied from a sales order), one added since.
    QList<PurchaseOrderLine> stored = {line(1, u"A"_s, "10"), line(2, u"B"_s, "20", "5"), line(4, u"C"_s, "30")};
    stored[2].Printed = m("12");
    PurchaseOrderDocument doc;
    doc.openStored(7, u"Open"_s, u"Annex"_s, stored, false, 3);
    EXPECT_EQ(doc.loadedVersion, 3);
    doc.addLine(line(0, u"D"_s, "5"));
    doc.lines[1].Received = m("8");

    doc.removeLine(0);
    // The numbers were 1, 2, 4, 5. The three lines left take 1, 2, 4, so the added line goes from
    // 5 to 4.
    EXPECT_EQ(numbers(doc.lines), (QList<int>{1, 2, 4}));
    EXPECT_EQ(doc.lines[0].ItemName, u"B"_s);
    EXPECT_EQ(doc.lines[2].Printed, m("12")); // the place's printed yards, until the grid is read again
    EXPECT_EQ(numbers(doc.loadedLines), (QList<int>{2, 4})); // as stored
    ASSERT_EQ(doc.removedLines.size(), 1);
    EXPECT_EQ(doc.removedLines[0].ItemName, u"A"_s);
    // Receipts pair the lines with the loaded ones by place; the added line counts from 0.
    const QList<ReceiptChange> changes = doc.receiptChanges();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].index, 0);
    // The line was loaded with 5 received and now has 8, a change of 3. Had the loaded lines not
    // moved up too, it would be compared with the removed line's 0 and give 8.
    EXPECT_EQ(changes[0].change, m("3"));
    EXPECT_TRUE(doc.receivedChanged());

    doc.voidOrder();
    EXPECT_EQ(doc.status, u"Void"_s);
    // Back to the two loaded lines, without the added one and with 5 received again. They show the
    // numbers of their places, not the 2 and 4 they were stored under.
    EXPECT_EQ(numbers(doc.lines), (QList<int>{1, 2}));
    EXPECT_EQ(doc.lines[0].ItemName, u"B"_s);
    EXPECT_EQ(doc.lines[0].Received, m("5"));
    EXPECT_FALSE(doc.receivedChanged());
}

// The label window counts each line's received yards up as it makes its
// rolls; closing it takes the count back where the line still shows it, and
// every line takes the yards printed for its number.
TEST(Labels, ClosingTakesBackTheirCountAndKeepsWhatTheClerkDid)
{
    PurchaseOrderDocument doc;
    doc.openStored(7, u"Open"_s, u"Annex"_s,
                   {line(1, u"Apple Linen"_s, "150"), line(2, u"Twill"_s, "40"), line(3, u"Felt"_s, "10", "4")}, false);
    doc.showLabelled(0, m("60"));
    doc.showLabelled(0, m("120"));
    doc.showLabelled(1, m("20"));
    // The line no longer shows the 20 that the labels put there, which is how the clerk's own
    // entry is told from the count.
    doc.lines[1].Received = m("40"); // "Receive All" on the line since
    doc.showLabelled(2, m("9"));
    doc.showLabelled(2, m("14"));
    PurchaseOrderLine printed1 = line(1, u"Apple Linen"_s, "150");
    printed1.Printed = m("120");
    PurchaseOrderLine printed3 = line(3, u"Felt"_s, "10");
    printed3.Printed = m("10");
    doc.labelsClosed({printed1, printed3});
    EXPECT_EQ(doc.lines[0].Received, Money()) << "the count taken back";
    EXPECT_EQ(doc.lines[1].Received, m("40")) << "received by the clerk: kept";
    // 4 went to 9 and then to 14. Only the figure from before the first count is restored, not the
    // 9 in between.
    EXPECT_EQ(doc.lines[2].Received, m("4")) << "back to what it showed before the first roll";
    EXPECT_EQ(doc.lines[0].Printed, m("120"));
    EXPECT_EQ(doc.lines[1].Printed, std::nullopt);
    EXPECT_EQ(doc.lines[2].Printed, m("10"));
    EXPECT_TRUE(doc.labelledLines.isEmpty());
}

} // namespace
