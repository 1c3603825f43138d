/*
 * Checks the queries behind the item inquiries by calling them directly, without a window. Each
 * test stores a few records, some of them placed just outside a rule, and compares the returned
 * cells as text. Stock searches return one row of cells per item and location, for either of two
 * grid kinds; the other queries return an InquiryList with headers and rows. Where a list is
 * limited by date, the first day to show is passed in as an argument. Figures are stored as exact
 * money values, because several rules turn on differences of a thousandth or less.
 */
#include "ItemsFixture.h"
#include "Text.h"
#include "items/InquiryLists.h"
#include "items/ItemStock.h"
#include "ledger/Barcodes.h"
#include "ledger/StockLedger.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using namespace Qt::StringLiterals;

namespace {

// Passes a number on as a Money value instead of a double, so that amounts such as 9.9995 are
// compared without rounding errors.
QVariant exactly(double v) { return QVariant::fromValue(Money::fromDouble(v)); }

// The searches of the item inquiries and the lists below their stock grids,
// read without a window.
class ItemInquiryQueries : public ItemsTest {
protected:
    QDate today() const { return core::Clock::today(); }

    // The signed-in user posts the stock the tests start from.
    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};

    // "item @ location" for every line of a search, in order.
    QStringList search(const StockSearch& s, StockGrid kind = StockGrid::Navigator)
    {
        // An item without a stock row has no location, so it appears here as its name with nothing
        // after the @.
        QStringList out;
        for (const grid::Cells& line : stockLines(conn(), s, kind))
            out << line[stockcol::Item].text + u" @ "_s + line[stockcol::Location].text;
        return out;
    }

    // One column of a list's rows.
    static QStringList column(const InquiryList& list, int col)
    {
        QStringList out;
        for (const grid::Cells& row : list.rows)
            out << row.value(col).text;
        return out;
    }

    // Puts goods on hand through a ledger posting, so the searches read stock that the ledger
    // itself has recorded.
    void stock(int item, const QString& location, double onHand)
    {
        ledger::StockLedger::post(conn(), {.item = item, .location = location, .onHand = Money::fromDouble(onHand),
                                           .notes = u"INV. ADJ: count"_s}, by);
    }
};

TEST_F(ItemInquiryQueries, SearchCriteriaAreBoundAndTypedPatternCharactersAreLiteral)
{
    addLocation(conn(), u"MAIN"_s);
    addLocation(conn(), u"DALLAS"_s);
    const int blue = addItem(conn(), u"Velvet Blue"_s);
    // The underscore stands for any one character in an SQL LIKE pattern. Searched as a pattern,
    // "t_R" would find VelvetXRed as well, which is why that name is stored beside this one.
    const int red = addItem(conn(), u"Velvet_Red"_s);
    const int xred = addItem(conn(), u"VelvetXRed"_s);
    // The percent sign stands for any run of characters in LIKE, so an unescaped "100%" would also
    // find 1000 Lines.
    const int linen = addItem(conn(), u"100% Linen"_s);
    const int lines = addItem(conn(), u"1000 Lines"_s);
    const int hara = addItem(conn(), u"O'Hara Twill"_s);
    addItem(conn(), u"Sheer"_s);                               // no stock row anywhere
    addItem(conn(), u"Old Cloth"_s, {{u"Inactive"_s, 1}});     // inactive items are listed
    addItem(conn(), u"Cutting Fee"_s, {{u"NonInventory"_s, 1}}); // never listed
    stock(blue, u"MAIN"_s, 10);
    stock(blue, u"DALLAS"_s, 4);
    for (int item : {red, xred, linen, lines, hara})
        stock(item, u"MAIN"_s, 1);

    struct Case {
        const char* name;
        StockSearch search;
        QStringList lines;
    };
    // Without a location, items that have no stock row are listed too, such as Sheer. Once a
    // location is chosen they drop out, and only items with stock recorded there remain.
    const Case cases[] = {
        {"no criteria: every inventory item, by name and location",
         {},
         {u"100% Linen @ MAIN"_s, u"1000 Lines @ MAIN"_s, u"O'Hara Twill @ MAIN"_s, u"Old Cloth @ "_s,
          u"Sheer @ "_s, u"Velvet Blue @ DALLAS"_s, u"Velvet Blue @ MAIN"_s, u"Velvet_Red @ MAIN"_s,
          u"VelvetXRed @ MAIN"_s, u"Zurove Item Not Found @ "_s}},
        {"name part anywhere, letter case ignored",
         {.partText = u"LUE"_s},
         {u"Velvet Blue @ DALLAS"_s, u"Velvet Blue @ MAIN"_s}},
        {"an underscore matches only itself", {.partText = u"t_R"_s}, {u"Velvet_Red @ MAIN"_s}},
        {"a percent sign matches only itself", {.partText = u"100%"_s}, {u"100% Linen @ MAIN"_s}},
        {"a quote is just a character", {.partText = u"O'Hara"_s}, {u"O'Hara Twill @ MAIN"_s}},
        {"a backslash is just a character", {.partText = u"\\"_s}, {}},
        {"a chosen location lists only its stock rows", {.location = u"DALLAS"_s}, {u"Velvet Blue @ DALLAS"_s}},
        {"a chosen part number", {.partNumber = u"Velvet Blue"_s},
         {u"Velvet Blue @ DALLAS"_s, u"Velvet Blue @ MAIN"_s}},
        {"all criteria together", {.location = u"MAIN"_s, .partNumber = u"Velvet Blue"_s, .partText = u"elv"_s},
         {u"Velvet Blue @ MAIN"_s}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, since all cases share the same two checks.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(search(c.search), c.lines);
        // The criteria must select the same lines in the same order for both kinds of grid.
        EXPECT_EQ(search(c.search, StockGrid::History), c.lines);
    }
}

TEST_F(ItemInquiryQueries, StockLinesCarryTheLedgerFiguresAndTheRollYardsOnHandAtTheirLocation)
{
    const int item = addItem(conn(), u"Linen Natural"_s,
                             {{u"Description"_s, u"Natural linen"_s}, {u"FactoryCost"_s, exactly(2.5)},
                              {u"WarehousePrice"_s, exactly(6.75)}, {u"Weight"_s, exactly(0.45)}});
    // A hand-made ledger: receipts, a reservation, an order on the way and a count.
    using ledger::StockLedger;
    // The postings for a location add up: MAIN ends with 100 - 1.25 = 98.75 on hand, 30 committed
    // and 40 on order.
    StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .onHand = Money::fromWhole(100), .notes = u"Purchase Order 1 Edit"_s}, by);
    StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .onHand = Money::fromDouble(-1.25), .notes = u"INV. ADJ: cut"_s}, by);
    StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .committed = Money::fromWhole(30), .notes = u"Order 4 Entry"_s}, by);
    StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .onOrder = Money::fromWhole(40), .notes = u"Purchase Order 2 Entry"_s}, by);
    // The units are ten-thousandths, so 51255 is 5.1255. The navigator rounds this to 5.13, while
    // the history shows all four decimals.
    StockLedger::post(conn(), {.item = item, .location = u"DALLAS"_s, .onHand = Money::fromUnits(51255), .notes = u"Purchase Order 3 Edit"_s}, by);
    StockLedger::post(conn(), {.item = item, .location = u"DALLAS"_s, .committed = Money::fromWhole(8), .notes = u"Order 5 Entry"_s}, by);
    // Rolls: on hand at MAIN (a NULL flag counts as 0), gone ones, and one
    // at a location without a stock row.
    addRoll(conn(), item, 40, u"MAIN"_s);
    // Together with the 40 yards above, this makes the 60.5 expected for MAIN. The three rolls
    // after it are shipped, deleted or not received, and add nothing.
    addRoll(conn(), item, 20.5, u"MAIN"_s, {{u"Shipped"_s, QVariant()}});
    addRoll(conn(), item, 50, u"MAIN"_s, {{u"Shipped"_s, 1}});
    addRoll(conn(), item, 60, u"MAIN"_s, {{u"Deleted"_s, 1}});
    addRoll(conn(), item, 70, u"MAIN"_s, {{u"Received"_s, 0}});
    addRoll(conn(), item, 80, u"CHICAGO"_s);

    const QList<grid::Cells> navigator = stockLines(conn(), {.partNumber = u"Linen Natural"_s}, StockGrid::Navigator);
    // One line each for DALLAS and MAIN. The roll in CHICAGO adds no line, because the lines come
    // from stock rows and not from rolls.
    ASSERT_EQ(navigator.size(), 2);
    const QString id = QString::number(item);
    //                      item              description        FC     LC    FOB  WP      loc        on hand    comm  order avail weight comm  id  rolls
    EXPECT_EQ(grid::texts(navigator[0]), (QStringList{u"Linen Natural"_s, u"Natural linen"_s, u"2.5"_s, u"0"_s, u"0"_s, u"6.75"_s,
                                         u"DALLAS"_s, u"5.13"_s, u"8"_s, u"0"_s, u""_s, u"0.45"_s, u"8"_s, id, u"0"_s}));
    EXPECT_EQ(grid::texts(navigator[1]), (QStringList{u"Linen Natural"_s, u"Natural linen"_s, u"2.5"_s, u"0"_s, u"0"_s, u"6.75"_s,
                                         u"MAIN"_s, u"98.75"_s, u"30"_s, u"40"_s, u""_s, u"0.45"_s, u"30"_s, id,
                                         u"60.5"_s}));

    // The search of every item sums the rolls in one pass, to the same figures.
    QList<QStringList> everyItem;
    // Without criteria the result holds the other items as well, so only the lines of this item
    // are picked out.
    for (const grid::Cells& line : stockLines(conn(), {}, StockGrid::Navigator))
        if (line[stockcol::Item].text == u"Linen Natural"_s)
            everyItem << grid::texts(line);
    EXPECT_EQ(everyItem, (QList<QStringList>{grid::texts(navigator[0]), grid::texts(navigator[1])}));

    // The history shows on hand as stored and has no roll column.
    const QList<grid::Cells> history = stockLines(conn(), {.partNumber = u"Linen Natural"_s}, StockGrid::History);
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].size(), 14);
    EXPECT_EQ(history[0][stockcol::OnHand].text, u"5.1255"_s);
    // The cells hold their values: the figures exact, the ID a number.
    EXPECT_EQ(history[0][stockcol::OnHand].value, grid::Value(Money::fromUnits(51255)));
    // The ID cell is compared with a number, so a cell that held the ID as text would fail.
    EXPECT_EQ(history[0][stockcol::ID].value, grid::Value(item));
    EXPECT_TRUE(navigator[0][stockcol::LandedCost].value.money()) << "a zero price is a price";
    EXPECT_EQ(stockHeaders(StockGrid::History).size(), 14);
    // The extra column compared with the history is the one for roll yards.
    EXPECT_EQ(stockHeaders(StockGrid::Navigator).size(), 15);
}

TEST_F(ItemInquiryQueries, OpenOrderLinesFollowTheOpenQuantityDateAndStatusRules)
{
    const int item = addItem(conn(), u"Chenille Gold"_s);
    const int other = addItem(conn(), u"Chenille Grey"_s);
    addCustomer(conn(), u"ACME"_s);
    const QDate access(2026, 3, 1);
    // Adds an order with a single line of the item. The reference describes the case and is stored
    // as the order number, so the expected list below reads as a list of rules.
    auto order = [&](const char* ref, double quantity, double shipped, const Columns& more = {}) {
        Columns all = more;
        all << qMakePair(u"OrderNumber"_s, QVariant(qs(ref)));
        return addOrder(conn(), u"ACME"_s,
                        {{.item = item, .quantity = quantity, .more = {{u"Shipped"_s, exactly(shipped)}}}}, all);
    };
    // Leaves 10 - 9.9995 = 0.0005 open, which is small enough to count as fully shipped. The next
    // order is over by 0.002, beyond that margin, and is listed as -0.002.
    order("within a thousandth of shipped", 10, 9.9995);
    const int over = order("over-shipped", 10, 10.002);
    order("dated the day before access", 10, 0, {{u"OrderDate"_s, access.addDays(-1)}});
    order("dated on the access date", 10, 0, {{u"OrderDate"_s, access}});
    order("void", 10, 0, {{u"Status"_s, u"Void"_s}});
    // A closed order is still listed when a line is open, here with 10 - 4 = 6, while the void
    // order above is left out.
    order("closed with an open line", 10, 4, {{u"Status"_s, u"Closed"_s}});
    order("no quantity", 0, 0, {});
    // The quantity is set to NULL afterwards by SQL, because the helper takes a plain number. A
    // line without a quantity is not listed.
    db::exec(conn(), u"UPDATE OrderItems SET Quantity = NULL WHERE OrderID = (SELECT ID FROM Orders WHERE OrderNumber = 'no quantity')"_s);
    // The item stands on two of the three lines, so this order gives two rows, and the line with
    // the other item gives none.
    addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 3}, {.item = other, .quantity = 5}, {.item = item, .quantity = 7}},
             {{u"OrderNumber"_s, u"two lines of the item"_s}, {u"Freight"_s, 12}, {u"Total"_s, 112}});

    const InquiryList list = openOrderLines(conn(), item, access);
    EXPECT_EQ(list.headers.size(), 18);
    // The order dated on the access date is included, and it comes first although it was added
    // after the over-shipped one.
    EXPECT_EQ(column(list, 1), (QStringList{u"dated on the access date"_s, u"over-shipped"_s, u"closed with an open line"_s,
                                            u"two lines of the item"_s, u"two lines of the item"_s}));
    EXPECT_EQ(column(list, 7), (QStringList{u"10"_s, u"-0.002"_s, u"6"_s, u"3"_s, u"7"_s}));
    // The order's own figures on each of its rows; the key in the last column.
    EXPECT_EQ(column(list, salesordercol::Freight).mid(3), (QStringList{u"12"_s, u"12"_s}));
    EXPECT_EQ(column(list, salesordercol::Total).mid(3), (QStringList{u"112"_s, u"112"_s}));
    EXPECT_EQ(list.rows[1][salesordercol::OrderID].text, QString::number(over));
    EXPECT_EQ(list.rows[0][4].text, u"3/1/2026"_s);
    // The sales rep by name (the house account, 34), not by its user ID.
    EXPECT_EQ(list.rows[1][salesordercol::SalesRep].text, u"House Account"_s);

    // Without an access date the user sees orders from 1/1/2000 on.
    shell::AppState.CurrentUserAccessDate = QDate();
    // The five rows from before and the order dated 2/28/2026, which the access date had kept out.
    EXPECT_EQ(openOrderLines(conn(), item, earliestShownDate()).rows.size(), 6);
}

TEST_F(ItemInquiryQueries, OpenPurchaseLinesListAnyNonZeroOpenQuantityOfPurchaseOrdersThatAreNotVoid)
{
    const int item = addItem(conn(), u"Damask Ivory"_s);
    // Adds a purchase order with one line, named by its memo, and then writes the received
    // quantity into that line by SQL.
    auto po = [&](const char* memo, double quantity, double received, const Columns& more = {}) {
        Columns all = more;
        all << qMakePair(u"Memo"_s, QVariant(qs(memo)));
        const int n = addPurchaseOrder(conn(), u"MAIN"_s, {{.item = item, .quantity = quantity}}, all);
        db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = ? WHERE PO = ?"_s, {exactly(received), n});
        return n;
    };
    // Leaves 0.0004 open and is listed: purchase lines have no margin of a thousandth as order
    // lines do, so only an exact zero counts as complete.
    po("a ten-thousandth open", 10, 9.9996);
    po("fully received", 10, 10);
    // Receiving more than was ordered gives 10 - 12 = -2, which is not zero and so is listed.
    po("over-received", 10, 12);
    po("void", 10, 0, {{u"Status"_s, u"Void"_s}});
    po("before access", 10, 0, {{u"PODate"_s, QDate(2026, 2, 28)}});
    const int none = po("no quantity", 10, 0);
    // Without a quantity there is no open figure to compare, and the line stays out of the list.
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Quantity = NULL WHERE PO = ?"_s, {none});

    const InquiryList list = openPurchaseLines(conn(), item, QDate(2026, 3, 1));
    EXPECT_EQ(list.headers.size(), 15);
    EXPECT_EQ(column(list, 11), (QStringList{u"a ten-thousandth open"_s, u"over-received"_s}));
    EXPECT_EQ(column(list, 12), (QStringList{u"0.0004"_s, u"-2"_s}));
}

TEST_F(ItemInquiryQueries, TheRollListIsNotLimitedByDateAndTakesOnlyExactFlags)
{
    const int item = addItem(conn(), u"Boucle Cream"_s);
    // Far earlier than the access date set below, and earlier than 1/1/2000 too, so the roll would
    // be missing if any of the date limits applied to this list.
    const QDateTime longAgo(QDate(1999, 6, 1), QTime(14, 30));
    const int old = addRoll(conn(), item, 45, u"MAIN"_s,
                            {{u"ReceivedDate"_s, longAgo}, {u"POID"_s, 77}, {u"PORow"_s, 2}, {u"ReceiverNumber"_s, u"R77-1"_s},
                             {u"WarehouseLocation"_s, u"A-3"_s}});
    // The NULL columns show what the joined cells look like without values: the separators remain,
    // giving "/" and " - ".
    const int plain = addRoll(conn(), item, 30, u"MAIN"_s,
                              {{u"POID"_s, QVariant()}, {u"PORow"_s, QVariant()}, {u"PrintedBy"_s, QVariant()},
                               {u"PrintedDate"_s, QVariant()}});
    const int dallas = addRoll(conn(), item, 10, u"DALLAS"_s);
    // A NULL flag keeps a roll out of this list, here and in the next roll, whereas the roll yards
    // in the stock search count a NULL Shipped as 0.
    addRoll(conn(), item, 20, u"MAIN"_s, {{u"Shipped"_s, QVariant()}});
    addRoll(conn(), item, 20, u"MAIN"_s, {{u"Deleted"_s, QVariant()}});
    addRoll(conn(), item, 20, u"MAIN"_s, {{u"Shipped"_s, 1}});

    shell::AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
    const InquiryList list = rollsOnHand(conn(), item);
    // By location, then yards.
    // Each serial as its label prints it.
    EXPECT_EQ(column(list, 0), (QStringList{ledger::rollSerialText(dallas), ledger::rollSerialText(plain),
                                            ledger::rollSerialText(old)}));
    // The cell shows the printed serial but holds the plain number, so code that needs the roll
    // can read it without parsing the text.
    EXPECT_EQ(list.rows[0][0].value.integer(), dallas);
    // Row 2 is the roll from 1999: DALLAS comes before MAIN, and within MAIN 30 yards come before
    // 45.
    const QStringList first = grid::texts(list.rows[2]);
    EXPECT_EQ(first[3], u"77/2"_s);
    EXPECT_EQ(first[5], u"6/1/1999 2:30:00 PM"_s);
    EXPECT_EQ(first[7], u"A-3"_s);
    EXPECT_EQ(first[8], u"tester - 3/15/2026 10:00:00 AM"_s);
    EXPECT_EQ(list.rows[1][3].text, u"/"_s);
    EXPECT_EQ(list.rows[1][rollcol::Printed].text, u" - "_s);
}

TEST_F(ItemInquiryQueries, ShipmentLinesOfTheItemWithAQuantityFromTheAccessDateOn)
{
    const int item = addItem(conn(), u"Toile Blue"_s);
    addCustomer(conn(), u"ACME"_s);
    const int order = addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 50}, {.item = item, .quantity = 20}});
    // Ships from both order lines of the item, so this one shipment gives two rows with the same
    // number.
    const int first = addShipment(conn(), order, {{.orderLine = 1, .quantity = 12}, {.orderLine = 2, .quantity = 5}},
                                  {{u"ShipDate"_s, QDate(2026, 3, 2)}, {u"Memo"_s, u"first"_s}});
    // A quantity of zero gives no row, while the negative one after it is listed as -4.
    addShipment(conn(), order, {{.orderLine = 1, .quantity = 0}}, {{u"ShipDate"_s, QDate(2026, 3, 3)}});
    const int reversal = addShipment(conn(), order, {{.orderLine = 1, .quantity = -4}}, {{u"ShipDate"_s, QDate(2026, 3, 4)}});
    // Dated one day before the access date of 3/1/2026, so it must not appear.
    addShipment(conn(), order, {{.orderLine = 1, .quantity = 9}}, {{u"ShipDate"_s, QDate(2026, 2, 28)}});

    const InquiryList list = shipmentLines(conn(), item, QDate(2026, 3, 1));
    EXPECT_EQ(list.headers, (QStringList{u"Location"_s, u"Customer"_s, u"Shipment"_s, u"OrderID"_s, u"Ship Date"_s,
                                         u"Line Item"_s, u"Qty"_s, u"Memo"_s}));
    EXPECT_EQ(column(list, shipmentcol::Shipment),
              (QStringList{QString::number(first), QString::number(first), QString::number(reversal)}));
    EXPECT_EQ(grid::texts(list.rows[0]), (QStringList{u"VQP - MS"_s, u"ACME"_s, QString::number(first), QString::number(order),
                                         u"3/2/2026"_s, u"1"_s, u"12"_s, u"first"_s}));
    EXPECT_EQ(list.rows[2][6].text, u"-4"_s);
}

TEST_F(ItemInquiryQueries, ReceiptRowsPerReceiptAndOneForALineNeverReceivedWhateverTheStatus)
{
    const int item = addItem(conn(), u"Velour Moss"_s);
    // Three receipts of 30 make up the 90 ordered. Each of them gets a row of its own, although
    // the order is closed.
    const int thrice = addPurchaseOrder(conn(), u"MAIN"_s, {{.item = item, .quantity = 90}},
                                        {{u"ShipDate"_s, QDate(2026, 3, 5)}, {u"Status"_s, u"Closed"_s}});
    addReceipt(conn(), thrice, 1, 30, QDate(2026, 3, 6), 1);
    addReceipt(conn(), thrice, 1, 30, QDate(2026, 3, 7), 1);
    addReceipt(conn(), thrice, 1, 30, QDate(2026, 3, 8), 1);
    // Nothing was received and the order is void, yet it gives one row, with the receipt date and
    // quantity left blank.
    const int never = addPurchaseOrder(conn(), u"MAIN"_s, {{.item = item, .quantity = 10}},
                                       {{u"ShipDate"_s, QDate(2026, 3, 2)}, {u"Status"_s, u"Void"_s}});
    // Its order date lies before the access date, which is enough to leave it out.
    addPurchaseOrder(conn(), u"MAIN"_s, {{.item = item, .quantity = 10}}, {{u"PODate"_s, QDate(2026, 2, 1)}});

    const InquiryList list = purchaseReceipts(conn(), item, QDate(2026, 3, 1));
    EXPECT_EQ(list.headers.value(5), u"Receipt Date Date"_s);
    // The purchase order shipping on 3/2 comes before the one shipping on 3/5, although it was
    // added later.
    EXPECT_EQ(column(list, receiptcol::PO),
              (QStringList{QString::number(never), QString::number(thrice), QString::number(thrice), QString::number(thrice)}));
    EXPECT_EQ(grid::texts(list.rows[0]).mid(5), (QStringList{u""_s, u""_s}));
    EXPECT_EQ(column(list, 5).mid(1), (QStringList{u"3/6/2026"_s, u"3/7/2026"_s, u"3/8/2026"_s}));
    EXPECT_EQ(column(list, 6).mid(1), (QStringList{u"30"_s, u"30"_s, u"30"_s}));
}

TEST_F(ItemInquiryQueries, AdjustmentsListOnlyManualMovementsFromTheAccessDateOn)
{
    const int item = addItem(conn(), u"Tweed Brown"_s);
    // Writes straight into the Adjustments table, so that a test can set notes and dates freely.
    // The item's ID is stored as text.
    auto adjust = [&](const QVariant& notes, const QDate& day) {
        db::exec(conn(), u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, Notes, AdjBy) VALUES (?, ?, 'MAIN', 5, ?, 'kim')"_s,
                 {day, QString::number(item), notes});
    };
    const QDate day(2026, 3, 10);
    adjust(u"Order 4 Entry"_s, day);
    adjust(u"Shipment 7 Edit"_s, day);
    adjust(u"Purchase Order 2 Entry"_s, day);
    // Left out together with the shipment notes, as is the next row in mixed case. The exclusion
    // therefore does not need the whole word Shipment and ignores letter case.
    adjust(u"Shipping damage"_s, day);
    adjust(u"SHIPment typed in capitals"_s, day);
    // One row with NULL notes and one with empty notes are added, but just one blank row is
    // expected, so the two are not treated alike.
    adjust(QVariant(), day);
    adjust(u""_s, day);
    adjust(u"INV. ADJ: Damaged"_s, day);
    adjust(u"Roll Split: SN00000012"_s, day.addDays(1));
    // Notes of this kind would be listed, but the entry is dated before 3/1/2026.
    adjust(u"Roll Edit:9"_s, QDate(2026, 2, 27));

    const InquiryList list = manualAdjustments(conn(), item, QDate(2026, 3, 1));
    // The roll split is dated a day after the others and comes last.
    EXPECT_EQ(column(list, 4), (QStringList{u""_s, u"INV. ADJ: Damaged"_s, u"Roll Split: SN00000012"_s}));
    EXPECT_EQ(list.rows[1][2].text, u"3/10/2026"_s);
    EXPECT_EQ(list.rows[1][3].text, u"5"_s);
    EXPECT_EQ(list.rows[1][5].text, u"kim"_s);
}

} // namespace
