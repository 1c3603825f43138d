#pragma once

#include "platform/format/Money.h"
#include "purchasing/PurchaseOrderLine.h"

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

struct PurchaseOrderTotals {
    Money weight;   // the lines' extended weights
    Money yards;    // the lines' quantities
    Money subTotal; // the lines' extended costs
    Money total;    // freight + miscellaneous + subtotal
};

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
    QList<PurchaseOrderLine> removedLines; // stored lines removed in the window since
    bool unreceiveMode = false;            // the next save un-receives rolls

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
    void openStored(int number, const QString& storedStatus, const QString& location,
                    const QList<PurchaseOrderLine>& stored, bool asCopy);

    // The line editor
    // The number the next new line gets: 1, else the last line's + 1.
    int nextLineNumber() const;
    // Appends a new line under the next number, nothing received, nothing
    // printed; its index.
    int addLine(PurchaseOrderLine line);
    // Writes the editor's line over lines[index] (the line loaded into the
    // editor), keeping its number and printed yards; an update makes the
    // status "Open".
    LineUpdate updateLine(int index, const PurchaseOrderLine& edited);
    // A kit of `quantity` (rounded to whole yards, halves to even) of each
    // member, in the order given: a member that is the item of the last line
    // raises that line, any other becomes a new line unless it has no cost.
    // The first new line gets `first`, the later ones `later`.
    KitInsertion addKit(const QList<ItemCosting>& members, const Money& quantity, const LineNotes& first,
                        const LineNotes& later);

    PurchaseOrderTotals totals(const Money& freight, const Money& misc) const;
};

} // namespace purchasing
