// A customer's available stock in its own part numbers: the netting of
// over-committed stock against open purchase lines (a pure function), the
// fill of this session's work-table rows, and the report that shows them.
#include "platform/db/Query.h"
#include "reports/AvailabilityFill.h"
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
using reports::AvailabilityCandidate;
using reports::AvailabilityRow;
using shell::AppState;

namespace {

// A purchase line of 0 with no due date stands for an item without an open line. A negative net is
// stock committed beyond what is on hand.
AvailabilityCandidate candidate(int item, const char* part, const char* net, const char* line = "0", QDate due = {})
{
    return {item, QString::fromLatin1(part), u""_s, u""_s, m(net), m(line), due};
}

// "item part avail production due" per row, for one-line comparisons.
QStringList described(const std::vector<AvailabilityRow>& rows)
{
    // The item number is filled in by its own call because the call with several arguments takes
    // only texts. That second call replaces its markers in one pass, so a percent sign in a part
    // number is not read as a marker.
    QStringList out;
    for (const AvailabilityRow& r : rows)
        out << u"%1 %2 %3 %4 %5"_s.arg(r.ItemID)
                   .arg(r.CustomerPartNumber1, r.QtyAvail.toFixed2(), r.InProduction.toFixed2(),
                        r.DueDate2.isValid() ? r.DueDate2.toString(Qt::ISODate) : u"-"_s);
    return out;
}

// Kept in rising order, since the expected rows depend on which line falls due first.
const QDate d1(2026, 4, 1), d2(2026, 5, 1), d3(2026, 6, 1);

} // namespace

// A deficit is taken from a product's lines one after another, and a line used up gives no row.
// With 30 over-committed against 20, 25 and 40, the first line goes entirely, the second gives the
// remaining 10 and keeps 15, and the third stays at 40. Lines of 10 and 5 cannot cover 30, so
// nothing is listed.
TEST(Netting, ServesEachProductsOverCommitmentFromItsLinesInOrder)
{
    // Candidates of one product repeat the same net, which counts once: 50 in stock with two lines
    // shows 50 and then 0, not 100. Where two items share a product, the second item's 99 is
    // ignored and its line of 6 stays whole. For "abc", 10 short takes all of 6 and then 4 of 9,
    // leaving 5, although a row of "ABC" lies between them. Rounding half to even turns 10.125
    // into 10.12 and 0.005 into 0.00.
    const struct {
        const char* what;
        std::vector<AvailabilityCandidate> candidates;
        QStringList rows;
    } cases[] = {
        {"stock and no line", {candidate(1, "P1", "50")}, {"1 P1 50.00 0.00 -"}},
        {"stock and two lines: the first row brings the stock",
         {candidate(1, "P1", "50", "20", d1), candidate(1, "P1", "50", "30", d2)},
         {"1 P1 50.00 20.00 2026-04-01", "1 P1 0.00 30.00 2026-05-01"}},
        {"30 over-committed against 20, 25 and 40",
         {candidate(1, "P1", "-30", "20", d1), candidate(1, "P1", "-30", "25", d2), candidate(1, "P1", "-30", "40", d3)},
         {"1 P1 0.00 15.00 2026-05-01", "1 P1 0.00 40.00 2026-06-01"}},
        {"lines that do not cover the deficit", {candidate(1, "P1", "-30", "10", d1), candidate(1, "P1", "-30", "5", d2)}, {}},
        {"an undated line is served first",
         {candidate(1, "P1", "-10", "4"), candidate(1, "P1", "-10", "20", d1)},
         {"1 P1 0.00 14.00 2026-04-01"}},
        {"two items with one product: the first row's item brings stock and deficit",
         {candidate(1, "P1", "-5", "8", d1), candidate(2, "P1", "99", "6", d2)},
         {"1 P1 0.00 3.00 2026-04-01", "2 P1 0.00 6.00 2026-05-01"}},
        {"part numbers differing in letter case are two products, wherever their rows fall",
         {candidate(1, "abc", "-10", "6", d1), candidate(2, "ABC", "7", "3", d1), candidate(1, "abc", "-10", "9", d2)},
         {"1 abc 0.00 5.00 2026-05-01", "2 ABC 7.00 3.00 2026-04-01"}},
        {"figures rounded half to even; a row rounding to nothing is dropped",
         {candidate(1, "P1", "10.125"), candidate(2, "P2", "0.0049", "0.005", d1)},
         {"1 P1 10.12 0.00 -"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(described(reports::netAvailability(c.candidates)), c.rows) << c.what;
}

namespace {

// Puts stock, part numbers and purchase lines into the database for one customer, so that the fill
// and the report can be run on real rows.
class CustomerAvailability : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        addLocation(conn(), u"Annex"_s);
        customer = addCustomer(conn(), u"ACME"_s);
    }

    // Adds an item with its cross-reference row; a forCustomer of 0 means the fixture's own
    // customer, so SetUp must have run. An empty part1 still writes the row, with an empty first
    // part number.
    int item(const char* name, const char* part1, const char* part2 = "", const char* part3 = "", int forCustomer = 0)
    {
        const int id = addItem(conn(), QString::fromLatin1(name));
        db::exec(conn(), u"INSERT INTO ItemCustomerPartNumber (ItemID, CustomerID, CustomerPartNumber1, CustomerPartNumber2, "
                         "CustomerPartNumber3) VALUES (?, ?, ?, ?, ?)"_s,
                 {id, forCustomer ? forCustomer : customer, QString::fromLatin1(part1), QString::fromLatin1(part2),
                  QString::fromLatin1(part3)});
        return id;
    }
    // What is available is onHand less committed, and may be negative. An item gets a stock row
    // only through this call.
    void stock(int item, double onHand, double committed, const QString& location = reports::AvailabilityStockLocation)
    {
        db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, ?, ?, ?, 0)"_s,
                 {item, location, onHand, committed});
    }
    // An open purchase line of `open` yards (ordered 100) due on `due`.
    void line(int item, double open, const QDate& due, const Columns& order = {}, const QString& to = u"VQP - MS"_s)
    {
        // The open yards are stored as what is not yet received: 20 open means 80 of 100 received,
        // and 0 open a line fully received. An invalid date is stored as null, not as a date.
        const Columns more{{"Received", 100 - open}, {"DueDate2", due.isValid() ? QVariant(due) : QVariant()}};
        addPurchaseOrder(conn(), to, {{item, 100, more}}, order);
    }
    // Reads back through the same loader as the report. Columns 0 and 3 are left out of the text,
    // and a row without a due date ends in a bare "|".
    QStringList tableRows()
    {
        QStringList out;
        const report::DataTable t = reports::loadAvailableInventory(conn());
        for (const QVariantList& r : t.rows)
            out << u"%1|%2|%3|%4|%5|%6|%7"_s.arg(r[1].toString(), r[2].toString(), r[4].toString(), r[5].toString())
                       .arg(Money::fromVariant(r[6]).toFixed2(), Money::fromVariant(r[7]).toFixed2(), db::toDate(r[8]).toString(Qt::ISODate));
        return out;
    }

    TestWorkspace workspace;
    int customer = 0;
};

} // namespace

TEST_F(CustomerAvailability, FillsTheSessionsRowsFromStockAtTheStockLocationAndOpenLines)
{
    const int velvet = item("Velvet", "V-100");
    stock(velvet, 80, 30);                       // 50 available
    line(velvet, 20, d2);
    line(velvet, 10, {});                         // undated: first
    line(velvet, 40, d1, {{"Status", "Closed"}}); // not open
    line(velvet, 40, d1, {{"Status", "Void"}});
    line(velvet, 40, d1, {}, u"Annex"_s);         // ships elsewhere
    line(velvet, 0, d1);                          // fully received

    // The third part number is not part of the compared text, so "X" does not appear in the
    // expected rows.
    const int silk = item("Silk", "S-200", "", "X");
    stock(silk, 10, 40); // 30 over-committed
    line(silk, 20, d1);
    line(silk, 25, d2);
    line(silk, 40, d3);

    const int linen = item("Linen", "L-300");
    stock(linen, 5, 5);       // nothing available and no line: not a candidate
    // Its open line of 15 does not help: without a stock row at the stock location the item is no
    // candidate.
    const int wool = item("Wool", "W-400");
    stock(wool, 90, 0, u"Annex"_s); // no stock row at the stock location: never listed
    line(wool, 15, d1);
    const int cotton = item("Cotton", "");
    stock(cotton, 70, 0);     // no first part number
    const int jute = item("Jute", "J-500", "", "", addCustomer(conn(), u"Other Co"_s));
    stock(jute, 70, 0);       // another customer's cross-reference

    // Another workstation's rows stay and are not read.
    db::exec(conn(), u"INSERT INTO tmpZuroveAvailInv (ItemID, CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3, UOM, "
                     "RunLotNumber, QtyAvail, InProduction, SessionID) VALUES (1, 'A-0', '', '', 'YARD', '', 5, 0, 'elsewhere')"_s);

    reports::fillAvailableInventory(conn(), {customer, u"VQP - MS"_s, false});
    // Rows come by part number, then by due date with the undated line first. Silk's deficit of 30
    // uses up the line of 20 and 10 of the 25; velvet's 50 stands on its first row only.
    EXPECT_EQ(tableRows(), QStringList({"S-200||YARD||0.00|15.00|2026-05-01", "S-200||YARD||0.00|40.00|2026-06-01",
                                        "V-100||YARD||50.00|10.00|", "V-100||YARD||0.00|20.00|2026-05-01"}));
    // The fill may clear only its own session's rows.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM tmpZuroveAvailInv WHERE SessionID = 'elsewhere'"_s).toInt(), 1);

    // The second part number required: silk's is empty. A refill replaces the rows.
    reports::fillAvailableInventory(conn(), {customer, u"VQP - MS"_s, true});
    // Velvet's second part number is empty as well, so no item is left, and the empty table also
    // shows that the four rows of the first fill are gone.
    EXPECT_EQ(tableRows(), QStringList());

    // Purchase lines shipping to another location meet the stock location's stock.
    reports::fillAvailableInventory(conn(), {customer, u"Annex"_s, false});
    // Only velvet has a line to the Annex. Silk's deficit now has no line to draw on, so it gives
    // no row, and wool's stock at the Annex still does not count.
    EXPECT_EQ(tableRows(), QStringList({"V-100||YARD||50.00|40.00|2026-04-01"}));
}

// Runs the whole path from stock rows to printed page; the report call does the fill itself, so
// the test makes no separate one.
TEST_F(CustomerAvailability, ReportShowsTheRowsWithAThreeLineHeader)
{
    const int velvet = item("Velvet", "V-100", "Blue", "54in");
    stock(velvet, 80, 30);
    line(velvet, 20, d2);
    // A quote, a percent sign and an underscore in a part number must reach the page unchanged.
    const int silk = item("Silk", "S-'200%_");
    stock(silk, 12.5, 0);

    reports::ShowCustomerAvailableInventoryReport(u"ACME"_s, customer, u"VQP - MS"_s);
    EXPECT_EQ(shownTexts(u"fldCustomerPartNumber1"_s), QStringList({"S-'200%_", "V-100"}));
    EXPECT_EQ(shownTexts(u"fldCustomerPartNumber2"_s), QStringList({"", "Blue"}));
    // Silk has stock and no line, so it prints 12.50 with 0.00 in production and a blank date.
    // Velvet prints 80 - 30 = 50.00 beside its line of 20.
    EXPECT_EQ(shownTexts(u"fldQtyAvail"_s), QStringList({"12.50", "50.00"}));
    EXPECT_EQ(shownTexts(u"fldInProduction"_s), QStringList({"0.00", "20.00"}));
    EXPECT_EQ(shownTexts(u"fldDueDate2"_s), QStringList({"", "5/1/2026"}));
    // The total is 12.50 + 50.00.
    EXPECT_EQ(shownTexts(u"sumQtyAvail"_s), QStringList{"62.50"});
    EXPECT_EQ(shownTexts(u"txtCompanyCityLine"_s), QStringList{"Burlington, NC  27215"});
    // The phone number is set in the sample company, yet this header must not print it.
    EXPECT_EQ(shownTexts(u"txtCompanyPhoneLine"_s), QStringList());
    EXPECT_TRUE(messages.shown().empty());
    saveShownFirstPage();
}
