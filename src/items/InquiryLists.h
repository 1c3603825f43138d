#pragma once

#include "items/InquiryCells.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace db {
class Connection;
}

namespace items {

// The lists under the stock grids of the item inquiries: one statement per
// list for one item, its rows as the list shows them, each cell with its
// value (see inquiryCell). The
// dated lists show nothing dated before `earliest` (the user's access date);
// the roll list is not limited by date.
struct InquiryList {
    QStringList headers;
    QList<grid::Cells> rows;
};

// Item navigator, "Sales Orders": one row per order line of the item whose
// open quantity (ordered less shipped) is at least 0.001 away from zero
// either way, on an order dated on or after `earliest` that is not "Void";
// by order date. The money columns are the order's header figures.
InquiryList openOrderLines(db::Connection& c, int itemId, const QDate& earliest);
namespace salesordercol {
enum Col : int {
    Location, Order, Customer, Phone, OrderDate, ReqShipDate, ETA, QtyOpen, Status, SalesType, SalesRep, Term,
    Subtotal, Freight, Misc, Total,
    Memo,    // hidden
    OrderID, // hidden: the order's ID
};
} // namespace salesordercol

// Item navigator, "Purchase Orders ": one row per line of the item with a
// non-zero open quantity (ordered less received; no tolerance) on a
// purchase order dated on or after `earliest` that is not "Void".
InquiryList openPurchaseLines(db::Connection& c, int itemId, const QDate& earliest);
namespace purchasecol {
enum Col : int {
    PO, Vendor, OrderDate, ShipDate, ETA, Status, ShipLocation,
    Subtotal, Freight, Misc, Total, // the money columns, hidden from users without "Item Entry"
    Memo, QtyOpen, DueDate, Notes,
};
} // namespace purchasecol

// Item navigator, "Rolls": the item's rolls with Received 1, Shipped 0 and
// Deleted 0 exactly (a NULL flag keeps a roll out), by location, yards and
// warehouse location.
InquiryList rollsOnHand(db::Connection& c, int itemId);
namespace rollcol {
enum Col : int { SN, ALU, ReceiverNumber, POLine, Yards, ReceivedDate, Location, WarehouseLocation, Printed };
}

// Item history, "Shipments": the item's shipment lines with a quantity other
// than 0 on shipments dated on or after `earliest`, by ship date.
InquiryList shipmentLines(db::Connection& c, int itemId, const QDate& earliest);
namespace shipmentcol {
enum Col : int { Location, Customer, Shipment, OrderID, ShipDate, LineItem, Qty, Memo };
}

// Item history, "PO Receipts": every line of the item on a purchase order
// dated on or after `earliest`, whatever its status: one row per receipt, a
// line without receipts once with empty receipt columns; by the purchase
// order's ship date.
InquiryList purchaseReceipts(db::Connection& c, int itemId, const QDate& earliest);
namespace receiptcol {
enum Col : int { ShipLocation, PO, Vendor, OrderDate, ShipDate, ReceiptDate, Qty };
}

// Item history, "Adjustments": the item's stock movements entered on or
// after `earliest` that are not document postings (notes beginning "Ship",
// "Purc" or "Orde", letter case ignored; NULL notes are left out too), by
// entry date.
InquiryList manualAdjustments(db::Connection& c, int itemId, const QDate& earliest);
namespace adjustmentcol {
enum Col : int { Location, ID, Date, Qty, Notes, AdjBy };
}

} // namespace items
