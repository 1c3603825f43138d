#pragma once

#include "platform/format/Money.h"
#include "purchasing/PurchaseOrderDocument.h"
#include "purchasing/PurchaseOrderLine.h"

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

// A PurchaseOrder row. Texts that are NULL read as "", dates as invalid,
// money as 0.
struct StoredPurchaseOrder {
    int PO = 0;
    QString Status;
    QString Vendor;
    QDate PODate;
    QDate ShipDate;
    QString ETA; // as typed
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
    QString Memo;
};

std::optional<StoredPurchaseOrder> readPurchaseOrder(db::Connection& c, int po);

// The order's lines by number, each with its extensions worked out from its
// quantity (the stored ones are not read) and, as "Printed", the yards of
// every roll record made for it, whatever the roll's state. NULL figures
// read as 0, NULL texts as "".
QList<PurchaseOrderLine> readPurchaseOrderLines(db::Connection& c, int po);

// The distinct receiver numbers of the order's rolls that are not received
// yet (received false) or received (true), deleted rolls included.
QStringList receiverNumbers(db::Connection& c, int po, bool received);

// The item of that name, for a new line.
std::optional<ItemCosting> itemCosting(db::Connection& c, const QString& name);

// The kit's items that exist, are active and come from the vendor, by name.
QList<ItemCosting> kitItemsOfVendor(db::Connection& c, const QString& kit, const QString& vendor);

} // namespace purchasing
