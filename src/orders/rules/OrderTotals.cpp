/*
 * Adds up an order's lines and puts the sums and charges through the ledger's total functions, so
 * the order window's figures follow the ledger's arithmetic. Charges typed as text are turned into
 * amounts first and then take the same path as amounts already read. The balance check stands
 * apart and works on whatever total it is handed.
 */
#include "orders/rules/OrderTotals.h"

#include "ledger/InvoiceTotals.h"
#include "platform/format/Conversions.h"

namespace orders {

Money amountOrZero(const QString& typed)
{
    return format::toMoney(typed).value_or(Money());
}

QString orderTooLargeText()
{
    return QStringLiteral("The total of this order is too large to store.");
}

OrderTotals orderTotals(const QList<OrderLine>& lines, const OrderCharges& charges)
{
    return format::whenTooLarge(orderTooLargeText(), [&] {
        OrderTotals t;
        for (const OrderLine& l : lines) {
            t.totalWeight += l.WeightExt;
            t.subtotal += l.PriceExt;
            t.totalCost += l.CostExt;
        }
        // The subtotal must be complete here, as both totals start from it. Lines of 1,000 and
        // 500, freight 50, discount 10 % and tax 8 %: (1500 + 50 - 150) x 1.08 = 1512.
        const ledger::Charges all{.subtotal = t.subtotal,
                                  .freight = charges.freight,
                                  .miscellaneous = charges.miscellaneous,
                                  .discountPercent = charges.discountPercent,
                                  .taxPercent = charges.taxPercent};
        t.total = ledger::unroundedTotal(all);
        t.storedTotal = ledger::invoiceTotal(all);
        return t;
    });
}

OrderTotals orderTotals(const QList<OrderLine>& lines, const ChargeTexts& charges)
{
    return orderTotals(lines, OrderCharges{.freight = amountOrZero(charges.freight),
                                           .miscellaneous = amountOrZero(charges.miscellaneous),
                                           .discountPercent = amountOrZero(charges.discountPercent),
                                           .taxPercent = amountOrZero(charges.taxPercent)});
}

std::optional<Money> balanceAfterPayment(const Money& total, const Money& payment)
{
    // A payment of 0 skips the comparison, so a total of -20 still gives a balance of -20, where a
    // payment of 5 gives nothing.
    if (!payment.isZero() && payment > total)
        return std::nullopt;
    return total - payment;
}

} // namespace orders
