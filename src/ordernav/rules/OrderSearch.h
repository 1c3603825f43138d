#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/db/Keyset.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
class Query;
}

// The sales order navigator's search: the orders its filters find, each
// with the warning colour of its row. Every value is bound; names are
// compared as the database compares them.
namespace ordernav {

// The six statuses the navigator offers, in its list's order.
QStringList navigatorStatuses();

// The filters as the window's controls hold them. An empty text, no rep,
// no ID and an unticked box filter nothing.
struct OrderSearch {
    QString customer;
    QStringList statuses; // any of them; none: every status
    bool byOrderDate = false;
    QDate startDate; // raised to accessDate when earlier
    QDate endDate;
    bool pickTicketNotPrinted = false;
    QString orderNumber; // found anywhere in the customer's order number, taken literally
    QString state;       // the customer's ship-to state
    std::optional<int> repId;
    QString location;
    QString orderType;
    std::optional<int> orderId;
    bool withPaid = false; // what the order's invoices were paid ("Show Paid Amount (Slow)")
    // Nothing ordered before it is listed, whatever the dates chosen.
    QDate accessDate;
};

// The orders the search finds, by customer, order number and ID, as the
// navigator's list reads them a screen at a time; a sort by a column of the
// list (in its order without "Amount Paid": every column from "Amount Paid"
// on is sorted from the rows) orders by that column.
db::KeysetList orderSearchList(const OrderSearch& search);

// The warning a row is painted with; a later rule paints over an earlier.
enum class RowWarning {
    None,
    Flagged,   // the order is flagged: light red
    Attention, // past due above 0.01, or the credit limit reached: yellow
    Credit,    // a negative credit limit: red
};

// What a customer's account and an order say for its row: flagged orders,
// then a past-due balance above 0.01, then the credit limit (negative: red;
// reached by the balance: yellow; 0 or none: nothing).
RowWarning rowWarning(bool flagged, const Money& pastDue, const Money& balance, const std::optional<Money>& creditLimit);

// An order as the navigator lists it. A NULL column reads as "", an
// invalid date or nothing.
struct OrderListLine {
    int ID = 0;
    QString OrderNumber;
    QString Customer;
    QDate OrderDate;
    QString ShipDate; // kept as text
    QDate RequestedShipDate;
    QString ShipMethod;
    QString Status;
    std::optional<Money> Total;
    std::optional<Money> Paid; // read only when asked for; none when nothing was paid
    QString Memo;
    QString shipTo; // "ShipTo, Address1, [Address2, ]City, State Zip"
    QString ShipToPhone;
    QString ShipToFax;
    QDate DateAdded;
    std::optional<int> PickTicketPrinted;
    bool flagged = false;
    std::optional<Money> creditLimit; // the customer's
    RowWarning warning = RowWarning::None;
};

} // namespace ordernav

// Moved, never copied, as a list grows.
Q_DECLARE_TYPEINFO(ordernav::OrderListLine, Q_RELOCATABLE_TYPE);

namespace ordernav {

// An order of the list from a row of its query.
OrderListLine readOrderListLine(const db::Query& q, bool withPaid);
// The customers of `orders`, each once, as a list of values.
db::BoundStatement orderCustomers(const QList<OrderListLine>& orders);
// Each order's warning, from its customer's balances (read for all of them
// at once) as of `today`.
void addWarnings(db::Connection& c, QList<OrderListLine>& orders, const QDate& today, int pastDueDays);

} // namespace ordernav
