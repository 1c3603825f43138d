#pragma once

#include "ledger/StockLedger.h"
#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderRecord.h"
#include "orders/rules/OrderTotals.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

// Saving a sales order: the header, the lines, the stock committed to them,
// the down payment, the order's status and the invoices already issued for
// it, stored together in one transaction or not at all. The window hands the
// order to shipment entry and closes after the commit.
namespace orders {

// The text "(Add New Customer)" of the customer list: no customer.
inline constexpr auto AddNewCustomerEntry = "(Add New Customer)";

// The order as the window holds it when it is saved.
struct OrderDocument {
    std::optional<int> orderId;  // none: a new order (a copy too)
    qint64 loadedVersion = 0;    // the version the window loaded
    OrderFields fields;
    QList<OrderLine> lines;
    QList<OrderLine> savedLines;   // the stored lines as loaded (none for a new order)
    QList<OrderLine> removedLines; // stored lines removed since loading
    QString loadedLocation;        // the location the order was loaded with
    bool reopenedFromVoid = false; // "Open Order" reopened it from "Void"
    DownPayment downPayment;
};

// The checks a save makes before it writes anything.
enum class OrderCheck {
    Ok,
    // A field every order requires is missing (missingRequirements names them).
    Required,
    // A direct sale's payment type or amount is missing.
    DirectSaleRequired,
    // A date held as text that is no date: "<caption> must be a date, such
    // as 3/15/2026." for the caption fieldNotADate gives.
    NotADate,
};
OrderCheck checkOrder(const OrderDocument& doc);

// The fields those checks require, in the order the window reads them.
enum class OrderRequirement { Customer, FreightTerms, ShipFrom, Lines, Freight, PaymentType, PaymentAmount };
// Every one the order lacks, in that order (what the refusal names).
QList<OrderRequirement> missingRequirements(const OrderDocument& doc);
// The first one the order lacks (where the clerk goes after the refusal);
// nothing when checkOrder finds none missing.
std::optional<OrderRequirement> firstMissing(const OrderDocument& doc);
// The caption the window shows the field by ("Freight Terms"), or the
// field in words where it has none ("a line item").
QString requirementCaption(OrderRequirement r);

// The figures the user types, each within its limit (format::fields): at
// most limits::DocumentLines lines ("An order holds at most 9,999 lines."),
// each line's quantity and price, the charges, the percents and the
// payment. A stored order holding a figure beyond its limit opens as it is;
// its save is refused until the figure is corrected. Throws
// format::RangeError naming the field (and the line).
void requireOrderFigures(const OrderDocument& doc);

// The order's figures from its lines and charges (an empty charge or percent
// counts 0), as the save stores them.
OrderTotals documentTotals(const OrderDocument& doc);

// The order a direct sale stores: shipped in full on its order date (ship
// date, requested ship date and ETA), every line's shipped yards its ordered
// yards.
OrderDocument preparedDirectSale(OrderDocument doc);

// What the save stored.
struct SavedOrder {
    int orderId = 0;
    // The invoice of a direct sale posted by the save (to be printed once it
    // is committed); none for any other order.
    std::optional<int> directSaleInvoice;
};

// "This order was changed on another workstation after you opened it. Close it
// and open it again." titled "Order Changed": the save of a stored order whose
// version is no longer the one the window loaded (another workstation saved,
// shipped, voided or received against it) writes nothing.
QString orderChangedText();
QString orderChangedTitle();

// The lines of a stored order changed as the order window never lets them
// change, whoever hands the order to the save (an import, a script): refused
// in the window's own words, with its title, before anything is written.
// The stock committed moves by each line's change against the stored line
// loaded in its place (the loaded lines pair with the first lines by
// position), and a shipment names the line it shipped by number, its yards
// leaving stock as the item of that line:
//  - a line holding another item than the stored line loaded in its place
//    (lineUpdateText(LineUpdate::OtherItem));
//  - a stored line removed from an order that has a shipment
//    (orderHasShipments; lineRemovalText()).
// Another item takes a stored line's place by the line's removal and a new
// line.
class LinesRefused : public std::runtime_error {
public:
    LinesRefused(const QString& text, QString title);
    QString text() const { return QString::fromUtf8(what()); }
    QString title() const { return m_title; }

private:
    QString m_title;
};

// The save, in one transaction and in this order:
//  - the order row: a new order "Open", entered by `by.user` at `now`; a
//    stored one locked first and written only over `doc.loadedVersion`
//    (else db::RecordChanged, nothing written), its status as shown ("Open"
//    for none). Columns the window leaves empty keep what is stored where the
//    rule says "only when not empty"; the totals are worked out from the
//    lines and charges (subtotal and total rounded to cents);
//  - every line, rewritten;
//  - the stock committed to the lines (SyncOrderReservations);
//  - the down payment, or for a ticked direct sale its shipment, invoice,
//    payment and stock instead (PostDirectSaleShipment);
//  - the order's status (not for a void order), then its invoices re-priced.
// A direct sale is stored as preparedDirectSale gives it; a stored direct
// sale stays one. A date held as text that is no date (fieldNotADate)
// throws format::NotADate, a figure beyond its limit (requireOrderFigures)
// or one money cannot hold format::RangeError, and lines the window would
// not have let change LinesRefused, before anything is written; a database
// failure throws db::Error (everything rolled back).
SavedOrder saveOrder(db::Connection& c, const OrderDocument& doc, const ledger::PostedBy& by, const QDateTime& now);

// Replaces the order's stored lines with `lines` (the partner import writes
// a new order's lines with it too). Call it inside the writer's transaction.
void writeOrderLines(db::Connection& c, int orderId, const QList<OrderLine>& lines);
// The same for a stored order, writing only what differs: a line stored
// with every value the same is left as it is, one that differs is updated
// in place, one no longer there deleted and a new one added. What is
// stored afterwards is what writeOrderLines would have stored.
void writeChangedOrderLines(db::Connection& c, int orderId, const QList<OrderLine>& lines);

// Whether anything shipped on the lines locks the order's header: the
// shipped yards added up line by line, the running sum rounded to whole
// yards after each line (halves to the even neighbour), come to more than 0.
bool shipmentsLockHeader(const QList<OrderLine>& lines);

} // namespace orders
