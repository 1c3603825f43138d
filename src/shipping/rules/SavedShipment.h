#pragma once

#include "platform/format/Money.h"
#include "shipping/rules/ShipmentLines.h"
#include "shipping/rules/ShipmentSave.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// A saved shipment as the shipment entry window shows it again: its header
// with what its order carries, and its stored lines and roll entries, which
// go back into the rows of the order's lines.
namespace shipping {

// The Shipment row as the window shows it again, with its order's number,
// date and charges, and the terms its invoice was written with. Its fields
// hold the order's customer (not the shipment's own copy); the totals,
// weight and cost are left out, the window works them out again.
struct SavedShipment {
    int ID = 0;
    int OrderID = 0;
    QString OrderNumber;
    QDate OrderDate;
    std::optional<Money> OrderFreight;
    std::optional<Money> OrderMisc;
    ShipmentFields fields;
    std::optional<int> Revision;
    bool Invoiced = false;
    QString TermName; // Invoice.TermName
    qint64 Version = 0;
    std::optional<int> ReversalOf; // a reversal: the shipment it undoes
};

std::optional<SavedShipment> loadSavedShipment(db::Connection& c, int shipmentId);

// One stored entry of a shipment line, in line order and then in the order
// the entries were written: a ShipmentItemsDetail row, or for a line stored
// without any (a direct sale's) the line itself.
struct SavedEntry {
    int OrderLineItem = 0;
    bool detail = true;                 // false: the line has no roll entries
    std::optional<Money> Qty;           // the line's yards (ShipmentItems.Qty)
    std::optional<Money> Rolls;
    std::optional<Money> YardsPerRoll;
    QString RollNumber;                 // "" when none is stored
    QString PONumber;
    std::optional<qint64> serial;       // the roll RollNumber names, while the shipment holds it
};

QList<SavedEntry> loadSavedEntries(db::Connection& c, int shipmentId);

// UpdateShipQuantities: the entries placed into rows that hold the order's
// lines (ShipmentLines::fill). The first entry of a line without serial and
// PO is the order-line row's own rolls; every other entry becomes a roll row
// under its line, after the roll rows placed before it, and the roll it
// names joins the serial list while the shipment holds it (not once its
// reversal gave it back). A line stored without entries
// shows 1 roll of its yards on its order-line row, so its totals, an edit and
// a reversal carry them. An entry of a line the rows do not hold is passed
// over. Rows whose rolls are empty show 0.
void placeSavedEntries(ShipmentLines& lines, const QList<SavedEntry>& entries);

// PrepareReversal's rows: every row's rolls negated (empty counting 0).
void negateRolls(ShipmentLines& lines);

} // namespace shipping
