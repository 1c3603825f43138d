// The report runtime end to end on hand-made rows: binding, groups and
// totals, conditions, sub-reports, pages, run-time switches, export.
#include "TestDatabase.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteRows.h"
#include "platform/db/Transaction.h"
#include "platform/report/CsvWriter.h"
#include "platform/report/LayoutJson.h"
#include "platform/report/ListingBuilder.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include "QtPrinters.h"

#include <QBuffer>
#include <gtest/gtest.h>

using report::Report;

namespace {

// Builds the unbound rows a query would return. Values stand in the order of the column names,
// which need not be the order of the layout's fields, since binding goes by name.
report::DataTable table(const QStringList& columns, std::vector<QVariantList> rows)
{
    report::DataTable t;
    t.columns = columns;
    t.rows = std::move(rows);
    return t;
}

// A sales listing grouped by customer with money and count totals.
report::Layout salesListing()
{
    // The builder names the objects it makes after fields and groups, and the tests look them up
    // by those names: the field Total gives hdrTotal, fldTotal, sumTotal and, in the group's
    // footer, sumTotal_grpCustomer. The group itself gives grpCustomer and ttlCustomer. Renaming a
    // field here therefore changes the names to look for.
    return report::ListingBuilder(QStringLiteral("crptTestSales"), QStringLiteral("Sales By Customer"))
        .fields({"Customer", "ID:integer", "InvoiceDate:date", "Total:money", "Cost:money"})
        .criterion(QStringLiteral("txtPeriod"), QStringLiteral("Period:"))
        .group(QStringLiteral("Customer"))
        .column(QStringLiteral("ID"), QStringLiteral("Invoice"), 60)
        .column(QStringLiteral("InvoiceDate"), QStringLiteral("Date"), 70)
        .sumColumn(QStringLiteral("Total"))
        .column([] {
            // Spelled out instead of using sumColumn, because the column needs the tag "cost". A
            // later test suppresses by that tag and expects heading, field and both sums to go
            // together.
            report::ListingColumn c;
            c.field = QStringLiteral("Cost");
            c.sum = true;
            c.tags = QStringList{QStringLiteral("cost")};
            return c;
        }())
        .grandTotal(QStringLiteral("Report Total"))
        .build();
}

// Rows must list customer, ID, date, total and cost in this order, matching the column names
// below.
std::unique_ptr<Report> salesReport(std::vector<QVariantList> rows)
{
    auto r = std::make_unique<Report>(salesListing());
    r->setData(table({"Customer", "ID", "InvoiceDate", "Total", "Cost"}, std::move(rows)));
    return r;
}

// Shared by the report tests for one reason: a page can print the current date, so the clock
// stands still at 3/15/2026 while a test runs. TearDown takes the fixed time away again, so that
// it does not leak into tests run later in the same program.
class ReportEngine : public ::testing::Test {
protected:
    void SetUp() override { core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0))); }
    void TearDown() override { core::Clock::set({}); }
};

} // namespace

TEST_F(ReportEngine, GroupsPrintHeadersDetailAndExactTotals)
{
    // The amounts are texts so that they are read as exact decimals. Acme gives 0.10 + 0.20 =
    // 0.30. The two spellings of Beta form one group of 0.30 + 1000 = 1,000.30, and the report
    // total is 1,000.60.
    auto r = salesReport({{"Acme", 1, "2026-03-01", "0.10", "0.05"},
                          {"Acme", 2, "2026-03-02", "0.20", "0.05"},
                          {"beta ", 3, "2026-03-03", "0.30", "0.10"},
                          {"Beta", 4, "2026-03-04", "1000", "0.10"}}); // one group: names compare as the database does
    // The criterion's text object has no value in the layout; it is filled for each run, before
    // render.
    r->setText(QStringLiteral("txtPeriod"), QStringLiteral("3/1/2026 - 3/31/2026"));
    const report::Document doc = r->render();

    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.textsOf(QStringLiteral("grpCustomer")), QStringList({"Acme", "beta "}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldID")), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldInvoiceDate")).first(), QStringLiteral("3/1/2026"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal_grpCustomer")), QStringList({"0.30", "1,000.30"}));
    // The header reads its group's first record and the footer its last, so the same group is
    // headed "beta " but totalled as "Total Beta".
    EXPECT_EQ(doc.textsOf(QStringLiteral("ttlCustomer")), QStringList({"Total Acme", "Total Beta"})); // a footer reads its group's last record
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal")), QStringList({"1,000.60"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("txtPeriod")), QStringList({"3/1/2026 - 3/31/2026"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldPage")), QStringList({"Page 1 of 1"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldPrintDate")), QStringList({"3/15/2026"}));

    // Reading order: the group header, its rows, its footer, then the next group.
    const QStringList texts = doc.texts();
    // indexOf gives the first match, and -1 for a text that is absent, which would satisfy a "less
    // than". The textsOf checks above have already shown that the texts on the left are there.
    EXPECT_LT(texts.indexOf("Acme"), texts.indexOf("Total Acme"));
    EXPECT_LT(texts.indexOf("Total Acme"), texts.indexOf("beta "));
    EXPECT_LT(texts.indexOf("Total Beta"), texts.indexOf("Report Total"));
}

TEST_F(ReportEngine, EmptyResultPrintsHeadersAndNoDetail)
{
    auto r = salesReport({});
    const report::Document doc = r->render();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.textsOf(QStringLiteral("txtTitle")), QStringList({"Sales By Customer"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("hdrTotal")), QStringList({"Total"}));
    EXPECT_TRUE(doc.textsOf(QStringLiteral("fldID")).isEmpty());
    EXPECT_TRUE(doc.textsOf(QStringLiteral("grpCustomer")).isEmpty());
    // The report footer prints without any rows, and the sum over none is zero, not an empty text.
    // The group sections, by contrast, need a record to appear at all.
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal")), QStringList({"0.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldPage")), QStringList({"Page 1 of 1"}));
}

TEST_F(ReportEngine, PagesBreakRepeatHeadersAndCountPages)
{
    std::vector<QVariantList> rows;
    // A hundred rows of one customer and fifty of another make the group change on a page of its
    // own making, apart from the page breaks. At 1.00 a row the report total equals the number of
    // rows.
    for (int i = 1; i <= 150; ++i)
        rows.push_back({i <= 100 ? "Acme" : "Beta", i, "2026-03-01", "1.00", "0.50"});
    auto r = salesReport(std::move(rows));
    const report::Document doc = r->render();

    // Without several pages the loop below would prove nothing about breaks. The exact number is
    // taken from the document, since it follows from heights and margins.
    ASSERT_GE(doc.pages.size(), 3u);
    const int n = int(doc.pages.size());
    int details = 0;
    for (int p = 0; p < n; ++p) {
        const report::Page& page = doc.pages[p];
        ASSERT_EQ(page.textItems(QStringLiteral("txtTitle")).size(), 1u) << "page " << p + 1;
        // The number of pages is known only once the last row is placed, so page 1 shows the final
        // count only if it is filled in after layout.
        EXPECT_EQ(page.textItems(QStringLiteral("fldPage")).at(0)->line(0), QStringLiteral("Page %1 of %2").arg(p + 1).arg(n));
        details += int(page.textItems(QStringLiteral("fldID")).size());
        // Nothing of the body reaches into the page footer.
        const double footerTop = page.textItems(QStringLiteral("fldPage")).at(0)->rect.top();
        for (const auto* t : page.textItems(QStringLiteral("fldID")))
            EXPECT_LT(t->rect.bottom(), footerTop);
    }
    // Added up over the pages: a row dropped at a break would make it fewer than 150, one printed
    // on both sides more.
    EXPECT_EQ(details, 150);
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal")), QStringList({"150.00"}));
}

TEST_F(ReportEngine, GroupEndingItsPageAndSuppressedByItsFinalValue)
{
    // Statements: one per customer on its own page; a customer whose ending
    // balance lies within 0.001 of zero is left out when formula 2 says so.
    const char* json = R"json({
      "name": "crptTestStatements", "table": "Statement",
      "fields": ["Customer", "Opening:money", "Total:money"],
      "formulas": [{"name": "EndingBalance", "text": "{Opening} + RunningSum({Total}, {Customer})"},
                   {"name": "HideZero", "text": "false"}],
      "groups": [{"name": "grpCustomer", "key": "{Customer}", "suppressIf": "{@HideZero}", "newPageAfter": true}],
      "sections": [
        {"name": "Head", "kind": "groupHeader", "group": "grpCustomer", "height": 14, "objects": [
          {"name": "fldCustomer", "type": "field", "value": "{Customer}", "w": 200, "h": 12}]},
        {"name": "Line", "kind": "detail", "height": 12, "objects": [
          {"name": "fldTotal", "type": "field", "value": "{Total}", "format": "#,##0.00##", "w": 80, "h": 12},
          {"name": "fldBalance", "type": "field", "value": "{@EndingBalance}", "format": "#,##0.00##", "x": 100, "w": 80, "h": 12}]},
        {"name": "Foot", "kind": "groupFooter", "group": "grpCustomer", "height": 14, "objects": [
          {"name": "fldEnding", "type": "field", "value": "{@EndingBalance}", "format": "#,##0.00##", "w": 80, "h": 12}]},
        {"name": "End", "kind": "reportFooter", "height": 14, "objects": [
          {"name": "fldCount", "type": "field", "value": "Count({Customer})", "w": 80, "h": 12},
          {"name": "fldGrand", "type": "field", "value": "Sum({Total})", "format": "#,##0.00##", "x": 100, "w": 80, "h": 12}]}]
    })json";
    // Builds a fresh report for each run, so the formula text replaced in the second run cannot
    // touch the first.
    auto make = [&] {
        auto r = std::make_unique<Report>(report::parseLayout(json, QStringLiteral("test")));
        // Running balances start from each customer's opening. Acme goes 100 + 50 = 150, then 150
        // - 149.9995 = 0.0005; Beta goes 10, then 10 - 9.998 = 0.002. Acme is thus within 0.001 of
        // zero only after its last row, and Beta stays just outside.
        r->setData(table({"Customer", "Opening", "Total"}, {{"Acme", "100", "50"},
                                                            {"Acme", "100", "-149.9995"},  // ends at 0.0005
                                                            {"Beta", "0", "10"},
                                                            {"Beta", "0", "-9.998"},       // ends at 0.002
                                                            {"Cole", QVariant(), "5"}}));  // no opening: Null
        return r;
    };

    auto all = make();
    const report::Document shown = all->render();
    // One page for each customer. The report footer joins the last of them; the page break after a
    // group does not open a page for the footer alone.
    EXPECT_EQ(shown.pages.size(), 3u);
    // Cole has no opening balance, and Null plus a number is Null, which prints as an empty text
    // and not as 5.
    EXPECT_EQ(shown.textsOf(QStringLiteral("fldEnding")), QStringList({"0.0005", "0.002", ""}));
    EXPECT_EQ(shown.textsOf(QStringLiteral("fldBalance")).mid(0, 2), QStringList({"150.00", "0.0005"}));

    auto some = make();
    // Formulas are numbered from 1 in layout order, so 2 is HideZero. Acme's balance on its first
    // row is 150, yet its header must not print either: the condition has to be judged on the
    // group's final value before anything of the group is placed. Cole's Null balance does not
    // meet the condition, so Cole stays.
    some->setFormulaText(2, QStringLiteral("if ({@EndingBalance} >= -0.001) and ({@EndingBalance} <= 0.001) then true"));
    const report::Document hidden = some->render();
    EXPECT_EQ(hidden.textsOf(QStringLiteral("fldCustomer")), QStringList({"Beta", "Cole"}));
    EXPECT_EQ(hidden.pages.size(), 2u);
    EXPECT_EQ(hidden.textsOf(QStringLiteral("fldCount")), QStringList({"3"}));     // the left-out rows count for nothing
    // Beta's 10 - 9.998 and Cole's 5 make 5.002. Acme's two rows are missing from the count as
    // well, which falls from five to three.
    EXPECT_EQ(hidden.textsOf(QStringLiteral("fldGrand")), QStringList({"5.002"}));
}

TEST_F(ReportEngine, SummaryListingPrintsOneLinePerInnerGroupUnderItsOwnHeader)
{
    const char* json = R"json({
      "name": "crptTestSummary", "header": "none",
      "fields": ["Rep", "Customer", "Total:money"],
      "listing": {
        "title": "By Rep",
        "summary": true,
        "groups": [{"key": "Rep", "header": "if IsNull({Rep}) then \"(no rep)\" else \"Rep \" & {Rep}"}, "Customer"],
        "columns": [{"field": "Customer"}, {"field": "Total", "sum": true}]
      }
    })json";
    Report r(report::parseLayout(json, QStringLiteral("test")));
    // Acme appears under no rep and under Dana. The inner group must end when the outer one
    // changes, or the two would run together: 5 stands alone, then 1 + 2 = 3 for Dana's Acme, and
    // 3 + 4 = 7 for Dana.
    r.setData(table({"Rep", "Customer", "Total"},
                    {{QVariant(), "Acme", "5"}, {"Dana", "Acme", "1"}, {"Dana", "Acme", "2"}, {"Dana", "Beta", "4"}}));
    const report::Document doc = r.render();
    EXPECT_EQ(doc.textsOf(QStringLiteral("grpRep")), QStringList({"(no rep)", "Rep Dana"}));
    // In a summary listing the inner group has no header and its rows are not printed; its footer
    // is the one line that shows. That footer carries the bare customer name, without the "Total"
    // an ordinary listing puts before it.
    EXPECT_TRUE(doc.textsOf(QStringLiteral("grpCustomer")).isEmpty());
    EXPECT_TRUE(doc.textsOf(QStringLiteral("fldTotal")).isEmpty());
    EXPECT_EQ(doc.textsOf(QStringLiteral("ttlCustomer")), QStringList({"Acme", "Acme", "Beta"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal_grpCustomer")), QStringList({"5.00", "3.00", "4.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal_grpRep")), QStringList({"5.00", "7.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal")), QStringList({"12.00"}));
}

TEST_F(ReportEngine, RecordConditionLeavesRowsOutOfDetailAndTotals)
{
    report::Layout layout = report::ListingBuilder(QStringLiteral("crptTestStock"), QStringLiteral("Stock"))
                                .header(report::HeaderKind::None)
                                .fields({"Item", "Quantity:number", "SpokenFor:number"})
                                .formula(QStringLiteral("Available"), QStringLiteral("{Quantity} - {SpokenFor}"))
                                .formula(QStringLiteral("Hide"), QStringLiteral("false"))
                                .recordSuppressIf(QStringLiteral("{@Hide}"))
                                .column(QStringLiteral("Item"))
                                .column([] {
                                    // With count set, the total under this column counts records
                                    // and does not add their values: the single row left gives 1,
                                    // where a sum would give 5. The object is named by hand
                                    // because the column shows a formula and has no field to be
                                    // named after.
                                    report::ListingColumn c;
                                    c.value = QStringLiteral("{@Available}");
                                    c.name = QStringLiteral("fldAvailable");
                                    c.count = true;
                                    return c;
                                }())
                                .sumColumn(QStringLiteral("Quantity"))
                                .build();
    Report r(layout);
    r.setData(table({"Item", "Quantity", "SpokenFor"}, {{"A", 10, 10}, {"B", 7, 2}, {"C", 3, 3}}));
    // Hide was the second formula added, so it is number 2. It refers to the first: A is 10 - 10
    // and C is 3 - 3, both zero and left out, while B is 7 - 2 = 5 and stays. The quantity total
    // is therefore 7 and not 20.
    r.setFormulaText(2, QStringLiteral("if {@Available}=0 then true"));
    const report::Document doc = r.render();
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldItem")), QStringList({"B"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumQuantity")), QStringList({"7"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumAvailable")), QStringList({"1"}));
}

TEST_F(ReportEngine, SubreportPrintsTheRowsLinkedToEachRecord)
{
    const char* json = R"json({
      "name": "crptTestItems", "table": "Items",
      "fields": ["ItemID:integer", "ItemName"],
      "sections": [
        {"name": "Detail", "kind": "detail", "height": 12, "objects": [
          {"name": "fldItem", "type": "field", "value": "{ItemName}", "w": 200, "h": 12},
          {"name": "subOrders", "type": "subreport", "subreport": "Sub2", "x": 20}]}],
      "subreports": [{"name": "Sub2", "links": [{"main": "ItemID", "sub": "ItemID"}], "layout": {
        "name": "crptTestItemsSub2", "table": "Sub2",
        "fields": ["ItemID:integer", "PO:integer", "Open:number"],
        "sections": [
          {"name": "SubDetail", "kind": "detail", "height": 12, "objects": [
            {"name": "fldPO", "type": "field", "value": "\"PO \" & {PO}", "w": 100, "h": 12}]},
          {"name": "SubFoot", "kind": "reportFooter", "height": 12, "objects": [
            {"name": "fldOpen", "type": "field", "value": "\"open \" & Sum({Open})", "w": 100, "h": 12}]}]}}]
    })json";
    Report r(report::parseLayout(json, QStringLiteral("test")));
    r.setData(table({"ItemID", "ItemName"}, {{1, "Linen"}, {2, "Silk"}, {3, "Wool"}}));
    // The sub-report gets the rows of all items in one table, in no useful order, and picks for
    // each main record those whose ItemID matches. The lower-case names bind to the layout's
    // fields all the same.
    r.subreport(QStringLiteral("Sub2")).setData(table({"itemid", "po", "open"}, {{3, 30, 5}, {1, 10, 2}, {1, 11, 4.5}}));
    const report::Document doc = r.render();
    // Silk has no linked rows, yet its sub-report still prints a footer with the sum 0. Linen's
    // footer adds only its own rows, 2 + 4.5 = 6.5, so totals start again for each record.
    EXPECT_EQ(doc.texts(), QStringList({"Linen", "PO 10", "PO 11", "open 6.5", "Silk", "open 0", "Wool", "PO 30", "open 5"}));
    // The sub-report sits at its object's offset.
    EXPECT_DOUBLE_EQ(doc.pages[0].textItems(QStringLiteral("fldPO")).at(0)->rect.left(), 36 + 20);
}

TEST_F(ReportEngine, BoundRowsKeepEveryTextExactlyOverManyRows)
{
    // Names repeat row after row, differ only in case or a trailing blank,
    // and run past several chunks of stored rows, which survive being
    // handed on (moved, and moved over rows held before).
    const char* json = R"json({"name": "crptTestRows", "fields": ["Seq:integer", "Name"],
      "sections": [{"name": "Detail", "kind": "detail", "height": 12}]})json";
    const report::Layout layout = report::parseLayout(json, QStringLiteral("test"));
    // Each name fills three rows, by i / 3, before the next follows. A NULL is laid over every row
    // where i % 97 is 4, so row 4 lies between rows 3 and 5, both "ACME". Reusing the text of the
    // row above must survive such a gap, and must keep "Acme" apart from "Acme ", and an empty
    // text apart from NULL.
    const QStringList names{"ACME", "ACME", "Acme", "Acme ", "", "ACME", "Borg"};
    const int count = 70000;
    std::vector<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({i, i % 97 == 4 ? QVariant() : QVariant(names[(i / 3) % names.size()])});
    // The rows are copied into the table, not moved, because the inserts into SQLite below need
    // them again.
    report::BoundTable bound = report::bindTable(layout, table({"Seq", "Name"}, rows));
    report::BoundTable moved(std::move(bound));
    // Holds a row of its own before the assignment, so that the move has something to replace; if
    // the old row survived, size and content would both be wrong.
    report::BoundTable held = report::bindTable(layout, table({"Seq", "Name"}, {{1, "held before"}}));
    held = std::move(moved);
    // The language leaves a moved-from object's content open in general; this table promises to be
    // empty.
    EXPECT_EQ(bound.size(), 0u);

    // The same rows read from SQLite's own statement, where a text equal to
    // the one above it (a NULL between them makes it no longer so) is not read again.
    const auto sqlite = testing_support::openSqliteProgramDatabase();
    // A temporary table is visible only to the connection that made it, so inserting and reading
    // must both use this one. It disappears when the connection closes.
    sqlite->execDirect(QStringLiteral("CREATE TEMP TABLE BoundRows (Seq INTEGER, Name TEXT)"));
    {
        // One transaction around the 70000 inserts; otherwise SQLite would commit after each of
        // them.
        db::Transaction tx(*sqlite);
        db::Query insert(*sqlite, QStringLiteral("INSERT INTO BoundRows (Seq, Name) VALUES (?, ?)"));
        for (const QVariantList& row : rows)
            insert.exec({row[0], row[1]});
        tx.commit();
    }
    db::SqliteRows read(*sqlite, db::BoundStatement{QStringLiteral("SELECT Seq, Name FROM BoundRows WHERE Seq >= ? ORDER BY Seq"), {0}});
    const report::BoundTable fromSqlite = report::bindRows(layout, read);

    // The cast gives both pointers the same type, which the braced list needs: held is not const,
    // the other table is.
    for (const report::BoundTable* t : {static_cast<const report::BoundTable*>(&held), &fromSqlite}) {
        ASSERT_EQ(t->size(), std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const auto row = t->row(std::size_t(i));
            // Assertions, not expectations: the first wrong row ends the test instead of flooding
            // the output with thousands of failures.
            ASSERT_EQ(row[0].toDouble(), i);
            if (i % 97 == 4)
                ASSERT_TRUE(row[1].isNull()) << i;
            else
                ASSERT_EQ(row[1].toString(), names[(i / 3) % names.size()]) << i;
        }
    }
}

TEST_F(ReportEngine, BindingByNameWithoutCaseAndByPositionForRepeatedNames)
{
    const char* json = R"json({"name": "crptTestBind", "fields": ["ID:integer", "Name", "ID:integer", "Due:date", "Amount:money"],
      "sections": [{"name": "Detail", "kind": "detail", "height": 12}]})json";
    Report r(report::parseLayout(json, QStringLiteral("test")));
    // The column order differs from the layout's, and names match whatever their case. "id" comes
    // twice, so the fields named ID take the columns in turn: the first gets 7, the third field
    // gets 70.
    r.setData(table({"amount", "id", "NAME", "id", "due"}, {{"12.3456", 7, "x", 70, "2026-01-31 00:00:00"}}));
    const auto row = r.data().row(0);
    EXPECT_EQ(row[0].toDouble(), 7);
    EXPECT_EQ(row[2].toDouble(), 70);
    EXPECT_EQ(row[3].toDate(), QDate(2026, 1, 31));
    // Four decimals survive binding: 12.3456 is 123456 ten-thousandths.
    EXPECT_EQ(row[4].toMoney().units(), 123456);

    // A repeated name bound under a field name of its own, used by formulas.
    const char* twoNames = R"json({"name": "crptTestNames", "fields": ["Name", {"name": "RepName", "column": "Name"}],
      "sections": [{"name": "Detail", "kind": "detail", "height": 12, "objects": [
        {"name": "fldLine", "type": "field", "value": "{Name} & \" (\" & {RepName} & \")\"", "w": 200, "h": 12}]}]})json";
    Report names(report::parseLayout(twoNames, QStringLiteral("test")));
    // Both fields ask for the column "Name". The first takes the first such column and RepName the
    // second, and its own name lets a formula tell the two apart.
    names.setData(table({"name", "NAME"}, {{"ACME", "Dana"}}));
    EXPECT_EQ(names.render().textsOf("fldLine"), QStringList{"ACME (Dana)"});

    try {
        // There are no rows here: a column the layout needs is missed when the data is set, not
        // when a value is first read.
        r.setData(table({"id", "name", "id", "amount"}, {}));
        FAIL() << "a missing column must be refused";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The report layout crptTestBind needs the column \"Due\", which its query does not return."));
    }
    try {
        // Values are converted while binding, so a bad date is refused by setData and the message
        // names its column. Nothing needs to be rendered to find it.
        r.setData(table({"id", "name", "id", "due", "amount"}, {{1, "x", 2, "not a date", 0}}));
        FAIL() << "a value that is not a date must be refused";
    } catch (const report::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Due\""))) << e.message().toStdString();
    }
}

TEST_F(ReportEngine, RunTimeTextsFormulasAndSuppressions)
{
    auto r = salesReport({{"Acme", 1, "2026-03-01", "2.00", "1.00"}});
    // One tag takes out whatever belongs to the column: its heading, its field and the sums of
    // group and report.
    r->suppressTag(QStringLiteral("cost"));
    r->suppressSection(QStringLiteral("GroupHeader1"));
    r->suppressObject(QStringLiteral("fldInvoiceDate"));
    r->setText(QStringLiteral("txtTitle"), QStringLiteral("Sales\nBy Customer"));
    const report::Document doc = r->render();
    for (const char* gone : {"fldCost", "hdrCost", "sumCost", "sumCost_grpCustomer", "grpCustomer", "fldInvoiceDate"})
        EXPECT_TRUE(doc.textsOf(QString::fromLatin1(gone)).isEmpty()) << gone;
    // The neighbouring column must be untouched by what was suppressed around it.
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldTotal")), QStringList({"2.00"}));
    // A title of two lines in a box of one keeps to its box.
    EXPECT_EQ(doc.textsOf(QStringLiteral("txtTitle")), QStringList({QStringLiteral("Sales\u2026")}));

    // Names the layout lacks are refused with the layout's name.
    const struct {
        std::function<void()> call;
        const char* message;
    } refusals[] = {
        {[&] { r->suppressSection(QStringLiteral("Section99")); }, "The report layout crptTestSales has no section \"Section99\"."},
        {[&] { r->suppressObject(QStringLiteral("fldNothing")); }, "The report layout crptTestSales has no object \"fldNothing\"."},
        {[&] { r->suppressTag(QStringLiteral("price")); }, "The report layout crptTestSales has no object tagged \"price\"."},
        {[&] { r->setText(QStringLiteral("fldTotal"), {}); }, "The report layout crptTestSales has no text object \"fldTotal\"."},
        {[&] { r->setFormulaText(1, QStringLiteral("true")); }, "The report layout crptTestSales has no formula 1 (it has 0)."},
        {[&] { r->subreport(QStringLiteral("Sub1")); }, "The report layout crptTestSales has no sub-report \"Sub1\"."},
    };
    // The names are wrong in different ways. fldTotal exists but is a field, so setText refuses it
    // as no text object. Formulas count from 1 and this layout has none, so already number 1 is
    // too high, and the message says how many there are.
    for (const auto& c : refusals) {
        try {
            c.call();
            // Records the failure and goes on, so that the remaining calls are still tried.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const report::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(ReportEngine, FormulaThatDoesNotParseIsRefusedAndTheOldTextStays)
{
    report::Layout layout = report::ListingBuilder(QStringLiteral("crptTestStock"), QStringLiteral("Stock"))
                                .header(report::HeaderKind::None)
                                .fields({"Item", "Quantity:number"})
                                .formula(QStringLiteral("Hide"), QStringLiteral("false"))
                                .column(QStringLiteral("Item"))
                                .build();
    Report r(layout);
    try {
        // The text has 22 characters and breaks off where a value must follow. Positions count
        // from 1, so the end of the text is reported as position 23.
        r.setFormulaText(1, QStringLiteral("if {Quantity} = 0 then"));
        FAIL();
    } catch (const report::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Layout crptTestStock, formula 1 {@Hide}: unexpected end of text at position 23."));
    }
    // The new text must parse before it replaces the old one, so after a refusal the report can
    // still run with "false".
    EXPECT_EQ(r.formulaText(1), QStringLiteral("false"));
}

TEST_F(ReportEngine, GrowingTextPushesTheNextSectionDown)
{
    const char* json = R"json({"name": "crptTestNote", "fields": ["Line"],
      "sections": [
        {"name": "Top", "kind": "reportHeader", "height": 14, "objects": [
          {"name": "txtNote", "type": "text", "w": 300, "h": 12, "canGrow": true}]},
        {"name": "Detail", "kind": "detail", "height": 12, "objects": [
          {"name": "fldLine", "type": "field", "value": "{Line}", "w": 300, "h": 12}]}]})json";
    Report r(report::parseLayout(json, QStringLiteral("test")));
    r.setData(table({"Line"}, {{"first"}}));
    // Both kinds of line end separate lines, and the carriage return must not stay behind in
    // "one". The third line is too long for 300 points and has to wrap, which makes at least four
    // lines.
    r.setText(QStringLiteral("txtNote"), QStringLiteral("one\r\ntwo\nthree ") + QString(40, u'w') + QStringLiteral(" end"));
    const report::Document doc = r.render();
    const report::TextItem* note = doc.pages[0].textItems(QStringLiteral("txtNote")).at(0);
    EXPECT_GE(note->lineCount(), 4);
    EXPECT_EQ(note->lines().mid(0, 2), QStringList({"one", "two"}));
    // The detail starts exactly at the note's lower edge. The section is 14 high for a box of 12,
    // but once the note has outgrown it, those two spare points are not added below.
    EXPECT_DOUBLE_EQ(doc.pages[0].textItems(QStringLiteral("fldLine")).at(0)->rect.top(), note->rect.bottom());
}

// A listing's description wraps between its words and its row grows, and
// however full the page its column keeps the room for a word of twelve
// letters at the smallest size, so that no word of it is cut.
TEST_F(ReportEngine, AListingsDescriptionWrapsBetweenItsWordsOnAFullPage)
{
    report::ListingBuilder b(QStringLiteral("crptTestCrowded"), QStringLiteral("Crowded"));
    b.header(report::HeaderKind::None).field(QStringLiteral("Description")).column(QStringLiteral("Description"));
    QStringList columns{QStringLiteral("Description")};
    // The long description comes first, so the row after it shows whether the growth was passed
    // on.
    QVariantList longest{QStringLiteral("Polyurethane faux leather 54in")}, usual{QStringLiteral("Charcoal drapery")};
    // Dates, which take their room at the report's size before a description.
    for (int i = 0; i < 10; ++i) {
        // Column names, builder fields and both rows grow together; a value added to only one of
        // them would shift the dates against their columns.
        columns << QStringLiteral("Date%1").arg(i);
        b.field(columns.back() + QStringLiteral(":date")).column(columns.back());
        longest << QDate(2025, 12, 31);
        usual << QDate(2025, 12, 31);
    }
    Report r(b.build());
    r.setData(table(columns, {longest, usual}));
    const report::Document doc = r.render();
    const std::vector<const report::TextItem*> rows = doc.pages.at(0).textItems(QStringLiteral("fldDescription"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GT(rows[0]->lineCount(), 1);
    // Joining the lines with blanks gives back the original text, so it was broken only at blanks
    // and lost nothing.
    EXPECT_EQ(rows[0]->lines().join(u' '), longest.front().toString());
    for (const report::TextItem* t : rows)
        for (int l = 0; l < t->lineCount(); ++l)
            EXPECT_FALSE(report::TextMetrics::fit(t->font(), t->line(l), t->rect.width()).cut)
                << t->line(l).toStdString() << " in " << t->rect.width() << " points";
    // The small allowance absorbs floating-point error in adding up heights.
    EXPECT_GE(rows[1]->rect.top(), rows[0]->rect.bottom() - 0.01);
}

TEST_F(ReportEngine, LineHeadingsRepeatOnEveryPageTheirGroupContinuesOn)
{
    // A document: its addresses once, its line headings on every page of its
    // lines, its totals once at the end.
    const char* json = R"json({"name": "crptTestLines", "fields": ["Doc:integer", "Line:integer"],
      "groups": [{"name": "grpDoc", "key": "{Doc}", "newPageAfter": true}],
      "sections": [
        {"name": "Top", "kind": "pageHeader", "height": 20, "objects": [
          {"name": "txtTitle", "type": "text", "text": "ORDER", "w": 200, "h": 12}]},
        {"name": "Addresses", "kind": "groupHeader", "group": "grpDoc", "height": 300, "objects": [
          {"name": "fldAddress", "type": "field", "value": "\"Doc \" & {Doc}", "w": 200, "h": 12}]},
        {"name": "Headings", "kind": "groupHeader", "group": "grpDoc", "height": 16, "repeatOnEachPage": true, "objects": [
          {"name": "hdrLine", "type": "text", "text": "Line", "w": 60, "h": 12}]},
        {"name": "Detail", "kind": "detail", "height": 14, "objects": [
          {"name": "fldLine", "type": "field", "value": "{Line}", "w": 60, "h": 12}]},
        {"name": "Totals", "kind": "groupFooter", "group": "grpDoc", "height": 40, "objects": [
          {"name": "fldCount", "type": "field", "value": "Count({Line}, {Doc})", "w": 60, "h": 12}]},
        {"name": "Bottom", "kind": "pageFooter", "height": 14, "objects": [
          {"name": "fldPage", "type": "pageNumber", "w": 100, "h": 12}]}]})json";
    Report r(report::parseLayout(json, QStringLiteral("test")));
    std::vector<QVariantList> rows;
    // Enough lines to run past the first page, where the addresses alone take 300 points. The
    // single line of the second document shows that a new group starts a page of its own.
    for (int i = 1; i <= 70; ++i)
        rows.push_back({1, i});
    rows.push_back({2, 1});
    r.setData(table({"Doc", "Line"}, std::move(rows)));
    const report::Document doc = r.render();

    // Document 1 fills pages 1 and 2, document 2 starts page 3.
    ASSERT_EQ(doc.pages.size(), 3u);
    // The addresses are a header of the same group but lack repeatOnEachPage, so they print once
    // for each document. The headings appear three times: twice for document 1 and once for
    // document 2.
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldAddress")), QStringList({"Doc 1", "Doc 2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("hdrLine")), QStringList({"Line", "Line", "Line"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldCount")), QStringList({"70", "1"}));
    for (const report::Page& page : doc.pages) {
        // The headings come right under the page header (or the addresses) and above every line.
        const report::TextItem* heading = page.textItems(QStringLiteral("hdrLine")).at(0);
        for (const report::TextItem* line : page.textItems(QStringLiteral("fldLine")))
            EXPECT_GE(line->rect.top(), heading->rect.bottom());
    }
    // On a continued page the headings follow directly below the page header, whose height is the
    // 20; the addresses take no room there.
    EXPECT_DOUBLE_EQ(doc.pages[1].textItems(QStringLiteral("hdrLine")).at(0)->rect.top(), 36 + 20);
    // Lines are numbered from 1, so the first on page 2 must be the number of lines on page 1 plus
    // one: none is lost or repeated where the page turns.
    EXPECT_EQ(doc.pages[1].textItems(QStringLiteral("fldLine")).front()->line(0).toInt(),
              int(doc.pages[0].textItems(QStringLiteral("fldLine")).size()) + 1);
    // A group's own headings starting a page are not doubled.
    EXPECT_EQ(doc.pages[2].textItems(QStringLiteral("hdrLine")).size(), 1u);

    // Only a group header repeats.
    report::Layout bad = r.layout();
    // Works on a copy of the layout. Section 3, counted from 0, is the detail, after the page
    // header and the two group headers.
    bad.sections[3].repeatOnEachPage = true;
    try {
        report::checkLayout(bad);
        FAIL() << "a detail section cannot repeat";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Layout crptTestLines: section \"Detail\" repeats on each page, which only a group header can."));
    }
}

TEST_F(ReportEngine, BarcodesImagesAndTheirErrors)
{
    const char* json = R"json({"name": "crptTestCodes", "fields": ["ID:integer", "Picture:bytes"],
      "sections": [{"name": "Detail", "kind": "detail", "height": 60, "objects": [
        {"name": "bc39", "type": "barcode", "symbology": "code39", "value": "\"PT\" & ToText({ID}, 0, \"\")", "w": 150, "h": 40},
        {"name": "bc128", "type": "barcode", "symbology": "code128", "value": "\"SN\" & ToText({ID}, \"00000000\")", "showText": false,
         "x": 160, "w": 150, "h": 40},
        {"name": "img", "type": "image", "value": "{Picture}", "x": 320, "w": 40, "h": 40}]}]})json";
    QImage picture(8, 4, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    Report r(report::parseLayout(json, QStringLiteral("test")));
    // The second record has a shorter code and no picture, which gives the comparisons below
    // something to differ from the first.
    r.setData(table({"ID", "Picture"}, {{1234, png}, {5, QVariant()}}));
    const report::Document doc = r.render();
    const auto codes = doc.barcodes();
    // Two codes for each record in reading order: 0 and 1 belong to ID 1234, 2 and 3 to ID 5.
    ASSERT_EQ(codes.size(), 4u);
    // ToText with no decimals and an empty separator gives 1234 and not 1,234; the pattern of
    // eight zeros in the other code pads the same number to 00001234.
    EXPECT_EQ(codes[0]->data, QStringLiteral("PT1234"));
    // Code 39 begins and ends with an asterisk. The printed text shows them, but the data does not
    // hold them.
    EXPECT_EQ(codes[0]->text, QStringLiteral("*PT1234*"));
    EXPECT_EQ(codes[1]->data, QStringLiteral("SN00001234"));
    EXPECT_TRUE(codes[1]->text.isEmpty());
    EXPECT_GT(codes[0]->bars.size(), 20u);
    EXPECT_GT(codes[0]->bars.size(), codes[2]->bars.size()); // more characters, more bars
    int images = 0;
    for (const auto& item : doc.pages[0].items)
        images += std::holds_alternative<report::ImageItem>(item);
    EXPECT_EQ(images, 1); // the row without a picture shows none

    // Code 39 has no letter "ä": the error names the object.
    report::Layout bad = r.layout();
    // Object 0 of the only section is bc39. The value is a formula, so the letter is met only when
    // the record is rendered; setData below still succeeds.
    bad.sections[0].objects[0].value = QStringLiteral("\"PT\" & \"ä\"");
    Report rb(bad);
    rb.setData(table({"ID", "Picture"}, {{1, QVariant()}}));
    try {
        rb.render();
        FAIL() << "Code 39 cannot hold an ä";
    } catch (const report::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Layout crptTestCodes, object bc39: The bar code cannot hold \"PTä\"")))
            << e.message().toStdString();
    }
}

// A date or date-time column without a format of its own is written as the
// short date, whatever form the engine returned it in; a text that reads
// like a date stays as typed.
TEST_F(ReportEngine, CsvHoldsThePrintedRecordsInFieldOrder)
{
    const char* json = R"json({"name": "crptTestCsv", "fields": ["ItemID:integer", "Part", "Qty:number", "Due:datetime:mm/dd/yyyy",
                                                                  "Price:money", "Note", "Entered:datetime", "Shipped:date"],
      "formulas": [{"name": "Hide", "text": "{Qty} < 0"}], "recordSuppressIf": "{@Hide}",
      "sections": [{"name": "Detail", "kind": "detail", "height": 12}]})json";
    Report r(report::parseLayout(json, QStringLiteral("test")));
    // The columns arrive in another order than the layout's fields, and the file follows the
    // fields. The third record has a quantity of -1, so the Hide formula keeps it out of the file
    // as it would from the pages.
    r.setData(table({"Note", "Price", "Due", "Qty", "Part", "ItemID", "Entered", "Shipped"},
                    {{"plain", "12.50", "2026-03-05 00:00:00", 70, "A,1", 1, "2023-03-16 09:00:00", "2026-03-05"},
                     {"say \"hi\"", "0", QVariant(), 85.5, "B", 2, QDateTime(QDate(2024, 2, 3), QTime(21, 0)), QDate(2024, 12, 1)},
                     {"two\nlines", QVariant(), "2026-12-31", -1, "hidden", 3, QVariant(), QVariant()},
                     {"2023-03-16 09:00:00", "3", "2026-12-31", 0, "", 4, QVariant(), QVariant()}}));
    // The detail section has no objects, so the file is made from the fields and not from what is
    // placed on a page. Due has a pattern of its own and gives 03/05/2026, where Shipped gives
    // 3/5/2026. A comma or a quote puts a value in quotes, with inner quotes doubled, and a Null
    // leaves nothing between its commas.
    EXPECT_EQ(QString::fromUtf8(report::csvText(r, report::CsvHeading::None)),
              QStringLiteral("1,\"A,1\",70,03/05/2026,12.5,plain,3/16/2023,3/5/2026\r\n"
                             "2,B,85.5,,0,\"say \"\"hi\"\"\",2/3/2024,12/1/2024\r\n"
                             "4,,0,12/31/2026,3,2023-03-16 09:00:00,,\r\n"));
}

// A negative amount prints in parentheses on every page, whatever its field's
// pattern, and so does a quantity shown with decimals, in a total or a text
// made of it too; a count keeps its minus, and so does the CSV file, which
// programs read.
TEST_F(ReportEngine, NegativeAmountsPrintInParenthesesAndExportWithAMinus)
{
    // The sign is judged after rounding: -0.001 shows as 0.00 and gets no parentheses, while
    // -117.68 + 17.68 is a true -100.00.
    auto r = salesReport({{"Acme", 1, "2026-03-01", "-117.68", "-0.001"}, {"Acme", 2, "2026-03-02", "17.68", "0"}});
    const report::Document doc = r->render();
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldTotal")), QStringList({"(117.68)", "17.68"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal_grpCustomer")), QStringList({"(100.00)"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sumTotal")), QStringList({"(100.00)"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fldCost")), QStringList({"0.00", "0.00"})); // nothing left to sign

    const char* json = R"json({"name": "crptTestSigns", "fields": ["Qty:number", "Amount:money", "Due:money", "Yards:number:#,##0.00"],
      "formulas": [{"name": "Owed", "text": "{Amount} - 1"}],
      "sections": [{"name": "Detail", "kind": "detail", "height": 12, "objects": [
        {"type": "field", "name": "fldQty", "value": "{Qty}", "x": 0, "w": 60, "format": "#,##0.00"},
        {"type": "field", "name": "fldCount", "value": "{Qty}", "x": 0, "y": 12, "w": 60, "format": "0"},
        {"type": "field", "name": "fldText", "value": "\"Total \" & ToText({Amount}, 2) & \" of \" & ToText({Qty}, 2) & \" in \" & ToText({Qty}, 0)",
         "x": 70, "y": 12, "w": 300},
        {"type": "field", "name": "fldAmount", "value": "{Amount}", "x": 70, "w": 60, "format": "$#,##0.00"},
        {"type": "field", "name": "fldPlain", "value": "{Amount}", "x": 140, "w": 60},
        {"type": "field", "name": "fldOwed", "value": "{@Owed}", "x": 210, "w": 60, "format": "#,##0.00"},
        {"type": "field", "name": "fldDue", "value": "{Due}", "x": 280, "w": 60, "format": "#,##0.00;(#,##0.00)"}]},
        {"name": "Totals", "kind": "reportFooter", "height": 12, "objects": [
        {"type": "field", "name": "sumQty", "value": "Sum({Qty})", "x": 0, "w": 60, "format": "#,##0.00"}]}]})json";
    Report signs(report::parseLayout(json, QStringLiteral("test")));
    // One record with each figure below zero, shown through different patterns. Owed is worked out
    // as -1234.5 - 1 = -1235.5. The pattern "0" has no decimals, so the quantity counts as a count
    // and keeps its minus, where the same -5 with two decimals becomes (5.00).
    signs.setData(table({"Qty", "Amount", "Due", "Yards"}, {{-5, "-1234.5", "-2", "-1234.5"}}));
    const report::Document page = signs.render();
    // fldDue's pattern already has a part with parentheses for negatives, and the result must not
    // have them twice. fldPlain has no pattern, so it shows 1234.5 without separators, but still
    // in parentheses.
    const struct {
        const char* object;
        const char* text;
    } shown[] = {{"fldQty", "(5.00)"}, {"fldCount", "-5"}, {"fldText", "Total (1,234.50) of (5.00) in -5"},
                 {"fldAmount", "($1,234.50)"}, {"fldPlain", "(1234.5)"}, {"fldOwed", "(1,235.50)"}, {"fldDue", "(2.00)"},
                 {"sumQty", "(5.00)"}};
    for (const auto& s : shown)
        EXPECT_EQ(page.textsOf(QString::fromLatin1(s.object)), QStringList{QString::fromLatin1(s.text)}) << s.object;
    // A field with a number format of its own keeps its minus in the file too.
    EXPECT_EQ(QString::fromUtf8(report::csvText(signs, report::CsvHeading::None)),
              QStringLiteral("-5,-1234.5,-2,\"-1,234.50\"\r\n"));
}

// A line wider than its box is set smaller, down to 7 points, and past that
// cut with an ellipsis; at the size it is set it never passes the box.
TEST_F(ReportEngine, TextTooWideForItsBoxShrinksThenEndsWithAnEllipsis)
{
    using report::TextMetrics;
    const report::ResolvedFont font{QStringLiteral("DejaVu Sans"), 9, false, false};
    const QString amount = QStringLiteral("2,035,710.65");
    // The boxes are set in proportion to the measured width, so that most cases hold whatever the
    // exact widths of the font are.
    const double wide = TextMetrics::width(font, amount);
    // From 9 points down to 7 a text shrinks to about 7/9 of its width. A box of 0.9 therefore
    // needs only a smaller size, 7/9 plus half a point just holds the text at the smallest one,
    // and 0.5 is too narrow even then and forces a cut.
    const struct {
        const char* what;
        QString text;
        double box;
        bool smaller, cut;
    } cases[] = {
        {"fits", amount, wide + 1, false, false},
        {"a little too wide", amount, wide * 0.9, true, false},
        {"down to 7 points", amount, wide * 7 / 9 + 0.5, true, false},
        {"too wide at 7 points", amount, wide * 0.5, true, true},
        {"a name", QStringLiteral("Wholesale Upholstery Fabrics of the Carolinas"), 82, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextMetrics::Fitted f = TextMetrics::fit(font, c.text, c.box);
        // A text that is cut has been made smaller first, so both flags are true in those cases.
        EXPECT_EQ(f.size < font.size, c.smaller);
        EXPECT_GE(f.size, TextMetrics::MinFitSize);
        EXPECT_EQ(f.cut, c.cut);
        EXPECT_EQ(f.text.endsWith(QChar(0x2026)), c.cut);
        // An uncut text must come back unchanged. For a cut one the ellipsis is taken off, with
        // any blank left before it, and what remains must be the beginning of the original.
        if (!c.cut)
            EXPECT_EQ(f.text, c.text);
        else
            EXPECT_TRUE(c.text.startsWith(f.text.chopped(1).trimmed()));
        report::ResolvedFont set = font;
        // Width depends on the size held in the font, so the fitted text is measured again at the
        // size it was given.
        set.size = f.size;
        EXPECT_LE(TextMetrics::width(set, f.text), c.box + 0.01);
    }
}
