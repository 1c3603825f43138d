#pragma once

#include "ledger/StockLedger.h"
#include "platform/db/BoundStatement.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The stock-take by item quantity: the differences a count of one location
// found, item by item, each a movement of its on-hand stock
// ("INV. ADJ: " and the count's description).
namespace rolls {

// The stock items (not inactive, not non-inventory) by name, with their
// on-hand yards at the location.
db::BoundStatement locationItemsStatement(const QString& location);

struct CountItemLine {
    int ID = 0;
    QString Name;
    std::optional<Money> Quantity; // none without a stock row (or with a NULL one)
    QString Description;
    QString Category;
    QString Vendor;
};
QList<CountItemLine> loadLocationItems(db::Connection& c, const QString& location);

// The on hand the count shows: the stored yards (0 for none) plus 0.001,
// rounded to cents.
Money shownOnHand(const std::optional<Money>& quantity);

// The longest description a count takes.
inline constexpr int CountDescriptionLength = 255;

// The refusals of a count's save, made before anything is written.
enum class CountCheck {
    Ok,
    DescriptionRequired,    // empty, or blanks only
    DescriptionNotCounted,  // begins "Ship", "Purc" or "Orde": the rebuild would skip its rows
};
QString countCheckText(CountCheck check);
QString countCheckTitle(CountCheck check);

// The count by quantity needs a description.
CountCheck checkQuantityCount(const QString& description);

// One item's difference.
struct ItemAdjustment {
    int item = 0;
    Money adjustment;
};

// The count stored in one transaction: each difference that is not 0 moves
// the item's on hand at the location (its stock row added when missing) by
// that much, relative to what is stored then, dated `day`. A difference
// beyond its limit (format::fields::Adjustment) throws format::RangeError,
// nothing written.
void saveQuantityCount(db::Connection& c, const QString& location, const QString& description, const QDate& day,
                       const QList<ItemAdjustment>& adjustments, const ledger::PostedBy& by);

} // namespace rolls

// Moved in memory as it stands when a list of them grows.
Q_DECLARE_TYPEINFO(rolls::CountItemLine, Q_RELOCATABLE_TYPE);
