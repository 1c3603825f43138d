#pragma once

#include "ledger/StockLedger.h"
#include "platform/db/RowVersion.h"
#include "shipping/rules/ShipmentLines.h"
#include "shipping/rules/ShipmentSave.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The rolls behind a shipment's roll rows: the scans recorded for an order
// at the scan station, and the two writes the shipment entry window makes
// before its save.
namespace shipping {

// The order's undeleted scans with their rolls, highest order line first
// and, within a line, highest serial first, each with the item whose lines
// on the order as it is stored now take its roll (orderItemOfRoll), which
// "Load Scans" places it by.
QList<ScannedRoll> loadOrderScans(db::Connection& c, int orderId);

// What "Load Scans" says of the rolls it left out because they were removed
// from stock since their scan, naming each, and its title.
QString removedRollsText(const QList<ScannedRoll>& removed);
QString removedRollsTitle();

// "Clear Scans": every undeleted scan of the order is marked deleted, also
// those taken at a scan station since the window loaded them.
void clearOrderScans(db::Connection& c, int orderId);

// "Remove These Rolls": the roll is taken off the saved shipment as an edit
// of the shipment that deletes the roll's row would take it off, through
// that edit's save (ShipmentSave), in one transaction with the version check
// of the shipment as the window loaded it (else db::RecordChanged, nothing
// written): the roll's entry leaves the shipment and its line loses its
// yards, the order line's shipped yards drop, the yards come back on hand at
// the ship-from and into the order line's commitment at the order's
// location, the invoice is worked out again, and the roll returns to stock
// when this shipment ships it (a roll another shipment has shipped since
// stays with it). Its scans are discarded. The shipment's other rolls, its
// charges and its header stay as stored; its revision rises, as at every
// edit.
//
//   RollRemoval removal(c, loadedShipment, serial, {user, today}, now);
//   if (removal.run() == RollRemoval::Result::InvoicePaid) … invoicePaidText(removal.invoiceId()) …
class RollRemoval {
public:
    enum class Result {
        Removed,
        // The shipment's invoice has payments: its figures are no longer
        // the shipment's alone to change. Nothing was written.
        InvoicePaid,
        // No roll entry of the saved shipment names the roll: nothing to
        // take off, nothing was written.
        NotOnShipment,
        // The shipment's save refused (saveResult() says why; a roll of the
        // shipment another shipment holds: conflict()). Nothing was written.
        SaveRefused,
    };

    RollRemoval(db::Connection& c, const db::LoadedRow& shipment, qint64 serial, const ledger::PostedBy& by,
                const QDateTime& now);

    Result run();

    // The shipment's invoice (after InvoicePaid, or the one rewritten).
    int invoiceId() const { return m_invoiceId; }
    // After SaveRefused: the save's answer and the roll that refused it.
    ShipmentSave::Result saveResult() const { return m_saveResult; }
    const ShipmentSave::RollConflict& conflict() const { return m_conflict; }

private:
    db::Connection& m_c;
    db::LoadedRow m_shipment;
    qint64 m_serial;
    ledger::PostedBy m_by;
    QDateTime m_now;
    int m_invoiceId = 0;
    ShipmentSave::Result m_saveResult = ShipmentSave::Result::Saved;
    ShipmentSave::RollConflict m_conflict;
};

// The refusal of a removal from a shipment whose invoice has payments, with
// its advice, and its title.
QString invoicePaidText(int invoiceId);
QString invoicePaidTitle();

// Whether purchase order `po` (as typed: the number's own digits) has a
// line of the item. A text that is not a purchase order number has none.
bool itemOnPurchaseOrder(db::Connection& c, const QString& po, int itemId);

} // namespace shipping
