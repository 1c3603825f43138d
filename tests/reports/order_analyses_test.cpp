// The order and shipping analyses, the period and category sales and the
// rep and order summaries on the sales analyses' small business: each
// procedure's options give the page model's rows, totals, texts and
// switches; page 1 of each layout is saved as PNG for review.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/SalesAnalyses.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include "ReportCases.h"
#include "SalesFixture.h"
#include "ShownReport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

class OrderAnalyses : public SalesFixture {
protected:
    // The values fill the question marks in the order given, so their order has to follow the SQL
    // text.
    void set(const char* sql, std::initializer_list<QVariant> values) { db::exec(conn(), QString::fromLatin1(sql), values); }
    // Status and ship date are written together: leaving out the date stores an empty text and
    // does not keep the order's earlier one. The date is text in month/day/year form, as the calls
    // below pass it.
    void status(int order, const char* value, const char* shipDate = "")
    {
        set("UPDATE Orders SET Status = ?, ShipDate = ? WHERE ID = ?", {value, shipDate, order});
    }
    // Builds the footer texts of a group, so {5, 7} with "Order" gives "Total Order 5" and "Total
    // Order 7". The order of the IDs is part of the expectation.
    static QStringList totalsOf(const char* what, std::initializer_list<int> ids)
    {
        QStringList out;
        for (int id : ids)
            out << u"Total %1 %2"_s.arg(QLatin1String(what)).arg(id);
        return out;
    }
};

} // namespace

TEST_F(OrderAnalyses, OrdersEnteredAndShipmentsOfAPeriod)
{
    using namespace reports;
    set("UPDATE Orders SET EnteredBy = 'ann' WHERE ID = ?", {o3});
    // Its ID is expected in the first shipment row, where item, ordered and shipped yards are
    // blank but the invoice number is not.
    const int lastInvoice = db::scalar(conn(), u"SELECT MAX(ID) FROM Invoice"_s).toInt(); // the shipment without lines
    // The open order has 30 yards on its line, so this row shows 30.00 ordered beside 3.00
    // shipped, with no invoice number.
    addShipment(conn(), open, {{1, 3}}, {{"ShipDate", QDate(2026, 2, 25)}});                // not invoiced
    // Not limited by the access date.
    AppState.CurrentUserAccessDate = Feb1;
    // Both reports start on January 1 although the access date is February 1, and their January
    // rows must still be there. The velvet line of 20 yards was shipped as 12 and 8 and prints
    // 20.00 both times, so the ordered column cannot simply be added up. Yards of a return are
    // negative and print in parentheses. The order type case starts in December because the only
    // container order was shipped before January.
    check({
        // Every order of the period, the void one too, by the user who entered it.
        {"orders entered", runs(ShowOrdersEnteredByUserReport, with<OrdersEnteredByUserOptions>(Jan1, Feb28)),
         {{u"grpEnteredBy"_s, {"Entered By: ann", "Entered By: tester"}},
          {u"fldCustomer"_s, {"CARVER", "ACME", "ACME", "ACME", "ACME", "BOLTON"}},
          {u"fldOrderDate"_s, {"1/20/2026", "1/5/2026", "1/12/2026", "2/10/2026", "2/20/2026", "2/15/2026"}},
          {u"txtPeriod"_s, {"1/1/2026 - 2/28/2026"}}}},
        // One row per shipment line beside its ordered yards; a shipment
        // without lines once, one without an invoice with an empty number.
        {"shipments", runs(ShowShippingReport, with<ShippingReportOptions>(Jan1, Feb28)),
         {{u"grpCustomer"_s, {"ACME", "CARVER"}},
          {u"fldShipDate"_s, {"1/12/2026", "2/12/2026", "1/10/2026", "1/10/2026", "2/3/2026", "2/25/2026", "1/25/2026"}},
          {u"fldItemName"_s, {"", "Velvet Blue", "Velvet Blue", "Linen Natural", "Velvet Blue", "Velvet Blue", "O'Neil Tweed"}},
          {u"fldQuantity"_s, {"", "(5.00)", "20.00", "10.00", "20.00", "30.00", "5.00"}},
          {u"fldShipped"_s, {"", "(5.00)", "12.00", "10.00", "8.00", "3.00", "5.00"}},
          {u"fldInvoiceID"_s, {id(lastInvoice), id(i5), id(i1), id(i1), id(i2), "", id(i4)}},
          {u"txtFromDate"_s, {"1/1/2026"}},
          {u"txtToDate"_s, {"2/28/2026"}}}},
        {"one customer", runs(ShowShippingReport, with<ShippingReportOptions>(Jan1, Feb28, [](auto& o) { o.customer = u"CARVER"_s; })),
         {{u"fldShipped"_s, {"5.00"}}}},
        {"order type", runs(ShowShippingReport, with<ShippingReportOptions>(Dec1, Feb28, [](auto& o) { o.orderType = u"CONTAINER"_s; })),
         {{u"fldItemName"_s, {"50% Wool_Blend"}}}},
    });
}

TEST_F(OrderAnalyses, PromiseDatesByOrderLineAndShipment)
{
    using namespace reports;
    set("UPDATE OrderItems SET PromiseDate = ? WHERE OrderID = ?", {QDate(2026, 1, 15), o1});
    set("UPDATE OrderItems SET PromiseDate = ? WHERE OrderID = ?", {QDate(2026, 2, 25), open});
    set("UPDATE OrderItems SET PromiseDate = ? WHERE OrderID = ?", {QDate(2026, 2, 20), voided});
    set("UPDATE Orders SET Location = 'Annex' WHERE ID = ?", {open});
    // The change is optional, and the period applies to the promise dates set above: o1 on January
    // 15, the void order on February 20 and the open one on February 25.
    auto promised = [](const std::function<void(PromiseDateOptions&)>& change = {}) {
        return runs(ShowPromiseDateReport, with<PromiseDateOptions>(Jan1, Feb28, change));
    };
    // Rows run by customer and then by item name, so o1's linen comes before its velvet. Item and
    // search must both be found in the same item name, which is why "velvet" with "linen" gives
    // nothing. A lone underscore matches no listed item; read as a wildcard it would match them
    // all. The location case lists only the open order, although part of o1 was shipped from the
    // Annex: the shipment's location does not count.
    check({
        // The line shipped twice gives two rows; the open line, not shipped,
        // still has its item's description and vendor; the void order counts.
        {"every line", promised(),
         {{u"grpCustomer"_s, {"ACME", "BOLTON"}},
          {u"fldItemName"_s, {"Linen Natural", "Velvet Blue", "Velvet Blue", "Velvet Blue", "Velvet Blue"}},
          {u"fldID"_s, ids({o1, o1, o1, open, voided})},
          {u"fldQtyOrdered"_s, {"10.00", "20.00", "20.00", "30.00", "7.00"}},
          {u"fldQtyShipped"_s, {"10.00", "12.00", "8.00", "0.00", "0.00"}},
          {u"fldDescription"_s, {"Natural linen", "Blue velvet", "Blue velvet", "Blue velvet", "Blue velvet"}},
          {u"fldVendor"_s, {"Other", "Loom Inc", "Loom Inc", "Loom Inc", "Loom Inc"}},
          {u"fldPromiseDate"_s, {"1/15/2026", "1/15/2026", "1/15/2026", "2/25/2026", "2/20/2026"}}}},
        // The chosen item is a part of the line's item name, with the search beside it.
        {"item", promised([](auto& o) { o.item = u"velvet"_s; }), {{u"fldID"_s, ids({o1, o1, open, voided})}}},
        {"item and search", promised([](auto& o) { o.item = u"velvet"_s; o.search = u"linen"_s; }), {{u"fldID"_s, {}}}},
        {"search", promised([](auto& o) { o.search = u"LINEN"_s; }), {{u"fldID"_s, ids({o1})}}},
        {"literal search", promised([](auto& o) { o.search = u"_"_s; }), {{u"fldID"_s, {}}}},
        {"customer", promised([](auto& o) { o.customer = u"BOLTON"_s; }), {{u"fldID"_s, ids({voided})}}},
        {"the order's location", promised([](auto& o) { o.location = u"Annex"_s; }), {{u"fldID"_s, ids({open})}}},
    });

    // A start before the access date is raised, written back and printed.
    AppState.CurrentUserAccessDate = QDate(2026, 1, 20);
    // The options stay in a variable because the procedure writes the raised start into them, and
    // the test reads it back.
    PromiseDateOptions o = with<PromiseDateOptions>(Jan1, Feb28);
    ShowPromiseDateReport(o);
    EXPECT_EQ(o.fromDate, QDate(2026, 1, 20));
    EXPECT_EQ(shownTexts(u"txtFromDate"_s), QStringList{"1/20/2026"});
    // o1 was promised for January 15, before the new start, so its three rows are gone.
    EXPECT_EQ(shownTexts(u"fldID"_s), ids({open, voided}));
}

TEST_F(OrderAnalyses, OrderedAgainstShippedTakesShippedAndOpenUnshippedOrders)
{
    using namespace reports;
    // The fixture's orders get their status and ship date here, since the report chooses by them.
    // The order o4 is a return, whose negative yards reduce the totals.
    status(o1, "Fully Shipped", "1/10/2026");
    status(o4, "Fully Shipped", "2/12/2026");
    status(o3, "Fully Shipped", "1/25/2026");
    // The call passes no ship date, so the order's date becomes empty as well.
    status(o9, "Partially Shipped"); // not shipped and not open: neither branch
    set("UPDATE Item SET NonInventory = 1 WHERE ID = ?", {tweed}); // CARVER's only line
    // The flag is set before the change runs, so a case could still override it. The references
    // captured by the inner function are sound because the options are built while this call is
    // still running.
    auto detail = [](bool lines, const std::function<void(ItemOrderShipDetailOptions&)>& change = {}) {
        return runs(ShowItemOrderShipDetailReport, with<ItemOrderShipDetailOptions>(Jan1, Feb28, [&](auto& o) {
                        o.detail = lines;
                        if (change)
                            change(o);
                    }));
    };
    // CARVER is missing although o3 is fully shipped, because its one item is marked as
    // non-inventory. The totals are 12 + 8 + 10 = 30.00 for o1, (5.00) for the return and 0.00 for
    // the open order, 25.00 in all, and they stay the same with the detail hidden. An order
    // without a PO number leaves that part out of its heading. An empty customer or location
    // prints as the "**All ...**" text.
    check({
        {"lines", detail(true),
         {{u"grpCustomer"_s, {"ACME"}},
          {u"grpOrderID"_s, QStringList{u"Order %1   PO PO-1   Ordered 1/5/2026   Req. Ship 3/15/2026   REGULAR   VQP - MS"_s.arg(o1),
                                        u"Order %1   Ordered 2/10/2026   Req. Ship 3/15/2026   REGULAR   VQP - MS"_s.arg(o4),
                                        u"Order %1   PO PO-9   Ordered 2/20/2026   Req. Ship 3/15/2026   REGULAR   VQP - MS"_s.arg(open)}},
          {u"fldItemName"_s, {"Velvet Blue", "Velvet Blue", "Linen Natural", "Velvet Blue", "Velvet Blue"}},
          {u"fldQuantityOrdered"_s, {"20.00", "20.00", "10.00", "(5.00)", "30.00"}},
          {u"fldQuantityShipped"_s, {"12.00", "8.00", "10.00", "(5.00)", "0.00"}},
          {u"fldShipDate"_s, {"1/10/2026", "2/3/2026", "1/10/2026", "2/12/2026", ""}},
          {u"sumQuantityShipped_grpOrderID"_s, {"30.00", "(5.00)", "0.00"}},
          {u"txtCustomer"_s, {"**All Customers**"}},
          {u"txtLocation"_s, {"**All Locations**"}}}},
        // Without the detail only each order's totals remain.
        {"totals", detail(false),
         {{u"grpOrderID"_s, {}}, {u"fldItemName"_s, {}}, {u"sumQuantityShipped_grpOrderID"_s, {"30.00", "(5.00)", "0.00"}},
          {u"sumQuantityShipped"_s, {"25.00"}}}},
        {"customer and location", detail(true, [](auto& o) { o.customer = u"BOLTON"_s; o.location = u"VQP - MS"_s; }),
         {{u"fldItemName"_s, {}}, {u"txtCustomer"_s, {"BOLTON"}}, {u"txtLocation"_s, {"VQP - MS"}}}},
    });

    AppState.CurrentUserAccessDate = Feb1;
    ItemOrderShipDetailOptions o = with<ItemOrderShipDetailOptions>(Jan1, Feb28);
    o.detail = true;
    ShowItemOrderShipDetailReport(o);
    EXPECT_EQ(o.fromDate, Feb1);
    EXPECT_EQ(shownTexts(u"txtFromDate"_s), QStringList{"2/1/2026"});
    // The order o1 is gone although one of its shipments went out on February 3: a shipment inside
    // the period does not keep in an order whose own dates lie before it.
    EXPECT_EQ(shownTexts(u"fldQuantityOrdered"_s), QStringList({"(5.00)", "30.00"}));
}

TEST_F(OrderAnalyses, PreviousYearComparisonCountsEachPeriodAndSwitchesItsDetail)
{
    using namespace reports;
    // Overlapping periods: January counts in both.
    auto compared = [](bool details, const std::function<void(PrevYearSalesComparisonOptions&)>& change = {}) {
        // The helper's two dates are the current period only, so the previous period has to be set
        // inside the change. It is given explicitly and not derived from the current one.
        return runs(ShowPrevYearSalesComparisonReport, with<PrevYearSalesComparisonOptions>(Jan1, Feb28, [&](auto& o) {
                        o.previousFromDate = Dec1;
                        o.previousToDate = Jan31;
                        o.details = details;
                        if (change)
                            change(o);
                    }));
    };
    // ACME's current yards are 12 + 10 + 8 - 5 = 25.00, while the previous period holds only
    // January's 12 + 10 = 22.00. BOLTON sold only in December, so its current side is 0.00 and not
    // left out. In the detail, velvet is 12 + 8 - 5 = 15.00. The "linen" search lowers it to
    // 12.00: only the first shipment has a linen line, and that shipment's velvet comes with it.
    check({
        {"one line per customer", compared(false),
         {{u"grpSalesRep"_s, {"Sales Rep: ", "Sales Rep: Abe Cole", "Sales Rep: Dana Reyes"}},
          {u"ttlCustomer"_s, {"CARVER", "BOLTON", "ACME"}},
          {u"sumCurrentYearQty_grpCustomer"_s, {"5.00", "0.00", "25.00"}},
          {u"sumCurrentYearDollars_grpCustomer"_s, {"50.00", "0.00", "97.45"}},
          {u"sumPreviousYearQty_grpCustomer"_s, {"5.00", "100.00", "22.00"}},
          {u"sumPreviousYearDollars_grpCustomer"_s, {"50.00", "200.00", "84.70"}},
          {u"fldItemName"_s, {}},
          {u"hdrItemName"_s, {}},
          {u"hdrGroupBy"_s, {}},
          {u"txtPeriod"_s, {"1/1/2026 to 2/28/2026"}}}},
        // The detail: each type, state, sales type and item (the invoice
        // without lines too), the two headings, no customer lines.
        {"details", compared(true),
         {{u"fldItemName"_s, {"O'Neil Tweed", "50% Wool_Blend", "", "Linen Natural", "Velvet Blue"}},
          {u"fldGroupBy"_s, {" /  / Regular", "Contract /  / Regular", "Retail /  / Regular", "Retail /  / Regular", "Retail /  / Regular"}},
          {u"fldCurrentYearQty"_s, {"5.00", "0.00", "", "10.00", "15.00"}},
          {u"fldPreviousYearQty"_s, {"5.00", "100.00", "", "10.00", "12.00"}},
          {u"hdrItemName"_s, {"Item"}},
          {u"hdrGroupBy"_s, {"Type / State / Sales Type"}},
          {u"ttlCustomer"_s, {}},
          {u"sumCurrentYearQty_grpSalesRep"_s, {"5.00", "0.00", "25.00"}}}},
        // The search keeps whole shipments holding a matching line.
        {"search", compared(true, [](auto& o) { o.search = u"linen"_s; }),
         {{u"fldItemName"_s, {"Linen Natural", "Velvet Blue"}}, {u"fldCurrentYearQty"_s, {"10.00", "12.00"}}}},
        {"types", compared(false, [](auto& o) { o.customerTypes = {u"Contract"_s}; }), {{u"ttlCustomer"_s, {"BOLTON"}}}},
        {"order type", compared(false, [](auto& o) { o.orderType = u"CONTAINER"_s; }), {{u"ttlCustomer"_s, {"BOLTON"}}}},
        {"location and customer", compared(true, [](auto& o) { o.location = u"Annex"_s; o.customer = u"ACME"_s; }),
         {{u"fldCurrentYearQty"_s, {"8.00"}}, {u"fldPreviousYearQty"_s, {"0.00"}}}},
    });

    // Both starts are raised to the access date.
    AppState.CurrentUserAccessDate = Jan1;
    // The current period starts in December here, so that both starts lie before the access date
    // and both have to move.
    PrevYearSalesComparisonOptions o = with<PrevYearSalesComparisonOptions>(QDate(2025, 12, 15), Feb28);
    o.previousFromDate = Dec1;
    o.previousToDate = Jan31;
    ShowPrevYearSalesComparisonReport(o);
    EXPECT_EQ(o.fromDate, Jan1);
    EXPECT_EQ(o.previousFromDate, Jan1);
    EXPECT_EQ(shownTexts(u"txtPeriod"_s), QStringList{"1/1/2026 to 2/28/2026"});
    // Two customers remain. BOLTON's December sale now falls before both periods, so its line
    // disappears instead of showing zeros.
    EXPECT_EQ(shownTexts(u"sumPreviousYearQty_grpCustomer"_s), QStringList({"5.00", "22.00"}));
}

TEST_F(OrderAnalyses, ItemSalesSummaryCountsTheListedCustomersAtTheLocation)
{
    using namespace reports;
    set("INSERT INTO ItemLocation (Item, Location, Quantity, OnOrder, SpokenFor) VALUES (?, 'VQP - MS', 100.456, 20, 30)", {velvet});
    // The options are filled by position: items, customers, location, start and end. The items are
    // passed with velvet first, yet the rows come back sorted by name.
    auto summary = [&](const QStringList& customers, const QString& location, const QDate& from) {
        return runs(ShowItemSalesSummaryReport, ItemSalesSummaryOptions{{velvet, linen, wool}, customers, location, from, Feb28});
    };
    // At the main location ACME's velvet is 12 shipped less 5 returned, 7.00; the other 8 yards
    // belong to the Annex. A chosen item without sales or without a stock row there still gets a
    // row of zeros, so the Annex shows no stock even for velvet. The stock of 100.456 prints
    // rounded as 100.46. The lower-case "bolton" still finds the customer, whose 100 yards need
    // the December start.
    check({
        // The return counts against velvet; the Annex shipment is another location's.
        {"acme", summary({u"ACME"_s}, u"VQP - MS"_s, Jan1),
         {{u"fldName"_s, {"50% Wool_Blend", "Linen Natural", "Velvet Blue"}},
          {u"fldShipped"_s, {"0.00", "10.00", "7.00"}},
          {u"fldQuantity"_s, {"0.00", "0.00", "100.46"}},
          {u"fldOnOrder"_s, {"0.00", "0.00", "20.00"}},
          {u"fldSpokenFor"_s, {"0.00", "0.00", "30.00"}},
          {u"txtFromDate"_s, {"1/1/2026"}}}},
        {"two customers", summary({u"ACME"_s, u"bolton"_s}, u"VQP - MS"_s, Dec1), {{u"fldShipped"_s, {"100.00", "10.00", "7.00"}}}},
        {"annex", summary({u"ACME"_s}, u"Annex"_s, Jan1), {{u"fldShipped"_s, {"0.00", "0.00", "8.00"}}, {u"fldQuantity"_s, {"0.00", "0.00", "0.00"}}}},
    });

    // Nothing chosen: a message and no query.
    for (const ItemSalesSummaryOptions& empty : {ItemSalesSummaryOptions{{}, {u"ACME"_s}, u"VQP - MS"_s, Jan1, Feb28},
                                                 ItemSalesSummaryOptions{{velvet}, {}, u"VQP - MS"_s, Jan1, Feb28},
                                                 ItemSalesSummaryOptions{{velvet}, {u"ACME"_s}, {}, Jan1, Feb28}}) {
        // The table above leaves a report open, and the check for no document at the end of the
        // loop would find it. Each of the three option sets lacks exactly one of items, customers
        // and location.
        closeViewer();
        // The answer is prepared before the call because the message appears while the procedure
        // is running.
        messages.answerOk(u"You must select an Item, Customer, and Location."_s);
        ShowItemSalesSummaryReport(empty);
        // Stops the test if no message came, since the next lines read the last one.
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
        EXPECT_EQ(shownDocument(), nullptr);
    }
}

TEST_F(OrderAnalyses, CategoryReportsSearchTheCategoryAndHideCosts)
{
    using namespace reports;
    set("UPDATE Item SET Category = 'VELVET' WHERE ID = ?", {velvet});
    set("UPDATE Item SET Category = 'LINEN' WHERE ID = ?", {linen});
    set("UPDATE Item SET Category = '' WHERE ID = ?", {wool});
    set("UPDATE Item SET Category = 'TWEED' WHERE ID = ?", {tweed});
    // The start date is a parameter here because the wool was sold in December, and its cases must
    // reach back that far. The change is required, as without categories the report covers only
    // items that have none.
    auto byCustomer = [](const QDate& from, const std::function<void(SalesByCategoryAndCustomerOptions&)>& change) {
        return runs(ShowSalesByCategoryAndCustomerReport, with<SalesByCategoryAndCustomerOptions>(from, Feb28, change));
    };
    auto byCategory = [](const std::function<void(SalesByCategoryOptions&)>& change = {}) {
        return runs(ShowSalesByCategoryReport, with<SalesByCategoryOptions>(Jan1, Feb28, change));
    };
    const QStringList chosen{u"VELVET"_s, u"LINEN"_s};
    // The costs follow from the yards: velvet at 2.10 gives 12 x 2.10 = 25.20, 8 x 2.10 = 16.80
    // and (10.50) for the return. With linen's 30.00 the total is 61.50. The category report adds
    // the same shipments up per item, so velvet is 12 + 8 - 5 = 15.00 yards and costs 31.50. The
    // search ignores case: "vel" finds VELVET.
    check({
        {"chosen categories", byCustomer(Jan1, [&](auto& o) { o.categories = chosen; }),
         {{u"grpCategory"_s, {"Category: LINEN", "Category: VELVET"}},
          {u"fldQtyShipped"_s, {"10.00", "12.00", "8.00", "(5.00)"}},
          {u"fldID"_s, ids({i1, i1, i2, i5})},
          {u"fldCostExt"_s, {"30.00", "25.20", "16.80", "(10.50)"}},
          {u"sumCostExt"_s, {"61.50"}}}},
        // None chosen: only the items without a category.
        {"no category", byCustomer(Dec1, [](auto&) {}), {{u"fldItemName"_s, {"50% Wool_Blend"}}}},
        // The search looks in the category, not the item name.
        {"category search", byCustomer(Jan1, [&](auto& o) { o.categories = chosen; o.search = u"VEL"_s; }),
         {{u"grpCategory"_s, {"Category: VELVET"}}}},
        {"item name search", byCustomer(Jan1, [&](auto& o) { o.categories = chosen; o.search = u"Blue"_s; }), {{u"fldID"_s, {}}}},
        {"types, location, customer, order type",
         byCustomer(Dec1, [&](auto& o) { o.categories = chosen; o.customerTypes = {u"Retail"_s}; o.location = u"Annex"_s; o.customer = u"ACME"_s; o.orderType = u"REGULAR"_s; }),
         {{u"fldID"_s, ids({i2})}}},
        // Every item whose category holds the search, without sales too.
        {"by category", byCategory(),
         {{u"grpCategory"_s, {"Category: ", "Category: LINEN", "Category: OTHER", "Category: TWEED", "Category: VELVET"}},
          {u"fldName"_s, {"50% Wool_Blend", "Linen Natural", UnknownPartnerItem, "O'Neil Tweed", "Velvet Blue"}},
          {u"fldQtyShipped"_s, {"0.00", "10.00", "0.00", "5.00", "15.00"}},
          {u"fldPriceExt"_s, {"0.00", "33.70", "0.00", "50.00", "63.75"}},
          {u"fldCostExt"_s, {"0.00", "30.00", "0.00", "30.00", "31.50"}}}},
        {"by category, search", byCategory([](auto& o) { o.search = u"vel"_s; }), {{u"fldName"_s, {"Velvet Blue"}}}},
        {"by category, annex", byCategory([](auto& o) { o.location = u"Annex"_s; o.search = u"VELVET"_s; }), {{u"fldQtyShipped"_s, {"8.00"}}}},
    });

    // Without "Item Entry" the same rows without their cost figures.
    expectCostsOnlyWithItemEntry({
        {byCustomer(Jan1, [&](auto& o) { o.categories = chosen; }), {"fldCostEach", "fldCostExt", "sumCostExt_grpCategory", "sumCostExt"}},
        {byCategory(), {"fldCostExt", "sumCostExt_grpCategory", "sumCostExt", "fldAvgCost", "fldMargin", "sumMargin_grpCategory", "sumMargin"}},
    });
}

TEST_F(OrderAnalyses, RepSummaryHoldsWorkInHandAndTheOrdersOfThePeriod)
{
    using namespace reports;
    // The ship dates of o2 and o4 lie just before and after January, so neither order may appear
    // in the January list; o9 counts as work in hand because it is only partly shipped.
    status(o1, "Fully Shipped", "1/10/2026");
    status(o2, "Fully Shipped", "12/30/2025");
    status(o3, "Paid", "1/25/2026");
    status(o4, "Fully Shipped", "2/12/2026");
    status(o9, "Partially Shipped", "1/12/2026");
    // A rep ID of 0 stands for every rep, including orders that have none.
    auto reps = [](int rep, const QDate& to) {
        return runs(ShowSalesRepSummaryDetailReport, with<SalesRepSummaryOptions>(Jan1, to, [&](auto& o) { o.repId = rep; }));
    };
    // The open yards have one value per order line: o1 has two lines, so five orders give six
    // values. The order of February 20 is listed in January's report because it is still open. For
    // Abe, the period up to February 28 gives only the void order; his December order was shipped
    // before the start and stays out.
    check({
        // Orders without a rep first; the old open order is in, the old shipped one and later shipped ones out.
        {"every rep", reps(0, Jan31),
         {{u"grpRep"_s, {"Sales Rep: ", "Sales Rep: Dana Reyes"}},
          {u"ttlID"_s, totalsOf("Order", {old, o3, o1, o9, open})},
          {u"fldOpen"_s, {"10.00", "0.00", "0.00", "0.00", "1.00", "30.00"}},
          {u"txtFromDate"_s, {"1/1/2026"}}}},
        // A void order dated in the period is listed.
        {"void in the period", reps(abe, Feb28), {{u"ttlID"_s, totalsOf("Order", {voided})}}},
        {"one rep", reps(dana, Jan31), {{u"ttlID"_s, totalsOf("Order", {o1, o9, open})}}},
    });

    // Raising the start narrows only the dated orders.
    AppState.CurrentUserAccessDate = QDate(2026, 1, 10);
    SalesRepSummaryOptions o = with<SalesRepSummaryOptions>(Jan1, Jan31);
    ShowSalesRepSummaryDetailReport(o);
    EXPECT_EQ(o.fromDate, QDate(2026, 1, 10));
    // The order o1 was placed on January 5 and drops out, although its ship date is the new start
    // itself. The old order stays, being open whatever its date.
    EXPECT_EQ(shownTexts(u"ttlID"_s), totalsOf("Order", {old, o3, o9, open}));
}

TEST_F(OrderAnalyses, OrderSummariesListTheSameOrdersWithOrWithoutLines)
{
    using namespace reports;
    // With these two statuses the "open only" case has something to leave out: o1 and o9 go, as
    // does the void order, and three of the six remain.
    status(o1, "Fully Shipped", "1/10/2026");
    status(o9, "Partially Shipped", "1/12/2026");
    // The same filters give the same orders in both forms.
    const struct {
        std::string what;
        // May be empty, as in the first case, which then runs with the period alone.
        std::function<void(SalesOrderSummaryOptions&)> change;
        QDate from;
        // Given in the order in which the report must print them: by customer, and not by date
        // within one, since o9 of January 12 comes after the open order of February 20.
        QList<int> orders;
    } cases[] = {
        {"the period", {}, Jan1, {o1, o4, open, o9, voided, o3}},
        {"open only", [](auto& o) { o.openOnly = true; }, Jan1, {o4, open, o3}},
        {"one type", [](auto& o) { o.customerTypes = {u"Retail"_s}; }, Jan1, {o1, o4, open, o9}},
        {"order type", [](auto& o) { o.orderType = u"CONTAINER"_s; }, Dec1, {o2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList orders;
        for (int n : c.orders)
            orders << id(n);
        // Closing first makes sure that the texts read below cannot come from the report of the
        // step before.
        closeViewer();
        SalesOrderSummaryOptions o = with<SalesOrderSummaryOptions>(c.from, Feb28, c.change);
        ShowSalesOrderSummaryReport(o);
        EXPECT_EQ(shownTexts(u"fldID"_s), orders);
        closeViewer();
        // Uses the very same options object as the short form, so any difference in the orders
        // comes from the report and not from the filters.
        ShowSalesOrderSummaryDetailReport(o);
        QStringList totals;
        for (int n : c.orders)
            totals << u"Total Order %1"_s.arg(n);
        EXPECT_EQ(shownTexts(u"ttlID"_s), totals);
    }
    // The lines under their orders, each repeating the order's header fields.
    SalesOrderSummaryDetailOptions o = with<SalesOrderSummaryOptions>(Jan1, Jan31);
    // January holds three orders: o1 with velvet and linen, o9 with linen and o3 with tweed.
    ShowSalesOrderSummaryDetailReport(o);
    EXPECT_EQ(shownTexts(u"fldItemName"_s), QStringList({"Velvet Blue", "Linen Natural", "Linen Natural", "O'Neil Tweed"}));
    EXPECT_EQ(shownTexts(u"grpName"_s), QStringList({"ACME", "CARVER"}));
    // One data row per order line, 2 + 1 + 1 = 4. The velvet line of o1 was shipped in two parts
    // and must still count once.
    EXPECT_EQ(shownReport()->data().size(), 4u);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(OrderAnalyses, FirstPageOfEachLayoutForReview)
{
    using namespace reports;
    // The options are built while this list is filled, but a report opens only when its function
    // is called. The detail switches are turned on so that the saved pages include the item lines.
    const std::vector<std::function<void()>> all = {
        runs(ShowOrdersEnteredByUserReport, with<OrdersEnteredByUserOptions>(Dec1, Feb28)),
        runs(ShowShippingReport, with<ShippingReportOptions>(Dec1, Feb28)),
        runs(ShowPromiseDateReport, with<PromiseDateOptions>(Jan1, QDate(2026, 3, 31))),
        runs(ShowItemOrderShipDetailReport, with<ItemOrderShipDetailOptions>(Dec1, Feb28, [](auto& o) { o.detail = true; })),
        runs(ShowPrevYearSalesComparisonReport, with<PrevYearSalesComparisonOptions>(Jan1, Feb28, [](auto& o) {
                 o.previousFromDate = Dec1;
                 o.previousToDate = Jan31;
                 o.details = true;
             })),
        runs(ShowItemSalesSummaryReport, ItemSalesSummaryOptions{{velvet, linen, wool, tweed}, {u"ACME"_s, u"BOLTON"_s}, u"VQP - MS"_s, Dec1, Feb28}),
        runs(ShowSalesByCategoryAndCustomerReport,
             with<SalesByCategoryAndCustomerOptions>(Dec1, Feb28, [](auto& o) { o.categories = {u"OTHER"_s}; })),
        runs(ShowSalesByCategoryReport, with<SalesByCategoryOptions>(Dec1, Feb28)),
        runs(ShowSalesRepSummaryDetailReport, with<SalesRepSummaryOptions>(Jan1, Jan31)),
        runs(ShowSalesOrderSummaryDetailReport, with<SalesOrderSummaryOptions>(Dec1, Feb28)),
        runs(ShowSalesOrderSummaryReport, with<SalesOrderSummaryOptions>(Dec1, Feb28)),
    };
    // The names must follow the order of the list above, in which the order summary with lines
    // comes before the one without.
    EXPECT_EQ(saveFirstPages(all), QStringList({"crptOrdersEnteredByUserReport", "crptShippingReport", "crptPromiseDateReport",
                                  "crptItemOrderShipDetailReport", "crptPrevYearSalesComparisonReport", "crptItemSalesSummaryReport",
                                  "crptSalesByCategoryAndCustomer", "crptSalesByCategory", "crptSalesRepSummaryReportDetail",
                                  "crptSalesOrderSummaryReportDetail", "crptSalesOrderSummaryReport"}));
    EXPECT_TRUE(messages.shown().empty());
}
