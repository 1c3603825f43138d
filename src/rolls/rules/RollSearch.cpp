#include "rolls/rules/RollSearch.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Conversions.h"
#include "rolls/rules/RollRecord.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace rolls {

namespace {

db::BoundStatement condition(const QString& sql, const QVariant& value) { return {sql, {value}}; }

// "column = n" for the number a box holds (0 when it holds none); a number
// that is no whole number finds nothing.
db::BoundStatement numberIs(const QString& column, const QString& typed)
{
    const double n = format::NumericOrZero(typed);
    if (n != std::trunc(n) || std::fabs(n) > 9e15)
        return {u"1 = 0"_s, {}};
    return condition(column + u" = ?"_s, qint64(n));
}

std::optional<bool> optionalFlag(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt() == 1;
}

} // namespace

db::KeysetList rollSearchList(const RollFilter& f)
{
    const bool shipped = !f.shipmentId.isEmpty() || f.shipped;
    const db::BoundStatement where = db::allOf({
        {u"Deleted = 0"_s, {}},
        f.withYards ? db::BoundStatement{u"Yards > 0"_s, {}} : db::BoundStatement{},
        f.itemId ? condition(u"ItemID = ?"_s, *f.itemId) : db::BoundStatement{},
        f.category.isEmpty() ? db::BoundStatement{} : condition(u"CategoryName = ?"_s, db::nameKey(f.category)),
        f.location.isEmpty() ? db::BoundStatement{} : condition(u"Location = ?"_s, db::nameKey(f.location)),
        f.receiverNumber.isEmpty() ? db::BoundStatement{} : condition(u"ReceiverNumber = ?"_s, db::nameKey(f.receiverNumber)),
        f.po.isEmpty() ? db::BoundStatement{}
                       : condition(u"POID = ?"_s, typedRollNumber(format::fields::RollPO, f.po)),
        shipped ? db::BoundStatement{u"Shipped = 1"_s, {}} : db::BoundStatement{u"(Shipped = 0 OR Shipped IS NULL)"_s, {}},
        f.warehouseLocation.isEmpty()
            ? db::BoundStatement{}
            : condition(u"WarehouseLocation LIKE ?"_s + QString::fromLatin1(db::LikeEscape),
                        db::likeContains(f.warehouseLocation)),
        f.shipmentId.isEmpty() ? db::BoundStatement{} : numberIs(u"ShipmentID"_s, f.shipmentId),
        f.serial.isEmpty() ? db::BoundStatement{} : numberIs(u"ID"_s, f.serial),
    });
    // The PO/Line and Printed columns are texts made of several columns:
    // the grid sorts them as shown.
    return {db::Keyset(u"ID, ItemName, Description, CategoryName, Yards, Received, Shipped, WarehouseLocation, "
                       "ReceiverNumber, POID, PORow, PrintedBy, PrintedDate"_s,
                       u"RollSN"_s, where),
            {{u"ItemName"_s}, {u"WarehouseLocation"_s}, {u"ID"_s}},
            {u"ID"_s, u"ItemName"_s, u"Description"_s, u"CategoryName"_s, u"Yards"_s, u"Received"_s, u"Shipped"_s,
             u"WarehouseLocation"_s, u"ReceiverNumber"_s},
            u"ID"_s};
}

RollListLine readRollListLine(const db::Query& q)
{
    // Read by position, in the order selected.
    enum Col {
        ID, ItemName, Description, CategoryName, Yards, Received, Shipped, WarehouseLocation, ReceiverNumber, POID,
        PORow, PrintedBy, PrintedDate
    };
    RollListLine r;
    r.ID = q.value(ID).toLongLong();
    r.ItemName = q.text(ItemName);
    r.Description = q.text(Description);
    r.CategoryName = q.text(CategoryName);
    r.Yards = q.optionalMoney(Yards);
    r.Received = optionalFlag(q.value(Received));
    r.Shipped = optionalFlag(q.value(Shipped));
    r.WarehouseLocation = q.text(WarehouseLocation);
    r.ReceiverNumber = q.text(ReceiverNumber);
    r.POID = q.optionalInt(POID);
    r.PORow = q.optionalInt(PORow);
    r.PrintedBy = q.text(PrintedBy);
    std::tie(r.PrintedDate, r.PrintedTime) = db::toDayAndTime(q.value(PrintedDate));
    return r;
}

} // namespace rolls
