#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small builders of the rows tests start from. Each takes only what a test
// states and gives every other column the value an ordinary row would hold,
// so a test names just what matters to it:
//
//   const int acme = addCustomer(conn(), "ACME", {{"Terms", "Net 30"}});
//   const int item = addItem(conn(), "Velvet Blue", {{"WarehousePrice", 4.25}});
//   const int order = addOrder(conn(), "ACME", {{.item = item, .quantity = 20, .priceEach = Money::fromWhole(4)}});
//
// The builders that write stock figures, or the documents the figures are
// computed from, without postings (addStock, addOrder, addShipment,
// addPurchaseOrder, addReceipt) re-base the running figure check
// (DocumentTest.h) themselves.
namespace testing_support {

// Column values a test states; they replace the builder's defaults (column
// names without regard to case). Money goes in as QVariant::fromValue(m).
using Columns = db::ColumnValues;

// The user name written to EnteredBy, AdjBy, PrintedBy … by the builders.
inline constexpr auto FixtureUser = "tester";

// An active customer with no terms, rep, tax, discount or credit limit. Returns its ID.
int addCustomer(db::Connection& c, const QString& name, const Columns& more = {});

// An active stock item of vendor "Other", category "OTHER", with every price,
// cost, weight and yards-per-roll 0. Returns its ID.
int addItem(db::Connection& c, const QString& name, const Columns& more = {});

// An active location. Returns its ID (documents refer to it by name).
int addLocation(db::Connection& c, const QString& name, const Columns& more = {});

// A stored record as a window loads it, its key and version now: what a test
// hands to a save, rename or delete. A record that is not there fails the test.
db::LoadedRow loaded(db::Connection& c, const QString& table, const QVariant& key,
                     const QString& keyColumn = QStringLiteral("ID"));

// An active user whose user name is `name` and password "secret", of the
// given type, holding the named permissions (perm:: constants). Returns its ID.
int addUser(db::Connection& c, const QString& name, const QStringList& permissions = {},
            const QString& type = QStringLiteral("User"), const Columns& more = {});

// The stock figures of an ItemLocation row as a test states them.
struct StockFigures {
    double onHand = 0;    // Quantity
    double committed = 0; // SpokenFor
    double onOrder = 0;   // OnOrder
};

// The item's stock row at the location holding these figures (a row there
// already takes them), without the documents or log rows behind them.
void addStock(db::Connection& c, int item, const QString& location, const StockFigures& figures = {});

// One line of addOrder: the item's name, category, weight and cost come from
// its Item row; the extensions are computed.
struct OrderLine {
    int item = 0;
    double quantity = 0;
    Money priceEach{};
    Columns more = {};
};

// An "Open" sales order of today for the customer (by name) at "VQP - MS",
// sales type "Regular", order type "REGULAR", rep 34, no charges, with the
// lines numbered 1, 2, 3 … and SubTotal = Total = the sum of the lines'
// extensions (a test that states charges states the totals too). Writes the
// rows only: no stock reservation, no status recomputation. Returns its ID.
int addOrder(db::Connection& c, const QString& customer, const QList<OrderLine>& lines, const Columns& more = {});

// A roll of the item at the location, received today and on hand (not
// shipped, not deleted), with the item's name, category, vendor and weight
// and its landed cost per yard; received on a purchase order (POID stated),
// its receipt took in its yards (ReceivedYards) unless stated otherwise.
// Returns its serial number (the ID).
int addRoll(db::Connection& c, int item, double yards, const QString& location, const Columns& more = {});

// One line of addShipment: the yards shipped on an order line and the rolls
// behind them, each (rolls, yards per roll) one ShipmentItemsDetail row. A
// line without rolls has no detail rows (as a direct sale's lines).
struct ShipmentLine {
    int orderLine = 0; // OrderItems.ItemNumber
    double quantity = 0;
    QList<QPair<double, double>> rolls = {};
};

// A shipment of the order, today, from the order's location unless `more`
// names another, with the lines' item and name taken from the order lines
// and each line's cost its yards times the order line's cost each.
// Rows only: no stock, order-line, roll or invoice postings. Returns its ID.
int addShipment(db::Connection& c, int orderId, const QList<ShipmentLine>& lines, const Columns& more = {});

// The shipment's invoice for its order and customer, dated today, due in 30
// days, no charges and a zero subtotal and total unless `more` states them.
// Rows only. Returns its ID.
int addInvoice(db::Connection& c, int shipmentId, const Columns& more = {});

// A receipt (ReceivePayment row of `day`, today when empty) of one payment
// on the invoice, by cheque 1001 unless `more` states the Payments row's
// Method and CheckNum. Invoice.Paid is left as it is. Returns the Payments ID.
int addPayment(db::Connection& c, int invoiceId, Money amount, Money adjustment = {}, const QDate& day = {},
               const Columns& more = {});

// One line of addPurchaseOrder; `more` states its other columns (Received, DueDate2, Note …).
struct PurchaseLine {
    int item = 0;
    double quantity = 0;
    Columns more = {};
};

// An "Open" purchase order of today from vendor "Other" shipping to
// `location`, lines numbered 1, 2, 3 … with nothing received, each priced at
// the item's landed cost and weighed by its weight, SubTotal = Total = the
// sum of the lines' extensions. Rows only.
int addPurchaseOrder(db::Connection& c, const QString& location, const QList<PurchaseLine>& lines,
                     const Columns& more = {});

// A receipt history row of `quantity` yards on line `line` of the purchase
// order (receipt number `count` of `day`, today when empty). Rows only: the
// line's Received is left as it is.
void addReceipt(db::Connection& c, int po, int line, double quantity, const QDate& day = {}, int count = 1);

} // namespace testing_support
