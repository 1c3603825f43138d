#include "receivables/rules/Receipt.h"

#include "ledger/OrderStatus.h"
#include "ledger/SaveLocks.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Limits.h"
#include "platform/format/NumberFormat.h"

#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace receivables {

namespace {

QVariant receiptMoney(const Money& m)
{
    return QVariant::fromValue(m);
}

// What the receipt applies to each invoice as stored (amount plus
// adjustment), in the order of its applications.
QList<QPair<int, Money>> storedApplications(db::Connection& c, int receiptId)
{
    db::Query q(c, u"SELECT Invoice, Amount, Adjustment FROM Payments WHERE ReceivePaymentID = ? ORDER BY ID"_s);
    q.exec({receiptId});
    QList<QPair<int, Money>> out;
    while (q.next()) {
        const int invoice = q.toInt(u"Invoice"_s);
        const Money applied = q.money(u"Amount"_s) + q.money(u"Adjustment"_s);
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& a) { return a.first == invoice; });
        if (same == out.end())
            out.append({invoice, applied});
        else
            same->second += applied;
    }
    return out;
}

// Moves the invoice's paid total; the sum keeps the column's four places
// (SQLite adds in binary floating point). An invoice that is not there
// refuses the receipt: what was applied to it would be lost.
void movePaid(db::Connection& c, int invoice, const Money& by)
{
    if (db::exec(c, u"UPDATE Invoice SET Paid = ROUND(COALESCE(Paid, 0) + ?, 4) WHERE ID = ?"_s,
                 {receiptMoney(by), invoice})
        != 1)
        throw db::RecordChanged(db::RowState::Deleted);
}

// Locks what a receipt writes besides its own rows, in the order every save
// takes its locks: the orders of the invoices (their status is recomputed),
// then the invoices (their paid totals move).
void lockInvoices(db::Connection& c, const QList<int>& invoices)
{
    QList<int> orders;
    for (const int invoice : invoices) {
        const QVariant order = db::scalar(c, u"SELECT OrderID FROM Invoice WHERE ID = ?"_s, {invoice});
        if (!order.isNull())
            orders.append(order.toInt());
    }
    ledger::SaveLocks locks(c);
    locks.orders(orders);
    locks.invoices(invoices);
}

// The figures a receipt is made of, each within its limit: the amount
// (negative only as an order's down payment taken back), each application
// and adjustment (negative on a credit invoice).
void requireReceiptFigures(const Receipt& r)
{
    format::requireAccepted(format::fields::Payment, r.Amount);
    for (const PaymentApplication& a : r.applications) {
        format::requireAccepted(format::fields::Applied, a.Amount);
        format::requireAccepted(format::fields::Adjustments, a.Adjustment);
    }
}

// An invoice's paid total after a receipt lowered it: never below what the
// invoice owes when that is less than nothing (a credit invoice), else
// never below 0.
void requirePaidWithinTotal(db::Connection& c, int invoice)
{
    db::Query q(c, u"SELECT Paid, Total FROM Invoice WHERE ID = ?"_s);
    q.exec({invoice});
    if (!q.next())
        return;
    const Money total = q.money(u"Total"_s);
    const Money floor = total.isNegative() ? total : Money();
    if (q.money(u"Paid"_s) < floor)
        throw format::RangeError(paidBelowTotalText(invoice, floor));
}

void recomputeOrders(db::Connection& c, const QList<int>& invoices)
{
    for (const int invoice : invoices) {
        int orderId = 0;
        ledger::UpdateOrderStatusByInvoice(c, orderId, invoice);
    }
}

} // namespace

QString paidBelowTotalText(int invoice, const Money& floor)
{
    return u"The payments applied to invoice %1 would bring what was paid on it below %2."_s.arg(invoice).arg(
        format::number(floor, u"#,##0.00"));
}

std::optional<StoredReceipt> loadReceipt(db::Connection& c, int receiptId)
{
    db::Query r(c, u"SELECT ID, Customer, PaymentDate, Amount, PaymentMethod, ReferenceNumber, Note, Version "
                   "FROM ReceivePayment WHERE ID = ?"_s);
    r.exec({receiptId});
    if (!r.next())
        return std::nullopt;
    StoredReceipt s;
    s.ID = r.toInt(u"ID"_s);
    s.Version = r.toInt64(u"Version"_s);
    s.receipt.Customer = r.text(u"Customer"_s);
    s.receipt.PaymentDate = r.date(u"PaymentDate"_s);
    s.receipt.Amount = r.money(u"Amount"_s);
    s.receipt.PaymentMethod = r.text(u"PaymentMethod"_s);
    s.receipt.ReferenceNumber = r.text(u"ReferenceNumber"_s);
    s.receipt.Note = r.text(u"Note"_s);
    s.customerName = s.receipt.Customer;
    db::Query p(c, u"SELECT Invoice, Amount, Adjustment, Customer FROM Payments WHERE ReceivePaymentID = ? "
                   "ORDER BY ID"_s);
    p.exec({receiptId});
    while (p.next()) {
        if (s.receipt.applications.isEmpty() && !p.text(u"Customer"_s).isEmpty())
            s.customerName = p.text(u"Customer"_s);
        s.receipt.applications.append({p.toInt(u"Invoice"_s), p.money(u"Amount"_s), p.money(u"Adjustment"_s)});
    }
    return s;
}

SavedReceipt saveReceipt(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const Receipt& r,
                         const ReceiptBy& by)
{
    requireReceiptFigures(r);
    db::Transaction tx(c);
    // The invoices it applies to now and those it applied to as stored
    // (another save of the receipt since would be refused below by its
    // version), locked before the receipt row.
    QList<int> concerned;
    for (const PaymentApplication& a : r.applications)
        concerned.append(a.Invoice);
    if (loaded)
        for (const auto& [invoice, applied] : storedApplications(c, loaded->key.toInt()))
            concerned.append(invoice);
    lockInvoices(c, concerned);
    SavedReceipt saved;
    saved.receiptId = db::saveRow(c, ReceiptTable, loaded,
                                  {{u"EditedBy"_s, by.user},
                                   {u"EditedDate"_s, by.now},
                                   {u"Customer"_s, r.Customer},
                                   {u"PaymentDate"_s, r.PaymentDate},
                                   {u"Amount"_s, receiptMoney(r.Amount)},
                                   {u"PaymentMethod"_s, r.PaymentMethod},
                                   {u"ReferenceNumber"_s, r.ReferenceNumber},
                                   {u"Note"_s, r.Note}},
                                  {{u"EnteredBy"_s, by.user}, {u"EnteredDate"_s, by.now}})
                          .toInt();

    // Read under the version check: what the save replaces is exactly what
    // is stored, whatever the window showed.
    const QList<QPair<int, Money>> before =
        loaded ? storedApplications(c, saved.receiptId) : QList<QPair<int, Money>>();
    if (loaded)
        db::exec(c, u"DELETE FROM Payments WHERE ReceivePaymentID = ?"_s, {saved.receiptId});

    // Each invoice once: those applied now in their order, then those the receipt leaves.
    QList<int> invoices;
    QMap<int, Money> now, was;
    for (const PaymentApplication& a : r.applications) {
        if (!invoices.contains(a.Invoice))
            invoices.append(a.Invoice);
        now[a.Invoice] += a.Amount + a.Adjustment;
    }
    for (const auto& [invoice, applied] : before) {
        if (!invoices.contains(invoice))
            invoices.append(invoice);
        was[invoice] += applied;
    }

    db::Query apply(c, db::insertSql(u"Payments"_s, {u"ReceivePaymentID"_s, u"Invoice"_s, u"Amount"_s, u"EntryDate"_s,
                                                      u"Adjustment"_s, u"Method"_s, u"CheckNum"_s, u"Customer"_s,
                                                      u"EnteredBy"_s}));
    for (const int invoice : invoices) {
        const Money change = now.value(invoice) - was.value(invoice);
        if (!change.isZero()) {
            movePaid(c, invoice, change);
            if (change.isNegative())
                requirePaidWithinTotal(c, invoice);
            saved.invoicesPaid.append(invoice);
        }
        for (const PaymentApplication& a : r.applications)
            if (a.Invoice == invoice)
                apply.exec({saved.receiptId, a.Invoice, receiptMoney(a.Amount), r.PaymentDate,
                            receiptMoney(a.Adjustment), r.PaymentMethod, r.ReferenceNumber, r.Customer, by.user});
    }
    recomputeOrders(c, saved.invoicesPaid);
    tx.commit();
    return saved;
}

SavedReceipt saveReceipt(db::Connection& c, const Receipt& receipt, const ReceiptBy& by)
{
    return saveReceipt(c, std::nullopt, receipt, by);
}

SavedReceipt deleteReceipt(db::Connection& c, const db::LoadedRow& loaded)
{
    db::Transaction tx(c);
    SavedReceipt deleted;
    deleted.receiptId = loaded.key.toInt();
    const QList<QPair<int, Money>> stored = storedApplications(c, deleted.receiptId);
    QList<int> invoices;
    for (const auto& [invoice, applied] : stored)
        invoices.append(invoice);
    lockInvoices(c, invoices);
    db::lockIfCurrent(c, ReceiptTable, loaded);
    for (const auto& [invoice, applied] : stored) {
        if (applied.isZero())
            continue;
        movePaid(c, invoice, -applied);
        deleted.invoicesPaid.append(invoice);
    }
    db::exec(c, u"DELETE FROM Payments WHERE ReceivePaymentID = ?"_s, {deleted.receiptId});
    db::exec(c, u"DELETE FROM ReceivePayment WHERE ID = ?"_s, {deleted.receiptId});
    recomputeOrders(c, deleted.invoicesPaid);
    tx.commit();
    return deleted;
}

} // namespace receivables
