#pragma once

#include "platform/format/Money.h"
#include "purchasing/rules/PurchaseOrderLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The purchase order that the purchase order window holds, without widgets:
// what the window shows of it and what it keeps of the order as it was
// loaded. The window reads its boxes, calls these rules and shows the result;
// the save and the stock posting work from the same document.
namespace purchasing {

// The statuses an order is stored with; a new order has none.
inline constexpr auto StatusOpen = "Open";
inline constexpr auto StatusClosed = "Closed";
inline constexpr auto StatusVoid = "Void";

// The number a box or a typed text holds: the whole text as the workstation
// reads numbers ("1,000", "$4.37", "(5)"), else its leading number ("12 yd"
// is 12), 0 when it holds none.
Money amountOf(const QString& text);

// A line the editor holds may be inserted when its item, quantity and cost
// are all given and the quantity and the cost are numbers.
bool isCompleteLine(const QString& item, const QString& quantity, const QString& cost);

// What a new line takes from an item. A column that is NULL gives an empty
// text, and an empty cost or weight.
struct ItemCosting {
    int ID = 0;
    QString Name;
    QString VendorPartNumber;
    std::optional<Money> FactoryCost;
    std::optional<Money> Weight;
};

// The due date, note and ETA a new line gets.
struct LineNotes {
    QString DueDate;
    QString Note;
    QDate ETA;
};

// What an update of the line loaded into the editor came to; the refusals
// leave the line as it was.
enum class LineUpdate {
    Updated,
    Unchanged,     // "Line Item data has not changed."
    ItemChanged,   // "You cannot change the item."
    BelowReceived, // "Quantity ordered can't be less than quantity received."
};
// The message of a refusal (titled "Cannot Change Item"); "" for Updated.
QString lineUpdateText(LineUpdate result);

// What a kit added: the kit items that became lines or raised the last
// line, and the names of those left out because they have no cost.
struct KitInsertion {
    int added = 0;
    int raised = 0;
    QStringList withoutCost;
};

// A roll of the order as "Receive Rolls" and "UNRECEIVE Rolls" read it.
struct OrderRoll {
    int ID = 0;     // the serial number
    int ItemID = 0; // Item.ID
    int PORow = 0;  // the number of the line it was made for
    Money Yards;
    qint64 Version = 0; // the roll's version when read
    Money ReceivedYards; // what its receipt put on its line; 0 when no receipt took it in
};

// One line whose received yards changed since the order was loaded: a row
// of the receipt the save records.
struct ReceiptChange {
    int index = 0; // the line's place in lines
    Money change;  // received now less received as loaded (0 for a line added since)
};

struct PurchaseOrderTotals {
    Money weight;   // the lines' extended weights
    Money yards;    // the lines' quantities
    Money subTotal; // the lines' extended costs
    Money total;    // freight + miscellaneous + subtotal
};

// "The total of this purchase order is too large to store."
QString purchaseOrderTooLargeText();

class PurchaseOrderDocument {
public:
    // The order as the window shows it.
    std::optional<int> po; // the "PO #"; none until the order is stored
    QString status;        // "", "Open", "Closed" or "Void"
    QList<PurchaseOrderLine> lines;

    // The order as it was loaded: what the save measures receipts against
    // and the stock posting takes out again.
    std::optional<int> loadedPO;           // none for a new order and for a copy
    QString originalLocation = QStringLiteral("0");   // its ship-to location ("0" in a window just opened)
    QList<PurchaseOrderLine> loadedLines;  // the stored lines; loadedLines[i] pairs with lines[i]
    QList<PurchaseOrderLine> removedLines; // stored lines removed in the window since, as loaded
    std::optional<qint64> loadedVersion;   // the stored order's version: the save writes over it only
    bool unreceiveMode = false;            // the next save un-receives rolls

    // The rolls whose yards "Receive Rolls" or "UNRECEIVE Rolls" put on or
    // took off the lines in this opening: the save marks exactly these
    // received (or not received), as long as each is still as it was read.
    // Either action runs once per opening.
    QList<OrderRoll> rollsTaken;
    bool rollsActed = false;

    // The lines whose received yards the label window counts up, by line
    // number: what they showed before its first roll, and what it showed last.
    struct LabelledLine {
        int ItemNumber = 0;
        Money before;
        Money shown;
    };
    QList<LabelledLine> labelledLines;

    // An order that was opened from the database and is saved under its own
    // number (not new, not a copy).
    bool isEdited() const { return po && po == loadedPO; }
    // Lines may be entered, changed and received while the status is empty or "Open".
    bool acceptsChanges() const;

    // A vendor was chosen: a new order's status and loaded location go.
    void vendorChosen();

    // The stored order `number` with its status ("Open" when it has none),
    // its ship-to location (kept as it was when empty) and its lines. Opened
    // as a copy it becomes a new order of those lines, "Open", with nothing
    // received; else its lines are also kept as loaded.
    // `version` is the stored order's, which a copy does not keep.
    void openStored(int number, const QString& storedStatus, const QString& location,
                    const QList<PurchaseOrderLine>& stored, bool asCopy, qint64 version = 0);
    // Whether the line at `index` is a stored line as loaded (the lines
    // added since come after them).
    bool isLoadedLine(int index) const { return index >= 0 && index < loadedLines.size(); }

    // The line editor
    // The number the next new line gets: 1, else the last line's + 1.
    int nextLineNumber() const;
    // Appends a new line under the next number, nothing received, nothing
    // printed; its index.
    int addLine(PurchaseOrderLine line);
    // Appends lines copied from a sales order: under their own numbers into
    // an order without lines (gaps kept), else numbered on from the last
    // line, so that no two lines share a number.
    void appendCopiedLines(const QList<PurchaseOrderLine>& copied);
    // Writes the editor's line over lines[index] (the line loaded into the
    // editor), keeping its number and printed yards; an update makes the
    // status "Open".
    LineUpdate updateLine(int index, const PurchaseOrderLine& edited);
    // A kit of `quantity` (rounded to whole yards, halves to even) of each
    // member, in the order given: a member that is the item of the last line
    // raises that line (beyond the quantity's limit: format::RangeError), any
    // other becomes a new line unless it has no cost.
    // The first new line gets `first`, the later ones `later`.
    KitInsertion addKit(const QList<ItemCosting>& members, const Money& quantity, const LineNotes& first,
                        const LineNotes& later);

    // Figures money cannot hold throw format::RangeError with purchaseOrderTooLargeText().
    PurchaseOrderTotals totals(const Money& freight, const Money& misc) const;

    // Receiving
    // "Receive All": every line received as ordered.
    void receiveAll();
    // "Receive Rolls": each roll's yards go onto the first line of its item
    // and line number (a roll matching none is passed over); a line taken
    // above its ordered yards is ordered as received. The item name of that
    // line, once per roll that took it above.
    QStringList receiveRolls(const QList<OrderRoll>& rolls);
    // "UNRECEIVE Rolls": what each roll's receipt put on its line comes off
    // it again (not the roll's yards now, which a split or a correction may
    // have changed since), never taking the line below 0; the save then
    // marks the rolls not received.
    void unreceiveRolls(const QList<OrderRoll>& rolls);
    // The roll label window shows on the line at `index` the yards received
    // with the rolls it has labelled for it: a running count of its labels,
    // not a receipt (the rolls are received later by their receiver number).
    void showLabelled(int index, const Money& received);
    // The label window closed: a line still showing its count shows again
    // what it showed received before; every line takes the yards printed
    // for its number from `stored` (the stored lines read again), or none.
    // Everything else the window holds stays: it is the clerk's work.
    void labelsClosed(const QList<PurchaseOrderLine>& stored);
    bool receivedBeyondOrdered(int index) const;
    // The line's extended cost and weight from its ordered yards.
    void workOutExtensions(int index);
    // The received yards changed since loading: another number of lines, or a
    // line received otherwise than the loaded line at its place.
    bool receivedChanged() const;
    // The lines whose received yards differ from the loaded line at their
    // place, in order (a line beyond the loaded ones counts from 0).
    QList<ReceiptChange> receiptChanges() const;
    // Every line received exactly as ordered (the shown numbers are the
    // values' general number texts, so equal values are equal texts).
    bool fullyReceived() const;

    // The order as a whole
    // "Close PO": closed, each line ordered as received (never below 0); the
    // extensions stay.
    void closeOrder();
    // "Void PO": void, and the lines as loaded (less the stored lines removed
    // since) take the lines' place under the numbers they showed.
    void voidOrder();
    // "Update Items": every line's ETA.
    void setLineETAs(const QDate& eta);
    // "Remove": drops the line at `index`; the later lines move up into the
    // numbers (and printed yards) of the places they take. A stored line
    // goes to removedLines as it was loaded; the loaded lines stay paired
    // with the lines and keep their stored numbers (what the stored receipts
    // and rolls name).
    void removeLine(int index);
};

} // namespace purchasing
