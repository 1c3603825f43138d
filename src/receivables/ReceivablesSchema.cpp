#include "receivables/ReceivablesSchema.h"

#include "platform/db/Schema.h"

using namespace Qt::StringLiterals;

namespace receivables {

void declareSchema(db::Schema& s)
{
    // One received payment (a receipt, an invoice adjustment or a converted
    // down payment).
    s.table(u"ReceivePayment"_s)
        .id()
        .text(u"Customer"_s)
        .date(u"PaymentDate"_s)
        .money(u"Amount"_s)
        .text(u"PaymentMethod"_s)
        .text(u"ReferenceNumber"_s)
        .text(u"Note"_s)
        .text(u"EnteredBy"_s)
        .dateTime(u"EnteredDate"_s)
        .text(u"EditedBy"_s)
        .dateTime(u"EditedDate"_s)
        .version() // covers its applications (Payments)
        .index(u"ix_receivepayment_customer"_s, {u"Customer"_s});

    // A payment's share of one invoice. The customer payments report lists
    // every column in the table's order, so the order below is part of it.
    // Every paid-amount rule sums Amount + Adjustment: neither may be NULL.
    s.table(u"Payments"_s)
        .id()
        .integer(u"ReceivePaymentID"_s)
        .integer(u"Invoice"_s)
        .figure(u"Amount"_s, db::ColumnType::Money)
        .date(u"EntryDate"_s)
        .figure(u"Adjustment"_s, db::ColumnType::Money)
        .text(u"Method"_s)
        .text(u"CheckNum"_s)
        .text(u"Customer"_s)
        .text(u"EnteredBy"_s)
        // By invoice, with what each payment brought: an invoice's open
        // amount is read from the index alone.
        .index(u"ix_payments_invoiceamount"_s, {u"Invoice"_s, u"Amount"_s, u"Adjustment"_s})
        .index(u"ix_payments_receivepaymentid"_s, {u"ReceivePaymentID"_s})
        .index(u"ix_payments_entrydate"_s, {u"EntryDate"_s})
        // By customer and date, with the amounts: what a customer paid before
        // a statement's period is summed from the index alone.
        .index(u"ix_payments_customeramount"_s, {u"Customer"_s, u"EntryDate"_s, u"Amount"_s, u"Adjustment"_s});

    // Version 23: the index by invoice carries the amounts and takes the
    // place of the one without them.
    s.upgrade(23, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_payments_invoice"_s); });
    // Version 27: the index by customer and date carries the amounts and
    // takes the place of the one without them.
    s.upgrade(27, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_payments_customer"_s); });
}

} // namespace receivables
