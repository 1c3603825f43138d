/*
 * Sets up the wired program for the receivables tests, with recorders in place of the report
 * procedures, and gives them short ways to create invoices and read back what was stored. SetUp
 * goes from the database through the wiring to the recorders; TearDown lets go of the recorders
 * first and the base fixture last. The reading helpers query the tables directly, so they show
 * what was written, not what a window displays.
 */
#include "ReceivablesFixture.h"

#include "app/Wiring.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace testing_support {

void ReceivablesTest::SetUp()
{
    DocumentTest::SetUp();
    // Withdrawn before wiring as well as in TearDown, so that the commands in place are those of
    // this test's own wiring.
    shell::withdrawMenuCommands();
    app::wireProgram();
    addCustomer(conn(), u"O'Hara Drapery"_s);
    addCustomer(conn(), u"Bolt & Co"_s);
    m_item = addItem(conn(), u"Velvet Blue"_s);
    signIn(clerkPermissions());
    receivables::ReceivablesReports recording;
    recording.PrintInvoice = [this](int invoice, bool preview, int copies) {
        reportCalls << u"invoice %1 %2 x%3%4"_s.arg(invoice)
                           .arg(preview ? u"preview"_s : u"print"_s)
                           .arg(copies)
                           .arg(conn().transactionDepth() > 0 ? u" (in a transaction)"_s : QString());
        return true;
    };
    // Captured by value below, because the recorders run long after SetUp has returned.
    const auto day = [](const QDate& d) { return format::shortDate(d); };
    recording.PrintCustomerStatements = [this, day](reports::CustomerStatementOptions& o) {
        reportCalls << u"statements %1 %2-%3 %4"_s.arg(o.customer, day(o.fromDate), day(o.toDate),
                                                        o.showZeroBalances ? u"with zero"_s : u"without zero"_s);
        return true;
    };
    recording.ShowOpenInvoicesReport = [this, day](const reports::OpenInvoicesOptions& o) {
        reportCalls << u"open invoices %1 %2"_s.arg(day(o.asOfDate), o.customerType);
        return true;
    };
    recording.ShowOpenInvoicesByRepReport = [this, day](const reports::OpenInvoicesByRepOptions& o) {
        // The arg() that fills several places at once takes strings only, so the number follows in
        // a call of its own and fills the remaining %3.
        reportCalls << u"open invoices by rep %1 %2 rep %3"_s.arg(day(o.asOfDate), o.customerType).arg(o.repId);
        return true;
    };
    recording.ShowCustomerPaymentsReport = [this, day](reports::CustomerPaymentsOptions& o) {
        reportCalls << u"payments %1-%2"_s.arg(day(o.fromDate), day(o.toDate));
        return true;
    };
    recording.ShowSalesReturnReport = [this, day](reports::SalesReturnOptions& o) {
        reportCalls << u"returns %1 %2 %3-%4"_s.arg(o.customer, o.vendor, day(o.fromDate), day(o.toDate));
        return true;
    };
    // Comes after the wiring, so that the recorders are the last to be put in place. They hold
    // `this` and must not outlive the fixture.
    m_reports.emplace(receivables::receivablesReports, recording);
}

void ReceivablesTest::TearDown()
{
    m_reports.reset();
    discardHeldWork();
    ui::Workspace::closeAll();
    // Closed windows may wait for a deferred delete; it is delivered here, while the base fixture
    // is still up.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::withdrawMenuCommands();
    DocumentTest::TearDown();
}

QStringList ReceivablesTest::clerkPermissions()
{
    return {QString::fromLatin1(perm::ReceivePayment), QString::fromLatin1(perm::InvoiceNavigator),
            QString::fromLatin1(perm::InvoiceReport), QString::fromLatin1(perm::DeletePayments)};
}

int ReceivablesTest::invoice(const QString& customer, double total, const Columns& more)
{
    const int order =
        addOrder(conn(), customer, {{.item = m_item, .quantity = 10, .priceEach = Money::fromDouble(total / 10)}});
    Columns columns{{u"Total"_s, total}, {u"Subtotal"_s, total}};
    columns << more;
    return addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 10}}), columns);
}

int ReceivablesTest::orderOf(int invoice)
{
    return db::scalar(conn(), u"SELECT OrderID FROM Invoice WHERE ID = ?"_s, {invoice}).toInt();
}

Money ReceivablesTest::paid(int invoice)
{
    return Money::fromVariant(db::scalar(conn(), u"SELECT Paid FROM Invoice WHERE ID = ?"_s, {invoice}));
}

QString ReceivablesTest::status(int orderId)
{
    return db::scalar(conn(), u"SELECT Status FROM Orders WHERE ID = ?"_s, {orderId}).toString();
}

int ReceivablesTest::count(const QString& table)
{
    // A table name cannot be bound as a parameter, so it goes into the SQL text: pass fixed names
    // only. Rows added by SetUp count too.
    return db::scalar(conn(), u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt();
}

QStringList ReceivablesTest::applications(int receiptId)
{
    // Ordered by invoice, so that a test can compare the whole list whatever the order of
    // insertion. A receipt without applications gives an empty list.
    db::Query q(conn(), u"SELECT Invoice, Amount FROM Payments WHERE ReceivePaymentID = ? ORDER BY Invoice"_s);
    q.exec({receiptId});
    QStringList out;
    while (q.next())
        out << u"%1:%2"_s.arg(q.toInt(u"Invoice"_s)).arg(q.money(u"Amount"_s).toString());
    return out;
}

} // namespace testing_support
