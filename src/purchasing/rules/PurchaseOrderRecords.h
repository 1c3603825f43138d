#pragma once

#include "platform/db/RowVersion.h"
#include "platform/format/Money.h"
#include "purchasing/rules/PurchaseOrderDocument.h"
#include "purchasing/rules/PurchaseOrderLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

// What the purchase order window reads of stored orders, rolls and items.
// Names are bound values, compared without regard to letter case and
// trailing blanks.
namespace purchasing {

// The header of a purchase order, as the window shows it and the save
// writes it. Read from a PurchaseOrder row, texts that are NULL read as "",
// dates as invalid, money as 0.
struct PurchaseOrderHeader {
    QString Vendor;
    QDate PODate;
    QDate ShipDate;
    QString ETA; // a date held as text: "M/d/yyyy", "" when none
    QString TrackNumber;
    QString ShipToLocation;
    QString ShipTo;
    QString ShipToAddress1;
    QString ShipToAddress2;
    QString ShipToCity;
    QString ShipToState;
    QString ShipToZip;
    Money Freight;
    Money Misc;
    Money SubTotal; // stored rounded to cents, as the "#,##0.00" text the window shows
    Money Total;
    Money TotalWeight;
    QString Memo;
};

// A PurchaseOrder row.
struct StoredPurchaseOrder : PurchaseOrderHeader {
    int PO = 0;
    QString Status;
    qint64 Version = 0; // what the save writes over (db::RowVersion)
};

// The stored purchase orders, versioned by their number.
inline const db::VersionedRow VersionedPurchaseOrder{QStringLiteral("PurchaseOrder"), QStringLiteral("PO")};

std::optional<StoredPurchaseOrder> loadPurchaseOrder(db::Connection& c, int po);

// The order's lines by number, each with its extensions worked out from its
// quantity (the stored ones are not read) and, as "Printed", the yards of
// every roll record made for it, whatever the roll's state. NULL figures
// read as 0, NULL texts as "".
QList<PurchaseOrderLine> loadPurchaseOrderLines(db::Connection& c, int po);

// The distinct receiver numbers of the order's rolls that are not received
// yet (received false) or received (true), deleted rolls included.
QStringList receiverNumbers(db::Connection& c, int po, bool received);

// The rolls of the order and receiver number that are not received yet
// (received false) or received (true), deleted ones left out, by item.
QList<OrderRoll> loadOrderRolls(db::Connection& c, int po, const QString& receiverNumber, bool received);

// What keeps stored line `number` of order `po` in the order: its stored
// receipts, the rolls made for it, or the receipts and rolls of the lines
// after it, which name their lines by the numbers that removing it would
// change.
enum class LineRemovalCheck {
    Ok,
    Received,   // "One or more Receipts exists for this Order. …"
    HasRolls,   // rolls were made for the line
    LaterLines, // a later line has receipts or rolls
};
LineRemovalCheck checkLineRemoval(db::Connection& c, int po, int number);
// The refusal's message (titled "Cannot Delete Line Item"); "" for Ok.
QString lineRemovalText(LineRemovalCheck result);

// The item of that name, for a new line.
std::optional<ItemCosting> itemCosting(db::Connection& c, const QString& name);

// The kit's items that exist, are active and come from the vendor, by name.
QList<ItemCosting> kitItemsOfVendor(db::Connection& c, const QString& kit, const QString& vendor);

} // namespace purchasing
