// The inventory and order status report: the reorder rules on their
// numeric cases, the description match through this session's work-table
// rows, the sales windows and open-demand periods counted from the clock's
// today (15 March 2026), and the two sub-reports under each item.
#include "platform/db/Query.h"
#include "reports/InventoryReports.h"
#include "reports/WorkSession.h"
#include "shell/AppState.h"

#include "Amounts.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestWorkspace.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using reports::InventoryAndOrderStatusOptions;
using shell::AppState;

namespace {

const QDate today(2026, 3, 15);

class InventoryStatus : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        AppState.CurrentUserType = u"Admin"_s;
        addLocation(conn(), u"Main"_s);
        addLocation(conn(), u"Annex"_s);
        addCustomer(conn(), u"ACME"_s);
    }

    // An item with its stock row at Main (none when onHand is empty).
    int item(const char* name, std::optional<double> onHand, double committed = 0, double onOrder = 0, const Columns& more = {})
    {
        const int id = addItem(conn(), QString::fromLatin1(name), more);
        if (onHand)
            db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, ?, ?, ?, ?)"_s,
                     {id, u"Main"_s, *onHand, committed, onOrder});
        return id;
    }
    // One order line of the item at Main (unless stated), ordered on `day`.
    void sale(int item, double quantity, const QDate& day, const Columns& more = {}, double shipped = 0)
    {
        addOrder(conn(), u"ACME"_s, {{item, quantity, m("1"), {{"Shipped", shipped}}}},
                 Columns{{"Location", "Main"}, {"OrderDate", day}, {"RequestedShipDate", QVariant()}} + more);
    }
    InventoryAndOrderStatusOptions options() const
    {
        InventoryAndOrderStatusOptions o;
        o.location = u"Main"_s;
        o.fromDate = QDate(2026, 3, 1);
        o.toDate = today;
        return o;
    }
    QStringList listed(const InventoryAndOrderStatusOptions& o)
    {
        reports::ShowInventoryAndOrderStatusReport(o);
        return shownTexts(u"fldItemName"_s);
    }
    int sessionRows(const char* session = nullptr)
    {
        return db::scalar(conn(), u"SELECT COUNT(*) FROM tmpOrderInventoryReport WHERE SessionID = ?"_s,
                          {session ? QString::fromLatin1(session) : reports::workSession()})
            .toInt();
    }

    TestWorkspace workspace;
};

} // namespace

TEST_F(InventoryStatus, TheReorderRulesAndTheDescriptionMatchChooseTheItems)
{
    item("A rule 4", 100, 30);        // committed, and no sales: the quotient counts as 0
    item("B nothing committed", 100); // no rule
    const int c = item("C rule 5", 50);
    sale(c, 10, QDate(2026, 3, 1));   // 60 or less on hand and sold in the first window
    item("D no sales", 50);
    const int e = item("E quotient 15", 200, 50);
    sale(e, 40, QDate(2026, 3, 2));   // 150 / (40 / 4) = 15
    const int f = item("F quotient 150", 200, 50);
    sale(f, 4, QDate(2026, 3, 2));    // 150 / (4 / 4) = 150
    item("G twin", 500, 0, 0, {{"Description", "  Twin fabric "}}); // shares H's description once trimmed
    item("H twin", 10, 20, 0, {{"Description", "Twin fabric"}});     // available plus on order below 0
    item("I inactive twin", 500, 0, 0, {{"Description", "twin FABRIC"}, {"Inactive", 1}});
    item("J quoted", 0, 5, 0, {{"Description", "Bob's 100% _silk"}});
    item("K quoted twin", 300, 0, 0, {{"Description", "Bob's 100% _silk"}});
    item("L inactive flagged", 0, 5, 0, {{"Inactive", 1}});
    item("M committed under 90", 90, 1, 200);                        // rule 2
    const int n = item("N sales not covered", 30, 0, 0);             // rule 3: 30 < 45 sold in the reorder window
    sale(n, 45, QDate(2026, 1, 20));
    item("O no stock row", std::nullopt);
    // Another workstation's flagged description is neither read nor removed.
    db::exec(conn(), u"INSERT INTO tmpOrderInventoryReport (ItemDescription, SessionID) VALUES ('D no sales', 'elsewhere')"_s);

    const QStringList flagged{"A rule 4", "C rule 5", "E quotient 15", "G twin", "H twin", "I inactive twin", "J quoted",
                              "K quoted twin", "M committed under 90", "N sales not covered"};
    InventoryAndOrderStatusOptions o = options();
    EXPECT_EQ(listed(o), flagged);
    EXPECT_EQ(sessionRows(), 7); // the flagged items' descriptions: A C E H J M N
    EXPECT_EQ(sessionRows("elsewhere"), 1);
    EXPECT_EQ(shownTexts(u"fldDescription"_s).at(3), u"Twin fabric"_s); // trimmed
    saveShownFirstPage();

    o.includeInactive = true;
    QStringList withInactive = flagged;
    withInactive.insert(8, u"L inactive flagged"_s);
    EXPECT_EQ(listed(o), withInactive);
    EXPECT_EQ(sessionRows(), 8); // L is flagged now too

    // Low stock that sold since the third window began, later orders too; no description match.
    const int p = item("P sold later", 30);
    sale(p, 5, QDate(2026, 4, 1));
    o = options();
    o.zeroFlag = true;
    EXPECT_EQ(listed(o), QStringList({"C rule 5", "N sales not covered", "P sold later"}));

    // Every item, the inactive ones when asked; the work table is refilled all the same.
    o = options();
    o.showAll = true;
    o.zeroFlag = true; // no effect
    // (The program's own item for unknown partner items is one of them.)
    const QStringList all = listed(o);
    EXPECT_EQ(all.size(), 15);
    EXPECT_FALSE(all.contains(u"L inactive flagged"_s));
    EXPECT_EQ(sessionRows(), 15);
    o.includeInactive = true;
    EXPECT_EQ(listed(o).size(), 17);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(InventoryStatus, SalesWindowsAndOpenDemandCountFromToday)
{
    const int w = item("Windows", 0);
    sale(w, 1, QDate(2026, 2, 14));  // the day before the first window
    sale(w, 2, QDate(2026, 2, 15));  // 28 days before today: in it
    sale(w, 4, QDate(2026, 3, 14));
    sale(w, 8, today);               // today is in no window
    sale(w, 16, QDate(2026, 1, 18)); // 8 weeks back: second and reorder windows
    sale(w, 32, QDate(2026, 1, 17)); // third window only
    sale(w, 64, QDate(2026, 3, 1), {{"Status", "Void"}});
    sale(w, 128, QDate(2026, 3, 1), {{"Location", "Annex"}});

    const int d = item("Demand", std::nullopt);
    const auto due = [&](double qty, const QDate& requested, double shipped = 0) {
        sale(d, qty, QDate(2026, 3, 1), {{"RequestedShipDate", requested}}, shipped);
    };
    due(10, QDate(2026, 3, 14), 4); // past due: 6 open
    due(5, today);                  // period 2 starts today
    due(7, QDate(2026, 4, 11));
    due(3, QDate(2026, 4, 12));     // today plus 4 weeks: period 3
    due(2, QDate(2026, 6, 6));
    due(1, QDate(2026, 6, 7));      // today plus 12 weeks: period 4
    sale(d, 100, QDate(2026, 2, 28)); // no requested date; before the ordered period

    InventoryAndOrderStatusOptions o = options();
    o.showAll = true;
    reports::ShowInventoryAndOrderStatusReport(o);
    // (The program's own item for unknown partner items is listed too.)
    EXPECT_EQ(shownTexts(u"fldItemName"_s), QStringList({"Demand", "Windows", "Zurove Item Not Found"}));
    EXPECT_EQ(shownTexts(u"fldEightWeekSales"_s), QStringList({"128.00", "23.00", "0.00"}));
    EXPECT_EQ(shownTexts(u"fldQTYPastDue"_s), QStringList({"6.00", "0.00", "0.00"}));
    EXPECT_EQ(shownTexts(u"fldQTYPeriod2"_s), QStringList({"12.00", "0.00", "0.00"}));
    EXPECT_EQ(shownTexts(u"fldQTYPeriod3"_s), QStringList({"5.00", "0.00", "0.00"}));
    EXPECT_EQ(shownTexts(u"fldQTYPeriod4"_s), QStringList({"1.00", "0.00", "0.00"}));
    EXPECT_EQ(shownTexts(u"fldQTYOrderedForDateRange"_s), QStringList({"28.00", "12.00", "0.00"})); // both ends included
    // The sales windows of sub-report 1, with their lengths.
    EXPECT_EQ(shownTexts(u"fldPeriod1"_s).at(1), u"4 wks: 6.00 (1.50/wk)"_s);
    EXPECT_EQ(shownTexts(u"fldPeriod2"_s).at(1), u"8 wks: 23.00 (2.88/wk)"_s);
    EXPECT_EQ(shownTexts(u"fldPeriod3"_s).at(1), u"12 wks: 55.00 (4.58/wk)"_s);

    // Fractions: a window of 1.5 weeks is 10.5 days, 10 days to the even; the reorder window takes whole weeks.
    o.weeks1 = 1.5;
    o.reorderWeeks = 0.5; // no weeks
    reports::ShowInventoryAndOrderStatusReport(o);
    EXPECT_EQ(shownTexts(u"fldPeriod1"_s).at(1), u"1.5 wks: 4.00 (2.67/wk)"_s);
    EXPECT_EQ(shownTexts(u"fldEightWeekSales"_s), QStringList({"0.00", "0.00", "0.00"}));
}

TEST_F(InventoryStatus, SubReportsPrintUnderTheirItemAndOnlyTheFirstKeepsToTheVendor)
{
    const int a = item("A flagged", 0, 5);
    const int b = item("B flagged elsewhere", 0, 5, 0, {{"Vendor", "Loom Inc"}});
    sale(a, 3, QDate(2026, 3, 10));
    addPurchaseOrder(conn(), u"Main"_s, {{a, 100, {{"Received", 40}, {"DueDate", "4/1/2026"}, {"Note", "dock 2"}}}},
                     {{"PODate", QDate(2026, 3, 2)}});
    addPurchaseOrder(conn(), u"Main"_s, {{a, 10, {{"Received", 12}, {"Note", "over"}}}}); // over-received: still listed
    addPurchaseOrder(conn(), u"Main"_s, {{a, 10, {{"Received", 10}, {"Note", "complete"}}}});
    addPurchaseOrder(conn(), u"Main"_s, {{a, 10, {{"Note", "void"}}}}, {{"Status", "Void"}});
    addPurchaseOrder(conn(), u"Annex"_s, {{a, 10, {{"Note", "annex"}}}});
    addPurchaseOrder(conn(), u"Main"_s, {{b, 7, {{"Note", "loom"}}}});

    InventoryAndOrderStatusOptions o = options();
    reports::ShowInventoryAndOrderStatusReport(o);
    EXPECT_EQ(shownTexts(u"fldItemName"_s), QStringList({"A flagged", "B flagged elsewhere"}));
    EXPECT_EQ(shownTexts(u"fldPOItemNote"_s), QStringList({"dock 2", "over", "loom"}));
    EXPECT_EQ(shownTexts(u"fldPOItemQtyOpen"_s), QStringList({"60.00", "(2.00)", "7.00"}));
    EXPECT_EQ(shownTexts(u"fldPOItemDueDate"_s).first(), u"4/1/2026"_s);
    // Each item's lines print below it, before the next item.
    const QStringList page = shownDocument()->pages.at(0).texts();
    EXPECT_LT(page.indexOf(u"A flagged"_s), page.indexOf(u"dock 2"_s));
    EXPECT_LT(page.indexOf(u"over"_s), page.indexOf(u"B flagged elsewhere"_s));
    EXPECT_LT(page.indexOf(u"B flagged elsewhere"_s), page.indexOf(u"loom"_s));
    EXPECT_EQ(shownTexts(u"fldPeriod1"_s), QStringList({"4 wks: 3.00 (0.75/wk)", "4 wks: 0.00 (0.00/wk)"}));
    EXPECT_EQ(shownTexts(u"txtCompanyCityLine"_s), QStringList{"Burlington, NC  27215"});
    EXPECT_EQ(shownTexts(u"txtCompanyPhoneLine"_s), QStringList());
    saveShownFirstPage();

    // A vendor limits the main report and the sales windows, not the purchase lines.
    o.vendor = u"loom inc"_s;
    reports::ShowInventoryAndOrderStatusReport(o);
    EXPECT_EQ(shownTexts(u"fldItemName"_s), QStringList({"B flagged elsewhere"}));
    const auto shown = shownReport();
    EXPECT_EQ(shown->findSubreport(u"Sub1"_s)->data().size(), 1u);
    EXPECT_EQ(shown->findSubreport(u"Sub2"_s)->data().size(), 4u); // A's two lines, B's, and a row for the third item
}
