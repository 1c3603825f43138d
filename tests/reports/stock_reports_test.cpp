// The stock reports: availability now and as of a day, the stock movements
// of a location, the lines shipped from it and the reorder list, checked on
// the page model of small fixtures; page 1 of each saved as PNG for review.
#include "platform/db/Query.h"
#include "reports/InventoryReports.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include "Amounts.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestWorkspace.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Four items: one inactive, one without any stock row; two locations besides
// the partner's. The program's own item for unknown partner items is listed
// too (category "OTHER", no stock rows).
class StockReports : public ProgramTest {
protected:
    // The user starts with the item entry permission because the cost figures are shown only with
    // it; tests that check their absence sign in again without it. The item names begin with A to
    // D, so the order by name is easy to follow.
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        signIn({perm::ItemEntry});
        addLocation(conn(), u"Main"_s);
        addLocation(conn(), u"Annex"_s);
        silk = addItem(conn(), u"Aqua Silk"_s, {{"Inactive", 1}, {"Category", "SILK"}});
        velvet = addItem(conn(), u"Blue Velvet"_s,
                         {{"Category", "VELVET"}, {"Description", "Blue velvet"}, {"LandedCost", mv("2.10")}, {"Vendor", "Other"}});
        linen = addItem(conn(), u"Cream Linen"_s, {{"Category", "LINEN"}, {"LandedCost", mv("3")}});
        wool = addItem(conn(), u"Dune Wool"_s, {{"Category", "WOOL"}});
    }

    // Writes the stock figures of one item at one location straight into their table. No movement
    // is recorded with them, which the as-of test relies on: figures stored here do not explain a
    // past balance.
    void stock(int item, const QString& location, double onHand, double committed = 0, double onOrder = 0)
    {
        db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, ?, ?, ?, ?)"_s,
                 {item, location, onHand, committed, onOrder});
    }
    // Adds one movement row. The item goes in as text, not as a number. An empty QVariant stores
    // null, which the reports treat differently from zero: a row without an on-hand figure is not
    // the same as a change of 0.
    void adjust(int item, const QString& location, const QDate& day, const QVariant& onHand, const QString& notes,
                const QVariant& committed = {})
    {
        db::exec(conn(), u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, AdjAcFor, Notes, AdjBy) "
                         "VALUES (?, ?, ?, ?, ?, ?, 'tester')"_s,
                 {day, QString::number(item), location, onHand, committed, notes});
    }

    TestWorkspace workspace;
    // Item IDs, set in SetUp. They start at 0, the value the item history options use together
    // with the "all items" name.
    int silk = 0, velvet = 0, linen = 0, wool = 0;
};

QDate mar(int day) { return QDate(2026, 3, day); }

} // namespace

TEST_F(StockReports, AvailableInventorySumsTheLocationsAndTheirRollsOnHand)
{
    stock(silk, u"Main"_s, 5);
    stock(velvet, u"Main"_s, 100, 30, 20);
    stock(velvet, u"Annex"_s, 50);
    stock(velvet, u"VQP - MS"_s, 999, 0, 999); // not chosen
    stock(linen, u"Main"_s, 40, 40, 10);       // nothing available
    // Of these rolls only the first two count: 30 at Main + 12.5 at Annex = 42.50 yards. The
    // others each fail one condition: location not chosen, shipped, deleted or not yet received.
    addRoll(conn(), velvet, 30, u"Main"_s);
    addRoll(conn(), velvet, 12.5, u"Annex"_s);
    addRoll(conn(), velvet, 25, u"VQP - MS"_s);
    addRoll(conn(), velvet, 7, u"Main"_s, {{"Shipped", 1}});
    addRoll(conn(), velvet, 8, u"Main"_s, {{"Deleted", 1}});
    addRoll(conn(), velvet, 9, u"Main"_s, {{"Received", QVariant()}});
    const QStringList both{u"Main"_s, u"Annex"_s};

    // The flags are, in order, include zero, sort by name and active items only, as the table of
    // cases below passes them.
    reports::ShowAvailableInventoryReport(both, true, true, false);
    // Inactive items first; an item without stock rows there has empty figures.
    EXPECT_EQ(shownTexts(u"fldName"_s), QStringList({"Aqua Silk", "Blue Velvet", "Cream Linen", "Dune Wool", UnknownPartnerItem}));
    EXPECT_EQ(shownTexts(u"fldStatus"_s), QStringList({"Inactive", "", "", "", ""}));
    // Velvet adds up its two chosen locations, 100 + 50 = 150.00. The last two items have no stock
    // row there and stay blank.
    EXPECT_EQ(shownTexts(u"fldQuantity"_s), QStringList({"5.00", "150.00", "40.00", "", ""}));
    EXPECT_EQ(shownTexts(u"fldSpokenFor"_s), QStringList({"0.00", "30.00", "40.00", "", ""}));
    // Available is on hand less committed: 150 - 30 = 120.00 for velvet and 40 - 40 = 0.00 for
    // linen. Unlike the quantity, it shows 0.00 for items without a stock row.
    EXPECT_EQ(shownTexts(u"fldAvailable"_s), QStringList({"5.00", "120.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(shownTexts(u"fldOnOrder"_s), QStringList({"0.00", "20.00", "10.00", "", ""}));
    EXPECT_EQ(shownTexts(u"fldRollYards"_s), QStringList({"0.00", "42.50", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(shownTexts(u"fldLandedCost"_s), QStringList({"0.00", "2.10", "3.00", "0.00", "0.00"}));
    // The heading lists the chosen locations in quotes, separated by commas.
    EXPECT_EQ(shownTexts(u"txtLocation"_s), QStringList{"'Main','Annex'"});
    saveShownFirstPage();

    // Each row changes the flags away from the first call. Hiding zeros goes by the available
    // figure, so linen with 40 on hand drops out. By category the order is LINEN, OTHER, VELVET,
    // WOOL, which puts the partner item second.
    const struct {
        bool includeZero, byName, activeOnly;
        QStringList names;
    } cases[] = {
        {false, true, false, {"Aqua Silk", "Blue Velvet"}},                  // zero available hidden
        {true, true, true, {"Blue Velvet", "Cream Linen", "Dune Wool", UnknownPartnerItem}},  // active only
        {true, false, true, {"Cream Linen", UnknownPartnerItem, "Blue Velvet", "Dune Wool"}}, // by category
    };
    for (const auto& c : cases) {
        reports::ShowAvailableInventoryReport(both, c.includeZero, c.byName, c.activeOnly);
        EXPECT_EQ(shownTexts(u"fldName"_s), c.names) << c.includeZero << c.byName << c.activeOnly;
    }

    // Without "Item Entry" the cost figures are hidden.
    signIn({});
    reports::ShowAvailableInventoryReport(both, true, true, false);
    // An empty list means that the object is not printed at all, not that it prints a blank. The
    // column heading has to go along with the figures.
    EXPECT_EQ(shownTexts(u"fldLandedCost"_s), QStringList());
    EXPECT_EQ(shownTexts(u"hdrWarehousePrice"_s), QStringList());
    // Hiding the costs must not remove any rows: all five items still print a quantity field.
    EXPECT_EQ(shownTexts(u"fldQuantity"_s).size(), 5);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(StockReports, AsOfRebuildsOnHandFromTheDocumentsAndManualMovementsOfThatDay)
{
    // The stored on-hand figures are zero on purpose, so any quantity in the report must come from
    // the documents and movements below. The stock rows also set which pairs of item and location
    // are expected.
    stock(velvet, u"Main"_s, 0);
    stock(velvet, u"Annex"_s, 0);
    stock(linen, u"Main"_s, 0); // no movement: zero
    // Manual movements count; the audit rows of the documents and later days do not.
    adjust(velvet, u"Main"_s, mar(1), 100, u"INV. ADJ: Cycle count"_s);
    // These three carry the kind of note written for a shipment, a purchase order and an order.
    // Counting them would add stock a second time for documents that are counted themselves. The
    // small "p" in the second shows that case does not matter.
    adjust(velvet, u"Main"_s, mar(2), 7, u"Shipment 5 Entry"_s);
    adjust(velvet, u"Main"_s, mar(2), 8, u"purchase Order 5 Edit"_s);
    adjust(velvet, u"Main"_s, mar(2), 9, u"Order 9 Edit"_s);
    // A movement of the committed figure only; its null on-hand figure must add nothing and must
    // not turn the sum into null.
    adjust(velvet, u"Main"_s, mar(3), {}, u"Committed only"_s, 5);
    adjust(velvet, u"Main"_s, mar(12), 50, u"Found in bin"_s);
    // Receipts at the purchase order's location, not of void orders, up to the day.
    const int po = addPurchaseOrder(conn(), u"Main"_s, {{velvet, 100}});
    // With 10 March as the day, the 20 received on the 5th count and the 30 received on the 11th
    // do not.
    addReceipt(conn(), po, 1, 20, mar(5));
    addReceipt(conn(), po, 1, 30, mar(11));
    // A void purchase order: its receipt lies within the period and is still left out.
    addReceipt(conn(), addPurchaseOrder(conn(), u"Main"_s, {{velvet, 40}}, {{"Status", "Void"}}), 1, 40, mar(5));
    addReceipt(conn(), addPurchaseOrder(conn(), u"Annex"_s, {{velvet, 15}}), 1, 15, mar(5));
    // Shipments: an item on two lines of one order counts once per line;
    // a shipment without a location leaves the order's.
    addCustomer(conn(), u"ACME"_s);
    // Three lines of the same item on one order. A join by item instead of by line would match
    // each shipped quantity with several lines and count it more than once.
    const int order = addOrder(conn(), u"ACME"_s, {{velvet, 12, m("4")}, {velvet, 8, m("4")}, {velvet, 3, m("4")}},
                               {{"Location", "Main"}});
    addShipment(conn(), order, {{1, 12}, {2, 8}}, {{"ShipDate", mar(6)}, {"Location", "Main"}});
    // The empty location falls back to the order's, which is Main, so these 3 yards are taken off
    // there.
    addShipment(conn(), order, {{3, 3}}, {{"ShipDate", mar(6)}, {"Location", ""}});
    // Shipped after the day asked for, so this yard is still in stock on 10 March.
    addShipment(conn(), order, {{3, 1}}, {{"ShipDate", mar(12)}, {"Location", "Main"}});
    // The shipment itself is in order and in time; only the void status of its order keeps the 5
    // yards from being taken off.
    const int voided = addOrder(conn(), u"ACME"_s, {{velvet, 5, m("4")}}, {{"Location", "Main"}, {"Status", "Void"}});
    addShipment(conn(), voided, {{1, 5}}, {{"ShipDate", mar(6)}, {"Location", "Main"}});

    // The last field is the day, which lies between the movements that count and those dated the
    // 11th and 12th. The options are kept in a variable because the calls below change single
    // fields.
    reports::AvailableInventoryAsOfOptions o{{u"Main"_s, u"Annex"_s}, true, true, false, mar(10)};
    reports::ShowAvailableInventoryAsOfReport(o);
    // One row per item and location, sorted by name and then location, so Annex stands before
    // Main.
    EXPECT_EQ(shownTexts(u"fldName"_s), QStringList({"Blue Velvet", "Blue Velvet", "Cream Linen"}));
    EXPECT_EQ(shownTexts(u"fldLocation"_s), QStringList({"Annex", "Main", "Main"}));
    EXPECT_EQ(shownTexts(u"fldQty"_s), QStringList({"15.00", "97.00", "0.00"})); // 100 + 20 - 12 - 8 - 3
    // On hand times landed cost: 15 x 2.10 = 31.50 and 97 x 2.10 = 203.70.
    EXPECT_EQ(shownTexts(u"fldLandedValue"_s), QStringList({"31.50", "203.70", "0.00"}));
    EXPECT_EQ(shownTexts(u"txtLocation"_s), QStringList{"3/10/2026 - 'Main','Annex'"});
    saveShownFirstPage();

    // Leaving out zeros removes linen, and choosing only Main removes velvet's Annex row, so a
    // single row remains.
    o.includeZero = false;
    o.locations = {u"Main"_s};
    reports::ShowAvailableInventoryAsOfReport(o);
    EXPECT_EQ(shownTexts(u"fldQty"_s), QStringList({"97.00"}));

    signIn({});
    reports::ShowAvailableInventoryAsOfReport(o);
    EXPECT_EQ(shownTexts(u"fldLandedValue"_s), QStringList());
    EXPECT_EQ(shownTexts(u"sumLandedValue"_s), QStringList());
    // Only the value column depends on the permission; the total of the quantities stays.
    EXPECT_EQ(shownTexts(u"sumQty"_s), QStringList({"97.00"}));
}

TEST_F(StockReports, ItemHistoryKeepsToTheAccessDateAndTheFilters)
{
    // The access date is the earliest day this user may see. The cases ask for 1 March, and the
    // report must still begin at the 5th.
    AppState.CurrentUserAccessDate = mar(5);
    // The two names differ so that a search for 5%_ finds only the first. Taken as wildcards, the
    // same text would match "55x" as well.
    const int mesh = addItem(conn(), u"Mesh 5%_x"_s, {{"Category", "MESH"}});
    const int plain = addItem(conn(), u"Mesh 55x"_s, {{"Category", "MESH"}});
    adjust(velvet, u"Main"_s, mar(1), 10, u"before the access date"_s);
    // An on-hand change of 0 is a figure and is listed, while the null in the next row keeps that
    // row out of the report.
    adjust(velvet, u"Main"_s, mar(6), 0, u"Order 1 Entry"_s, 5);
    adjust(velvet, u"Main"_s, mar(7), {}, u"no on-hand figure"_s, 3);
    adjust(linen, u"Main"_s, mar(8), -4, u"Roll Split: SN00000001"_s);
    adjust(mesh, u"Main"_s, mar(9), 2.5, u"Found"_s);
    adjust(plain, u"Main"_s, mar(9), 1, u"Found"_s);
    adjust(velvet, u"Annex"_s, mar(9), 6, u"elsewhere"_s);

    // The options are item ID, item name, location, on-hand changes only, category, search text,
    // first and last day. For all items the ID is 0 and the name is the sentinel. The case with 8
    // March as both days shows that both ends are included, and the category "linen" finds
    // "LINEN".
    const struct {
        const char* what;
        reports::ItemHistoryOptions o;
        QStringList names;
    } cases[] = {
        {"every item, from before the access date", {0, reports::sentinel::AllItems, u"Main"_s, false, reports::sentinel::AllCategories, {}, mar(1), mar(15)},
         {"Blue Velvet", "Cream Linen", "Mesh 5%_x", "Mesh 55x"}},
        {"a later begin date", {0, reports::sentinel::AllItems, u"Main"_s, false, reports::sentinel::AllCategories, {}, mar(8), mar(8)},
         {"Cream Linen"}},
        {"one item", {velvet, u"Blue Velvet"_s, u"Main"_s, false, reports::sentinel::AllCategories, {}, mar(1), mar(15)}, {"Blue Velvet"}},
        {"on hand only", {0, reports::sentinel::AllItems, u"Main"_s, true, reports::sentinel::AllCategories, {}, mar(1), mar(15)},
         {"Cream Linen", "Mesh 5%_x", "Mesh 55x"}},
        {"a category", {0, reports::sentinel::AllItems, u"Main"_s, false, u"linen"_s, {}, mar(1), mar(15)}, {"Cream Linen"}},
        {"a search taken literally", {0, reports::sentinel::AllItems, u"Main"_s, false, reports::sentinel::AllCategories, u"5%_"_s, mar(1), mar(15)},
         {"Mesh 5%_x"}},
        {"a search with the other filters", {0, reports::sentinel::AllItems, u"Main"_s, true, u"MESH"_s, u"esh"_s, mar(1), mar(15)},
         {"Mesh 5%_x", "Mesh 55x"}},
    };
    // The options are const here, so the report cannot write the raised begin date back into them,
    // unlike the shipment detail report below.
    for (const auto& c : cases) {
        reports::ShowItemHistoryReport(c.o);
        EXPECT_EQ(shownTexts(u"fldName"_s), c.names) << c.what;
    }
    // The loop left the last case on show, so the first one is run again before its figures are
    // checked.
    reports::ShowItemHistoryReport(cases[0].o);
    // Negative changes print in parentheses. Blue Velvet appears once, with its 0.00; its rows
    // before the access date, at Annex and without an on-hand figure are missing.
    EXPECT_EQ(shownTexts(u"fldAdjQty"_s), QStringList({"0.00", "(4.00)", "2.50", "1.00"}));
    EXPECT_EQ(shownTexts(u"fldAdjAcFor"_s), QStringList({"5.00", "", "", ""}));
    // 0 - 4 + 2.5 + 1 = -0.50.
    EXPECT_EQ(shownTexts(u"sumAdjQty"_s), QStringList{"(0.50)"});
    EXPECT_EQ(shownTexts(u"txtLocation"_s), QStringList{"Main"});
    saveShownFirstPage();
}

TEST_F(StockReports, ShipmentDetailClampsItsStartAndPricesEveryLine)
{
    AppState.CurrentUserAccessDate = mar(5);
    addCustomer(conn(), u"ACME"_s, {{"CustomerType", "Retail"}});
    addCustomer(conn(), u"BETA"_s, {{"CustomerType", "Wholesale"}});
    const int a = addOrder(conn(), u"ACME"_s, {{velvet, 20, m("4")}, {linen, 10, m("3")}}, {{"Location", "Main"}, {"OrderNumber", "PO-1"}});
    const int b = addOrder(conn(), u"BETA"_s, {{linen, 30, m("3")}}, {{"Location", "Main"}});
    addShipment(conn(), a, {{1, 4}}, {{"ShipDate", mar(4)}, {"Location", "Main"}}); // before the access date
    // The lines are shipped in reverse, 2 before 1, to show that the report sorts by line number
    // and not by order of entry.
    addShipment(conn(), a, {{2, 10}, {1, 16}}, {{"ShipDate", mar(6)}, {"Location", "Main"}});
    addShipment(conn(), b, {{1, 30}}, {{"ShipDate", mar(7)}, {"Location", "Main"}});
    addShipment(conn(), b, {{1, 1}}, {{"ShipDate", mar(7)}, {"Location", "Annex"}});

    // The start lies one day before the access date on purpose. 1.25 is the price per yard applied
    // to each line in place of the order's own price.
    reports::ShipmentDetailOptions o{u"Main"_s, mar(4), mar(15), 1.25, reports::sentinel::AllTypes};
    reports::ShowShipmentDetailReport(o);
    // The report takes the options by reference and raises the start to the access date, so the
    // caller sees the period that was really used. The shipment of the 4th drops out with it.
    EXPECT_EQ(o.fromDate, mar(5)); // written back
    EXPECT_EQ(shownTexts(u"txtSelection"_s), QStringList{"Main: 3/5/2026 - 3/15/2026"});
    EXPECT_EQ(shownTexts(u"fldItemName"_s), QStringList({"Blue Velvet", "Cream Linen", "Cream Linen"})); // by line number
    EXPECT_EQ(shownTexts(u"fldCustomer"_s), QStringList({"ACME", "ACME", "BETA"}));
    EXPECT_EQ(shownTexts(u"fldShipped"_s), QStringList({"16.00", "10.00", "30.00"}));
    EXPECT_EQ(shownTexts(u"fldPricePerYard"_s), QStringList({"1.25", "1.25", "1.25"}));
    // Shipped yards times 1.25: 16 gives 20.00, 10 gives 12.50 and 30 gives 37.50, together 70.00.
    EXPECT_EQ(shownTexts(u"fldAmount"_s), QStringList({"20.00", "12.50", "37.50"}));
    EXPECT_EQ(shownTexts(u"sumAmount"_s), QStringList{"70.00"});
    saveShownFirstPage();

    // The same options are used again, with the start already raised. Only ACME is of type Retail,
    // so BETA's line goes.
    o.customerType = u"Retail"_s;
    reports::ShowShipmentDetailReport(o);
    EXPECT_EQ(shownTexts(u"fldCustomer"_s), QStringList({"ACME", "ACME"}));
}

TEST_F(StockReports, ReorderListsEveryItemWithItsFiguresAtTheLocation)
{
    // The update has no condition, so the program's own partner item gets the reorder point of 50
    // as well and appears in the expected list.
    db::exec(conn(), u"UPDATE Item SET ReorderPoint = 50"_s);
    stock(velvet, u"Main"_s, 40, 10, 5);
    stock(linen, u"Main"_s, 200);
    // Wool has enough stock, but at Annex. For Main it counts as having none, so its figures stay
    // blank and it is marked for reorder.
    stock(wool, u"Annex"_s, 70);
    reports::ShowReorderReport(u"Main"_s);
    EXPECT_EQ(shownTexts(u"fldName"_s), QStringList({"Aqua Silk", "Blue Velvet", "Cream Linen", "Dune Wool", UnknownPartnerItem}));
    EXPECT_EQ(shownTexts(u"fldQuantity"_s), QStringList({"", "40.00", "200.00", "", ""}));
    // Available is on hand less committed, 40 - 10 = 30.00 for velvet; the 5 on order are not
    // added. An item without a stock row stays blank here, where the availability report prints
    // 0.00.
    EXPECT_EQ(shownTexts(u"fldAvailable"_s), QStringList({"", "30.00", "200.00", "", ""}));
    // Velvet's 30 lies below 50 and is marked, linen's 200 is not. Items without figures at the
    // location are marked too.
    EXPECT_EQ(shownTexts(u"fldReorder"_s), QStringList({"Reorder", "Reorder", "", "Reorder", "Reorder"}));
    EXPECT_EQ(shownTexts(u"txtLocation"_s), QStringList{"Main"});
    saveShownFirstPage();
}

TEST_F(StockReports, NamesWithQuotesAndWildcardsAreMatchedLiterally)
{
    // The quote would end a string literal early if the name were written into the SQL unescaped.
    // The percent sign, read as a wildcard, would match the second location too and bring in its
    // 99 yards.
    addLocation(conn(), u"O'Hare 100%"_s);
    addLocation(conn(), u"O'Hare 1000"_s);
    stock(velvet, u"O'Hare 100%"_s, 12);
    stock(velvet, u"O'Hare 1000"_s, 99);
    // Zeros are left out and only active items asked for, so the one velvet row remains. A match
    // on both locations would give 111.00 instead of 12.00.
    reports::ShowAvailableInventoryReport({u"O'Hare 100%"_s}, false, true, true);
    EXPECT_EQ(shownTexts(u"fldQuantity"_s), QStringList{"12.00"});
    // The quote inside the name is printed as it is and not doubled, because the heading is text
    // for the reader and not SQL.
    EXPECT_EQ(shownTexts(u"txtLocation"_s), QStringList{"'O'Hare 100%'"});
    reports::ShowReorderReport(u"O'Hare 100%"_s);
    // The reorder list keeps all five items, and only velvet has a figure at this location.
    EXPECT_EQ(shownTexts(u"fldQuantity"_s), QStringList({"", "12.00", "", "", ""}));
    EXPECT_TRUE(messages.shown().empty());
}
