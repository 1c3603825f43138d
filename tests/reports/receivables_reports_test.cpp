// The statements and the receivables reports on one small ledger: the page
// model's rows, balances and texts, the work tables each run leaves, and
// page 1 of each layout saved as PNG for review.
#include "platform/db/Connection.h"
#include "platform/db/LogCopy.h"
#include "platform/db/Query.h"
#include "platform/ui/Workspace.h"
#include "reports/ReceivablesReports.h"
#include "reports/WorkSession.h"
#include "shell/AppState.h"

#include "Amounts.h"
#include "FigureCheck.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "ReportCases.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestDatabase.h"
#include "TestWorkspace.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

const QDate January1(2026, 1, 1), January31(2026, 1, 31);

// Six customers over December 2025 and January 2026. ACME owes 40 from
// December, is invoiced twice in January, pays by cheque with an
// adjustment and once by an adjustment alone; BOLTON pays by card without
// a cheque number; CARVER and DALE end January owing 0.0005 and 0.002; ELM
// owes from December only; FOX's invoice has seven digits.
class ReceivablesReports : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        signIn({}, {}, u"Admin"_s);
        dana = addUser(conn(), u"Dana Reyes"_s, {}, u"Sales Rep"_s);
        abe = addUser(conn(), u"Abe Cole"_s, {}, u"Sales Rep"_s);
        const int clerk = addUser(conn(), u"House Clerk"_s); // a rep that is not of type "Sales Rep"
        addCustomer(conn(), u"ACME"_s,
                    {{"CustomerType", "Retail"}, {"BillTo", "ACME Fabrics"}, {"BillAddress1", "1 Loom Rd"}, {"BillCity", "Raleigh"},
                     {"BillState", "NC"}, {"BillZip", "27601"}, {"BillPhone", "919-555-0100"}, {"BillContact", "Ann Ames"}});
        addCustomer(conn(), u"BOLTON"_s, {{"CustomerType", "Contract"}, {"BillTo", "Bolton Mills"}});
        for (const char* name : {"CARVER", "DALE", "ELM", "FOX"})
            addCustomer(conn(), QString::fromLatin1(name));
        velvet = addItem(conn(), u"Velvet Blue"_s);

        acme0 = invoice(u"ACME"_s, QDate(2025, 12, 20), "100", dana);
        pay(acme0, "60", "0", QDate(2025, 12, 28));
        acme1 = invoice(u"ACME"_s, QDate(2026, 1, 5), "200", dana, {{"OrderNumber", "PO-1"}});
        pay(acme1, "150", "10", QDate(2026, 1, 10), {{"CheckNum", "2002"}});
        acme2 = invoice(u"ACME"_s, QDate(2026, 1, 12), "30", dana);
        pay(acme1, "0", "5", QDate(2026, 1, 12), {{"Method", "Credit"}, {"CheckNum", ""}});
        bolton = invoice(u"BOLTON"_s, QDate(2026, 1, 8), "120", abe);
        pay(bolton, "120", "0", QDate(2026, 1, 15), {{"Method", "VISA"}, {"CheckNum", QVariant()}});
        carver = invoice(u"CARVER"_s, QDate(2026, 1, 9), "10.0005", 0);
        pay(carver, "10", "0", QDate(2026, 1, 20));
        dale = invoice(u"DALE"_s, QDate(2026, 1, 9), "10.002", clerk);
        pay(dale, "10", "0", QDate(2026, 1, 20));
        elm = invoice(u"ELM"_s, QDate(2025, 12, 1), "50", abe);
        fox = invoice(u"FOX"_s, QDate(2026, 1, 3), "75", abe, {}, {{"ID", 1234567}});
        pay(fox, "75", "0", QDate(2026, 1, 4));
    }

    // An order of the customer for the rep (0: none) with one shipment and its invoice.
    int invoice(const QString& customer, const QDate& day, const char* total, int rep, const Columns& order = {},
                const Columns& more = {})
    {
        const int o = addOrder(conn(), customer, {{velvet, 10, m("1")}},
                               Columns{{"OrderDate", day}, {"SalesRep", rep ? QVariant(rep) : QVariant()}} + order);
        const int s = addShipment(conn(), o, {{1, 10}}, {{"ShipDate", day}});
        return addInvoice(conn(), s, Columns{{"InvoiceDate", day}, {"DueDate", day.addDays(30)}, {"Total", mv(total)}} + more);
    }
    void pay(int invoiceId, const char* amount, const char* adjustment, const QDate& day, const Columns& more = {})
    {
        addPayment(conn(), invoiceId, m(amount), m(adjustment), day, more);
    }

    void check(const std::vector<ReportCase>& cases)
    {
        checkReportCases(cases);
        EXPECT_TRUE(messages.shown().empty());
    }

    int rowsOf(const char* table, const QString& session)
    {
        return db::scalar(conn(), u"SELECT COUNT(*) FROM %1 WHERE SessionID = ?"_s.arg(QLatin1String(table)), {session}).toInt();
    }

    static QString id(int n) { return QString::number(n); }

    TestWorkspace workspace;
    int dana = 0, abe = 0, velvet = 0;
    int acme0 = 0, acme1 = 0, acme2 = 0, bolton = 0, carver = 0, dale = 0, elm = 0, fox = 0;
};

reports::CustomerStatementOptions statements(const QString& customer, bool zeroBalances)
{
    reports::CustomerStatementOptions o;
    o.customer = customer;
    o.fromDate = January1;
    o.toDate = January31;
    o.showZeroBalances = zeroBalances;
    return o;
}

std::function<void()> printed(reports::CustomerStatementOptions o)
{
    return [o]() mutable { reports::PrintCustomerStatements(o); };
}

} // namespace

TEST_F(ReceivablesReports, StatementsCarryTheOpeningBalanceEveryDocumentAndTheRunningBalance)
{
    const QString pmt = u"Pmt. Invoice: "_s, adj = u"Adj. Invoice: "_s;
    check({
        // ACME brings 40 forward; on one day the larger totals come first:
        // on 1/12 the invoice, the payment of 0, then its adjustment. CARVER ends at 0.0005 and is left
        // out, DALE at 0.002 and is shown; ELM had nothing in January.
        {"without zero balances", printed(statements(reports::AllCustomers, false)),
         {{u"fldCustomer"_s, {"ACME", "DALE"}},
          {u"fldBillTo"_s, {"ACME Fabrics\n1 Loom Rd\nRaleigh, NC  27601\nAttn: Ann Ames\nTel: 919-555-0100", ""}},
          {u"fldOpeningBalance"_s, {"40.00", "0.00"}},
          {u"fldDate"_s, {"1/5/2026", "1/10/2026", "1/10/2026", "1/12/2026", "1/12/2026", "1/12/2026", "1/9/2026", "1/20/2026"}},
          {u"fldID"_s, {id(acme1), "", "", id(acme2), "", "", id(dale), ""}},
          {u"fldOrderNumber"_s, {"PO-1", "", "", "", "", "", "", ""}},
          {u"fldTerm"_s, {"Net 30", "Check 2002", "Check 2002", "Net 30", "Credit", "Credit", "Net 30", "Check 1001"}},
          {u"fldMemo"_s, {"", adj + id(acme1), pmt + id(acme1), "", pmt + id(acme1), adj + id(acme1), "", pmt + id(dale)}},
          {u"fldTotal"_s, {"200.00", "(10.00)", "(150.00)", "30.00", "0.00", "(5.00)", "10.00", "(10.00)"}},
          {u"fldBalance"_s, {"240.00", "230.00", "80.00", "110.00", "110.00", "105.00", "10.00", "0.00"}},
          {u"fldEndingBalance"_s, {"105.00", "0.00"}},
          {u"txtPeriod"_s, {"1/1/2026 - 1/31/2026", "1/1/2026 - 1/31/2026"}}}},
        // Every customer with a document in January; a card payment without
        // a cheque number keeps its method; the memo names all seven digits.
        {"with zero balances", printed(statements(reports::AllCustomers, true)),
         {{u"fldCustomer"_s, {"ACME", "BOLTON", "CARVER", "DALE", "FOX"}},
          {u"fldEndingBalance"_s, {"105.00", "0.00", "0.00", "0.00", "0.00"}},
          {u"fldID"_s, {id(acme1), "", "", id(acme2), "", "", id(bolton), "", id(carver), "", id(dale), "", "1234567", ""}},
          {u"fldTerm"_s, {"Net 30", "Check 2002", "Check 2002", "Net 30", "Credit", "Credit", "Net 30", "VISA", "Net 30", "Check 1001",
                          "Net 30", "Check 1001", "Net 30", "Check 1001"}}}},
        {"one customer", printed(statements(u"bolton "_s, true)),
         {{u"fldCustomer"_s, {"BOLTON"}}, {u"fldMemo"_s, {"", pmt + id(bolton)}}, {u"fldBalance"_s, {"120.00", "0.00"}}}},
        {"the seven digits", printed(statements(u"FOX"_s, true)), {{u"fldMemo"_s, {"", u"Pmt. Invoice: 1234567"_s}}}},
    });

    // Each statement on a page of its own.
    auto o = statements(reports::AllCustomers, true);
    reports::PrintCustomerStatements(o);
    const report::Document* doc = shownDocument();
    ASSERT_EQ(doc->pages.size(), 5u);
    for (const report::Page& page : doc->pages)
        EXPECT_EQ(page.textItems(u"fldCustomer"_s).size(), 1u);
}

// The period's first and last days are the statement's own: an invoice and
// a payment dated on either are in it, and those of the day before are in
// the opening balance and those of the day after nowhere. Either edge moved
// by a day changes the rows and the balances.
TEST_F(ReceivablesReports, StatementsHoldTheDocumentsOfThePeriodsFirstAndLastDays)
{
    addCustomer(conn(), u"ÉDGE"_s);
    const int before = invoice(u"ÉDGE"_s, QDate(2025, 12, 31), "7", abe);
    pay(before, "3", "0", QDate(2025, 12, 31));
    const int first = invoice(u"ÉDGE"_s, January1, "100", abe);
    pay(first, "20", "0", January1);
    invoice(u"ÉDGE"_s, January31, "50", abe);
    pay(first, "30", "0", January31);
    const int after = invoice(u"ÉDGE"_s, QDate(2026, 2, 1), "900", abe);
    pay(first, "40", "0", QDate(2026, 2, 1));
    pay(after, "500", "0", QDate(2026, 2, 1));
    check({
        {"the edges of January", printed(statements(u"ÉDGE"_s, true)),
         {{u"fldCustomer"_s, {"ÉDGE"}},
          {u"fldOpeningBalance"_s, {"4.00"}},
          {u"fldDate"_s, {"1/1/2026", "1/1/2026", "1/31/2026", "1/31/2026"}},
          {u"fldTotal"_s, {"100.00", "(20.00)", "50.00", "(30.00)"}},
          {u"fldEndingBalance"_s, {"104.00"}}}},
    });
}

// An address typed with line breaks prints within the bill-to box: every
// line while the box has room, else the lines it holds, the last ending in
// an ellipsis; nothing runs below the box or is left out unseen.
TEST_F(ReceivablesReports, StatementKeepsAnAddressOfSeveralLinesInItsBox)
{
    const struct {
        const char* address;
        const char* billTo;
    } cases[] = {
        {"3939 Crescent St\nSuite 5", "ACME Fabrics\n3939 Crescent St\nSuite 5\nRaleigh, NC  27601\nAttn: Ann Ames\nTel: 919-555-0100"},
        {"3939 Crescent St\r\nSuite 5\nBuilding C\nDock 4", "ACME Fabrics\n3939 Crescent St\nSuite 5\nBuilding C\nDock 4\nRaleigh, NC  27601\nAttn: Ann Ames\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        db::exec(conn(), u"UPDATE Customer SET BillAddress1 = ? WHERE Name = 'ACME'"_s, {QString::fromUtf8(c.address)});
        auto o = statements(u"ACME"_s, true);
        reports::PrintCustomerStatements(o);
        const report::Document* doc = shownDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->textsOf(u"fldBillTo"_s), QStringList{QString::fromUtf8(c.billTo)});
        for (const report::TextItem* t : doc->pages.front().textItems(u"fldBillTo"_s))
            EXPECT_LE(t->lineCount() * t->lineHeight(), t->rect.height() + 0.01);
    }
}

// The statements follow the customers' names without regard to case, as
// the names are compared everywhere else: a binary order would put every
// lower-case name after all the capitals.
TEST_F(ReceivablesReports, StatementsFollowTheCustomersNamesWhateverTheirCase)
{
    addCustomer(conn(), u"acorn"_s);
    invoice(u"acorn"_s, QDate(2026, 1, 6), "25", 0);
    FigureCheck figures(conn());
    check({{"mixed case", printed(statements(reports::AllCustomers, false)), {{u"fldCustomer"_s, {"ACME", "acorn", "DALE"}}}}});
    EXPECT_TRUE(figures.unchanged());
}

// Two payments alike in customer, day and amount come in the order of
// their invoices, whichever was entered first, every time.
TEST_F(ReceivablesReports, StatementsListPaymentsAlikeByTheirInvoice)
{
    ASSERT_EQ(id(acme1).size(), id(acme2).size());
    pay(acme2, "7", "0", QDate(2026, 1, 25));
    pay(acme1, "7", "0", QDate(2026, 1, 25));
    FigureCheck figures(conn());
    auto o = statements(u"ACME"_s, true);
    reports::PrintCustomerStatements(o);
    const QStringList memos = shownDocument()->textsOf(u"fldMemo"_s);
    EXPECT_EQ(memos.mid(memos.size() - 2), (QStringList{u"Pmt. Invoice: "_s + id(acme1), u"Pmt. Invoice: "_s + id(acme2)}));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(ReceivablesReports, StatementStartBeforeTheAccessDateIsRaisedAndPrinted)
{
    AppState.CurrentUserAccessDate = QDate(2026, 1, 9);
    auto o = statements(u"ACME"_s, true);
    reports::PrintCustomerStatements(o);
    EXPECT_EQ(o.fromDate, QDate(2026, 1, 9));
    EXPECT_EQ(o.toDate, January31);
    // What came before 1/9 is brought forward: 40 + 200.
    EXPECT_EQ(shownTexts(u"txtPeriod"_s), QStringList{"1/9/2026 - 1/31/2026"});
    EXPECT_EQ(shownTexts(u"fldOpeningBalance"_s), QStringList{"240.00"});
    EXPECT_EQ(shownTexts(u"fldEndingBalance"_s), QStringList{"105.00"});
    EXPECT_TRUE(messages.shown().empty());
}

// On a SQLite file the workstations share, the pages a run wrote are
// copied out of the write-ahead log apart from its commit, after every run:
// the log starts again from its beginning each time instead of growing run
// after run, and the connection copies its own commits' pages as before.
TEST_ON(SQLiteOnly, StatementsOnASharedFile, TheLogIsCopiedIntoTheFileAfterEveryRun)
{
    const SharedDatabase shared;
    const std::unique_ptr<db::Connection> clerk = shared.connect();
    // Another workstation, so that the clerk's connection is not the last
    // one, whose close would take the log away.
    const std::unique_ptr<db::Connection> other = shared.connect();
    addCustomer(*clerk, u"ACME"_s);
    const int velvet = addItem(*clerk, u"Velvet Blue"_s);
    for (int day = 1; day <= 30; ++day) {
        const QDate on(2026, 1, day);
        const int order = addOrder(*clerk, u"ACME"_s, {{velvet, 10, m("1")}}, {{"OrderDate", on}});
        addInvoice(*clerk, addShipment(*clerk, order, {{1, 10}}, {{"ShipDate", on}}), {{"InvoiceDate", on}, {"Total", mv("10")}});
    }
    FigureCheck figures(*clerk);
    QFileInfo log(shared.settings().database + u"-wal"_s);
    const qint64 cache = db::scalar(*clerk, u"PRAGMA cache_size"_s).toLongLong();
    qint64 first = 0;
    for (int run = 0; run < 6; ++run) {
        reports::fillCustomerStatements(*clerk, January1, January31);
        db::waitForLogCopy();
        log.refresh();
        if (run == 0)
            first = log.size();
    }
    EXPECT_GT(first, 0);
    EXPECT_EQ(log.size(), first);
    EXPECT_EQ(db::scalar(*clerk, u"SELECT COUNT(*) FROM tmpCustomerStatement WHERE SessionID = ?"_s, {reports::workSession()}).toInt(), 30);
    EXPECT_EQ(db::scalar(*clerk, u"PRAGMA wal_autocheckpoint"_s).toInt(), 1000);
    // The fill's page cache, sized to what it writes, is let go with it.
    EXPECT_EQ(db::scalar(*clerk, u"PRAGMA cache_size"_s).toLongLong(), cache);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(ReceivablesReports, StatementRowsAreThisRunsOwnAndReplacedEachRun)
{
    // Another workstation's rows of the three tables, for a customer of its
    // own, and its openings of a customer of this run too.
    for (const char* customer : {"ZED", "ACME"}) {
        db::exec(conn(), u"INSERT INTO tmpCustomerInvoices (Customer, Invoiced, SessionID) VALUES (?, 1000, 'elsewhere')"_s,
                 {QString::fromLatin1(customer)});
        db::exec(conn(), u"INSERT INTO tmpCustomerPayments (Customer, Payments, SessionID) VALUES (?, 1000, 'elsewhere')"_s,
                 {QString::fromLatin1(customer)});
    }
    db::exec(conn(), u"INSERT INTO tmpCustomerStatement (Customer, Total, Memo, SessionID) VALUES ('ZED', 9, 'theirs', 'elsewhere')"_s);

    auto o = statements(reports::AllCustomers, true);
    reports::PrintCustomerStatements(o);
    reports::PrintCustomerStatements(o);
    const QString mine = reports::workSession();
    // Opening rows for ACME and ELM (invoiced) and ACME (paid); the period's
    // 6 invoices, 6 payment rows and 2 adjustments.
    EXPECT_EQ(rowsOf("tmpCustomerInvoices", mine), 2);
    EXPECT_EQ(rowsOf("tmpCustomerPayments", mine), 1);
    EXPECT_EQ(rowsOf("tmpCustomerStatement", mine), 14);
    EXPECT_EQ(rowsOf("tmpCustomerInvoices", u"elsewhere"_s), 2);
    EXPECT_EQ(rowsOf("tmpCustomerPayments", u"elsewhere"_s), 2);
    EXPECT_EQ(rowsOf("tmpCustomerStatement", u"elsewhere"_s), 1);
    EXPECT_FALSE(shownTexts(u"fldCustomer"_s).contains(u"ZED"_s));

    // The opening position and the bill-to block are on every row of the customer.
    db::Query q(conn(), u"SELECT BeginInvoiced, BeginPaid, BillTo, City FROM tmpCustomerStatement WHERE SessionID = ? AND Customer = 'ACME'"_s);
    q.exec({mine});
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_EQ(q.money(u"BeginInvoiced"_s), m("100"));
        EXPECT_EQ(q.money(u"BeginPaid"_s), m("60"));
        EXPECT_EQ(q.text(u"BillTo"_s), u"ACME Fabrics"_s);
        EXPECT_EQ(q.text(u"City"_s), u"Raleigh"_s);
    }
    EXPECT_EQ(rows, 6);
}

TEST_F(ReceivablesReports, PaymentsEnteredInThePeriod)
{
    auto run = [](const QDate& from) {
        reports::CustomerPaymentsOptions o;
        o.fromDate = from;
        o.toDate = January31;
        return [o]() mutable { reports::ShowCustomerPaymentsReport(o); };
    };
    check({
        {"january", run(January1),
         {{u"fldCustomer"_s, {"FOX", "ACME", "ACME", "BOLTON", "CARVER", "DALE"}},
          {u"fldInvoice"_s, {"1234567", id(acme1), id(acme1), id(bolton), id(carver), id(dale)}},
          {u"fldAmount"_s, {"75.00", "150.00", "0.00", "120.00", "10.00", "10.00"}},
          {u"fldAdjustment"_s, {"0.00", "10.00", "5.00", "0.00", "0.00", "0.00"}},
          {u"sumAmount"_s, {"365.00"}},
          {u"sumAdjustment"_s, {"15.00"}},
          {u"txtPeriod"_s, {"1/1/2026 - 1/31/2026"}},
          {u"txtCompanyPhoneLine"_s, {"336-555-1234  *  336-555-9876"}}}},
    });

    // A start before the access date is raised, written back and printed; one on it stays.
    AppState.CurrentUserAccessDate = QDate(2026, 1, 12);
    for (const QDate& from : {QDate(2026, 1, 11), QDate(2026, 1, 12)}) {
        reports::CustomerPaymentsOptions o;
        o.fromDate = from;
        o.toDate = January31;
        reports::ShowCustomerPaymentsReport(o);
        EXPECT_EQ(o.fromDate, QDate(2026, 1, 12));
        EXPECT_EQ(shownTexts(u"txtPeriod"_s), QStringList{"1/12/2026 - 1/31/2026"});
        EXPECT_EQ(shownTexts(u"fldCustomer"_s), QStringList({"ACME", "BOLTON", "CARVER", "DALE"}));
    }
}

TEST_F(ReceivablesReports, OpenInvoicesAsOfADayWithTheirAge)
{
    const QDate asOf(2026, 1, 11);
    auto open = [&](const QString& type) {
        return [=] { reports::ShowOpenInvoicesReport({asOf, type}); };
    };
    auto byRep = [&](const QString& type, int rep) {
        return [=] { reports::ShowOpenInvoicesByRepReport({asOf, type, rep}); };
    };
    // Paid counts what came in up to the as-of day: BOLTON's payment of
    // 1/15 is not yet in. FOX's paid invoice and ACME's of 1/12 are not printed.
    check({
        {"every type", open(reports::AllTypes),
         {{u"grpCustomer"_s, {"ACME   Tel: 919-555-0100", "BOLTON", "CARVER", "DALE", "ELM"}},
          {u"fldID"_s, {id(acme0), id(acme1), id(bolton), id(carver), id(dale), id(elm)}},
          {u"fldPaid"_s, {"60.00", "160.00", "0.00", "0.00", "0.00", "0.00"}},
          {u"fldDaysAging"_s, {"22", "6", "3", "2", "2", "41"}},
          {u"fldBalance"_s, {"40.00", "40.00", "120.00", "10.00", "10.00", "50.00"}},
          {u"sumBalance_grpCustomer"_s, {"80.00", "120.00", "10.00", "10.00", "50.00"}},
          {u"sumBalance"_s, {"270.00"}},
          {u"txtAsOfDate"_s, {"1/11/2026"}},
          {u"txtCompanyCityLine"_s, {"Burlington, NC  27215"}},
          {u"txtCompanyPhoneLine"_s, {}}}},
        {"one type", open(u"Retail"_s), {{u"fldID"_s, {id(acme0), id(acme1)}}}},
        // By rep: without a rep first (CARVER has none, DALE's is not a sales rep).
        {"every type, every rep", byRep(reports::AllTypes, 0),
         {{u"grpSalesRepName"_s, {"Sales Rep: ", "Sales Rep: Abe Cole", "Sales Rep: Dana Reyes"}},
          {u"grpCustomer"_s, {"CARVER", "DALE", "BOLTON", "ELM", "ACME   Tel: 919-555-0100"}},
          {u"fldID"_s, {id(carver), id(dale), id(bolton), id(elm), id(acme0), id(acme1)}},
          {u"sumBalance_grpSalesRepName"_s, {"20.00", "170.00", "80.00"}}}},
        {"one type, every rep", byRep(u"Contract"_s, 0), {{u"fldID"_s, {id(bolton)}}}},
        {"every type, one rep", byRep(reports::AllTypes, abe), {{u"fldID"_s, {id(bolton), id(elm)}}}},
        {"one type, one rep", byRep(u"Retail"_s, abe), {{u"fldID"_s, {}}, {u"sumBalance"_s, {"0.00"}}}},
    });

    // Nothing dated before the user's access date, whatever the as-of date.
    AppState.CurrentUserAccessDate = QDate(2025, 12, 15);
    reports::ShowOpenInvoicesReport({asOf, reports::AllTypes});
    EXPECT_EQ(shownTexts(u"fldID"_s), QStringList({id(acme0), id(acme1), id(bolton), id(carver), id(dale)}));
    reports::ShowOpenInvoicesByRepReport({asOf, reports::AllTypes, 0});
    EXPECT_FALSE(shownTexts(u"fldID"_s).contains(id(elm)));
}

TEST_F(ReceivablesReports, FirstPageOfEachLayoutForReview)
{
    const std::vector<std::function<void()>> all = {
        printed(statements(reports::AllCustomers, false)),
        [] {
            reports::CustomerPaymentsOptions o{January1, January31};
            reports::ShowCustomerPaymentsReport(o);
        },
        [] { reports::ShowOpenInvoicesReport({January31, reports::AllTypes}); },
        [] { reports::ShowOpenInvoicesByRepReport({January31, reports::AllTypes, 0}); },
    };
    EXPECT_EQ(saveFirstPages(all), QStringList({"crptCustomerStatements", "crptCustomerPaymentsReport", "crptOpenInvoices", "crptOpenInvoicesByRep"}));
    EXPECT_TRUE(messages.shown().empty());
}
