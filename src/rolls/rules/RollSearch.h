#pragma once

#include "platform/db/Keyset.h"
#include "platform/format/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
class Query;
}

// The roll navigator's search: the rolls not deleted that its filters find,
// received or not, by item name, place in the location and serial.
namespace rolls {

// The filters as the window's boxes hold them; an empty text filters
// nothing. The purchase order number is read by its field
// (format::fields::RollPO): text that is no whole number it takes is
// refused. The serial is read as its label prints it or as its number
// (ledger::readRollSerial); other text is refused. The shipment is read as
// the workstation reads numbers, a text that is none as 0 (which finds no
// roll); the warehouse place is found anywhere in the roll's, as typed (%
// and _ are characters like any other).
struct RollFilter {
    bool withYards = true;         // "Only Show Rolls with Qty": more than 0 yards
    std::optional<int> itemId;     // the item chosen
    QString category;              // only while "Category" is ticked
    QString location;
    QString receiverNumber;
    QString po;                    // the purchase order number
    QString shipmentId;            // a shipment's rolls (shipped ones, whatever `shipped` says)
    bool shipped = false;          // shipped rolls instead of those not shipped
    QString warehouseLocation;
    QString serial;                // "SN00001234", "1234" or "00001234"
};

// The rolls found, by item name, warehouse place and serial, as the
// navigator's list reads them a screen at a time; a sort by a column of the
// list orders by that column. A purchase order number its field refuses,
// or a serial that is none, throws format::RangeError naming it.
db::KeysetList rollSearchList(const RollFilter& filter);

// What the navigator says when its search lists no roll: that no roll has
// the serial searched for ("There is no roll SN00021768."), that that roll
// is not among those the other filters find, or that no roll meets the
// filters; and the title of its box.
QString noRollFoundText(db::Connection& c, const RollFilter& filter);
QString noRollFoundTitle();

// A roll as the navigator lists it.
struct RollListLine {
    qint64 ID = 0;
    QString ItemName;
    QString Description;
    QString CategoryName;
    std::optional<Money> Yards;
    std::optional<bool> Received; // none for NULL
    std::optional<bool> Shipped;
    QString WarehouseLocation;
    QString ReceiverNumber;
    std::optional<int> POID;
    std::optional<int> PORow;
    QString PrintedBy;
    QDate PrintedDate;  // the day and the time of day of PrintedDate
    QTime PrintedTime;
};
// A roll of the list from a row of its query.
RollListLine readRollListLine(const db::Query& q);

} // namespace rolls

// Moved in memory as it stands when a list of them grows.
Q_DECLARE_TYPEINFO(rolls::RollListLine, Q_RELOCATABLE_TYPE);
