#pragma once

#include "ledger/StockLedger.h"
#include "platform/db/RowVersion.h"
#include "platform/format/Limits.h"
#include "platform/format/Money.h"
#include "shipping/rules/ShipmentLines.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
class Query;
}
namespace ledger {
class SaveLocks;
}

// Saving a shipment: the shipment row, its lines and roll entries, the rolls
// shipped, the order lines' shipped yards, the stock, the order's ship date,
// the shipment's invoice, the order's pending down payment and the order's
// status, stored together in one transaction or not at all. The window
// closes after the commit.
namespace shipping {

// What the save stores: a new shipment, a saved one changed (the postings
// count the change against the shipment as it was opened), or the reversal
// of a saved one (a new shipment of negated rolls and charges).
enum class SaveMode {
    New,
    Edit,
    Reversal,
};

// The Shipment row as the window's boxes hold it. Texts are as typed ("" for
// an empty box); a figure whose box is empty holds nothing.
struct ShipmentFields {
    QString Customer;
    QDate ShipDate;
    QString FOB;
    std::optional<Money> Freight;
    std::optional<Money> Miscellaneous;
    QString Location; // the ship-from location
    QString ShipMethod;
    QString ShipTo;
    QString ShipToAddress1;
    QString ShipToAddress2;
    QString ShipToCity;
    QString ShipToState;
    QString ShipToZip;
    QString BillTo;
    QString BillToAddress1;
    QString BillToAddress2;
    QString BillToCity;
    QString BillToState;
    QString BillToZip;
    QString TrackNumber;
    QString Memo;
    std::optional<Money> TaxPercent;
    std::optional<Money> DiscountPercent;
    std::optional<Money> SubTotal;
    std::optional<Money> Total;
    std::optional<Money> Weight;
    std::optional<Money> TotalCost;
    QString Skids; // as typed
};

// The text columns of the ship method, the two addresses, the tracking
// numbers and the memo, each with its field: a save writes them only when
// their box holds text.
const QList<QPair<const char*, QString ShipmentFields::*>>& addressAndNoteColumns();

// The shipment as the window holds it when it is saved.
struct ShipmentDocument {
    SaveMode mode = SaveMode::New;
    std::optional<int> orderId;             // the order shipped (none: no order chosen)
    std::optional<int> shipmentId;          // Edit: the saved shipment
    qint64 loadedVersion = 0;               // Edit: the shipment's version when it was opened
    // A reversal (a new one, or a stored one shown): the shipment it undoes.
    // The save knows a stored reversal by its own row, not by this.
    std::optional<int> reversedShipmentId;
    std::optional<int> revision;            // the revision shown (none for a shipment never saved)
    QString savedLocation;                  // Edit: the ship-from the shipment was saved with
    // The order's location when the window read the order (none: not
    // compared); the order-line rows hold its lines as read.
    std::optional<QString> orderLocation;
    QString terms;                          // the terms chosen; empty: the order's
    ShipmentFields fields;
    QList<ShipmentRow> rows;                // the grid's rows, their totals worked out
    QList<ShipmentRow> savedRows;           // Edit: the rows as they were when editing began
    QList<qint64> serials;                  // the rolls loaded (lstSN)
};

// The Shipment row as a record whose version an edit writes over.
const db::VersionedRow& shipmentRecord();

// What a save requires and the document lacks, by the window's captions in
// its order: "Customer", "Order Number", "Ship From", and "a shipment
// quantity" for no row, or for a new shipment (a reversal too) whose lines
// all ship 0 yards.
QStringList missingShipmentFields(const ShipmentDocument& doc);

// The checks a save makes before it writes anything.
enum class ShipmentCheck {
    Ok,
    Required, // a field missingShipmentFields names is missing
};
ShipmentCheck checkShipment(const ShipmentDocument& doc);

// The fields a shipment's freight and miscellaneous charge are held to. A
// reversal's bill its shipment's charges back: never positive, in a new
// reversal and in every later edit of a stored one.
struct ChargeFields {
    format::NumberField freight;
    format::NumberField miscellaneous;
};
ChargeFields chargeFields(bool reversal);

// Whether the document is a reversal: a new one, or an edit of a stored
// one, known by the shipment its row undoes (Shipment.ReversalOf), never by
// the sign of its figures.
bool isReversal(db::Connection& c, const ShipmentDocument& doc);

// The figures the user types, each within its limit (format::fields): every
// row's rolls and yards per roll, the yards each order line ships, the
// freight and miscellaneous charges (chargeFields) and the skids. A stored
// shipment holding a figure beyond its limit opens as it is; its save is
// refused until it is corrected. Throws format::RangeError naming the field
// (and the line).
void requireShipmentFigures(db::Connection& c, const ShipmentDocument& doc);

// The text of the refusal above, naming what is missing ("Ship From and a
// shipment quantity are required."), and its title, "Unable to Save".
QString shipmentRequiredText(const ShipmentDocument& doc);
QString shipmentRequiredTitle();

// How far the save has come: `done` of `total` steps, the step under way.
using SaveProgress = std::function<void(int done, int total, const QString& step)>;

// One save of one shipment (btnSave_Click's steps after its checks):
//
//   ShipmentSave save(c, doc, {user, today}, now);
//   if (save.run() == ShipmentSave::Result::RollShipped) … save.conflict() …
//
// run() first refuses the reversal of a reversal (ReversesAReversal), then
// locks what it writes (ledger::SaveLocks: the order, an edited
// shipment and its invoice, the rolls) and reads them again: the lines it
// ships must still be on the order as the window read them (a line removed
// or given another item, a quantity lowered below what this and the other
// shipments ship, the order moved to another location, or a new shipment of
// an order that became void or closed refuse the save: OrderChanged), and
// each roll of the serial list must still be in stock with the yards its row
// carries (a roll removed, shipped by another shipment, not received, gone,
// or holding other yards since it was scanned refuses it) and stand under a
// line of its own item (RollOfAnotherItem). Then it writes,
// in one transaction and in this order: the Shipment row (an
// edit only over the version it opened, else db::RecordChanged; a reversal
// naming the shipment it undoes, which no other reversal may name); its lines
// and roll entries, rewritten; the rolls of the serial list marked shipped
// (a reversal: returned to stock) and their scans deleted;
// PostOrderLineShipments; PostStockMovements; SetOrderShipDate;
// CreateShipmentInvoice; the order's pending down payment with the lowest ID
// turned into a receipt on that invoice; the order's status. A figure beyond
// its limit (requireShipmentFigures) throws format::RangeError before
// anything is written; a database failure throws db::Error with everything
// rolled back.
class ShipmentSave {
public:
    // Every result but Saved wrote nothing.
    enum class Result {
        Saved,
        // A roll of the serial list is shipped by another shipment (another
        // workstation shipped it meanwhile).
        RollShipped,
        // A roll of the serial list was removed from stock (a count, the
        // roll navigator), is no longer received, no longer exists, or
        // holds other yards than its row carries (split since its scan).
        RollRemoved,
        RollNotReceived,
        RollMissing,
        RollResized,
        // A roll of the serial list stands under a line of another item
        // (moved there, or its item changed since its scan): shipping it
        // there would take and bill the line's item. A roll the edited
        // shipment shipped on that line before is left as it was.
        RollOfAnotherItem,
        // A reversal of a shipment that another reversal undoes already
        // (reversalOf()).
        AlreadyReversed,
        // A reversal of a shipment that is itself a reversal (undone(): the
        // shipment that one undoes).
        ReversesAReversal,
        // The order changed on another workstation since the window read it
        // in a way that bears on what this shipment ships.
        OrderChanged,
    };
    // The roll that refused a save: the shipment that holds it (none when
    // the roll is marked shipped without one) and the yards it holds now.
    struct RollConflict {
        qint64 serial = 0;
        std::optional<int> shipmentId;
        Money yards;
        // RollOfAnotherItem: the line it stands under and that line's item.
        int line = 0;
        QString lineItem;
    };

    ShipmentSave(db::Connection& c, const ShipmentDocument& doc, const ledger::PostedBy& by, const QDateTime& now);
    // The save keeps the document by reference: a temporary would be gone before run().
    ShipmentSave(db::Connection& c, ShipmentDocument&& doc, const ledger::PostedBy& by, const QDateTime& now) = delete;

    Result run(const SaveProgress& progress = {});

    // After a save: the shipment's ID and its invoice's.
    int shipmentId() const { return m_shipmentId; }
    int invoiceId() const { return m_invoiceId; }
    // After a refusal: the roll.
    const RollConflict& conflict() const { return m_conflict; }
    // After AlreadyReversed: the reversal that undid the shipment.
    int reversalOf() const { return m_reversal; }
    // After ReversesAReversal: the shipment the reversed one undoes.
    int undone() const { return m_undone; }

private:
    // The locks and what is read again under them.
    bool orderAsLoaded(ledger::SaveLocks& locks);
    std::optional<Result> rollsInStock(ledger::SaveLocks& locks);
    bool onALineOfAnotherItem(qint64 serial, const std::optional<int>& rollItem);
    // The steps, in their order.
    void writeShipment();
    void writeShipmentLines();
    void writeRollEntries();
    bool markRolls();
    bool PostOrderLineShipments();
    void PostStockMovements();
    void SetOrderShipDate();
    int CreateShipmentInvoice();
    void moveDownPayment();
    void UpdateOrderStatus();

    bool isNew() const { return m_doc.mode != SaveMode::Edit; }
    QString orderLocation();
    bool noRollHeldElsewhere();
    QList<qint64> rollsHeld();
    void returnRollsTakenOff();

    db::Connection& m_c;
    const ShipmentDocument& m_doc;
    ledger::PostedBy m_by;
    QDateTime m_now;
    int m_orderId = 0;
    int m_shipmentId = 0;
    int m_invoiceId = 0;
    std::optional<QString> m_orderLocation;
    // Per order line shipped: its item and the change of its commitment.
    struct CommitmentChange {
        int item = 0;
        Money change;
    };
    QHash<int, CommitmentChange> m_commitments;
    RollConflict m_conflict;
    int m_reversal = 0;
    int m_undone = 0;
};

// The refusal of a roll shipped by another shipment, naming it.
QString rollShippedText(const ShipmentSave::RollConflict& conflict);
QString rollShippedTitle();
// The refusal of a save for a roll of the serial list (RollShipped,
// RollRemoved, RollNotReceived, RollMissing, RollResized,
// RollOfAnotherItem), naming the roll; for RollResized "Roll SN00000821 now
// holds 70 yards; scan it again.".
QString rollRefusalText(ShipmentSave::Result result, const ShipmentSave::RollConflict& conflict);
QString rollRefusalTitle(ShipmentSave::Result result);
bool isRollRefusal(ShipmentSave::Result result);

// The reversal that undid the shipment, if one did (a shipment is reversed once).
std::optional<int> loadReversal(db::Connection& c, int shipmentId);
// The refusal of a second reversal, naming both shipments.
QString alreadyReversedText(int shipmentId, int reversalId);
QString alreadyReversedTitle();

// The shipment a saved shipment undoes, when it is a reversal. A reversal is
// never reversed itself: its charges, negated again, would bill what its
// shipment billed a second time.
std::optional<int> loadReversedShipment(db::Connection& c, int shipmentId);
// "Shipment 18 reverses shipment 14 and cannot itself be reversed."
QString reversalNotReversibleText(int reversalId, int reversedId);
QString reversalNotReversibleTitle();

} // namespace shipping
