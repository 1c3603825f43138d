/*
 * Lists the stock items with their on hand at one location and posts the differences a count found
 * there. The save takes differences, not counted totals, and hands them to the stock ledger as
 * movements. It does not test the description itself, so checkQuantityCount has to be called
 * before it.
 */
#include "rolls/rules/QuantityCount.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Limits.h"
#include "rolls/rules/ListColumns.h"

using namespace Qt::StringLiterals;

namespace rolls {

// The location is matched in the join, not in WHERE, so an item with no stock row there is still
// listed, with a NULL quantity.
db::BoundStatement locationItemsStatement(const QString& location)
{
    // At most one stock row per item and location.
    return {u"SELECT Item.ID, Item.Name, ItemLocation.Quantity, Item.Description, Item.Category, Item.Vendor "
            "FROM Item LEFT JOIN ItemLocation ON ItemLocation.Item = Item.ID AND ItemLocation.Location = ? "
            "WHERE Item.Inactive <> 1 AND Item.NonInventory = 0 ORDER BY Item.Name"_s,
            {db::nameKey(location)}};
}

QList<CountItemLine> loadLocationItems(db::Connection& c, const QString& location)
{
    // Every item there is, thousands of them.
    db::Query q(c, locationItemsStatement(location), db::Query::Rows::AllAtOnce);
    q.exec();
    // Follows the order of the SELECT list; change both together.
    enum Col { ID, Name, Quantity, Description, Category, Vendor };
    listcolumns::SharedTexts shared;
    return listcolumns::readRows<CountItemLine>(q, [&](CountItemLine& line) {
        line.ID = q.value(ID).toInt();
        line.Name = q.text(Name);
        line.Quantity = q.optionalMoney(Quantity);
        line.Description = q.text(Description);
        // Categories and vendors repeat from item to item, so equal texts share one copy.
        line.Category = shared(q, Category);
        line.Vendor = shared(q, Vendor);
    });
}

Money shownOnHand(const std::optional<Money>& quantity)
{
    // The added 0.001 lifts a half cent before rounding: 12.345 becomes 12.346 and shows 12.35,
    // where half-even alone would give 12.34.
    return (quantity.value_or(Money()) + Money::fromUnits(10)).roundedHalfEven();
}

QString countCheckText(CountCheck check)
{
    switch (check) {
    case CountCheck::Ok:
        return {};
    case CountCheck::DescriptionRequired:
        return u"Description is a required fields"_s;
    case CountCheck::DescriptionNotCounted:
        return u"The description may not begin with Ship, Purc or Orde."_s;
    }
    return {};
}

QString countCheckTitle(CountCheck check)
{
    // Keep the cases in step with countCheckText, which supplies the message for this title.
    switch (check) {
    case CountCheck::Ok:
        return {};
    case CountCheck::DescriptionRequired:
        return u"Required Fields"_s;
    case CountCheck::DescriptionNotCounted:
        return u"Invalid Entry"_s;
    }
    return {};
}

CountCheck checkQuantityCount(const QString& description)
{
    // Trimmed for the test only. DescriptionNotCounted comes from checkRollCount, not from here.
    return description.trimmed().isEmpty() ? CountCheck::DescriptionRequired : CountCheck::Ok;
}

void saveQuantityCount(db::Connection& c, const QString& location, const QString& description, const QDate& day,
                       const QList<ItemAdjustment>& adjustments, const ledger::PostedBy& by)
{
    // A loop of its own, so one difference out of range throws before any movement is posted.
    for (const ItemAdjustment& a : adjustments)
        format::requireAccepted(format::fields::Adjustment, a.adjustment);
    QList<ledger::StockMovement> movements;
    const QString notes = ledger::ledgerNotes::inventoryAdjustment(description);
    // Differences of 5, 0 and -2 make two movements; an item counted as expected gets none.
    for (const ItemAdjustment& a : adjustments)
        if (!a.adjustment.isZero())
            movements.append({.item = a.item, .location = location, .onHand = a.adjustment, .notes = notes, .entryDate = day});
    // One transaction (the ledger's), the movements relative to what is stored.
    ledger::StockLedger::post(c, movements, by);
}

} // namespace rolls
