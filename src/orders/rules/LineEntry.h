#pragma once

#include "orders/rules/OrderLine.h"
#include "platform/format/Limits.h"

#include <QDate>
#include <QString>
#include <optional>

namespace orders {

// The line-entry fields of the order window, as they stand: what the user
// typed or picked and what the item pick wrote into the hidden fields.
struct LineEntry {
    QString ItemName;         // the chosen item ("" for none)
    QString Item;             // Item.ID, as the pick wrote it
    QString VendorPartNumber;
    QString ItemDescription;
    QString Quantity;         // as typed
    QString Shipped;          // the line's shipped yards ("" on a new line)
    QString PriceEach;        // as typed
    QString WeightEach;
    QString CostEach;
    QString Category;
    QString YardsPerRoll;
    QDate PromiseDate;
    QString ItemStatus;
    QDate ExpectedShipDate;
};

// The text "(Add New Item)" of the item list: no item to add.
inline constexpr auto AddNewItemEntry = "(Add New Item)";

// Lines may be added or changed while the order is new ("") or "Open";
// an order of any other status is reopened first.
bool lineChangesAllowed(const QString& status);

// The line the fields describe, numbered `lineNumber`: an item with its ID,
// a quantity and a price that read as numbers (the strict reading: "1,500"
// is 1500). Nothing when the fields are incomplete: the kit, if one is
// chosen, is entered instead. A quantity or price beyond its limit
// (format::fields) throws format::RangeError naming it. The extensions are
// worked out; a new line (`newLine`) has shipped nothing yet.
std::optional<OrderLine> lineFromEntry(const LineEntry& entry, int lineNumber, bool newLine);

// What writing the fields over a stored line would do.
enum class LineUpdate {
    Allowed,
    Unchanged,    // "Line Item data has not changed."
    OtherItem,    // "You cannot change the item."
    BelowShipped, // "Quantity ordered can't be less than quantity shipped."
};
// `entered` over `stored`: unchanged when quantity, price, description,
// status and both dates are the same values; an update never changes the
// item; the quantity may come down to what has shipped, not below.
LineUpdate checkLineUpdate(const OrderLine& stored, const OrderLine& entered);
// The refusal's text, titled "Cannot Change Item" (lineUpdateTitle); ""
// for Allowed.
QString lineUpdateText(LineUpdate result);
QString lineUpdateTitle();

// The yards every item of a kit is entered with: the typed quantity, read
// strictly, rounded to a whole number with halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4). Nothing when the text is no number or rounds
// to 0 (0.4 too): then the kit line is incomplete. A quantity its field
// (an order's, a purchase order's) refuses throws format::RangeError naming it.
std::optional<Money> kitQuantity(const QString& typed,
                                 const format::NumberField& field = format::fields::Quantity);

// A kit's item that the grid's last line already holds: its quantity raised
// by `quantity` and its extensions worked out again; nothing else changes.
// A quantity raised beyond its limit throws format::RangeError.
OrderLine withKitQuantityAdded(OrderLine line, const Money& quantity);

} // namespace orders
