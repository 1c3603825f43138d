#pragma once

#include "platform/format/Money.h"

namespace db {
class Connection;
}

namespace ledger {

// What a document's total is made of. The percents are percents (5 = 5 %).
struct Charges {
    Money subtotal = {};
    Money freight = {};
    Money miscellaneous = {};
    Money discountPercent = {};
    Money taxPercent = {};
};

// The one total rule of orders, shipments and invoices: the discount percent
// comes off the subtotal and the tax percent is charged on the rest,
//   (Subtotal + Freight + Misc - Subtotal x Discount / 100) x (1 + Tax / 100),
// computed exactly and rounded to cents half away from zero (totals are
// stored as the "#,##0.00" figure). Every writer of Invoice.Total uses it.
Money invoiceTotal(const Charges& charges);

// The same rule rounded only to the ten-thousandth (half away from zero): the
// total the order window shows while the order is written, before a save
// stores it rounded to cents.
Money unroundedTotal(const Charges& charges);

// Every invoice of an order, after an order save: the subtotal from the
// shipment's lines at the order lines' current prices (each line by
// format::lineAmount), the total by invoiceTotal, and Revision raised by 1.
void RecalculateOrderInvoices(db::Connection& c, int orderId);

// One invoice, before it is printed or shown: each line is rounded half away
// from zero after moving 0.001 one way, the sign being decided once on the
// invoice's sum; then the total by invoiceTotal. Revision stays. (On an
// invoice that mixes sales and returns the two recomputations may differ by
// a cent; both are kept as the business has them.)
void RecalculateInvoiceTotal(db::Connection& c, int invoiceId);

// The invoice was printed or shown on screen.
void MarkInvoicePrinted(db::Connection& c, int invoiceId);

// "Update Invoice Totals": RecalculateInvoiceTotal for every invoice whose
// stored total differs from what was paid on it (or has none), in the order
// customer, invoice date, invoice number. One transaction, which locks
// every invoice first (ledger::SaveLocks).
void UpdateInvoiceTotals(db::Connection& c);

// "Update Invoice Payments": every invoice's Paid becomes the sum of its
// payment rows (amount plus adjustment) rounded to cents; 0 without any.
// Every invoice is locked first, so a receipt under way is counted.
void UpdateInvoicePayments(db::Connection& c);

} // namespace ledger
