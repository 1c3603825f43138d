/*
 * Turns the filters of the roll search into one SQL condition over RollSN and decodes the rows the
 * list then reads. rollSearchList only builds the statement, so a purchase order number or serial
 * that is refused throws before a query runs. readRollListLine takes each row by position, which
 * ties its enum to the column list given to the Keyset. When the list comes back empty,
 * noRollFoundText reads the serial again and looks its roll up without the other filters to say
 * why.
 */
#include "rolls/rules/RollSearch.h"

#include "ledger/Barcodes.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Conversions.h"
#include "platform/format/RangeError.h"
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
    // Text such as "12.5" differs from its truncated value and gets the condition that is never
    // true. Up to 9e15 a double still holds each whole number exactly, so the cast to qint64 below
    // loses nothing.
    if (n != std::trunc(n) || std::fabs(n) > 9e15)
        return {u"1 = 0"_s, {}};
    // The column name goes into the SQL as it stands, so it must be a fixed name from the code;
    // only the number is bound.
    return condition(column + u" = ?"_s, qint64(n));
}

// The serial searched for, as the label prints it or as its number.
qint64 typedSerial(const QString& typed)
{
    const std::optional<qint64> serial = ledger::readRollSerial(typed);
    if (!serial)
        throw format::RangeError(ledger::notARollSerialText(u"SN Search"));
    return *serial;
}

// Keeps NULL apart from false. Only 1 counts as true, so a stored 2 would read as false.
std::optional<bool> optionalFlag(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt() == 1;
}

} // namespace

db::KeysetList rollSearchList(const RollFilter& f)
{
    // A shipment's rolls are shipped ones, so a shipment number alone switches the search to
    // shipped rolls; with the flag left at false the two conditions would exclude each other.
    const bool shipped = !f.shipmentId.isEmpty() || f.shipped;
    // A filter that is not set gives an empty statement, while the Deleted and Shipped tests are
    // there in each search. A roll whose Deleted is NULL is not found, since NULL = 0 is not true
    // in SQL.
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
        f.serial.trimmed().isEmpty() ? db::BoundStatement{} : condition(u"ID = ?"_s, typedSerial(f.serial)),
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

QString noRollFoundText(db::Connection& c, const RollFilter& filter)
{
    if (filter.serial.trimmed().isEmpty())
        return u"No roll meets the filters of the search."_s;
    const qint64 serial = typedSerial(filter.serial);
    const QString roll = ledger::rollSerialText(serial);
    // COALESCE counts a NULL Deleted as removed, in step with the search's "Deleted = 0", which
    // does not find such a roll either.
    const QVariant deleted = db::scalar(c, u"SELECT COALESCE(Deleted, 1) FROM RollSN WHERE ID = ?"_s, {serial});
    // An invalid value means that no row came back; a row that exists gives a number because of
    // the COALESCE.
    if (!deleted.isValid())
        return u"There is no roll %1."_s.arg(roll);
    if (deleted.toInt() != 0)
        return u"Roll %1 was removed from stock."_s.arg(roll);
    // The roll exists and is not deleted, so another filter kept it out, for example a shipped
    // roll while unshipped ones are searched.
    return u"Roll %1 does not meet the other filters of the search."_s.arg(roll);
}

QString noRollFoundTitle()
{
    return u"No Roll Found"_s;
}

RollListLine readRollListLine(const db::Query& q)
{
    // Read by position, in the order selected.
    enum Col {
        // ID is 0 and PrintedDate 12, as in the Keyset's column list; a column added to or moved
        // in one place must be changed in the other, or later fields read their neighbour's value.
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
