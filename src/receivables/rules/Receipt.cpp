#include "receivables/rules/Receipt.h"

#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace receivables {

namespace {

QVariant money(const Money& m)
{
    return QVariant::fromValue(m);
}

// The sum keeps the column's four places (SQLite adds in binary floating point).
const QString RaisePaidSql = u"UPDATE Invoice SET Paid = ROUND(Paid + ?, 4) WHERE ID = ?"_s;

} // namespace

SavedReceipt saveReceipt(db::Connection& c, const Receipt& r, const ReceiptBy& by)
{
    db::Transaction tx(c);
    SavedReceipt saved;
    saved.receiptId = int(db::insertRowReturningId(c, u"ReceivePayment"_s,
                                                   {{u"EnteredBy"_s, by.user},
                                                    {u"EnteredDate"_s, by.now},
                                                    {u"EditedBy"_s, by.user},
                                                    {u"EditedDate"_s, by.now},
                                                    {u"Customer"_s, r.Customer},
                                                    {u"PaymentDate"_s, r.PaymentDate},
                                                    {u"Amount"_s, money(r.Amount)},
                                                    {u"PaymentMethod"_s, r.PaymentMethod},
                                                    {u"ReferenceNumber"_s, r.ReferenceNumber},
                                                    {u"Note"_s, r.Note}}));
    db::Query raise(c, RaisePaidSql);
    db::Query apply(c, db::insertSql(u"Payments"_s, {u"ReceivePaymentID"_s, u"Invoice"_s, u"Amount"_s, u"EntryDate"_s,
                                                      u"Adjustment"_s, u"Method"_s, u"CheckNum"_s, u"Customer"_s,
                                                      u"EnteredBy"_s}));
    for (const PaymentApplication& a : r.applications) {
        raise.exec({money(a.Amount + a.Adjustment), a.Invoice});
        apply.exec({saved.receiptId, a.Invoice, money(a.Amount), r.PaymentDate, money(a.Adjustment), r.PaymentMethod,
                    r.ReferenceNumber, r.Customer, by.user});
        if (!saved.invoicesPaid.contains(a.Invoice))
            saved.invoicesPaid.append(a.Invoice);
    }
    tx.commit();
    return saved;
}

} // namespace receivables
