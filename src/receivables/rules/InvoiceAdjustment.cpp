/*
 * Lists a customer's invoices for adjustment and works out the discount their terms still allow.
 * What has been applied to an invoice is summed from its Payments rows, not read from
 * Invoice.Paid. The ID of a list entry leads to loadInvoiceToAdjust, whose result feeds
 * proposedDiscount, a calculation that needs no database.
 */
#include "receivables/rules/InvoiceAdjustment.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace receivables {

namespace {

core::ListEntry invoiceEntry(int id, const Money& total, const Money& applied)
{
    QString text = QString::number(id);
    // Compared without rounding, so an overpaid invoice gets no suffix either: 100.00 billed with
    // 100.01 applied shows the bare number.
    if (applied == total)
        text += QLatin1String(PaidSuffix);
    return {text, id};
}

} // namespace

QList<core::ListEntry> adjustableInvoices(db::Connection& c, const QString& customer, const QDate& accessDate)
{
    db::Query q(c, u"SELECT i.ID, i.Total, (SELECT SUM(p.Amount + p.Adjustment) FROM Payments p "
                   "WHERE p.Invoice = i.ID) AS Applied FROM Invoice i WHERE i.InvoiceDate >= ? AND i.Customer = ? "
                   "ORDER BY i.ID"_s);
    q.exec({accessDate, db::nameKey(customer)});
    QList<core::ListEntry> out;
    while (q.next())
        out.append(invoiceEntry(q.toInt(u"ID"_s), q.money(u"Total"_s), q.money(u"Applied"_s)));
    return out;
}

core::ListEntry adjustableInvoice(db::Connection& c, int invoiceId)
{
    // No held receipt is passed, so every payment row counts, as in the list's own query.
    const std::optional<InvoiceToAdjust> i = loadInvoiceToAdjust(c, invoiceId, std::nullopt);
    return i ? invoiceEntry(i->ID, i->Total, i->applied) : core::ListEntry{QString::number(invoiceId), invoiceId};
}

std::optional<InvoiceToAdjust> loadInvoiceToAdjust(db::Connection& c, int invoiceId,
                                                   const std::optional<int>& heldReceipt)
{
    // The IS NULL test keeps payments without a receipt in the sum; in SQL, NULL <> ? is not true
    // and would drop them.
    db::Query q(c, u"SELECT i.ID, i.InvoiceDate, i.Total, i.TermDiscountDays, i.TermDiscount, "
                   "(SELECT SUM(p.Amount + p.Adjustment) FROM Payments p WHERE p.Invoice = i.ID "
                   "AND (p.ReceivePaymentID IS NULL OR p.ReceivePaymentID <> ?)) AS Applied "
                   "FROM Invoice i WHERE i.ID = ?"_s);
    // A receipt ID no row has leaves every payment in.
    q.exec({heldReceipt.value_or(0), invoiceId});
    if (!q.next())
        return std::nullopt;
    InvoiceToAdjust i;
    i.ID = q.toInt(u"ID"_s);
    i.InvoiceDate = q.date(u"InvoiceDate"_s);
    i.Total = q.money(u"Total"_s);
    i.applied = q.money(u"Applied"_s);
    i.TermDiscountDays = q.optionalInt(u"TermDiscountDays"_s);
    i.TermDiscount = q.optionalMoney(u"TermDiscount"_s);
    return i;
}

std::optional<Money> proposedDiscount(const InvoiceToAdjust& invoice, const QDate& paymentDate)
{
    // QDate::daysTo returns 0 for an invalid date, so an undated invoice would otherwise pass the
    // day limit below.
    if (!invoice.TermDiscountDays || !invoice.TermDiscount || !invoice.InvoiceDate.isValid())
        return std::nullopt;
    // With 10 discount days, an invoice of 1 March still qualifies on 11 March (10 > 10 is false)
    // but not on 12 March.
    if (invoice.InvoiceDate.daysTo(paymentDate) > *invoice.TermDiscountDays)
        return std::nullopt;
    // Rounded once, after the multiplication: 2 % of a 250.25 balance is 5.005, which becomes
    // 5.01.
    return (ExactMoney(invoice.balance()) * ExactMoney::percent(*invoice.TermDiscount))
        .rounded(2, format::Rounding::HalfAwayFromZero);
}

} // namespace receivables
