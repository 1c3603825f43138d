#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The printouts of the order and shipment navigators' searches: each runs
// its own query from the navigator's criteria (not the grid's rows) and
// shows the result in the report viewer window. An empty text is no filter.
// The start date is raised to the user's access date in the caller's
// struct, whether or not the date range is used; without the range the
// lists hold everything from the access date on.
namespace reports {

struct OrderNavigatorCriteria {
    QString customer;
    QString orderNumber;  // found anywhere in the customer's order number, taken literally
    QStringList statuses; // none: every status, "Void" too
    QString state;        // the customer's ship-to state
    QString zone;         // the customer's zone
    bool useOrderDate = false;
    QDate fromDate; // the order dates, both days included
    QDate toDate;
    std::optional<int> repId; // the order's sales rep ([User].ID)
    QString location;         // the long list only
    QString orderType;        // the long list only
};
// One row per order line (an order without lines once), by customer and order.
void PrintOrderNavigatorList(OrderNavigatorCriteria& criteria);
// One row per shipment of each order (an order without shipments once).
void PrintOrderNavigatorShortList(OrderNavigatorCriteria& criteria);

struct ShipmentNavigatorCriteria {
    QString customer;
    QString orderNumber; // found anywhere in the order's customer order number, taken literally
    bool useShipDate = false;
    QDate fromDate; // the ship dates, both days included
    QDate toDate;
};
// One row per shipment line, by customer and shipment; the short list adds
// the order's requested ship and delivery dates.
void PrintShipmentNavigatorList(ShipmentNavigatorCriteria& criteria);
void PrintShipmentNavigatorShortList(ShipmentNavigatorCriteria& criteria);

} // namespace reports
