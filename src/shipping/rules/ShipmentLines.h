#pragma once

#include "platform/format/Money.h"

#include <QList>
#include <QString>
#include <optional>

// The lines of the shipment entry window without widgets: the order-line
// rows of the order shipped, the roll rows beneath them, the serials of the
// rolls loaded into them, and the rules that insert, remove, load and move
// roll rows and add up the shipment. The window shows the rows in its grid
// (vsfgItems, one row per entry, below the header) and calls these rules;
// the save and the postings work from the same rows.
namespace shipping {

// The 18 columns of the shipment grid, in their order.
namespace shipcol {
enum Col : int {
    Number,       // "#"
    ItemRoll,     // "Item/Roll"
    PartPO,       // "Part No./Vendor PO"
    Category,     // "Category" (hidden)
    Ordered,      // "Ordered"
    TotalShipped, // "Total Shipped"
    Rolls,        // "Rolls"
    YardsPerRoll, // "Yards/Roll"
    ThisShipment, // "This Shipment"
    PriceEach,    // "Price Each", "$#,###.##"
    PriceExt,     // "Price Ext.", "$#,###.##"
    WeightEach,   // "Weight Each"
    WeightExt,    // "Weight Ext."
    ID,           // "ID" (hidden)
    Description,  // "Description"
    CostEach,     // "Cost Each" (hidden)
    CostExt,      // "Cost Ext" (hidden)
    MainRow,      // "Main Row" (hidden)
    Count,
};
} // namespace shipcol

// What the "Main Row" cell of an order-line row holds.
inline constexpr auto MainRowMark = "YES";

// One row of the shipment grid: an order-line row (one per line of the
// order, "YES" in MainRow) or a roll row, which belongs to the nearest
// order-line row above it. The fields an order-line row takes from its
// OrderItems row carry that column's name; a roll row holds only its rolls,
// its yards per roll and, in the two text columns, the roll's serial number
// and vendor purchase order. An empty cell is an empty text or nothing.
struct ShipmentRow {
    std::optional<int> ItemNumber;      // "#": the order line; nothing on a roll row
    QString ItemName;                   // "Item/Roll": the item, or on a roll row the roll's serial number
    QString VendorPartNumber;           // "Part No./Vendor PO": the part number, or on a roll row the vendor PO
    QString Category;
    std::optional<Money> Quantity;      // "Ordered"
    std::optional<Money> Shipped;       // "Total Shipped": by earlier shipments
    std::optional<Money> Rolls;         // nothing: an empty cell or one that holds no number
    std::optional<Money> YardsPerRoll;
    std::optional<Money> ThisShipment;  // the line's yards in this shipment
    std::optional<Money> PriceEach;
    std::optional<Money> PriceExt;      // the price of this shipment's yards, to the cent
    std::optional<Money> WeightEach;
    std::optional<Money> WeightExt;
    std::optional<int> Item;            // "ID": Item.ID
    QString ItemDescription;
    std::optional<Money> CostEach;
    std::optional<Money> CostExt;
    QString MainRow;                    // "YES" on an order-line row, else empty

    bool isOrderLine() const { return MainRow == QLatin1String(MainRowMark); }

    // The yards the row carries: rolls times yards per roll, an empty cell counting 0.
    Money yards() const;

    bool operator==(const ShipmentRow&) const = default;
};

// A scan recorded at the scan station for the order (a BCScanShipment row)
// with the roll it names.
struct ScannedRoll {
    qint64 SN = 0;                // the roll's serial number (RollSN.ID)
    std::optional<int> OrderRow;  // the number of the order line the scan was assigned to, when it was
    // The item whose lines take the roll (shipping::orderItemOfRoll over the
    // order as stored): its own; none when no line of the order holds it
    // (any more).
    std::optional<int> LineItem;
    QString ItemName;
    std::optional<int> POID;      // the purchase order the roll was received on
    std::optional<Money> Yards;
    bool Deleted = false;         // the roll was removed from stock (a count, the roll navigator)
};

// What the header adds to the lines: the charges billed now and the order's
// percents (5 = 5 %), and the skids as typed.
struct ShipmentCharges {
    Money freight = {};
    Money miscellaneous = {};
    Money discountPercent = {};
    Money taxPercent = {};
    QString skids = {};
};

struct ShipmentTotals {
    Money weight;    // the lines' weight plus 35 per skid
    Money subtotal;  // the lines' price extensions
    Money totalCost; // the lines' cost extensions
    Money total;     // by ledger::invoiceTotal, the figure the save stores
};

// What "Load Scans" did: the rolls it placed, the scans no line of their
// item takes ("Item Not Found") and the scans of rolls removed from stock,
// which it left out, each in the order they were met.
struct ScanLoad {
    int inserted = 0;
    QList<ScannedRoll> notFound;
    QList<ScannedRoll> removed;
};

// Each skid adds 35 to a shipment's weight.
inline constexpr int SkidWeight = 35;

class ShipmentLines {
public:
    enum class DeleteResult {
        Deleted,
        OrderLine, // "You cannot delete an Original Row."
    };
    enum class MoveResult {
        Moved,
        Refused, // the rows would belong to no line, or are not there
    };

    // The grid's data rows, in order: grid row r is rows[r - 1].
    QList<ShipmentRow> rows;
    // The serial list ("SN Loaded", lstSN): the rolls loaded into the rows,
    // each once. The save marks exactly these rolls shipped.
    QList<qint64> serials;

    // The order's lines as order-line rows, nothing else. The serial list
    // empties with the rows that showed its rolls, so that it never names a
    // roll the rows do not show (a save would ship it).
    void fill(const QList<ShipmentRow>& orderLines);
    void clear();

    // A new roll row directly below rows[index]: every cell empty but its
    // yards per roll, which it takes from that row. Its index.
    int insertRollRow(int index);

    // "Del Row" on rows[index]: an order-line row stays; a roll row goes,
    // and the first serial equal to its "Item/Roll" text with it.
    DeleteResult deleteRow(int index);

    // "Load Scans" of the order's undeleted scans, given highest line and
    // serial first: each roll becomes a roll row (1 roll of its yards, its
    // serial and vendor PO) directly under the order-line row of its item
    // (lineOfScan), so that under each line the scanned rolls stand in
    // ascending serial order above the roll rows that were there. A scan
    // that no line takes is listed in notFound and left out. A scan without
    // a line is passed over; a roll that a roll row already shows is not
    // placed again, so loading twice changes nothing. A roll removed from
    // stock is left out (and the row of an earlier load that showed it
    // goes). The serial list is emptied first and then holds each scanned
    // roll the rows show, once.
    ScanLoad loadScans(const QList<ScannedRoll>& scans);

    // The index of the order-line row a scan goes under, if any. Only a line
    // of the scan's LineItem takes it, whatever became of the line numbers
    // since the scan was recorded (an edit of the order renumbers its lines).
    // The order lines keep no identity of their own beyond their number, so
    // of several lines of the item the choice is: the line of the number
    // recorded, when it still holds the item; else the first line of the
    // item with yards left to ship, in line order; else the first line of
    // the item.
    std::optional<int> lineOfScan(const ScannedRoll& scan) const;

    // The right-button move: rows[top] has been dragged to `drop`, and the
    // rows after it up to rows[bottom] follow it there in order, the block
    // stopping at the first order-line row. A block dropped above the first
    // order-line row would belong to no line: nothing moves then.
    MoveResult moveRollBlock(int top, int bottom, int drop);

    // After "Rolls" or "Yards/Roll" of rows[index] was typed: a cell that
    // holds no number becomes 0.
    void settleQuantities(int index);

    // A serial typed into the "Item/Roll" cell of the roll row rows[index]:
    // taken as its label prints it or as its number alone
    // (ledger::readRollSerial) and held as the number, as a scanned roll's
    // is; blanks leave the row without one. False, the row unchanged, for
    // any other text.
    bool typeRollSerial(int index, const QString& typed);

    // The item of the order line rows[index] belongs to (its own for an
    // order-line row): the first "ID" from it upward.
    std::optional<int> lineItem(int index) const;

    // Whether a roll row shows this serial in its "Item/Roll" cell.
    bool showsRoll(qint64 serial) const;

    // The shipment added up from the rows (UpdateTotals): each order-line row
    // gets the yards of its own rolls and of the roll rows below it and its
    // extensions; roll rows are never written. Skids beyond their limit count
    // none. Figures money cannot hold throw format::RangeError with
    // shipmentTooLargeText().
    ShipmentTotals updateTotals(const ShipmentCharges& charges);

private:
    ShipmentTotals addUp(const ShipmentCharges& charges);
};

// "The total of this shipment is too large to store."
QString shipmentTooLargeText();

// The charge an order has left to bill: what the order carries less what
// its shipments billed (reversals, being negative, give it back), never
// below 0.
Money chargeToBill(const Money& orderAmount, const Money& billedBefore);

} // namespace shipping
