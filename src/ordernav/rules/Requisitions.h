#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

// The sales order requisitions another program writes (OrderReqs with their
// OrderReqItems), as the requisition navigator finds them, and the two
// decisions on one: deny it, or convert it into a new order. Nothing here is
// limited by the user's access date.
namespace ordernav {

inline constexpr auto ReqWaiting = "Requisition";
inline constexpr auto ReqApproved = "Approved";
inline constexpr auto ReqDenied = "Denied";

// The three states in the navigator's list order.
QStringList requisitionStatuses();

// The filters as the window's controls hold them; an empty text, no rep and
// an unticked box filter nothing.
struct RequisitionSearch {
    QString customer;
    QString status;
    bool byReqDate = false; // the requisition dates from startDate to endDate, both days included
    QDate startDate;
    QDate endDate;
    QString orderNumber; // found anywhere in the order number, taken literally
    std::optional<int> repId;
};

// The requisitions found, by customer and requisition date.
db::BoundStatement requisitionSearchStatement(const RequisitionSearch& search);

struct RequisitionListLine {
    int ID = 0;
    QString OrderNumber;
    QString Customer;
    QDate ReqDate;
    QDate ReqDelDate;
    QString Status;
    std::optional<Money> Total;
    QString SalesType;
    QString Terms;
    QString Memo;
    QString EnteredBy;
};
QList<RequisitionListLine> loadRequisitionList(db::Connection& c, const RequisitionSearch& search);

struct RequisitionLineView {
    int ItemNumber = 0;
    std::optional<int> Item;
    QString ItemName;
    QString Description;
    std::optional<Money> Quantity;
    std::optional<Money> PriceEach;
    std::optional<Money> PriceExt;
    std::optional<Money> WeightEach;
    std::optional<Money> WeightExt;
    std::optional<Money> CubesEach;
    std::optional<Money> CubesExt;
};
// The requisition's lines by line number.
QList<RequisitionLineView> loadRequisitionLines(db::Connection& c, int reqId);

// Each decision changes the requisition only while it is stored as waiting,
// so two workstations never both decide one; false when it was not (decided
// meanwhile, or gone).
bool denyRequisition(db::Connection& c, int reqId);
// Converting claims it first, as approved, before order entry is filled...
bool claimRequisition(db::Connection& c, int reqId);
// ...and hands it back to waiting when order entry took nothing of it.
void releaseRequisition(db::Connection& c, int reqId);

} // namespace ordernav
