/*
 * Builds the queries behind the invoice search and the invoice number list, and reads the payments
 * of one invoice. invoiceSearchList only describes its query; whoever runs it hands each row to
 * readInvoiceListLine, which depends on the column order fixed there. Both lists carry the access
 * date as a condition of the query itself, while loadInvoicePayments selects by invoice ID alone.
 */
#include "receivables/rules/InvoiceLists.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace receivables {

namespace {

db::BoundStatement onValue(const QString& sql, const QVariant& value) { return {sql, {value}}; }

} // namespace

db::KeysetList invoiceSearchList(const InvoiceFilter& f)
{
    // The later of the two dates is the lower bound: a start of 1 December with an access date of
    // 1 January searches from 1 January. The end date is not raised, so a range ending before the
    // access date finds nothing.
    const db::BoundStatement dates =
        f.byInvoiceDate
            ? db::BoundStatement{u"InvoiceDate >= ? AND InvoiceDate <= ?"_s,
                                 {std::max(f.startDate, f.accessDate), f.endDate}}
            : onValue(u"InvoiceDate >= ?"_s, f.accessDate);
    // A filter that is not set contributes an empty statement; the date condition is the one part
    // present in every search.
    const db::BoundStatement where = db::allOf({
        f.customer.isEmpty() ? db::BoundStatement{} : onValue(u"Customer = ?"_s, db::nameKey(f.customer)),
        f.invoice ? onValue(u"ID = ?"_s, *f.invoice) : db::BoundStatement{},
        f.notPrinted ? db::BoundStatement{u"Printed = 0"_s, {}} : db::BoundStatement{},
        dates,
    });
    // readInvoiceListLine reads these by position, so a column added, removed or moved here needs
    // the same change in its enum.
    const QStringList columns{u"ID"_s,       u"Customer"_s, u"InvoiceDate"_s, u"DueDate"_s,  u"Subtotal"_s,
                              u"Freight"_s,  u"Miscellaneous"_s, u"Discount"_s, u"Tax"_s,   u"Total"_s,
                              u"TermName"_s, u"Shipment"_s, u"OrderID"_s,    u"MemoField"_s, u"Printed"_s,
                              u"Paid"_s};
    // Customer repeats from invoice to invoice; ID after it gives each row a definite place, so
    // that reading on from the last row neither skips nor repeats one.
    return {db::Keyset(columns.join(u", "_s), u"Invoice"_s, where), {{u"Customer"_s}, {u"ID"_s}}, columns, u"ID"_s};
}

InvoiceListLine readInvoiceListLine(const db::Query& q)
{
    // Read by position, in the order selected.
    enum Col { ID, Customer, InvoiceDate, DueDate, Subtotal, Freight, Miscellaneous, Discount, Tax, Total,
               TermName, Shipment, OrderID, MemoField, Printed, Paid };
    InvoiceListLine l;
    l.ID = q.value(ID).toInt();
    l.Customer = q.text(Customer);
    l.InvoiceDate = db::toDate(q.value(InvoiceDate));
    l.DueDate = db::toDate(q.value(DueDate));
    // The optional reads keep a NULL amount apart from a stored 0.00.
    l.Subtotal = q.optionalMoney(Subtotal);
    l.Freight = q.optionalMoney(Freight);
    l.Miscellaneous = q.optionalMoney(Miscellaneous);
    l.Discount = q.optionalMoney(Discount);
    l.Tax = q.optionalMoney(Tax);
    l.Total = q.optionalMoney(Total);
    l.TermName = q.text(TermName);
    l.Shipment = q.optionalInt(Shipment);
    l.OrderID = q.optionalInt(OrderID);
    l.MemoField = q.text(MemoField);
    l.Printed = q.optionalInt(Printed);
    l.Paid = q.optionalMoney(Paid);
    return l;
}

QList<InvoicePaymentLine> loadInvoicePayments(db::Connection& c, int invoiceId)
{
    // The LEFT JOIN keeps payments that have no receipt; an inner join would lose them. Ordering
    // by the payment's ID gives entry order.
    db::Query q(c, u"SELECT r.ID, r.PaymentDate, p.Amount, p.Adjustment, r.PaymentMethod, r.ReferenceNumber, "
                   "r.EnteredBy, r.Version FROM Payments p LEFT JOIN ReceivePayment r ON r.ID = p.ReceivePaymentID "
                   "WHERE p.Invoice = ? ORDER BY p.ID"_s);
    q.exec({invoiceId});
    // Must follow the SELECT above; the first column is the receipt's ID, not the payment row's.
    enum Col { ReceiptID, PaymentDate, Amount, Adjustment, PaymentMethod, ReferenceNumber, EnteredBy, Version };
    QList<InvoicePaymentLine> out;
    while (q.next()) {
        InvoicePaymentLine l;
        l.ReceivePaymentID = q.optionalInt(ReceiptID);
        l.PaymentDate = db::toDate(q.value(PaymentDate));
        l.Amount = Money::fromVariant(q.value(Amount));
        l.Adjustment = Money::fromVariant(q.value(Adjustment));
        l.PaymentMethod = q.text(PaymentMethod);
        l.ReferenceNumber = q.text(ReferenceNumber);
        l.EnteredBy = q.text(EnteredBy);
        // Without a receipt the joined Version is NULL, and toLongLong turns that into 0.
        l.Version = q.value(Version).toLongLong();
        out.append(std::move(l));
    }
    return out;
}

db::EntryList invoiceNumbers(const QDate& accessDate)
{
    return db::numberList(u"Invoice"_s, u"ID"_s, {u"InvoiceDate >= ?"_s, {accessDate}}, true);
}

QList<core::ListEntry> invoiceNumbers(db::Connection& c, const QDate& accessDate, int limit)
{
    // Built from the other overload, so both forms share one filter, order and way of reading a
    // row.
    const db::EntryList numbers = invoiceNumbers(accessDate);
    db::Query q(c, numbers.list.query.page(numbers.list.order, {}, limit));
    q.exec();
    QList<core::ListEntry> out;
    while (q.next())
        out.append(numbers.read(q));
    return out;
}

} // namespace receivables
