#pragma once

#include "platform/format/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace purchasing {

// The columns of the purchase order window's line grid (vsfgItems), in
// order. The lines as loaded and the removed lines keep the first thirteen
// ("#" to "ETA").
namespace linecol {
enum Col : int {
    Number,     // "#"
    Item,       // "Item"
    PartNo,     // "Part No."
    Qty,        // "Qty"
    Received,   // "Received", the one column the user may type into
    PriceEach,  // "Price Each"
    PriceExt,   // "Price Ext."
    WeightEach, // "Weight Each"
    WeightExt,  // "Weight Ext."
    ID,         // "ID", always hidden
    DueDate,    // "Due Date"
    Notes,      // "Notes"
    ETA,        // "ETA"
    Printed,    // "Printed"
    Count,
};
}

// One line of a purchase order (a PurchaseOrderItems row). Yards and
// weights are four-decimal figures like the amounts, so they are Money too.
struct PurchaseOrderLine {
    int ItemNumber = 0;       // "#", the line number
    QString ItemName;         // copied from the item when the line was entered
    QString VendorPartNumber;
    Money Quantity;           // yards ordered
    Money Received;           // yards received so far
    Money PriceEach;          // cost per yard
    Money PriceExt;
    Money WeightEach;         // weight per yard
    Money WeightExt;
    int Item = 0;             // Item.ID
    QString DueDate;          // free text
    QString Note;
    QDate DueDate2;           // "ETA", the line's expected arrival; invalid when none
    // Yards of the roll records made for the line; none for a line entered
    // since the lines were read (it is not stored with the line).
    std::optional<Money> Printed;
};

} // namespace purchasing
