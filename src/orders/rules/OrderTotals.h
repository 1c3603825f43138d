#pragma once

#include "orders/rules/OrderLine.h"

#include <QList>
#include <QString>

namespace orders {

// What the order window's charge boxes hold, as typed.
struct ChargeTexts {
    QString freight;
    QString miscellaneous;
    QString discountPercent;
    QString taxPercent;
};

// The charges as amounts and percents (5 = 5 %).
struct OrderCharges {
    Money freight;
    Money miscellaneous;
    Money discountPercent;
    Money taxPercent;
};

// The order's figures from its lines and charges, none rounded to cents but
// the stored total.
struct OrderTotals {
    Money totalWeight; // the lines' weight extensions
    Money subtotal;    // the lines' price extensions
    Money totalCost;   // the lines' cost extensions
    Money total;       // (subtotal + freight + misc - subtotal x discount % / 100) x (1 + tax % / 100)
    Money storedTotal; // the same rounded to cents, as the order stores it (ledger::invoiceTotal)
};

// An amount or percent typed into a box, read as the totals read it: the
// strict reading ("1,500" is 1500, "$12.50" is 12.5); empty text or text
// that is no number counts 0.
Money amountOrZero(const QString& typed);

// "The total of this order is too large to store.": the refusal of an order
// whose figures money cannot hold.
QString orderTooLargeText();

// The totals of the lines with the charges; the total by the one total rule
// (ledger::unroundedTotal), to the ten-thousandth. Figures money cannot hold
// throw format::RangeError with orderTooLargeText().
OrderTotals orderTotals(const QList<OrderLine>& lines, const OrderCharges& charges);
// The same, the charges as typed into the window's boxes (amountOrZero).
OrderTotals orderTotals(const QList<OrderLine>& lines, const ChargeTexts& charges);

// The order balance after a payment: the total less the payment, or nothing
// when the payment is more than the total ("Payment amount cannot be greater
// than Order Total."). A payment of 0 always passes.
std::optional<Money> balanceAfterPayment(const Money& total, const Money& payment);

} // namespace orders
