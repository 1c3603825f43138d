// The sales analyses on one small business: each procedure with its options
// gives the page model's groups, rows, totals and texts; page 1 of each
// layout is saved as PNG for review.
#include "app/Wiring.h"
#include "items/HandOffs.h"
#include "ledger/InvoiceTotals.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/PagePainter.h"
#include "platform/ui/Workspace.h"
#include "platform/format/Rounding.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include "Amounts.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "ReportCases.h"
#include "SalesFixture.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestWorkspace.h"

#include <QApplication>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// The expected figures in the tests rest on five invoices: i1 is ACME's of 1/10 for 84.70, i2
// ACME's of 2/3 for 34.00 from the Annex, i3 BOLTON's from December for 200.00, i4 CARVER's of
// 1/25 for 50.00, and i5 ACME's return of 2/12 for -21.25. A change to one of them in the fixture
// moves sums in many cases here.
class SalesAnalyses : public SalesFixture {};

// Sets only the period and leaves the other options at their defaults, which the tests below
// expect to mean no restriction. The report procedures take their options by reference and may
// change them, so a direct call needs a named variable to hold the result.
reports::SalesByCustomerOptions byCustomer(const QDate& from, const QDate& to)
{
    reports::SalesByCustomerOptions o;
    o.fromDate = from;
    o.toDate = to;
    return o;
}

} // namespace

// Each case narrows one thing at a time, so a wrong list points to the option that caused it. The
// dates choose the invoices, and they also limit which payments are counted: i1 shows 50.00 paid
// for January alone but 84.70 once February is included.
TEST_F(SalesAnalyses, ByCustomerListsTheInvoicesOfThePeriodWithWhatWasPaidInIt)
{
    using reports::ShowSalesByCustomerReport;
    // Takes the options by value, so each case changes its own copy and the shared periods below
    // stay as they are for the next case.
    auto with = [](reports::SalesByCustomerOptions o, const std::function<void(reports::SalesByCustomerOptions&)>& set) {
        set(o);
        return runs(ShowSalesByCustomerReport, o);
    };
    // The two periods differ by one invoice, BOLTON's i3 from December. Cases that need a Contract
    // customer, a CONTAINER order or the wool item use decFeb, because janFeb would give them an
    // empty list.
    const auto janFeb = byCustomer(Jan1, Feb28);
    const auto decFeb = byCustomer(Dec1, Feb28);
    // The two-month total is 84.70 + 34.00 - 21.25 + 50.00 = 147.45, with the return taken off. In
    // the search cases % finds only i3, whose item name contains that character, and l_n finds
    // nothing, though as a wildcard it would match the "Lin" of Linen. An empty list still prints
    // its total as 0.00.
    check({
        // January: the invoice without shipment lines is never listed; Paid is what came in during January.
        {"january", runs(ShowSalesByCustomerReport, byCustomer(Jan1, Jan31)),
         {{u"grpCustomer"_s, {"ACME", "CARVER"}},
          {u"fldID"_s, ids({i1, i4})},
          {u"fldOrderNumber"_s, {"PO-1", ""}},
          {u"fldPaid"_s, {"50.00", "50.00"}},
          {u"sumTotal_grpCustomer"_s, {"84.70", "50.00"}},
          {u"sumTotal"_s, {"134.70"}},
          {u"sumPaid"_s, {"100.00"}},
          {u"txtFromDate"_s, {"1/1/2026"}},
          {u"txtToDate"_s, {"1/31/2026"}},
          {u"txtLocation"_s, {"**All Locations**"}},
          {u"txtCompanyName"_s, {"Farndale Textiles"}}}},
        // Payments outside the period leave Paid empty; the return is an invoice like any other.
        {"two months", runs(ShowSalesByCustomerReport, janFeb),
         {{u"fldID"_s, ids({i1, i2, i5, i4})}, {u"fldPaid"_s, {"84.70", "", "", "50.00"}}, {u"sumTotal"_s, {"147.45"}}}},
        // The location is the one each shipment left from.
        {"annex", with(janFeb, [](auto& o) { o.location = u"Annex"_s; }), {{u"fldID"_s, ids({i2})}, {u"txtLocation"_s, {"Annex"}}}},
        {"one customer at one location", with(janFeb, [](auto& o) { o.customer = u"ACME"_s; o.location = u"VQP - MS"_s; }),
         {{u"fldID"_s, ids({i1, i5})}}},
        // No type chosen keeps the customer without one; a type keeps only its customers.
        {"every type", runs(ShowSalesByCustomerReport, decFeb), {{u"grpCustomer"_s, {"ACME", "BOLTON", "CARVER"}}}},
        {"contract customers", with(decFeb, [](auto& o) { o.customerTypes = {u"Contract"_s}; }), {{u"fldID"_s, ids({i3})}}},
        {"container orders", with(decFeb, [](auto& o) { o.orderType = u"CONTAINER"_s; }), {{u"fldID"_s, ids({i3})}}},
        // A search keeps whole invoices; ', % and _ are only themselves.
        {"search linen", with(decFeb, [](auto& o) { o.search = u"linen"_s; }), {{u"fldID"_s, ids({i1})}}},
        {"search wool_", with(decFeb, [](auto& o) { o.search = u"wool_"_s; }), {{u"fldID"_s, ids({i3})}}},
        {"search %", with(decFeb, [](auto& o) { o.search = u"%"_s; }), {{u"fldID"_s, ids({i3})}}},
        {"search l_n", with(decFeb, [](auto& o) { o.search = u"l_n"_s; }), {{u"fldID"_s, {}}, {u"sumTotal"_s, {"0.00"}}}},
        {"search apostrophe", with(decFeb, [](auto& o) { o.search = u"O'N"_s; }), {{u"fldID"_s, ids({i4})}}},
    });
}

// The user's access date is a lower limit for the start of a period. The test follows it through
// three places: the caller's options, the printed date and the rows listed.
TEST_F(SalesAnalyses, StartBeforeTheAccessDateIsRaisedWrittenBackAndPrinted)
{
    // The date lies between i1 of 1/10 and i4 of 1/25, so raising the start visibly drops one
    // January invoice and keeps the other.
    AppState.CurrentUserAccessDate = QDate(2026, 1, 15);
    auto o = byCustomer(Jan1, Jan31);
    // The options must be a variable here, because the raised start comes back through the
    // reference and is checked next. The end date must come back unchanged.
    reports::ShowSalesByCustomerReport(o);
    EXPECT_EQ(o.fromDate, QDate(2026, 1, 15));
    EXPECT_EQ(o.toDate, Jan31);
    const report::Document* doc = shownDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->textsOf(u"txtFromDate"_s), QStringList{"1/15/2026"});
    EXPECT_EQ(doc->textsOf(u"fldID"_s), ids({i4})); // i1 of 1/10 is before it
    EXPECT_EQ(doc->textsOf(u"fldPaid"_s), QStringList{"50.00"});

    // An end before the access date leaves nothing to list.
    auto early = byCustomer(Jan1, QDate(2026, 1, 12));
    // The start is raised to 1/15 while the end stays at 1/12, so the period runs backwards. The
    // report is still shown, with no invoice in it.
    reports::ShowSalesByCustomerReport(early);
    EXPECT_TRUE(shownDocument()->textsOf(u"fldID"_s).isEmpty());

    // A start on the access date stays.
    reports::SalesReturnOptions r;
    // This is the boundary case, a start equal to the limit. It uses another procedure with its
    // own options type, so the rule is not tied to the customer report.
    r.fromDate = QDate(2026, 1, 15);
    r.toDate = Feb28;
    reports::ShowSalesReturnReport(r);
    EXPECT_EQ(r.fromDate, QDate(2026, 1, 15));
    // Covers all three reports above: neither raising a start nor an empty period may bring up a
    // message.
    EXPECT_TRUE(messages.shown().empty());
}

// These three forms list the same invoices under different groupings, so their totals can be
// checked against each other: 147.45 for January and February comes back as the detail's sum, as
// the NC total, and as 34.00 + 63.45 + 50.00 over the locations.
TEST_F(SalesAnalyses, DetailStateAndLocationForms)
{
    using namespace reports;
    auto detail = [&](const QString& search) {
        auto o = byCustomer(Jan1, Feb28);
        o.search = search;
        return runs(ShowSalesByCustomerDetailReport, o);
    };
    // The state form starts in December to bring in i3, the one invoice billed to VA. Without it
    // there would be a single state and the grouping would show nothing.
    SalesByCustomerStateOptions state;
    state.fromDate = Dec1;
    state.toDate = Feb28;
    SalesByCustomerLocationOptions full;
    full.fromDate = Jan1;
    full.toDate = Feb28;
    // Copied after the dates are set, so the full form and the summary cover the same period and
    // differ only in this flag.
    SalesByCustomerLocationOptions summary = full;
    summary.summaryOnly = true;
    // The line amounts are yards times price: 12 x 4.25 = 51.00 and 8 x 4.25 = 34.00 for the
    // velvet line shipped in two parts, and -5 x 4.25 = -21.25 for the return. Locations are
    // grouped within a customer, which is why VQP - MS appears twice: once for ACME with 84.70 -
    // 21.25 = 63.45, once for CARVER with 50.00. The summary prints an unpaid location as 0.00,
    // where the invoice list leaves Paid empty.
    check({
        // Each invoice with the lines of its own shipment: the line shipped twice is under both invoices.
        {"detail", detail({}),
         {{u"grpCustomer"_s, {"ACME", "CARVER"}},
          {u"fldItemName"_s, {"Velvet Blue", "Linen Natural", "Velvet Blue", "Velvet Blue", "O'Neil Tweed"}},
          {u"fldQty"_s, {"12.00", "10.00", "8.00", "(5.00)", "5.00"}},
          {u"fldPriceExt"_s, {"51.00", "33.70", "34.00", "(21.25)", "50.00"}},
          {u"fldCostExt"_s, {"25.20", "30.00", "16.80", "(10.50)", "30.00"}},
          {u"sumPriceExt"_s, {"147.45"}},
          {u"grpID"_s, {u"Invoice %1   1/10/2026   Order %2   PO PO-1   Total 84.70   Paid 84.70"_s.arg(i1).arg(o1),
                        u"Invoice %1   2/3/2026   Order %2   PO PO-1   Total 34.00"_s.arg(i2).arg(o1),
                        u"Invoice %1   2/12/2026   Order %2   Total (21.25)"_s.arg(i5).arg(o4),
                        u"Invoice %1   1/25/2026   Order %2   Total 50.00   Paid 50.00"_s.arg(i4).arg(o3)}}}},
        // A search keeps every line of a matching invoice.
        {"detail, search", detail(u"linen"_s), {{u"fldItemName"_s, {"Velvet Blue", "Linen Natural"}}}},
        {"state", runs(ShowSalesByCustomerStateReport, state),
         {{u"grpState"_s, {"State: NC", "State: VA"}},
          {u"grpCustomer"_s, {"ACME", "CARVER", "BOLTON"}},
          {u"fldID"_s, ids({i1, i2, i5, i4, i3})},
          {u"sumTotal_grpState"_s, {"147.45", "200.00"}},
          {u"txtLocation"_s, {"**All Locations**"}}}},
        // Grouped by the location each shipment left from; the summary prints one line per location.
        {"location", runs(ShowSalesByCustomerLocationReport, full),
         {{u"grpLocation"_s, {"Location: Annex", "Location: VQP - MS", "Location: VQP - MS"}},
          {u"fldID"_s, ids({i2, i1, i5, i4})},
          {u"sumTotal_grpLocation"_s, {"34.00", "63.45", "50.00"}},
          {u"locLocation"_s, {}}}},
        {"location summary", runs(ShowSalesByCustomerLocationReport, summary),
         {{u"grpCustomer"_s, {"ACME", "CARVER"}},
          {u"grpLocation"_s, {}},
          {u"fldID"_s, {}},
          {u"locLocation"_s, {"Annex", "VQP - MS", "VQP - MS"}},
          {u"locTotal"_s, {"34.00", "63.45", "50.00"}},
          {u"locPaid"_s, {"0.00", "84.70", "50.00"}},
          {u"sumTotal_grpCustomer"_s, {"97.45", "50.00"}}}},
    });
}

// Accrual basis picks invoices by their own date, cash basis by the payments that came in during
// the period. The same January therefore lists i4 and i1 on accrual, and i3 of December as well on
// cash.
TEST_F(SalesAnalyses, ByRepOnAccrualOrCashBasis)
{
    using reports::SalesByRepOptions;
    using reports::ShowSalesByRepReport;
    // Builds the options anew for each case, so no setting carries over from one to the next.
    auto rep = [](const QDate& from, const QDate& to, const std::function<void(SalesByRepOptions&)>& set = {}) {
        SalesByRepOptions o;
        o.fromDate = from;
        o.toDate = to;
        // The default argument is an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (set)
            set(o);
        return runs(ShowSalesByRepReport, o);
    };
    // Payments in February that cancel out: the invoice was not paid in February.
    addPayment(conn(), i2, m("10"), {}, QDate(2026, 2, 6));
    // The two payments on i2 add up to zero for February. The cash case for that month must then
    // list only i1, which received 84.70 - 50.00 = 34.70 in February; a check for the mere
    // presence of a payment would list i2 too.
    addPayment(conn(), i2, m("-10"), {}, QDate(2026, 2, 7));
    // Filters combine, so NC together with CONTAINER gives nothing: the only container order, i3,
    // is billed to VA. The summary's customers follow their reps, not the alphabet: CARVER has no
    // rep, BOLTON belongs to Abe Cole and ACME to Dana Reyes. Its cost of 185.20 is 30.00 + 55.20
    // for i4 and i1 plus 100.00 for i3.
    check({
        // Every rep: the invoices of orders without one come first.
        {"accrual", rep(Jan1, Jan31),
         {{u"grpName"_s, {"Sales Rep: ", "Sales Rep: Dana Reyes"}},
          {u"fldID"_s, ids({i4, i1})},
          {u"fldPaid"_s, {"50.00", "50.00"}},
          {u"fldBillToState"_s, {"NC", "NC"}},
          {u"sumTotal_grpName"_s, {"50.00", "84.70"}},
          {u"fldTotalCost"_s, {"30.00", "55.20"}}}},
        // Cash basis: December's invoice paid in January counts; one paid by amounts alone too.
        {"cash", rep(Jan1, Jan31, [](auto& o) { o.cashBasis = true; }),
         {{u"grpName"_s, {"Sales Rep: ", "Sales Rep: Abe Cole", "Sales Rep: Dana Reyes"}},
          {u"fldID"_s, ids({i4, i3, i1})},
          {u"fldPaid"_s, {"50.00", "200.00", "50.00"}}}},
        {"cash, cancelled out", rep(Feb1, Feb28, [](auto& o) { o.cashBasis = true; }), {{u"fldID"_s, ids({i1})}}},
        {"one rep", rep(Jan1, Feb28, [&](auto& o) { o.repId = dana; }), {{u"fldID"_s, ids({i1, i2, i5})}}},
        {"state", rep(Jan1, Jan31, [](auto& o) { o.cashBasis = true; o.state = u"VA"_s; }), {{u"fldID"_s, ids({i3})}}},
        {"order type", rep(Jan1, Jan31, [](auto& o) { o.cashBasis = true; o.orderType = u"CONTAINER"_s; }), {{u"fldID"_s, ids({i3})}}},
        {"state and order type", rep(Jan1, Jan31, [](auto& o) { o.cashBasis = true; o.state = u"NC"_s; o.orderType = u"CONTAINER"_s; }),
         {{u"fldID"_s, {}}}},
        {"accrual, state", rep(Jan1, Jan31, [](auto& o) { o.state = u"NC"_s; }), {{u"fldID"_s, ids({i4, i1})}}},
        {"types and search", rep(Jan1, Jan31, [](auto& o) { o.cashBasis = true; o.customerTypes = {u"Retail"_s, u"Contract"_s}; o.search = u"wool"_s; }),
         {{u"fldID"_s, ids({i3})}}},
        // Costs hidden: the same rows without the cost figures.
        {"costs hidden", rep(Jan1, Jan31, [](auto& o) { o.hideCost = true; }),
         {{u"fldID"_s, ids({i4, i1})}, {u"fldTotalCost"_s, {}}, {u"sumTotalCost"_s, {}}, {u"hdrTotalCost"_s, {}}, {u"sumTotal"_s, {"134.70"}}}},
        // The summary totals per rep and customer.
        {"summary", rep(Jan1, Jan31, [](auto& o) { o.cashBasis = true; o.summary = true; }),
         {{u"ttlCustomer"_s, {"CARVER", "BOLTON", "ACME"}},
          {u"sumTotal_grpCustomer"_s, {"50.00", "200.00", "84.70"}},
          {u"fldID"_s, {}},
          {u"sumTotalCost"_s, {"185.20"}}}},
    });
    // Shown directly and not through check, because the point is the document's name: the summary
    // flag selects a layout of its own, not just fewer lines on the usual one.
    SalesByRepOptions o;
    o.fromDate = Jan1;
    o.toDate = Jan31;
    o.summary = true;
    ShowSalesByRepReport(o);
    EXPECT_EQ(shownDocument()->name, u"crptSalesByRepSummary"_s);
}

// Returns come from shipped lines with negative yards, open orders from order lines still to be
// shipped. The two reports share no rows, so each is checked on its own figures.
TEST_F(SalesAnalyses, ReturnsAndAnItemsOpenOrders)
{
    using namespace reports;
    // Customer and vendor are always passed. The constants for all of them are ordinary values of
    // the same fields, and they are printed as they stand in txtSelection.
    auto returns = [](const QString& customer, const QString& vendor) {
        SalesReturnOptions o;
        o.customer = customer;
        o.vendor = vendor;
        o.fromDate = Jan1;
        o.toDate = Feb28;
        return runs(ShowSalesReturnReport, o);
    };
    // Of the fixture's invoices only i5 qualifies as a return, and its item is sold by Loom Inc,
    // so any other vendor or customer empties the list. The open orders add up as 10.00 + 30.00 =
    // 40.00, and the order without a rep prints an empty user name.
    check({
        {"returns", returns(AllCustomers, AllVendors),
         {{u"fldItemName"_s, {"Velvet Blue"}},
          {u"fldQty"_s, {"(5.00)"}},
          {u"fldPriceExt"_s, {"(21.25)"}},
          {u"fldCostExt"_s, {"(10.50)"}},
          // A credit in the invoice's heading and in the totals as in its lines.
          {u"grpID"_s, {u"Invoice %1   2/12/2026   Order %2   Total (21.25)"_s.arg(i5).arg(o4)}},
          {u"sumQty"_s, {"(5.00)"}},
          {u"sumPriceExt"_s, {"(21.25)"}},
          {u"txtSelection"_s, {"**All Customers** / **All Vendors**"}}}},
        {"by vendor", returns(AllCustomers, u"Loom Inc"_s), {{u"fldItemName"_s, {"Velvet Blue"}}, {u"txtSelection"_s, {"**All Customers** / Loom Inc"}}}},
        {"another vendor", returns(AllCustomers, u"Other"_s), {{u"fldItemName"_s, {}}}},
        {"another customer", returns(u"BOLTON"_s, AllVendors), {{u"fldItemName"_s, {}}}},
        // Open lines of the item, oldest first: not the void order, not the shipped ones.
        {"open orders", [&] { PrintItemOpenOrders(velvet, u"Velvet Blue"_s); },
         {{u"fldID"_s, ids({old, open})},
          {u"fldQtyOpen"_s, {"10.00", "30.00"}},
          {u"fldUsername"_s, {"", "Dana Reyes"}},
          {u"sumQtyOpen"_s, {"40.00"}},
          {u"txtItemName"_s, {"Velvet Blue"}}}},
    });
    // Orders before the user's access date are not listed.
    AppState.CurrentUserAccessDate = Jan1;
    // This report has no period to clamp, so the access date acts on the order dates themselves.
    // The older order falls before 1/1 and drops out, while the other stays.
    PrintItemOpenOrders(velvet, u"Velvet Blue"_s);
    EXPECT_EQ(shownDocument()->textsOf(u"fldID"_s), ids({open}));
}

// The other tests call the report procedure directly. This one goes through the hand-off object
// that the items code uses, so it fails if the wiring does not connect that object to the report.
TEST_F(SalesAnalyses, ItemNavigatorPrintsItsOpenOrdersThroughTheWiring)
{
    // Must come before the call below, since it is what connects the hand-off to the report
    // procedure.
    app::wireProgram();
    ASSERT_TRUE(items::itemInquiryReports.call(&items::ItemInquiryReports::PrintItemOpenOrders, velvet, u"Velvet Blue"_s));
    ASSERT_NE(shownDocument(), nullptr);
    // The layout name shows that the call reached the open orders report and not merely some
    // report.
    EXPECT_EQ(shownDocument()->name, u"crptItemNavSOReport"_s);
    EXPECT_EQ(shownDocument()->textsOf(u"txtItemName"_s), QStringList{"Velvet Blue"});
    EXPECT_TRUE(messages.shown().empty());
}

// Both procedures take the same options type and differ only in how they group and order the
// lines. The first part pins the order of each, the second compares their contents with the order
// taken out.
TEST_F(SalesAnalyses, ByItemAndByCustomerGiveTheSameLinesInTheirOrders)
{
    using namespace reports;
    SalesByItemOptions all;
    all.fromDate = Jan1;
    all.toDate = Feb28;
    // The ordered quantity belongs to the order line, so the line of 20 yards shows 20.00 on both
    // of its shipment rows. The shipped yards are each row's own and can be added: 12 + 8 - 5 = 15
    // for Velvet Blue, and 10 + 15 = 25 for ACME over both items.
    check({
        // The line shipped twice gives two rows, each with its own yards' figures.
        {"by item", runs(ShowSalesByItemReport, all),
         {{u"grpItemName"_s, {"Linen Natural - Natural linen   Vendor: Other", "O'Neil Tweed - Tweed   Vendor: Other",
                              "Velvet Blue - Blue velvet   Vendor: Loom Inc"}},
          {u"fldQtyShipped"_s, {"10.00", "5.00", "12.00", "8.00", "(5.00)"}},
          {u"fldID"_s, ids({i1, i4, i1, i2, i5})},
          {u"fldOrderQty"_s, {"10.00", "5.00", "20.00", "20.00", "(5.00)"}},
          {u"fldPriceExt"_s, {"33.70", "50.00", "51.00", "34.00", "(21.25)"}},
          {u"sumQtyShipped_grpItemName"_s, {"10.00", "5.00", "15.00"}},
          {u"fldCostEach"_s, {"3.00", "6.00", "2.10", "2.10", "2.10"}},
          {u"txtFromDate"_s, {"1/1/2026"}}}},
        {"by customer", runs(ShowSalesByCustomerItemReport, all),
         {{u"grpCustomer"_s, {"ACME", "CARVER"}},
          {u"fldQtyShipped"_s, {"10.00", "12.00", "8.00", "(5.00)", "5.00"}},
          {u"sumQtyShipped_grpCustomer"_s, {"25.00", "5.00"}}}},
    });

    // Each of the eight shapes (item, customer, location chosen or not) gives
    // the same rows in both orders.
    auto rows = [&](void (*procedure)(SalesByItemOptions&), SalesByItemOptions o) {
        // Closes the previous report's viewer first, so the document read below is the one this
        // procedure has just shown and not one left from the shape before.
        closeViewer();
        procedure(o);
        const report::Document* doc = shownDocument();
        QStringList out;
        // Invoice and yards are paired by position, which holds as long as each row prints both
        // texts. A layout that left one of them out on some rows would shift the pairs.
        const QStringList invoice = doc->textsOf(u"fldID"_s), qty = doc->textsOf(u"fldQtyShipped"_s);
        for (int i = 0; i < invoice.size(); ++i)
            out << invoice[i] + u' ' + qty[i];
        // The two reports order their rows differently by design. Sorting the pairs as text leaves
        // only the question of whether the same rows are there.
        out.sort();
        return out;
    };
    // The counts follow from the five shipped rows: four are ACME's and the fifth is CARVER's
    // tweed. Three of ACME's are Velvet Blue, and one of those, the row of i2, left from the
    // Annex.
    const struct {
        QString item, customer, location;
        int count;
    } shapes[] = {
        {AllItems, AllCustomers, AllLocations, 5}, {AllItems, AllCustomers, u"Annex"_s, 1},
        {AllItems, u"ACME"_s, AllLocations, 4},    {AllItems, u"ACME"_s, u"Annex"_s, 1},
        {u"Velvet Blue"_s, AllCustomers, AllLocations, 3}, {u"Velvet Blue"_s, AllCustomers, u"Annex"_s, 1},
        {u"Velvet Blue"_s, u"ACME"_s, AllLocations, 3},    {u"Velvet Blue"_s, u"ACME"_s, u"Annex"_s, 1},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE((s.item + u" / "_s + s.customer + u" / "_s + s.location).toStdString());
        // Starts from the common period each time, so a choice made for one shape does not remain
        // in the next.
        SalesByItemOptions o = all;
        o.item = s.item;
        o.customer = s.customer;
        o.location = s.location;
        const QStringList byItem = rows(ShowSalesByItemReport, o);
        // Without the count, two reports that both came out empty or both dropped the same row
        // would still agree with each other.
        EXPECT_EQ(byItem.size(), s.count);
        EXPECT_EQ(rows(ShowSalesByCustomerItemReport, o), byItem);
    }
}

// Item names are ordered without regard to letter case, as the database
// compares them, on both engines: a line whose name was typed in lower case
// keeps its place among the others (a plain sort would put it last).
TEST_F(SalesAnalyses, ByItemOrdersItemNamesWithoutRegardToCase)
{
    using namespace reports;
    // Changes the name on the shipment lines only, the copy these rows print. In a plain
    // comparison by character code a lower case l comes after V, so linen would move behind Velvet
    // Blue.
    db::exec(conn(), u"UPDATE ShipmentItems SET ItemName = ? WHERE Item = ?"_s, {u"linen Natural"_s, linen});
    SalesByItemOptions all;
    all.fromDate = Jan1;
    all.toDate = Feb28;
    ShowSalesByItemReport(all);
    // Each group heading carries the description and the vendor after the name, so only the part
    // before the first " - " is kept. Lower case takes the spelling out of the comparison and
    // leaves the order.
    QStringList groups = shownDocument()->textsOf(u"grpItemName"_s);
    for (QString& g : groups)
        g = g.section(u" - "_s, 0, 0).toLower();
    EXPECT_EQ(groups, (QStringList{u"linen natural"_s, u"o'neil tweed"_s, u"velvet blue"_s}));
    EXPECT_TRUE(messages.shown().empty());
}

// A shipped row's amount in SQL is the invoice line's amount to the cent on
// both databases: 0.001 added (taken off below zero), halves to even.
TEST_F(SalesAnalyses, ShippedAmountIsTheInvoiceLinesAmount)
{
    // The small prices sit on the edges of the rule: 1 x 0.004 becomes 0.005 and goes to the even
    // 0.00, 1 x 0.014 becomes 0.015 and goes to 0.02, and -1 x 0.005 becomes -0.006 and so -0.01.
    // The large ones check that no cents are lost at amounts around a thousand million.
    const struct {
        const char* yards;
        const char* price;
    } cases[] = {
        {"7.5", "4.1575"},    {"-7.5", "4.1575"},    {"12.25", "2.3333"}, {"0.25", "1.01"},
        {"1", "0.004"},       {"1", "0.014"},        {"-1", "0.004"},     {"-1", "0.0051"},
        {"-1", "0.005"},      {"12.3456", "3.3333"}, {"3", "0.0050"},     {"0", "4.25"},
        {"100000", "10000"},  {"-100000", "9999.9999"}, {"99999.9999", "0.0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.yards) + " x " + c.price);
        // The SQL expression names its columns through ShipmentItems, so the one-row subquery
        // takes that alias and no table rows are needed. The casts give the bound parameters a
        // numeric type; no value above has more than four decimals, so they change none of them.
        db::Query q(conn(), u"SELECT "_s + reports::sales::shippedAmount(u"ShipmentItems.Price"_s)
                                + u" AS Amount FROM (SELECT CAST(? AS NUMERIC(19,4)) AS Qty, CAST(? AS NUMERIC(19,4)) AS Price) ShipmentItems"_s);
        q.exec({mv(c.yards), mv(c.price)});
        ASSERT_TRUE(q.next());
        // As the shipment's lines work out the invoice's line amounts.
        EXPECT_EQ(q.money(u"Amount"_s), format::shipmentLineAmount(m(c.yards), m(c.price)));
    }
}

// Each shipment row counts its own yards at the line's price and cost, to
// cents per row as its invoice does, so the analyses by item add up to the
// invoices' subtotals also for a line shipped in two parts and reversed.
TEST_F(SalesAnalyses, ShippedRowsAddUpToTheirInvoices)
{
    using namespace reports;
    // March lies after the fixture's invoices, so the totals below contain only what this test
    // adds.
    const QDate Mar1(2026, 3, 1), Mar31(2026, 3, 31);
    // A state of its own lets the analysis by state pick out this customer alone, so its total can
    // be compared with the others.
    addCustomer(conn(), u"DUNMORE"_s, {{"State", "SC"}});
    // Velvet: 31.18125, 50.929375 and -31.18125 round to 31.18, 50.93 and
    // -31.18; linen twice 0.2525, to 0.25 each (0.505 unrounded).
    const int o = order(u"DUNMORE"_s, {{velvet, 20, m("4.1575")}, {linen, 0.5, m("1.01")}}, Mar1,
                        {{"BillToState", "SC"}});
    // One cost for both lines makes the cost total sensitive to where rounding happens. Rounded
    // row by row it is 29.74; rounded once at the end, 29.749575 would give 29.75.
    db::exec(conn(), u"UPDATE OrderItems SET CostEach = ? WHERE OrderID = ?"_s, {mv("2.3333"), o});
    // Each pair is an order line and its yards. The velvet line goes out in two parts and the
    // first is then reversed, while the linen line goes out in two equal parts.
    const int first = addShipment(conn(), o, {{1, 7.5}, {2, 0.25}}, {{"ShipDate", Mar1}});
    const int second = addShipment(conn(), o, {{1, 12.25}, {2, 0.25}}, {{"ShipDate", QDate(2026, 3, 9)}});
    const int reversal = addShipment(conn(), o, {{1, -7.5}}, {{"ShipDate", QDate(2026, 3, 12)}});
    // The order lines hold the net yards over all three shipments: 7.5 + 12.25 - 7.5 = 12.25 for
    // velvet and 0.25 + 0.25 = 0.5 for linen.
    shipped(o, 1, 12.25);
    shipped(o, 2, 0.5);
    for (const int shipment : {first, second, reversal}) {
        const int invoice = addInvoice(conn(), shipment, {{"InvoiceDate", Mar1}});
        // The comparison below starts from the invoices' subtotals, so each one has to be worked
        // out from its shipment before a report reads it.
        ledger::RecalculateInvoiceTotal(conn(), invoice);
    }

    // Runs a report afresh and returns the first text of one object. value(0) gives an empty
    // string when the object is not there, so a missing total fails the comparison without an
    // index out of range.
    auto total = [&](const std::function<void()>& run, const QString& object) {
        closeViewer();
        run();
        return shownTexts(object).value(0);
    };
    const auto byItem = with<SalesByItemOptions>(Mar1, Mar31);
    const auto byState = with<SalesByStateOptions>(Mar1, Mar31, [](auto& o) { o.state = u"SC"_s; });
    CustomerTwoPeriodSalesOptions twoPeriods;
    // Both periods are the same month, since only the first period's total is compared.
    twoPeriods.fromDate1 = twoPeriods.fromDate2 = Mar1;
    twoPeriods.toDate1 = twoPeriods.toDate2 = Mar31;

    const QString invoiced = total(runs(ShowSalesByCustomerReport, byCustomer(Mar1, Mar31)), u"sumSubtotal"_s);
    // Fixes the reference itself: 31.18 + 0.25 + 50.93 + 0.25 - 31.18 = 51.43. Otherwise the
    // analyses could agree with an invoice total that was itself wrong.
    EXPECT_EQ(invoiced, u"51.43"_s);
    // Pairs each analysis with the names of its price and cost totals. The two-period report has
    // no cost total, so its name is left empty and the cost check is skipped.
    const struct {
        const char* what;
        std::function<void()> run;
        QString price, cost;
    } analyses[] = {
        {"by item", runs(ShowSalesByItemReport, byItem), u"sumPriceExt"_s, u"sumCostExt"_s},
        {"by customer and item", runs(ShowSalesByCustomerItemReport, byItem), u"sumPriceExt"_s, u"sumCostExt"_s},
        {"by state", runs(ShowSalesByStateReport, byState), u"sumPriceExt"_s, u"sumCostExt"_s},
        {"item only", runs(ShowSalesByItemOnlyReport, with<SalesByItemOnlyOptions>(Mar1, Mar31)), u"sumPriceExt"_s, u"sumCostExt"_s},
        {"by category", runs(ShowSalesByCategoryReport, with<SalesByCategoryOptions>(Mar1, Mar31)), u"sumPriceExt"_s, u"sumCostExt"_s},
        {"customer detail", runs(ShowSalesByCustomerDetailReport, byCustomer(Mar1, Mar31)), u"sumPriceExt"_s, u"sumCostExt"_s},
        {"two periods", runs(ShowCustomerTwoPeriodSalesReport, twoPeriods), u"sumPriceExt1"_s, {}},
    };
    for (const auto& a : analyses) {
        SCOPED_TRACE(a.what);
        EXPECT_EQ(total(a.run, a.price), invoiced);
        // 17.50 + 28.58 - 17.50 + 0.58 + 0.58 (29.749575 unrounded).
        if (!a.cost.isEmpty()) {
            // Reads the document that total() has just shown, so price and cost come from the same
            // run.
            EXPECT_EQ(shownTexts(a.cost).value(0), u"29.74"_s);
        }
    }
    EXPECT_TRUE(messages.shown().empty());
}

// The cost figures depend on the signed-in user's permission here, unlike the hideCost option of
// the report by rep, which the caller chooses.
TEST_F(SalesAnalyses, CostsAreHiddenFromUsersWithoutItemEntry)
{
    using namespace reports;
    SalesByItemOptions items;
    items.fromDate = Jan1;
    items.toDate = Feb28;
    SalesByStateOptions state;
    state.fromDate = Jan1;
    state.toDate = Feb28;
    state.state = u"NC"_s;
    SalesByItemOnlyOptions only;
    only.fromDate = Jan1;
    only.toDate = Feb28;
    // Each entry lists the objects that must disappear along with the costs. That includes the
    // column heading, the average cost and the margins, because a margin next to the sales amount
    // would let the reader work the cost out again.
    expectCostsOnlyWithItemEntry({
        {runs(ShowSalesByItemReport, items), {"hdrCostEach", "fldCostEach", "fldCostExt", "sumCostExt_grpItemName", "sumCostExt"}},
        {runs(ShowSalesByCustomerItemReport, items), {"fldCostEach", "fldCostExt", "sumCostExt_grpCustomer", "sumCostExt"}},
        {runs(ShowSalesByStateReport, state), {"fldCostExt", "sumCostExt_grpCustomer", "sumCostExt"}},
        {runs(ShowSalesByItemOnlyReport, only), {"fldCostExt", "sumCostExt", "fldAvgCost", "fldMargin", "sumMargin"}},
    });
}

// Each customer takes one row with both periods' figures beside each other. The periods are
// independent and may overlap, so an invoice inside both is counted in each.
TEST_F(SalesAnalyses, TwoPeriodsSideBySide)
{
    // The date lies between the two starts, so the first must move from 1/1 to 1/2 while the
    // second, already later, must stay at 1/15.
    AppState.CurrentUserAccessDate = QDate(2026, 1, 2);
    reports::CustomerTwoPeriodSalesOptions o;
    o.fromDate1 = Jan1;
    o.toDate1 = Jan31;
    o.fromDate2 = QDate(2026, 1, 15); // overlapping: CARVER's invoice of 1/25 counts in both
    o.toDate2 = Feb28;
    reports::ShowCustomerTwoPeriodSalesReport(o);
    EXPECT_EQ(o.fromDate1, QDate(2026, 1, 2)); // both starts are clamped
    EXPECT_EQ(o.fromDate2, QDate(2026, 1, 15));
    const report::Document* doc = shownDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->textsOf(u"fldCustomer"_s), QStringList({"ACME", "CARVER"}));
    EXPECT_EQ(doc->textsOf(u"fldRep"_s), QStringList({"Dana Reyes", ""})); // the customer's own rep
    // ACME's 30.00 is the 20 yards of velvet and 10 of linen ordered on the lines behind i1, of
    // which 12 + 10 = 22 were shipped in the first period.
    EXPECT_EQ(doc->textsOf(u"fldOrderQty1"_s), QStringList({"30.00", "5.00"}));
    EXPECT_EQ(doc->textsOf(u"fldQtyShipped1"_s), QStringList({"22.00", "5.00"}));
    EXPECT_EQ(doc->textsOf(u"fldPriceExt1"_s), QStringList({"84.70", "50.00"}));
    // The velvet order of 20 counts again here because part of it shipped in February; with the
    // return's -5 that makes 15. Shipped are 8 - 5 = 3 yards, worth 34.00 - 21.25 = 12.75.
    EXPECT_EQ(doc->textsOf(u"fldOrderQty2"_s), QStringList({"15.00", "5.00"}));
    EXPECT_EQ(doc->textsOf(u"fldQtyShipped2"_s), QStringList({"3.00", "5.00"}));
    EXPECT_EQ(doc->textsOf(u"fldPriceExt2"_s), QStringList({"12.75", "50.00"}));
    // In this layout the two date texts each hold a whole period, the first and the second, not a
    // start and an end. The first already shows the raised start.
    EXPECT_EQ(doc->textsOf(u"txtFromDate"_s), QStringList{"1/2/2026 - 1/31/2026"});
    EXPECT_EQ(doc->textsOf(u"txtToDate"_s), QStringList{"1/15/2026 - 2/28/2026"});

    // The same for a user without "Item Entry": the report has no cost figure.
    signIn({});
    // The options still hold the start raised by the first run, so the period and the figures must
    // come out the same.
    reports::ShowCustomerTwoPeriodSalesReport(o);
    EXPECT_EQ(shownDocument()->textsOf(u"fldPriceExt1"_s), QStringList({"84.70", "50.00"}));
    EXPECT_TRUE(messages.shown().empty());
}

// The report by state lists shipment rows, so a customer or item without sales does not appear.
// The report by item alone starts from the items and adds up shipped and ordered yards separately,
// which is why its filters can act on one figure and not on the other.
TEST_F(SalesAnalyses, ByStateAndEveryItemWithWhatMoved)
{
    using namespace reports;
    auto state = [](const QString& code, const std::function<void(SalesByStateOptions&)>& set = {}) {
        SalesByStateOptions o;
        o.fromDate = Jan1;
        o.toDate = Feb28;
        o.state = code;
        if (set)
            set(o);
        return runs(ShowSalesByStateReport, o);
    };
    // The setter may be left out, and it is tested before use because an empty std::function
    // cannot be called.
    auto only = [](const std::function<void(SalesByItemOnlyOptions&)>& set = {}) {
        SalesByItemOnlyOptions o;
        o.fromDate = Jan1;
        o.toDate = Feb28;
        if (set)
            set(o);
        return runs(ShowSalesByItemOnlyReport, o);
    };
    // Includes the items that were never sold, since they must show up with zeros unless hideZero
    // is set.
    const QStringList everyItem{"50% Wool_Blend", "Linen Natural", "O'Neil Tweed", "Velvet Blue", "Zurove Item Not Found"};
    // A search by state keeps only the matching lines: BLUE leaves out the linen of i1, where the
    // report by customer would keep the whole invoice. Velvet Blue's ordered 45.00 is 20 - 5 + 30,
    // with the open order included. For retail customers the tweed ships 0.00 yet keeps its 5.00
    // ordered. Searching _b must find only Wool_Blend; as a wildcard the underscore would also
    // match the space before Blue.
    check({
        {"state", state(u"NC"_s),
         {{u"txtTitle"_s, {"Sales By State Report (NC)"}},
          {u"grpCustomer"_s, {"ACME", "CARVER"}},
          {u"fldItemName"_s, {"Linen Natural", "Velvet Blue", "Velvet Blue", "Velvet Blue", "O'Neil Tweed"}},
          {u"fldQtyShipped"_s, {"10.00", "12.00", "8.00", "(5.00)", "5.00"}}}},
        {"state, annex", state(u"NC"_s, [](auto& o) { o.location = u"Annex"_s; }), {{u"fldID"_s, ids({i2})}}},
        {"state, search", state(u"NC"_s, [](auto& o) { o.search = u"BLUE"_s; }), {{u"fldItemName"_s, {"Velvet Blue", "Velvet Blue", "Velvet Blue"}}}},
        {"another state", state(u"VA"_s), {{u"fldID"_s, {}}}},
        // Every item, never sold ones with zeros; void orders order nothing;
        // the return's line counts in both figures.
        {"every item", only(),
         {{u"fldName"_s, everyItem},
          {u"fldQtyShipped"_s, {"0.00", "10.00", "5.00", "15.00", "0.00"}},
          {u"fldQtyOrdered"_s, {"0.00", "11.00", "5.00", "45.00", "0.00"}},
          {u"fldPriceExt"_s, {"0.00", "33.70", "50.00", "63.75", "0.00"}}}},
        {"hide zero", only([](auto& o) { o.hideZero = true; }),
         {{u"fldName"_s, {"Linen Natural", "O'Neil Tweed", "Velvet Blue"}}, {u"sumQtyShipped"_s, {"30.00"}}}},
        {"one item", only([](auto& o) { o.item = u"Velvet Blue"_s; }), {{u"fldName"_s, {"Velvet Blue"}}}},
        // The shipped figures by the shipment's location, the ordered ones by the order's.
        {"annex", only([](auto& o) { o.location = u"Annex"_s; o.item = u"Velvet Blue"_s; }),
         {{u"fldQtyShipped"_s, {"8.00"}}, {u"fldQtyOrdered"_s, {"0.00"}}}},
        // The types limit the shipped figures only.
        {"retail", only([](auto& o) { o.customerTypes = {u"Retail"_s}; o.search = u"e"_s; }),
         {{u"fldName"_s, {"50% Wool_Blend", "Linen Natural", "O'Neil Tweed", "Velvet Blue", "Zurove Item Not Found"}},
          {u"fldQtyShipped"_s, {"0.00", "10.00", "0.00", "15.00", "0.00"}},
          {u"fldQtyOrdered"_s, {"0.00", "11.00", "5.00", "45.00", "0.00"}}}},
        {"search", only([](auto& o) { o.search = u"_b"_s; }), {{u"fldName"_s, {"50% Wool_Blend"}}}},
    });
}

// The reports run with a longer time-out on the shared connection, and the caller's setting must
// be back afterwards, or later queries would run with the report's value.
TEST_F(SalesAnalyses, LongTimeOutIsPutBackAfterTheReport)
{
    // Sets a known value first, so the checks compare with this test's own setting and not with
    // whatever the connection started with.
    conn().setCommandTimeout(0);
    auto customers = byCustomer(Jan1, Jan31);
    reports::ShowSalesByCustomerReport(customers);
    EXPECT_EQ(conn().commandTimeout(), 0);
    reports::SalesByRepOptions rep;
    rep.fromDate = Jan1;
    rep.toDate = Jan31;
    reports::ShowSalesByRepReport(rep);
    EXPECT_EQ(conn().commandTimeout(), 0);
    // Shows that a report was really produced. The time-out would also be unchanged if nothing had
    // run.
    ASSERT_NE(shownDocument(), nullptr);
}

TEST_F(SalesAnalyses, LongReportBreaksItsPages)
{
    // Seventy open lines are more than one page holds. Their yards run from 1 to 70, all
    // different, so a row lost or repeated at a page break changes the total.
    for (int k = 0; k < 70; ++k)
        order(u"ACME"_s, {{velvet, 1.0 + k, m("4.25")}}, QDate(2026, 3, 1), {{"SalesRep", dana}});
    reports::PrintItemOpenOrders(velvet, u"Velvet Blue"_s);
    const report::Document* doc = shownDocument();
    ASSERT_NE(doc, nullptr);
    // Stops the test here if there is no second page, because pages[1] is read further down.
    ASSERT_GE(doc->pages.size(), 2u);
    const int n = int(doc->pages.size());
    // One arg() call replaces both %1 marks, so the last page must carry its own number as the
    // page count, such as "Page 2 of 2".
    EXPECT_EQ(doc->textsOf(u"fldPage"_s).last(), u"Page %1 of %1"_s.arg(n));
    // The 70 new orders and the fixture's two open ones.
    EXPECT_EQ(doc->textsOf(u"fldID"_s).size(), 72);
    EXPECT_EQ(doc->pages[1].textItems(u"hdrQtyOpen"_s).size(), 1u); // headings on every page
    // The new orders add 70 x 71 / 2 = 2,485 yards to the 40 already open.
    EXPECT_EQ(doc->textsOf(u"sumQtyOpen"_s), QStringList{u"2,525.00"_s}); // 10 + 30 + 1 + 2 + … + 70
}

// Nothing compares the pictures themselves. The test checks that each procedure shows a document,
// that its first page can be saved, and that the layouts come in the expected order.
TEST_F(SalesAnalyses, FirstPageOfEachLayoutForReview)
{
    using namespace reports;
    auto c = byCustomer(Jan1, Feb28);
    SalesByCustomerStateOptions s;
    s.fromDate = Dec1;
    s.toDate = Feb28;
    SalesByCustomerLocationOptions l;
    l.fromDate = Jan1;
    l.toDate = Feb28;
    SalesByRepOptions r;
    r.fromDate = Jan1;
    r.toDate = Feb28;
    SalesByRepOptions rs = r;
    rs.summary = true;
    SalesReturnOptions ret;
    ret.fromDate = Jan1;
    ret.toDate = Feb28;
    SalesByItemOptions it;
    it.fromDate = Jan1;
    it.toDate = Feb28;
    CustomerTwoPeriodSalesOptions two;
    two.fromDate1 = Jan1;
    two.toDate1 = Jan31;
    two.fromDate2 = Feb1;
    two.toDate2 = Feb28;
    SalesByStateOptions st;
    st.fromDate = Jan1;
    st.toDate = Feb28;
    st.state = u"NC"_s;
    SalesByItemOnlyOptions io;
    io.fromDate = Jan1;
    io.toDate = Feb28;
    // The lambdas hold the options by reference, so they see the values at the time they run, and
    // the variables must outlive the vector. The order here is the order of the names expected at
    // the end.
    const std::vector<std::function<void()>> all = {
        [&] { ShowSalesByCustomerReport(c); },          [&] { ShowSalesByCustomerDetailReport(c); },
        [&] { ShowSalesByCustomerStateReport(s); },     [&] { ShowSalesByCustomerLocationReport(l); },
        [&] { ShowSalesByRepReport(r); },               [&] { ShowSalesByRepReport(rs); },
        [&] { ShowSalesReturnReport(ret); },            [&] { PrintItemOpenOrders(velvet, u"Velvet Blue"_s); },
        [&] { ShowSalesByItemReport(it); },             [&] { ShowSalesByCustomerItemReport(it); },
        [&] { ShowCustomerTwoPeriodSalesReport(two); }, [&] { ShowSalesByStateReport(st); },
        [&] { ShowSalesByItemOnlyReport(io); },
    };
    // The database is part of the file name, so runs on PostgreSQL and on SQLite keep their
    // pictures side by side.
    auto save = [](const report::Document& doc, const QString& name) {
        const QString file = QDir(testOutputDir()).filePath(name + (onPostgres() ? u"-postgresql.png"_s : u"-sqlite.png"_s));
        EXPECT_TRUE(report::pageImage(doc.pages.at(0), 110).save(file)) << file.toStdString();
    };
    QStringList names;
    for (const auto& show : all) {
        // With the previous viewer closed, a procedure that shows nothing is caught by the null
        // check and does not save the previous report's page again.
        closeViewer();
        show();
        const report::Document* doc = shownDocument();
        ASSERT_NE(doc, nullptr);
        names << doc->name;
        save(*doc, doc->name);
    }
    // Set only after the loop, because the lambda above shares this variable and would otherwise
    // have printed the summary in place of the full form. The picture gets its own name so that it
    // cannot overwrite the full one.
    l.summaryOnly = true;
    ShowSalesByCustomerLocationReport(l);
    save(*shownDocument(), u"crptSalesByCustomerLocation-summary"_s);
    // Some names do not say which report they belong to: crptSalesByItem2 is the one by customer
    // and item, and crptSalesByItem3 the one for two periods.
    EXPECT_EQ(names, QStringList({"crptSalesByCustomer", "crptSalesByCustomerDetail", "crptSalesByCustomerState",
                                  "crptSalesByCustomerLocation", "crptSalesByRep", "crptSalesByRepSummary", "crptSalesReturnDetail",
                                  "crptItemNavSOReport", "crptSalesByItem", "crptSalesByItem2", "crptSalesByItem3", "crptSalesByState",
                                  "crptSalesByItemOnly"}));
    EXPECT_TRUE(messages.shown().empty());
}
