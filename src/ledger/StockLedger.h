#pragma once

#include "platform/format/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace ledger {

// The stock ledger: ItemLocation holds three running figures per item and
// location, Adjustments logs every movement of them.
//
//   ItemLocation.Quantity   on hand                      logged as Adjustments.AdjQty
//   ItemLocation.SpokenFor  committed to sales orders    logged as Adjustments.AdjAcFor
//   ItemLocation.OnOrder    ordered from vendors         logged as Adjustments.AdjOrder
//
// Every posting moves stock through StockLedger::post, inside the posting's
// own transaction (db::Transaction nests), so the document, the figures and
// the log are stored together or not at all:
//
//   db::Transaction tx(conn);
//   ... write the shipment ...
//   const ledger::PostedBy by{user, today};
//   StockLedger::post(conn, {.item = 17, .location = shipFrom, .onHand = -qty,
//                            .notes = ledgerNotes::shipment(shipmentId, true)}, by);
//   StockLedger::post(conn, {.item = 17, .location = orderLocation, .committed = -qty,
//                            .notes = ledgerNotes::shipment(shipmentId, true)}, by);
//   tx.commit();
//
// Only the figures a movement names change, each by a relative amount, and
// only they are logged (the others stay NULL in the Adjustments row). On-hand
// and committed changes are logged as separate rows, so a posting that moves
// both makes two calls.
//
// The first four characters of the notes decide what "Rebuild Inventory
// Numbers" does with the row: notes beginning "Ship", "Purc" or "Orde" only
// mirror a document (order, shipment, purchase order), which the rebuild
// reads itself, so it leaves such rows out; every other row is a manual
// on-hand movement the rebuild counts. Use the ledgerNotes helpers for the
// document notes.
struct StockMovement {
    int item = 0;                         // Item.ID
    QString location = {};                // Location.Name (blanks on the right are dropped)
    std::optional<Money> onHand = {};     // change of Quantity (yards; negative takes stock out)
    std::optional<Money> committed = {};  // change of SpokenFor
    std::optional<Money> onOrder = {};    // change of OnOrder
    QString notes = {};                   // Adjustments.Notes, stored exactly as given
    QDate entryDate = {};                 // Adjustments.EntryDate; empty: PostedBy::today
    QDateTime adjDate = {};               // Adjustments.AdjDate; empty: NULL (only the count by roll stamps it, with the time)
};

// Who posts a movement and on which day: the program passes the logged-in
// user's name and its clock's today.
struct PostedBy {
    QString user;  // Adjustments.AdjBy
    QDate today;   // Adjustments.EntryDate of a movement that names none
};

// Whether a's stock row (its item at its location) comes before b's in the
// order every save locks stock rows: by item, then by location without
// regard to case (ledger/SaveLocks.h).
bool lockedBefore(const StockMovement& a, const StockMovement& b);

class StockLedger {
public:
    // Changes the named figures of the item at the location by the given
    // amounts, adding the ItemLocation row (all figures 0) when there is
    // none, so no movement is ever lost; then writes the movement's
    // Adjustments row, signed by `by.user`.
    static void post(db::Connection& c, const StockMovement& m, const PostedBy& by);
    // The movements one after another, as post() each, together or not at
    // all (a document's postings of many lines).
    static void post(db::Connection& c, const QList<StockMovement>& movements, const PostedBy& by);

    // The same movement, made only where the item already has its
    // ItemLocation row at the location: with none, no figure changes (no row
    // is added) and only the Adjustments row is written. A document's
    // reversal of what it posted before uses it; a row that is missing there
    // never received that posting.
    static void postToExistingRow(db::Connection& c, const StockMovement& m, const PostedBy& by);
    // The movements one after another, as postToExistingRow() each, together
    // or not at all.
    static void postToExistingRow(db::Connection& c, const QList<StockMovement>& movements, const PostedBy& by);

    // The rolls of `rollIds` taken out of stock at `location` all at once,
    // as post() of each roll's yards off on hand (postToExistingRow() for a
    // roll of no item) would: the figures of each item changed by its rolls'
    // yards together, then one log row a roll, in the order of the list,
    // the notes `notesPrefix` followed by the roll's ID, stamped `adjDate`.
    // The items and yards are read from RollSN. Three statements, however
    // many rolls.
    static void takeOutRolls(db::Connection& c, const QList<qint64>& rollIds, const QString& location,
                             const QString& notesPrefix, const QDate& entryDate, const QDateTime& adjDate,
                             const PostedBy& by);
};

// The notes of the document postings (the rebuild leaves these rows out).
namespace ledgerNotes {
// "Order 12 Entry" for the first reservation of a new order, "Order 12 Edit" for every later change, the void included.
QString order(int orderId, bool newOrder);
// "Shipment 7 Entry" / "Shipment 7 Edit".
QString shipment(int shipmentId, bool newShipment);
// "Shipment 7 Entry (Direct Sale)".
QString directSale(int shipmentId);
// "Purchase Order 5 Entry" / "Purchase Order 5 Edit".
QString purchaseOrder(int po, bool newPurchaseOrder);
// The SQL condition that holds for a log row whose notes (the column or
// expression `notes`) mark a manual movement: not beginning "Ship", "Purc"
// or "Orde" in any letter case. Rows without notes hold it neither.
QString manualMovementCondition(const QString& notes);
// The same test in the program: notes beginning so mirror a document, and
// the rebuild leaves their rows out.
bool isDocumentNotes(const QString& notes);

// The notes of the roll movements and the stock-takes (manual movements).
// The roll is named by its bare ID.
// "Roll Edit:1234": a navigator save taking off or putting on a roll's yards.
QString rollEdit(qint64 rollId);
// "Roll Deleted: 1234".
QString rollDeleted(qint64 rollId);
// "Roll Split: SN1234": the yards a split found more or fewer.
QString rollSplit(qint64 rollId);
// "<description> SN: 1234": a roll the count by roll did not find.
QString rollCount(const QString& description, qint64 rollId);
// "<description> SN: ": those notes without the roll's ID.
QString rollCountPrefix(const QString& description);
// "INV. ADJ: <description>": a line of the count by quantity.
QString inventoryAdjustment(const QString& description);
} // namespace ledgerNotes

} // namespace ledger
