#pragma once

#include "platform/db/RowVersion.h"
#include "platform/format/Limits.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// One physical roll (a RollSN row; its ID is the serial number) and the rule
// for a roll in stock. Rows are never removed: a roll leaves stock by being
// shipped or marked deleted.
namespace rolls {

// RollSN is a versioned record: every writer of a roll raises its version.
inline const db::VersionedRow VersionedRoll{QStringLiteral("RollSN"), QStringLiteral("ID")};

// A roll as stored. A NULL text reads as "", a NULL number as nothing, a
// NULL date as an invalid one and a NULL flag as not set.
struct StoredRoll {
    qint64 ID = 0;
    QString ALU;
    std::optional<int> ItemID;
    QString ItemName;
    QString Description;
    QString CategoryName;
    QString Vendor;
    QString VendorPartNumber;
    std::optional<Money> Weight;
    std::optional<Money> CostPerYard;
    std::optional<Money> Yards;
    QString ReceiverNumber;
    std::optional<int> POID;
    std::optional<int> PORow;
    QString Location;
    QString WarehouseLocation;
    QDateTime PrintedDate;
    QString PrintedBy;
    bool Received = false;
    QDateTime ReceivedDate;
    QString ReceivedBy;
    bool Shipped = false;
    std::optional<int> ShipmentID;
    QDate ShipDate;
    bool Deleted = false;
    QString DeletedBy;
    QDateTime DeletedDate;
    QDateTime WarehouseScannedDate;
    QString WarehouseScannedBy;
    qint64 Version = 0;

    db::LoadedRow loadedRow() const { return {ID, Version}; }
};

// The roll with that serial number; none when there is no such row.
std::optional<StoredRoll> loadRoll(db::Connection& c, qint64 id);

// A text written into a roll: what a box or a copied column holds, empty
// text (never NULL) when it holds nothing.
inline QString rollText(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// A roll's number (PO, PO row, shipment) as shown and printed: empty when
// it has none.
inline QString rollNumberText(const std::optional<int>& n)
{
    return n ? QString::number(*n) : QString();
}

// A roll's number (PO, PO row) as typed, read by its field: empty is 0;
// text that is no whole number the field takes throws format::RangeError
// naming it, never read as 0 or rounded.
qint64 typedRollNumber(const format::NumberField& field, const QString& typed);

// The roll's PO and its row as one list cell, "POID-PORow".
inline QString poRowText(const std::optional<int>& poId, const std::optional<int>& poRow)
{
    return rollNumberText(poId) + u'-' + rollNumberText(poRow);
}

// A roll in stock: received, not shipped and not deleted.
bool isOnHand(const StoredRoll& roll);

// What a roll takes from its item when the item is chosen for it.
struct RollItemDefaults {
    QString Description;
    QString Category;
    std::optional<Money> YardsPerRoll;
};
// The item's; none when there is no such item.
std::optional<RollItemDefaults> loadRollItemDefaults(db::Connection& c, int itemId);

} // namespace rolls
