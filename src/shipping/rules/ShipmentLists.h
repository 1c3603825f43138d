#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/EntryList.h"
#include "platform/db/Keyset.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
class Query;
}

// The saved shipments as the shipment navigator finds and lists them, and
// the shipments the shipping document dialogs offer. Every value is bound;
// typed texts are found literally.
namespace shipping {

// The navigator's search. An empty text, no ID and an unticked date range
// filter nothing; nothing shipped before `accessDate` is ever listed.
struct ShipmentFilter {
    QString customer;    // the order's customer, the whole name
    QString orderNumber; // found anywhere in the order number
    QString trackNumber; // found anywhere in the tracking numbers
    QString vendorPO;    // found anywhere in a roll entry's vendor PO
    QString pattern;     // found anywhere in a line's item name
    std::optional<int> shipmentId;
    std::optional<int> orderId;
    bool byShipDate = false; // "Ship Date" ticked: from startDate to endDate
    QDate startDate;         // raised to accessDate when earlier
    QDate endDate;
    QDate accessDate;
};

// The search: one row per shipment found, by customer, order number and
// shipment, as the navigator's list reads it a screen at a time; a sort by
// a column of the list orders by that column.
db::KeysetList shipmentSearchList(const ShipmentFilter& filter);

// A shipment as the navigator lists it; its order's columns are empty when
// the order is missing, InvoiceID none when it has no invoice.
struct ShipmentListLine {
    QString Customer;
    QString OrderNumber;
    int ShipmentID = 0;
    QDate ShipDate;
    std::optional<int> OrdersID;
    QString FreightTerms;
    QString shipTo;  // "ShipTo, Address1, Address2, City, State Zip", parts left empty dropped
    QString TrackNumber;
    std::optional<int> InvoiceID;
    QString invoiced; // the Invoiced flag as shown: "Yes", "No", "" when empty
};
// A shipment of the list from a row of its query.
ShipmentListLine readShipmentListLine(const db::Query& q);

// What keeps shipments off one bill of lading: the first of customer,
// freight terms and ship-to on which they differ. Each is compared with the
// first shipment's that is not empty (an empty one before it is passed over).
enum class BillOfLadingMismatch { None, Customer, FreightTerms, ShipTo };
BillOfLadingMismatch billOfLadingMismatch(const QList<ShipmentListLine>& shipments);

// The lines of one shipment with their roll entries, by line and entry.
db::BoundStatement shipmentLineListStatement(int shipmentId);

// One roll entry of a line (a line stored without entries, as a direct
// sale's, shows once with its own yards). The extensions are those of the
// entry's yards; 0 when the line has no yards stored.
struct ShipmentLineListLine {
    int ItemNumber = 0;
    std::optional<Money> Quantity; // ordered
    Money shipped;                 // the entry's rolls times yards per roll
    QString ItemName;
    QString ItemDescription;
    std::optional<Money> PriceEach;
    Money priceExt;
    QString RollNumber;
    QString PONumber;
    std::optional<Money> WeightEach;
    Money weightExt;
};
QList<ShipmentLineListLine> loadShipmentLineList(db::Connection& c, int shipmentId);

// The IDs of the shipments shipped from `accessDate` on, highest first, each
// keyed by itself (the packing slip and bill of lading dialogs), as a list
// read a screen at a time.
db::EntryList shipmentNumbers(const QDate& accessDate);

} // namespace shipping
