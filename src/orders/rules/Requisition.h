#pragma once

#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace orders {

// A sales order requisition (OrderReqs with its OrderReqItems), written by
// another program, as the order window turns it into a new order. Empty
// columns read as empty texts or nothing.
struct RequisitionLine {
    QString ItemName;
    std::optional<Money> PriceEach;
    std::optional<Money> Quantity;
};

struct Requisition {
    int ID = 0;
    QString Customer;
    QString OrderNumber;
    QString SalesType;
    QDate ReqDelDate;
    QString Terms;
    QString ShipTo, ShipToAddress1, ShipToAddress2, ShipToCity, ShipToState, ShipToZip, ShipToContact, ShipToPhone,
        ShipToFax;
    QString BillTo, BillToAddress1, BillToAddress2, BillToCity, BillToState, BillToZip, BillToContact, BillToPhone,
        BillToFax;
    QString Memo;
    std::optional<int> SalesRep; // the rep's user ID
    QString SalesRepName;        // "" when no user has that ID
    QList<RequisitionLine> lines; // by line number
};

// The requisition with that ID and its lines in line-number order; none when
// there is no such requisition.
std::optional<Requisition> loadRequisition(db::Connection& c, int reqId);

} // namespace orders
