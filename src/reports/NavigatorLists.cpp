// The order and shipment navigators' printouts of their searches.
#include "reports/NavigatorLists.h"

#include "reports/ReportFrame.h"
#include "reports/SalesFilter.h"
#include "reports/SalesQueryParts.h"
#include "shell/AppState.h"

#include <functional>

using namespace Qt::StringLiterals;
using db::BoundStatement;

namespace reports {

namespace {

// What a navigator searched for, as the four lists filter on it; an empty
// text is no filter.
struct NavigatorSearch {
    // The order of these fields is part of the contract: orderSearch fills them by position. A new
    // field in the middle would shift the later values, and two neighbouring texts could swap
    // without a compile error.
    QString customer;
    QStringList statuses;
    QString dateColumn; // the order's or the shipment's date
    // When false, fromDate and toDate are not read and the user's access date is the lower limit.
    bool useDates = false;
    QDate fromDate;
    QDate toDate;
    QString orderNumber;
    QString zone;
    QString state;
    // No value means every rep; navigatorConditions passes it on as 0.
    std::optional<int> repId;
    QString location;
    QString orderType;
};

// Gives equals an empty text as the entry that stands for no filter, where the report dialogs
// would use one of the sentinel names.
BoundStatement matches(const QString& column, const QString& text)
{
    return SalesFilter::equals(column, text, QString());
}

// The conditions, always in this order. The date condition is always
// there: the range when it is used, else everything from the user's access date.
BoundStatement navigatorConditions(const NavigatorSearch& s)
{
    // Stays an empty statement when no status is chosen, because an IN list needs at least one
    // entry. Two statuses give two placeholders and two bound values.
    BoundStatement statuses;
    if (!s.statuses.isEmpty())
        statuses = {u"Orders.Status IN (%1)"_s.arg(placeholders(s.statuses.size())), boundList(s.statuses)};
    // The range uses a start that printList has already raised to the access date. Without the
    // range there is no upper limit, so later dates are listed too.
    const BoundStatement dates = s.useDates ? SalesFilter::dateRange(s.dateColumn, s.fromDate, s.toDate)
                                            : BoundStatement{s.dateColumn + u" >= ?"_s, {shell::AppState.CurrentUserAccessDate}};
    // Each condition carries its own values, so allOf can join them without the placeholders and
    // values getting out of step. Customer.Zone and Customer.ShipState need a join to Customer,
    // which the shipment queries do not have; they work because shipmentSearch leaves zone and
    // state empty.
    return db::allOf({matches(u"Orders.Customer"_s, s.customer), statuses, dates,
                      s.orderNumber.isEmpty() ? BoundStatement{} : SalesFilter::contains(u"Orders.OrderNumber"_s, s.orderNumber),
                      matches(u"Customer.Zone"_s, s.zone), matches(u"Customer.ShipState"_s, s.state),
                      SalesFilter::orderRep(s.repId.value_or(0)),
                      matches(u"Orders.Location"_s, s.location), matches(u"Orders.OrderType"_s, s.orderType)});
}

// The short list gets an empty location and order type, so a value left in those criteria does not
// filter it.
NavigatorSearch orderSearch(const OrderNavigatorCriteria& c, bool longList)
{
    return {c.customer, c.statuses, u"Orders.OrderDate"_s, c.useOrderDate, c.fromDate, c.toDate, c.orderNumber, c.zone, c.state,
            c.repId, longList ? c.location : QString(), longList ? c.orderType : QString()};
}

// Sets only what a shipment search offers. Statuses, zone, state, rep, location and order type
// keep their empty defaults and add no condition.
NavigatorSearch shipmentSearch(const ShipmentNavigatorCriteria& c)
{
    NavigatorSearch s;
    s.customer = c.customer;
    s.dateColumn = u"Shipment.ShipDate"_s;
    s.useDates = c.useShipDate;
    s.fromDate = c.fromDate;
    s.toDate = c.toDate;
    s.orderNumber = c.orderNumber;
    return s;
}

// Runs one list: the start clamped (used or not), the query, the viewer.
template <typename Criteria>
void printList(const char* procedure, Criteria& criteria, const QString& select,
               const std::function<NavigatorSearch(const Criteria&)>& search, const char* order)
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
        // Must run before search copies the criteria, or the query would use the start date as it
        // was before it was raised. The change is made in the caller's struct.
        f.clampStart(criteria.fromDate);
        // The select must hold no WHERE and no placeholders of its own, and the order text must
        // begin with a space, since the three parts are simply joined.
        const BoundStatement sql = select + sales::where(navigatorConditions(search(criteria))) + QLatin1String(order);
        f.output(f.open(sql.sql, sql.values));
    });
}

// The shipment lines with their order lines; the short list adds two of the order's dates.
QString shipmentLines(bool shortList)
{
    // Starts from Shipment with left joins, so a shipment without lines still gives one row with
    // null line columns. An order line is matched on order and line number together. The short
    // list's two dates go in after OrderDate, which moves every later column two places.
    return u"SELECT Orders.Customer, Orders.OrderNumber, Orders.OrderDate, "_s
        + (shortList ? u"Orders.RequestedShipDate, Orders.RequestedDeliveryDate, "_s : QString())
        + u"Shipment.ID AS ShipmentID, Shipment.ShipDate, Orders.ID, Shipment.ShipTo, Shipment.ShipToAddress1, "
          "Shipment.ShipToAddress2, Shipment.ShipToCity, Shipment.ShipToState, Shipment.ShipToZip, Shipment.Invoiced, "
          "OrderItems.ItemNumber, OrderItems.ItemName, OrderItems.ItemDescription, OrderItems.Quantity, "
          "ShipmentItems.Qty AS Shipped, OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt "
          "FROM Shipment LEFT JOIN ShipmentItems ON Shipment.ID = ShipmentItems.ShipmentID "
          "LEFT JOIN Orders ON Shipment.OrderID = Orders.ID "
          "LEFT JOIN OrderItems ON ShipmentItems.OrderID = OrderItems.OrderID AND ShipmentItems.OrderLineItem = OrderItems.ItemNumber"_s;
}

// Shipment.ID sorts before the line number so that the lines of one shipment stay together under
// their customer.
const char* const ShipmentOrder = " ORDER BY Orders.Customer NULLS FIRST, Shipment.ID, OrderItems.ItemNumber NULLS FIRST";

} // namespace

// Customer is joined by name, so an order whose customer has no such row is still listed with a
// null zone, but drops out once a zone or state is chosen. Orders.ID in the sort keeps two orders
// with the same order number apart.
void PrintOrderNavigatorList(OrderNavigatorCriteria& criteria)
{
    printList<OrderNavigatorCriteria>(
        "PrintOrderNavigatorList", criteria,
        u"SELECT Orders.OrderNumber, Orders.Customer, Orders.OrderDate, Orders.ShipDate, Orders.Status, Orders.Total, Customer.Zone, "
        "Orders.ShipTo, Orders.ShipToAddress1, Orders.ShipToAddress2, Orders.ShipToCity, Orders.ShipToState, Orders.ShipToZip, "
        "Orders.ShipToPhone, Orders.ShipToFax, Orders.ID, OrderItems.ItemNumber, Item.Name AS ItemName, "
        "Item.VendorPartNumber AS VendorNo, OrderItems.ItemDescription, OrderItems.Category, OrderItems.Quantity, "
        "OrderItems.Shipped, OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt "
        "FROM Orders LEFT JOIN Customer ON Orders.Customer = Customer.Name LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID "
        "LEFT JOIN Item ON OrderItems.Item = Item.ID"_s,
        [](const OrderNavigatorCriteria& c) { return orderSearch(c, true); },
        " ORDER BY Orders.Customer NULLS FIRST, Orders.OrderNumber NULLS FIRST, Orders.ID, OrderItems.ItemNumber NULLS FIRST");
}

// An order with a Total of 500 and two shipments gives two rows, each showing 500, so adding up
// the rows would count it twice.
void PrintOrderNavigatorShortList(OrderNavigatorCriteria& criteria)
{
    // The order's ID and the shipment's both come as "ID", in that order.
    printList<OrderNavigatorCriteria>(
        "PrintOrderNavigatorShortList", criteria,
        u"SELECT Orders.ID, Orders.OrderNumber, Orders.Customer, Orders.ProductCategory, Orders.RequestedShipDate, "
        "Orders.RequestedDeliveryDate, Orders.ETA, Orders.OrderDate, Orders.Status, Orders.Total, Customer.Zone, Shipment.ShipTo, "
        "Shipment.ShipToAddress1, Shipment.ShipToAddress2, Shipment.ShipToCity, Shipment.ShipToState, Shipment.ShipToZip, "
        "Shipment.ID, Shipment.ShipDate, Shipment.TrackNumber "
        "FROM Orders LEFT JOIN Customer ON Orders.Customer = Customer.Name LEFT JOIN Shipment ON Orders.ID = Shipment.OrderID"_s,
        [](const OrderNavigatorCriteria& c) { return orderSearch(c, false); },
        " ORDER BY Orders.Customer NULLS FIRST, Orders.OrderNumber NULLS FIRST, Orders.ID, Shipment.ID NULLS FIRST");
}

void PrintShipmentNavigatorList(ShipmentNavigatorCriteria& criteria)
{
    printList<ShipmentNavigatorCriteria>("PrintShipmentNavigatorList", criteria, shipmentLines(false), shipmentSearch, ShipmentOrder);
}

// Filters and sorts exactly as PrintShipmentNavigatorList does; only the two added date columns
// differ.
void PrintShipmentNavigatorShortList(ShipmentNavigatorCriteria& criteria)
{
    printList<ShipmentNavigatorCriteria>("PrintShipmentNavigatorShortList", criteria, shipmentLines(true), shipmentSearch,
                                         ShipmentOrder);
}

} // namespace reports
