#pragma once

#include "platform/core/ListEntry.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// What the Adjust Invoice window reads of a customer's invoices: the list it
// chooses from, an invoice's balance by its payment rows, and the terms
// discount it proposes.
namespace receivables {

// The text of an invoice whose payment rows add up to its total exactly.
inline constexpr auto PaidSuffix = " - Paid";

// The customer's invoices dated from `accessDate` on, by number, paid ones
// included: each keyed by its ID and shown as the ID, followed by " - Paid"
// when amount plus adjustment of its payment rows equals its total exactly.
QList<core::ListEntry> adjustableInvoices(db::Connection& c, const QString& customer, const QDate& accessDate);
// One invoice's entry as that list shows it (for a held receipt's invoice the list lacks).
core::ListEntry adjustableInvoice(db::Connection& c, int invoiceId);

struct InvoiceToAdjust {
    int ID = 0;
    QDate InvoiceDate;
    Money Total;
    Money applied; // amount plus adjustment of its payment rows
    std::optional<int> TermDiscountDays;
    std::optional<Money> TermDiscount; // a percent: 2 is 2 %

    Money balance() const { return Total - applied; }
};
// The invoice with what its payment rows apply, leaving out those of
// receipt `heldReceipt` (the receipt the window holds, whose own
// application its amounts replace). None when there is no such invoice.
std::optional<InvoiceToAdjust> loadInvoiceToAdjust(db::Connection& c, int invoiceId,
                                                   const std::optional<int>& heldReceipt);

// The terms discount on the invoice's balance for a payment on
// `paymentDate`: balance x TermDiscount / 100, rounded to cents half away
// from zero, when the payment comes no more than TermDiscountDays days
// after the invoice date (one before it counts too). None when the invoice's
// terms have no discount days or no discount.
std::optional<Money> proposedDiscount(const InvoiceToAdjust& invoice, const QDate& paymentDate);

} // namespace receivables
