/*
 * Finds requisitions, loads their lines and moves them between the waiting, approved and denied
 * states. The two loaders run a SELECT and copy its columns by position into plain structs, so
 * each enum follows its own select list. State changes go through changeState: claimRequisition
 * takes a waiting requisition, after which denyRequisition no longer applies to it, and
 * releaseRequisition undoes that claim.
 */
#include "ordernav/rules/Requisitions.h"

#include "platform/db/Dialect.h"
#include "ordernav/rules/RowReading.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace ordernav {

namespace {

// A change of state from waiting to `to`, keyed by the requisition and by
// the state it must still have.
bool changeState(db::Connection& c, int reqId, const char* from, const char* to)
{
    // Test and write are one UPDATE, so no other session can change the state between them. One
    // changed row means this caller made the change; 0 means the ID is gone or its state is no
    // longer `from`.
    return db::exec(c, u"UPDATE OrderReqs SET Status = ? WHERE ID = ? AND Status = ?"_s,
                    {QString::fromLatin1(to), reqId, QString::fromLatin1(from)})
           == 1;
}

} // namespace

QStringList requisitionStatuses()
{
    // The same texts are stored in OrderReqs.Status, so a chosen entry can be bound as the status
    // filter unchanged.
    return {QString::fromLatin1(ReqWaiting), QString::fromLatin1(ReqApproved), QString::fromLatin1(ReqDenied)};
}

db::BoundStatement requisitionSearchStatement(const RequisitionSearch& s)
{
    // A requisition date with a time of day on the last day falls outside,
    // as the date texts compare.
    const db::BoundStatement where = db::allOf({
        conditionWhen(!s.customer.isEmpty(), u"Customer = ?"_s, db::nameKey(s.customer)),
        conditionWhen(!s.status.isEmpty(), u"Status = ?"_s, s.status),
        s.byReqDate ? db::BoundStatement{u"ReqDate >= ? AND ReqDate <= ?"_s, {s.startDate, s.endDate}}
                    : db::BoundStatement{},
        conditionWhen(!s.orderNumber.isEmpty(), u"OrderNumber LIKE ?"_s + QString::fromLatin1(db::LikeEscape),
             db::likeContains(s.orderNumber)),
        conditionWhen(s.repId.has_value(), u"SalesRep = ?"_s, s.repId.value_or(0)),
    });
    // WHERE is added only when some filter is set, else the keyword would stand without a
    // condition. ID ends the sort so that requisitions of one customer and date keep a fixed
    // order; those without a customer come first.
    return u"SELECT ID, OrderNumber, Customer, ReqDate, ReqDelDate, Status, Total, SalesType, Terms, Memo, EnteredBy "
           "FROM OrderReqs"_s
           + (where.isEmpty() ? db::BoundStatement{} : u" WHERE "_s + where)
           + u" ORDER BY Customer NULLS FIRST, ReqDate NULLS FIRST, ID"_s;
}

QList<RequisitionListLine> loadRequisitionList(db::Connection& c, const RequisitionSearch& search)
{
    const db::BoundStatement s = requisitionSearchStatement(search);
    db::Query q(c, s);
    q.exec();
    enum Col { ID, OrderNumber, Customer, ReqDate, ReqDelDate, Status, Total, SalesType, Terms, Memo, EnteredBy };
    QList<RequisitionListLine> out;
    while (q.next()) {
        RequisitionListLine r;
        r.ID = q.value(ID).toInt();
        r.OrderNumber = q.text(OrderNumber);
        r.Customer = q.text(Customer);
        r.ReqDate = db::toDate(q.value(ReqDate));
        r.ReqDelDate = db::toDate(q.value(ReqDelDate));
        r.Status = q.text(Status);
        r.Total = q.optionalMoney(Total);
        r.SalesType = q.text(SalesType);
        r.Terms = q.text(Terms);
        r.Memo = q.text(Memo);
        r.EnteredBy = q.text(EnteredBy);
        out.append(std::move(r));
    }
    return out;
}

QList<RequisitionLineView> loadRequisitionLines(db::Connection& c, int reqId)
{
    db::Query q(c, u"SELECT ItemNumber, Item, ItemName, Description, Quantity, PriceEach, PriceExt, WeightEach, "
                   "WeightExt, CubesEach, CubesExt FROM OrderReqItems WHERE ReqID = ? ORDER BY ItemNumber"_s);
    q.exec({reqId});
    enum Col { ItemNumber, Item, ItemName, Description, Quantity, PriceEach, PriceExt, WeightEach, WeightExt,
               CubesEach, CubesExt };
    QList<RequisitionLineView> out;
    while (q.next()) {
        RequisitionLineView l;
        l.ItemNumber = q.value(ItemNumber).toInt();
        // Stays optional, so a line without an item ID is told apart from one with ID 0.
        l.Item = q.optionalInt(Item);
        l.ItemName = q.text(ItemName);
        l.Description = q.text(Description);
        l.Quantity = q.optionalMoney(Quantity);
        l.PriceEach = q.optionalMoney(PriceEach);
        l.PriceExt = q.optionalMoney(PriceExt);
        l.WeightEach = q.optionalMoney(WeightEach);
        l.WeightExt = q.optionalMoney(WeightExt);
        l.CubesEach = q.optionalMoney(CubesEach);
        l.CubesExt = q.optionalMoney(CubesExt);
        out.append(std::move(l));
    }
    return out;
}

bool denyRequisition(db::Connection& c, int reqId) { return changeState(c, reqId, ReqWaiting, ReqDenied); }

bool claimRequisition(db::Connection& c, int reqId) { return changeState(c, reqId, ReqWaiting, ReqApproved); }

// The result is dropped: if the requisition is no longer approved, the update matches no row and
// its newer state stands.
void releaseRequisition(db::Connection& c, int reqId) { changeState(c, reqId, ReqApproved, ReqWaiting); }

} // namespace ordernav
