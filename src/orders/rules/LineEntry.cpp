/*
 * Turns the raw texts of the line-entry fields into an OrderLine and decides whether it may
 * replace a stored one. lineFromEntry parses and builds the line, checkLineUpdate compares it with
 * the stored line, and lineUpdateText words a refusal. A kit takes its own path: kitQuantity reads
 * the typed yards, and withKitQuantityAdded raises a line that already holds the item. Both paths
 * finish in withExtensions, so the extensions follow the quantity.
 */
#include "orders/rules/LineEntry.h"

#include "platform/format/Conversions.h"
#include "platform/format/Limits.h"

using namespace Qt::StringLiterals;

namespace orders {

bool lineChangesAllowed(const QString& status)
{
    return status.isEmpty() || status == u"Open"_s;
}

std::optional<OrderLine> lineFromEntry(const LineEntry& e, int lineNumber, bool newLine)
{
    if (e.ItemName.isEmpty() || e.Quantity.isEmpty() || e.PriceEach.isEmpty())
        return std::nullopt;
    // Both numbers are read before the ID is judged, so one beyond its limit throws even when the
    // item has no valid ID.
    const std::optional<Money> quantity = format::typedNumber(format::fields::Quantity, e.Quantity);
    const std::optional<Money> price = format::typedNumber(format::fields::PriceEach, e.PriceEach);
    // A line must name its item: a pick that found no item row left no ID.
    bool idOk = false;
    const int itemId = e.Item.trimmed().toInt(&idOk);
    if (!quantity || !price || !idOk || itemId <= 0)
        return std::nullopt;

    OrderLine l;
    l.ItemNumber = lineNumber;
    l.ItemName = e.ItemName;
    l.VendorPartNumber = e.VendorPartNumber;
    l.ItemDescription = e.ItemDescription;
    l.Quantity = *quantity;
    // The hidden figures the item pick wrote; an empty one counts as none.
    l.Shipped = newLine ? Money() : format::toMoney(e.Shipped).value_or(Money());
    l.PriceEach = *price;
    l.WeightEach = format::toMoney(e.WeightEach).value_or(Money());
    l.Item = itemId;
    l.CostEach = format::toMoney(e.CostEach).value_or(Money());
    l.Category = e.Category;
    // Stays optional, unlike the weight and cost above: an empty text means no roll size, not a
    // size of 0.
    l.YardsPerRoll = format::toMoney(e.YardsPerRoll);
    l.PromiseDate = e.PromiseDate;
    l.ItemStatus = e.ItemStatus;
    l.ExpectedShipDate = e.ExpectedShipDate;
    return withExtensions(l);
}

LineUpdate checkLineUpdate(const OrderLine& stored, const OrderLine& entered)
{
    // This test comes first and leaves the item out, so another item entered with the same six
    // values is reported as Unchanged, not OtherItem.
    if (stored.Quantity == entered.Quantity && stored.PriceEach == entered.PriceEach
        && stored.PromiseDate == entered.PromiseDate && stored.ExpectedShipDate == entered.ExpectedShipDate
        && stored.ItemStatus == entered.ItemStatus && stored.ItemDescription == entered.ItemDescription)
        return LineUpdate::Unchanged;
    if (stored.ItemName != entered.ItemName)
        return LineUpdate::OtherItem;
    // With 40 yards shipped, a new quantity of 40 passes and 39.5 is refused.
    if (stored.Shipped > entered.Quantity)
        return LineUpdate::BelowShipped;
    return LineUpdate::Allowed;
}

QString lineUpdateText(LineUpdate result)
{
    switch (result) {
    case LineUpdate::Allowed: break;
    case LineUpdate::Unchanged: return u"Line Item data has not changed."_s;
    case LineUpdate::OtherItem: return u"You cannot change the item."_s;
    case LineUpdate::BelowShipped: return u"Quantity ordered can't be less than quantity shipped."_s;
    }
    return {};
}

QString lineUpdateTitle()
{
    return u"Cannot Change Item"_s;
}

std::optional<Money> kitQuantity(const QString& typed, const format::NumberField& field)
{
    const std::optional<Money> n = format::typedNumber(field, typed);
    if (!n)
        return std::nullopt;
    // A quantity that rounds to no yards would enter lines of nothing.
    const Money whole = n->rounded(0, format::Rounding::HalfEven);
    // Tested after rounding: 0.5 goes to the even 0 and gives nothing, while 0.6 becomes 1.
    if (whole.isZero())
        return std::nullopt;
    return whole;
}

OrderLine withKitQuantityAdded(OrderLine line, const Money& quantity)
{
    line.Quantity += quantity;
    // The limit is checked on the sum, since two quantities within it can pass it together. The
    // line is a copy, so a throw leaves the caller's line as it was.
    format::requireAccepted(format::fields::Quantity, line.Quantity, line.ItemNumber);
    return withExtensions(line);
}

} // namespace orders
