#include "orders/rules/OrderTotals.h"

#include "ledger/InvoiceTotals.h"
#include "platform/format/Conversions.h"

namespace orders {

Money amountOrZero(const QString& typed)
{
    return format::toMoney(typed).value_or(Money());
}

OrderTotals orderTotals(const QList<OrderLine>& lines, const ChargeTexts& charges)
{
    OrderTotals t;
    for (const OrderLine& l : lines) {
        t.totalWeight += l.WeightExt;
        t.subtotal += l.PriceExt;
        t.totalCost += l.CostExt;
    }
    t.total = ledger::unroundedTotal({.subtotal = t.subtotal,
                                      .freight = amountOrZero(charges.freight),
                                      .miscellaneous = amountOrZero(charges.miscellaneous),
                                      .discountPercent = amountOrZero(charges.discountPercent),
                                      .taxPercent = amountOrZero(charges.taxPercent)});
    return t;
}

std::optional<Money> balanceAfterPayment(const Money& total, const Money& payment)
{
    if (!payment.isZero() && payment > total)
        return std::nullopt;
    return total - payment;
}

} // namespace orders
