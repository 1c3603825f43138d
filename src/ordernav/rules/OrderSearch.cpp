/*
 * Turns the navigator's filters into a bound order query and makes display rows from what it
 * returns. orderSearchList puts together the conditions, the column list and the sort keys;
 * readOrderListLine then reads each row by position, so the select text and the Col enum have to
 * change together. addWarnings runs on rows already read, because it needs their customers, flags
 * and credit limits; it fetches the balances in one call and lets rowWarning pick the warning.
 */
#include "ordernav/rules/OrderSearch.h"

#include "ledger/CustomerBalance.h"
#include "platform/db/Dialect.h"
#include "ordernav/rules/RowReading.h"
#include "platform/db/Query.h"
#include "platform/format/NumberFormat.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ordernav {

namespace {

// A left join, so an order whose customer name matches no Customer row is still listed, with no
// credit limit.
const QString From = u"Orders LEFT JOIN Customer ON Orders.Customer = Customer.Name"_s;

// The ten conditions in the navigator's order; the order date always
// bounds the search.
db::BoundStatement where(const OrderSearch& s)
{
    // Stays empty when no status is chosen and then adds no condition; two statuses give IN (?,?)
    // with both names bound in the same order.
    db::BoundStatement statuses;
    if (!s.statuses.isEmpty()) {
        QStringList marks;
        for (const QString& status : s.statuses) {
            marks << u"?"_s;
            statuses.values << status;
        }
        statuses.sql = u"Orders.Status IN (%1)"_s.arg(marks.join(u','));
    }
    // The later of the two start dates wins: a start of 1 March with access from 15 March searches
    // from 15 March. Without the date filter there is no upper bound.
    const db::BoundStatement dates =
        s.byOrderDate ? db::BoundStatement{u"Orders.OrderDate >= ? AND Orders.OrderDate <= ?"_s,
                                           {std::max(s.startDate, s.accessDate), s.endDate}}
                      : condition(u"Orders.OrderDate >= ?"_s, s.accessDate);
    // value_or(0) only supplies an argument for the call; conditionWhen drops that 0 when no rep
    // or ID is set, so it does not reach the query.
    return db::allOf({
        conditionWhen(!s.customer.isEmpty(), u"Orders.Customer = ?"_s, db::nameKey(s.customer)),
        statuses,
        dates,
        s.pickTicketNotPrinted ? db::BoundStatement{u"Orders.PickTicketPrinted = 0"_s, {}} : db::BoundStatement{},
        conditionWhen(!s.orderNumber.isEmpty(), u"Orders.OrderNumber LIKE ?"_s + QString::fromLatin1(db::LikeEscape),
             db::likeContains(s.orderNumber)),
        conditionWhen(!s.state.isEmpty(), u"Customer.Shipstate = ?"_s, db::nameKey(s.state)),
        conditionWhen(s.repId.has_value(), u"Orders.SalesRep = ?"_s, s.repId.value_or(0)),
        conditionWhen(!s.location.isEmpty(), u"Orders.Location = ?"_s, db::nameKey(s.location)),
        conditionWhen(!s.orderType.isEmpty(), u"Orders.OrderType = ?"_s, db::nameKey(s.orderType)),
        conditionWhen(s.orderId.has_value(), u"Orders.ID = ?"_s, s.orderId.value_or(0)),
    });
}

// Read by position, in the order selected: a search may list every order.
enum Col {
    // Positions count from 0 up to 22; Paid comes last because its column is selected only on
    // request, which leaves the others in place.
    ID,
    OrderNumber,
    Customer,
    OrderDate,
    ShipDate,
    RequestedShipDate,
    ShipMethod,
    Status,
    Total,
    Memo,
    ShipTo,
    ShipToAddress1,
    ShipToAddress2,
    ShipToCity,
    ShipToState,
    ShipToZip,
    ShipToPhone,
    ShipToFax,
    DateAdded,
    PickTicketPrinted,
    Flagged,
    CreditLimit,
    Paid,
};



QString shipToText(const db::Query& q)
{
    return format::addressLine({q.text(ShipTo), q.text(ShipToAddress1), q.text(ShipToAddress2), q.text(ShipToCity)},
                               q.text(ShipToState), q.text(ShipToZip));
}

} // namespace

QStringList navigatorStatuses()
{
    return {u"Open"_s, u"Partially Shipped"_s, u"Fully Shipped"_s, u"Partially Paid"_s, u"Paid"_s, u"Void"_s};
}

// ID ends the sort keys because customer and order number may repeat. With the paid column shown,
// only the first eight sort columns remain, order number through total, as the grid positions
// after them shift by one.
db::KeysetList orderSearchList(const OrderSearch& s)
{
    QString select = u"Orders.ID, Orders.OrderNumber, Orders.Customer, Orders.OrderDate, Orders.ShipDate, "
                     "Orders.RequestedShipDate, Orders.ShipMethod, Orders.Status, Orders.Total, Orders.Memo, "
                     "Orders.ShipTo, Orders.ShipToAddress1, Orders.ShipToAddress2, Orders.ShipToCity, "
                     "Orders.ShipToState, Orders.ShipToZip, Orders.ShipToPhone, Orders.ShipToFax, Orders.DateAdded, "
                     "Orders.PickTicketPrinted, Orders.Flagged, Customer.CreditLimit"_s;
    // SUM over no payments is NULL, so an order without any reads as none, not as 0.
    if (s.withPaid)
        select += u", (SELECT SUM(Payments.Amount + Payments.Adjustment) FROM Payments "
                  "JOIN Invoice ON Payments.Invoice = Invoice.ID WHERE Invoice.OrderID = Orders.ID) AS Paid"_s;
    // The ship date is text and the ship-to a text made of several columns:
    // the grid sorts them as it shows them.
    const QStringList byColumn{u"Orders.OrderNumber"_s, u"Orders.Customer"_s, u"Orders.OrderDate"_s, QString(),
                               u"Orders.RequestedShipDate"_s, u"Orders.ShipMethod"_s, u"Orders.Status"_s,
                               u"Orders.Total"_s, u"Orders.Memo"_s, QString(), u"Orders.ShipToPhone"_s,
                               u"Orders.ShipToFax"_s, u"Orders.DateAdded"_s, u"Orders.ID"_s,
                               u"Orders.PickTicketPrinted"_s};
    // The customer brings its credit limit to each row; only a search by
    // its state needs it to count the orders.
    return {db::Keyset(select, From, where(s), s.state.isEmpty() ? u"Orders"_s : QString()),
            {{u"Orders.Customer"_s}, {u"Orders.OrderNumber"_s}, {u"Orders.ID"_s}},
            s.withPaid ? byColumn.mid(0, 8) : byColumn,
            u"Orders.ID"_s};
}

RowWarning rowWarning(bool flagged, const Money& pastDue, const Money& balance, const std::optional<Money>& creditLimit)
{
    // Later checks overwrite earlier ones: a flagged order of a customer 50.00 past due ends as
    // Attention.
    RowWarning w = flagged ? RowWarning::Flagged : RowWarning::None;
    // Exactly 0.01 past due is still ignored.
    if (pastDue > Money::fromCents(1))
        w = RowWarning::Attention;
    // With a limit of 500, a balance of 500 gives Attention and 499.99 changes nothing; a limit of
    // -1 gives Credit even over Attention.
    if (creditLimit) {
        if (*creditLimit < Money())
            w = RowWarning::Credit;
        else if (*creditLimit != Money() && *creditLimit <= balance)
            w = RowWarning::Attention;
    }
    return w;
}

OrderListLine readOrderListLine(const db::Query& q, bool withPaid)
{
    OrderListLine o;
    o.ID = q.value(ID).toInt();
    o.OrderNumber = q.text(OrderNumber);
    o.Customer = q.text(Customer);
    o.OrderDate = db::toDate(q.value(OrderDate));
    o.ShipDate = q.text(ShipDate);
    o.RequestedShipDate = db::toDate(q.value(RequestedShipDate));
    o.ShipMethod = q.text(ShipMethod);
    o.Status = q.text(Status);
    o.Total = q.optionalMoney(Total);
    // Must match the flag the list was built with: without it the row has no column 22.
    if (withPaid)
        o.Paid = q.optionalMoney(Paid);
    o.Memo = q.text(Memo);
    o.shipTo = shipToText(q);
    o.ShipToPhone = q.text(ShipToPhone);
    o.ShipToFax = q.text(ShipToFax);
    o.DateAdded = db::toDate(q.value(DateAdded));
    o.PickTicketPrinted = q.optionalInt(PickTicketPrinted);
    o.flagged = q.value(Flagged).toInt() != 0;
    o.creditLimit = q.optionalMoney(CreditLimit);
    return o;
}

db::BoundStatement orderCustomers(const QList<OrderListLine>& orders)
{
    // Marks and values grow together: orders of A, B and A give "?, ?" with A and B.
    db::BoundStatement customers;
    QSet<QString> seen;
    for (const OrderListLine& o : orders) {
        if (seen.contains(o.Customer))
            continue;
        seen.insert(o.Customer);
        customers.sql += customers.values.isEmpty() ? u"?"_s : u", ?"_s;
        customers.values << o.Customer;
    }
    // NULL equals no name, so the list stays a valid expression that matches nobody.
    if (customers.values.isEmpty())
        customers = {u"NULL"_s, {}};
    return customers;
}

void addWarnings(db::Connection& c, QList<OrderListLine>& orders, const QDate& today, int pastDueDays)
{
    if (orders.isEmpty())
        return;
    const ledger::CustomerBalanceSet balances = ledger::GetCustomerBalances(c, orderCustomers(orders), today, pastDueDays);
    for (OrderListLine& o : orders) {
        const ledger::CustomerBalances owed = balances.of(o.Customer);
        o.warning = rowWarning(o.flagged, owed.pastDue, owed.balance, o.creditLimit);
    }
}

} // namespace ordernav
