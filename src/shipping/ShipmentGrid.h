#pragma once

#include "shipping/rules/ShipmentLines.h"

#include <QColor>
#include <QList>
#include <QStringList>

namespace grid {
class Grid;
template <typename Record>
class RecordColumns;
} // namespace grid

// The shipment entry window's grid (vsfgItems): its 18 columns and how it
// shows the rows of the shipment's lines.
namespace shipping {

// Roll rows are light yellow across the row.
inline const QColor RollRowColor(255, 255, 192);

// A roll's serial as a roll row or a shipment's detail holds it (its
// number, "21768"), shown as its label prints it ("SN00021768"); a text
// that names no roll as it stands.
QString rollNumberText(const QString& stored);

// The header texts, in column order.
QStringList shipmentHeaders();

// Which field of a ShipmentRow each column shows: every cell holds its
// field's value ("#" and "ID" Integer, the figures Money, the rest text;
// a roll row's serial, held as its number, shows as its label prints it);
// rows are read back from the values, and an edit of "Rolls" or
// "Yards/Roll" is read as a number.
const grid::RecordColumns<ShipmentRow>& shipmentColumns();

// The grid emptied to its header row and filled with the rows, then laid
// out: columns 3, 13, 15, 16 and 17 hidden, the two price columns shown
// "$#,###.##", the "Rolls" and "Yards/Roll" cells of the order-line rows
// grey and every roll row light yellow, every column fitted to its contents.
void fillShipmentGrid(grid::Grid& g, const QList<ShipmentRow>& rows);

// Writes the figures UpdateTotals works out ("This Shipment" and the three
// extensions) into the order-line rows the grid shows.
void showLineFigures(grid::Grid& g, const QList<ShipmentRow>& rows);

} // namespace shipping
