#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/EntryList.h"
#include "platform/db/Keyset.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

namespace db {
class Connection;
class Query;
}

// The stored purchase orders as the purchase order navigator finds and lists
// them, and the orders and receipts the purchasing report dialogs offer.
// Every value is bound; names are compared as the database compares them.
namespace purchasing {

// The navigator's search. An empty text, and an unticked date range, filter
// nothing; nothing dated before `accessDate` is ever listed.
struct PurchaseOrderFilter {
    QString vendor;
    QString status;
    bool byPODate = false; // "PO Date" ticked: the order dates from startDate to endDate
    QDate startDate;       // raised to accessDate when earlier
    QDate endDate;
    QString poNumber;      // typed digits found anywhere in the number, taken literally
    QDate accessDate;
};

// The search: the orders the filter finds, by vendor and number, as the
// navigator's list reads it a screen at a time; a sort by a column of the
// list orders by that column.
db::KeysetList purchaseOrderSearchList(const PurchaseOrderFilter& filter);

// A purchase order as the navigator lists it. A NULL column reads as "",
// an invalid date or nothing.
struct PurchaseOrderListLine {
    int PO = 0;
    QString Vendor;
    QDate PODate;
    QDate ShipDate;
    QString ETA;
    QString TrackNumber;
    QString Status;
    std::optional<Money> Total;
    QString ShipToLocation;
    std::optional<Money> TotalCubes;
    std::optional<Money> TotalWeight;
};
// An order of the list from a row of its query.
PurchaseOrderListLine readPurchaseOrderListLine(const db::Query& q);

// The stored lines of order `po`, by line number, with their stored figures.
db::BoundStatement purchaseOrderItemListStatement(int po);

struct PurchaseOrderItemListLine {
    int ItemNumber = 0;
    QString ItemName; // the line's item, by its name
    QString VendorPartNumber;
    std::optional<Money> Quantity;
    std::optional<Money> Received;
    std::optional<Money> PriceEach;
    std::optional<Money> PriceExt;
    std::optional<Money> WeightEach;
    std::optional<Money> WeightExt;
    QString DueDate;
    QString Note;
    QDate DueDate2;
};
QList<PurchaseOrderItemListLine> loadPurchaseOrderItemList(db::Connection& c, int po);

// One stored receipt: receipt number PODateCount of ReceiptDate of order PO.
struct PurchaseOrderReceipt {
    int PO = 0;
    QDate ReceiptDate;
    int PODateCount = 0;

    bool operator==(const PurchaseOrderReceipt&) const = default;
};

// The receipts dated from `accessDate` on, by order, day and number, each
// shown "PO  -  M/d/yyyy  -  n" and keyed by its PurchaseOrderReceipt, as a
// list read a screen at a time; typed digits find the first receipt of an
// order whose number begins with them.
db::EntryList purchaseOrderReceipts(const QDate& accessDate);

// The numbers of the orders dated from `accessDate` on, ascending, each
// keyed by itself, as a list read a screen at a time.
db::EntryList purchaseOrderNumbers(const QDate& accessDate);

} // namespace purchasing

Q_DECLARE_METATYPE(purchasing::PurchaseOrderReceipt)
