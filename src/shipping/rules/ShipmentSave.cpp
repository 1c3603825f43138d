#include "shipping/rules/ShipmentSave.h"

#include "ledger/Barcodes.h"
#include "ledger/InvoiceTotals.h"
#include "ledger/OrderCommitment.h"
#include "ledger/OrderStatus.h"
#include "ledger/SaveLocks.h"
#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderRecord.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Limits.h"
#include "platform/format/Dates.h"
#include "platform/format/RequiredFields.h"
#include "receivables/rules/Receipt.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace shipping {

namespace {

// The status every line of the order takes at every save.
constexpr auto InTransitShipped = "IN TRANSIT-SHIPPED";

QVariant money(const Money& m)
{
    return QVariant::fromValue(m);
}

// An order line's yards in a shipment: its order-line row's "This Shipment".
struct LineYards {
    int line = 0;
    std::optional<int> item;
    Money yards;
};

// The order-line rows of a grid, in their order (a row without a line number is passed over).
QList<LineYards> lineYards(const QList<ShipmentRow>& rows)
{
    QList<LineYards> out;
    for (const ShipmentRow& r : rows)
        if (r.isOrderLine() && r.ItemNumber)
            out.append({*r.ItemNumber, r.Item, r.ThisShipment.value_or(Money())});
    return out;
}

// An edit's lines: each order line with its yards as the shipment was opened
// (old) and as it is saved (new), paired by line number, not by the row
// they stand in; the lines of the grid first, in its order.
struct LineChange {
    int line = 0;
    std::optional<int> item;
    Money before;
    Money after;
};

QList<LineChange> lineChanges(const QList<ShipmentRow>& rows, const QList<ShipmentRow>& savedRows)
{
    QList<LineChange> out;
    QHash<int, qsizetype> at;
    for (const LineYards& l : lineYards(rows)) {
        at.insert(l.line, out.size());
        out.append({l.line, l.item, Money(), l.yards});
    }
    for (const LineYards& l : lineYards(savedRows)) {
        if (const auto it = at.constFind(l.line); it != at.constEnd()) {
            out[*it].before += l.yards;
            if (!out[*it].item)
                out[*it].item = l.item;
        } else {
            at.insert(l.line, out.size());
            out.append({l.line, l.item, l.yards, Money()});
        }
    }
    return out;
}

// The order-line row of each line in the grid (the first row of its
// number), else in the rows as the edit began: the line as the window read it.
QHash<int, const ShipmentRow*> loadedLines(const ShipmentDocument& doc)
{
    QHash<int, const ShipmentRow*> out;
    for (const QList<ShipmentRow>* rows : {&doc.rows, &doc.savedRows})
        for (const ShipmentRow& r : *rows)
            if (r.isOrderLine() && r.ItemNumber && !out.contains(*r.ItemNumber))
                out.insert(*r.ItemNumber, &r);
    return out;
}

Money magnitude(const Money& m)
{
    return m.isNegative() ? -m : m;
}

// Whether a line now ordered `now` (read as `loaded`) was cut below what is
// shipped of it with this save: lowered, and `shipped` beyond it (below it
// on a return line). A line shipped beyond a quantity nobody lowered is
// the scan station's over-shipment, which stays allowed.
bool cutBelowShipped(const Money& loaded, const Money& now, const Money& shipped)
{
    if (magnitude(now) >= magnitude(loaded))
        return false;
    return now.isNegative() ? shipped < now : shipped > now;
}

} // namespace

const db::VersionedRow& shipmentRecord()
{
    static const db::VersionedRow record{u"Shipment"_s, u"ID"_s};
    return record;
}

const QList<QPair<const char*, QString ShipmentFields::*>>& addressAndNoteColumns()
{
    static const QList<QPair<const char*, QString ShipmentFields::*>> columns{
        {"ShipMethod", &ShipmentFields::ShipMethod},         {"ShipTo", &ShipmentFields::ShipTo},
        {"ShipToAddress1", &ShipmentFields::ShipToAddress1}, {"ShipToAddress2", &ShipmentFields::ShipToAddress2},
        {"ShipToCity", &ShipmentFields::ShipToCity},         {"ShipToState", &ShipmentFields::ShipToState},
        {"ShipToZip", &ShipmentFields::ShipToZip},           {"BillTo", &ShipmentFields::BillTo},
        {"BillToAddress1", &ShipmentFields::BillToAddress1}, {"BillToAddress2", &ShipmentFields::BillToAddress2},
        {"BillToCity", &ShipmentFields::BillToCity},         {"BillToState", &ShipmentFields::BillToState},
        {"BillToZip", &ShipmentFields::BillToZip},           {"TrackNumber", &ShipmentFields::TrackNumber},
        {"Memo", &ShipmentFields::Memo}};
    return columns;
}

QStringList missingShipmentFields(const ShipmentDocument& doc)
{
    const ShipmentFields& f = doc.fields;
    // A new shipment (or reversal) that ships nothing would store a header
    // without lines, and an invoice of nothing.
    bool ships = doc.mode == SaveMode::Edit && !doc.rows.isEmpty();
    for (const LineYards& l : lineYards(doc.rows))
        ships = ships || !l.yards.isZero();
    return format::missingFields({{u"Customer"_s, !f.Customer.isEmpty()},
                                  {u"Order Number"_s, doc.orderId.has_value()},
                                  {u"Ship From"_s, !f.Location.isEmpty()},
                                  {u"a shipment quantity"_s, ships}});
}

ShipmentCheck checkShipment(const ShipmentDocument& doc)
{
    return missingShipmentFields(doc).isEmpty() ? ShipmentCheck::Ok : ShipmentCheck::Required;
}

ChargeFields chargeFields(bool reversal)
{
    using namespace format::fields;
    return reversal ? ChargeFields{ReversalFreight, ReversalMiscellaneous} : ChargeFields{Freight, Miscellaneous};
}

bool isReversal(db::Connection& c, const ShipmentDocument& doc)
{
    if (doc.mode == SaveMode::Reversal)
        return true;
    return doc.mode == SaveMode::Edit && doc.shipmentId && loadReversedShipment(c, *doc.shipmentId);
}

void requireShipmentFigures(db::Connection& c, const ShipmentDocument& doc)
{
    using namespace format::fields;
    int line = 0;
    Money lineYards;
    auto lineEnds = [&] {
        if (line)
            format::requireAccepted(ThisShipment, lineYards, line);
    };
    for (const ShipmentRow& r : doc.rows) {
        if (r.isOrderLine()) {
            lineEnds();
            line = r.ItemNumber.value_or(0);
            lineYards = Money();
        }
        const int shown = line ? line : 1;
        if (r.Rolls)
            format::requireAccepted(Rolls, *r.Rolls, shown);
        if (r.YardsPerRoll)
            format::requireAccepted(YardsPerRoll, *r.YardsPerRoll, shown);
        lineYards += r.yards();
    }
    lineEnds();
    const ChargeFields charges = chargeFields(isReversal(c, doc));
    const ShipmentFields& f = doc.fields;
    if (f.Freight)
        format::requireAccepted(charges.freight, *f.Freight);
    if (f.Miscellaneous)
        format::requireAccepted(charges.miscellaneous, *f.Miscellaneous);
    format::typedNumber(Skids, f.Skids);
}

QString shipmentRequiredText(const ShipmentDocument& doc)
{
    return format::requiredText(missingShipmentFields(doc));
}

QString shipmentRequiredTitle()
{
    return u"Unable to Save"_s;
}

QString rollShippedText(const ShipmentSave::RollConflict& conflict)
{
    const QString by = conflict.shipmentId ? u" by shipment %1"_s.arg(*conflict.shipmentId) : QString();
    return u"Roll %1 has already been shipped%2. Nothing was saved: take the roll off this shipment and save again."_s
        .arg(conflict.serial)
        .arg(by);
}

QString rollShippedTitle()
{
    return u"Roll Already Shipped"_s;
}

bool isRollRefusal(ShipmentSave::Result result)
{
    using R = ShipmentSave::Result;
    return result == R::RollShipped || result == R::RollRemoved || result == R::RollNotReceived
        || result == R::RollMissing || result == R::RollResized || result == R::RollOfAnotherItem;
}

QString rollRefusalText(ShipmentSave::Result result, const ShipmentSave::RollConflict& conflict)
{
    using R = ShipmentSave::Result;
    const QString roll = ledger::rollSerialText(conflict.serial);
    const QString takeOff = u" Nothing was saved: take the roll off this shipment and save again."_s;
    switch (result) {
    case R::RollShipped:
        return rollShippedText(conflict);
    case R::RollRemoved:
        return u"Roll %1 has been removed from stock."_s.arg(roll) + takeOff;
    case R::RollNotReceived:
        return u"Roll %1 has not been received."_s.arg(roll) + takeOff;
    case R::RollMissing:
        return u"Roll %1 no longer exists."_s.arg(roll) + takeOff;
    case R::RollResized:
        return u"Roll %1 now holds %2 yards; scan it again."_s.arg(roll, conflict.yards.toString());
    case R::RollOfAnotherItem:
        return u"Roll %1 is not %2, the item of line %3. Nothing was saved: put the roll under a line of its own "
               "item, or take it off this shipment, and save again."_s.arg(roll, conflict.lineItem,
                                                                      QString::number(conflict.line));
    default:
        return {};
    }
}

QString rollRefusalTitle(ShipmentSave::Result result)
{
    using R = ShipmentSave::Result;
    switch (result) {
    case R::RollShipped:
        return rollShippedTitle();
    case R::RollRemoved:
        return u"Roll Removed"_s;
    case R::RollNotReceived:
        return u"Roll Not Received"_s;
    case R::RollMissing:
        return u"Roll Not Found"_s;
    case R::RollResized:
        return u"Roll Changed"_s;
    case R::RollOfAnotherItem:
        return u"Roll Of Another Item"_s;
    default:
        return {};
    }
}

std::optional<int> loadReversal(db::Connection& c, int shipmentId)
{
    const QVariant id = db::scalar(c, u"SELECT ID FROM Shipment WHERE ReversalOf = ?"_s, {shipmentId});
    return id.isNull() ? std::nullopt : std::optional<int>(id.toInt());
}

QString alreadyReversedText(int shipmentId, int reversalId)
{
    return u"Shipment %1 has already been reversed by shipment %2. A shipment can be reversed only once."_s
        .arg(shipmentId)
        .arg(reversalId);
}

QString alreadyReversedTitle()
{
    return u"Already Reversed"_s;
}

std::optional<int> loadReversedShipment(db::Connection& c, int shipmentId)
{
    const QVariant id = db::scalar(c, u"SELECT ReversalOf FROM Shipment WHERE ID = ?"_s, {shipmentId});
    return id.isNull() ? std::nullopt : std::optional<int>(id.toInt());
}

QString reversalNotReversibleText(int reversalId, int reversedId)
{
    return u"Shipment %1 reverses shipment %2 and cannot itself be reversed."_s.arg(reversalId).arg(reversedId);
}

QString reversalNotReversibleTitle()
{
    return u"Cannot Reverse"_s;
}

ShipmentSave::ShipmentSave(db::Connection& c, const ShipmentDocument& doc, const ledger::PostedBy& by,
                           const QDateTime& now)
    : m_c(c), m_doc(doc), m_by(by), m_now(now), m_orderId(doc.orderId.value_or(0))
{
}

ShipmentSave::Result ShipmentSave::run(const SaveProgress& progress)
{
    const QStringList steps{u"The shipment"_s,       u"Its lines"_s,           u"Its rolls"_s,
                            u"The rolls shipped"_s,  u"The order's lines"_s,   u"The stock"_s,
                            u"The order's ship date"_s, u"The invoice"_s,      u"The down payment"_s,
                            u"The order's status"_s};
    // A reversal's own row says what it undoes, and that never changes: a
    // reversal of one is refused before its charges, negated back, are
    // held to a reversal's limits.
    if (m_doc.mode == SaveMode::Reversal && m_doc.reversedShipmentId) {
        if (const std::optional<int> undone = loadReversedShipment(m_c, *m_doc.reversedShipmentId)) {
            m_undone = *undone;
            return Result::ReversesAReversal;
        }
    }
    requireShipmentFigures(m_c, m_doc);
    int done = 0;
    auto next = [&] {
        if (progress)
            progress(done, int(steps.size()), steps.at(done));
        ++done;
    };

    db::Transaction tx(m_c);
    // Whatever refuses the save below returns before anything is written.
    ledger::SaveLocks locks(m_c);
    if (!orderAsLoaded(locks))
        return Result::OrderChanged;
    if (m_doc.mode == SaveMode::Reversal && m_doc.reversedShipmentId) {
        if (const std::optional<int> earlier = loadReversal(m_c, *m_doc.reversedShipmentId)) {
            m_reversal = *earlier;
            return Result::AlreadyReversed;
        }
    }
    if (const std::optional<Result> refused = rollsInStock(locks))
        return *refused;
    next();
    writeShipment();
    next();
    writeShipmentLines();
    next();
    writeRollEntries();
    next();
    if (!markRolls())
        return Result::RollShipped; // rolled back
    next();
    if (!PostOrderLineShipments())
        return Result::OrderChanged; // rolled back
    next();
    PostStockMovements();
    next();
    SetOrderShipDate();
    next();
    m_invoiceId = CreateShipmentInvoice();
    next();
    moveDownPayment();
    next();
    UpdateOrderStatus();
    tx.commit();
    if (progress)
        progress(done, int(steps.size()), steps.constLast());
    return Result::Saved;
}

// Locks the order, and an edited shipment with its invoice, and reads the
// order again: the save goes on only while every line whose shipped yards it
// changes is on the order as the window read it. Another workstation's
// shipment of the same lines changes nothing here: the yards it shipped
// count only against a quantity lowered since.
bool ShipmentSave::orderAsLoaded(ledger::SaveLocks& locks)
{
    const QHash<int, ledger::SaveLocks::Order> orders = locks.orders({m_orderId});
    if (m_doc.mode == SaveMode::Edit && m_doc.shipmentId) {
        locks.shipments({*m_doc.shipmentId});
        locks.invoicesWhere({u"Shipment = ?"_s, {*m_doc.shipmentId}});
    }
    const auto order = orders.constFind(m_orderId);
    if (order == orders.constEnd())
        return false;
    m_orderLocation = order->Location;
    if (m_doc.orderLocation && !db::sameName(*m_doc.orderLocation, order->Location))
        return false;
    // A void or closed order is never shipped anew; its saved shipments may
    // still be edited and reversed.
    if (m_doc.mode == SaveMode::New && !orders::orderShippable(order->Status))
        return false;

    struct Stored {
        std::optional<int> item;
        Money quantity;
        Money shipped;
    };
    QHash<int, Stored> stored;
    db::Query q(m_c, u"SELECT ItemNumber, Item, Quantity, Shipped FROM OrderItems WHERE OrderID = ?"_s);
    q.exec({m_orderId});
    while (q.next())
        stored.insert(q.toInt(u"ItemNumber"_s),
                      {q.optionalInt(u"Item"_s), q.money(u"Quantity"_s), q.money(u"Shipped"_s)});
    const QHash<int, const ShipmentRow*> loaded = loadedLines(m_doc);
    for (const LineChange& l : lineChanges(m_doc.rows, isNew() ? QList<ShipmentRow>() : m_doc.savedRows)) {
        const Money change = l.after - l.before;
        if (change.isZero())
            continue;
        const auto now = stored.constFind(l.line);
        if (now == stored.constEnd())
            return false;
        const ShipmentRow* read = loaded.value(l.line);
        if (read && read->Item != now->item)
            return false;
        if (read && cutBelowShipped(read->Quantity.value_or(Money()), now->quantity, now->shipped + change))
            return false;
    }
    return true;
}

// Locks the rolls the save marks or returns and reads them again: each roll
// of the serial list must still be in stock as its row carries it, unless
// this shipment holds it already. A reversal returns what it returns.
std::optional<ShipmentSave::Result> ShipmentSave::rollsInStock(ledger::SaveLocks& locks)
{
    const bool edit = m_doc.mode == SaveMode::Edit && m_doc.shipmentId;
    const QList<qint64> held = edit ? rollsHeld() : QList<qint64>();
    const QHash<qint64, ledger::SaveLocks::Roll> rolls = locks.rolls(m_doc.serials + held);
    if (m_doc.mode == SaveMode::Reversal)
        return std::nullopt;
    for (qint64 serial : m_doc.serials) {
        m_conflict = {serial, std::nullopt, Money()};
        const auto roll = rolls.constFind(serial);
        if (roll == rolls.constEnd())
            return Result::RollMissing;
        const bool ours = edit && roll->ShipmentID == m_doc.shipmentId;
        if (roll->Shipped && !ours) {
            m_conflict.shipmentId = roll->ShipmentID;
            return Result::RollShipped;
        }
        if (onALineOfAnotherItem(serial, roll->ItemID))
            return Result::RollOfAnotherItem;
        if (ours)
            continue;
        if (roll->Deleted)
            return Result::RollRemoved;
        if (!roll->Received)
            return Result::RollNotReceived;
        const QString text = QString::number(serial);
        for (const ShipmentRow& r : m_doc.rows) {
            if (r.isOrderLine() || r.ItemName != text)
                continue;
            if (r.YardsPerRoll.value_or(Money()) != roll->Yards.value_or(Money())) {
                m_conflict.yards = roll->Yards.value_or(Money());
                return Result::RollResized;
            }
            break;
        }
    }
    m_conflict = {};
    return std::nullopt;
}

// Whether a roll row naming the serial stands under an order line of
// another item than the roll's (the conflict then names that line), other
// than a line the edited shipment shipped it on already.
bool ShipmentSave::onALineOfAnotherItem(qint64 serial, const std::optional<int>& rollItem)
{
    const QString text = QString::number(serial);
    const auto linesNaming = [&text](const QList<ShipmentRow>& rows) {
        QList<const ShipmentRow*> out;
        const ShipmentRow* line = nullptr;
        for (const ShipmentRow& r : rows) {
            if (r.isOrderLine())
                line = &r;
            else if (line && r.ItemName == text)
                out << line;
        }
        return out;
    };
    QSet<int> shippedOn;
    if (m_doc.mode == SaveMode::Edit)
        for (const ShipmentRow* line : linesNaming(m_doc.savedRows))
            shippedOn.insert(line->ItemNumber.value_or(0));
    for (const ShipmentRow* line : linesNaming(m_doc.rows)) {
        if (line->Item == rollItem || shippedOn.contains(line->ItemNumber.value_or(0)))
            continue;
        m_conflict.line = line->ItemNumber.value_or(0);
        m_conflict.lineItem = line->ItemName;
        return true;
    }
    return false;
}

// The rolls this shipment holds as stored (an edit's).
QList<qint64> ShipmentSave::rollsHeld()
{
    QList<qint64> out;
    db::Query held(m_c, u"SELECT ID FROM RollSN WHERE ShipmentID = ? ORDER BY ID"_s);
    held.exec({m_doc.shipmentId.value_or(0)});
    while (held.next())
        out.append(held.value(0).toLongLong());
    return out;
}

// The Shipment row. Columns other than the party, the user, the dates, the
// charges, the ship-from, the skids and the revision are written only when
// their box holds something, so an edit that empties one keeps what is
// stored.
void ShipmentSave::writeShipment()
{
    const ShipmentFields& f = m_doc.fields;
    db::ColumnValues v{{u"Customer"_s, f.Customer}, {u"EnteredBy"_s, m_by.user}, {u"ShipDate"_s, f.ShipDate}};
    db::putWhenFilled(v, u"FOB"_s, f.FOB);
    v.append({u"Freight"_s, money(f.Freight.value_or(Money()))});
    v.append({u"Miscellaneous"_s, money(f.Miscellaneous.value_or(Money()))});
    v.append({u"Location"_s, f.Location});
    for (const auto& [column, text] : addressAndNoteColumns())
        db::putWhenFilled(v, QString::fromLatin1(column), f.*text);
    const QList<QPair<const char*, const std::optional<Money>*>> figures{
        {"TaxPercent", &f.TaxPercent}, {"DiscountPercent", &f.DiscountPercent}, {"SubTotal", &f.SubTotal},
        {"Total", &f.Total},           {"Weight", &f.Weight},                   {"TotalCost", &f.TotalCost}};
    for (const auto& [column, figure] : figures)
        if (*figure)
            v.append({QString::fromLatin1(column), money(**figure)});
    v.append({u"Skids"_s, f.Skids});
    v.append({u"Revision"_s, m_doc.revision ? *m_doc.revision + 1 : 0});

    // An edit writes only over the version it opened; a new shipment (a
    // reversal too) is a new row of the order.
    std::optional<db::LoadedRow> opened;
    if (m_doc.mode == SaveMode::Edit)
        opened = db::LoadedRow{m_doc.shipmentId.value_or(0), m_doc.loadedVersion};
    db::ColumnValues added{{u"OrderID"_s, m_orderId}};
    if (m_doc.mode == SaveMode::Reversal && m_doc.reversedShipmentId)
        added.append({u"ReversalOf"_s, *m_doc.reversedShipmentId});
    m_shipmentId = db::saveRow(m_c, shipmentRecord(), opened, v, added).toInt();
}

// One row per order line the shipment carries yards of.
void ShipmentSave::writeShipmentLines()
{
    db::exec(m_c, u"DELETE FROM ShipmentItems WHERE ShipmentID = ?"_s, {m_shipmentId});
    QVariantList values;
    for (const ShipmentRow& r : m_doc.rows) {
        const Money q = r.ThisShipment.value_or(Money());
        if (!r.isOrderLine() || q.isZero())
            continue;
        values << m_shipmentId << m_orderId << (r.ItemNumber ? QVariant(*r.ItemNumber) : QVariant())
               << (r.Item ? QVariant(*r.Item) : QVariant()) << r.ItemName << money(q)
               << money(orders::extension(q, r.CostEach.value_or(Money())));
    }
    db::insertRows(m_c, u"ShipmentItems"_s,
                   {u"ShipmentID"_s, u"OrderID"_s, u"OrderLineItem"_s, u"Item"_s, u"ItemName"_s, u"Qty"_s, u"CostExt"_s},
                   values);
}

// One entry per row that has rolls, under the order line above it: the
// order-line row's own rolls first, then its roll rows with their serial and
// vendor PO (none on a reversal's).
void ShipmentSave::writeRollEntries()
{
    db::exec(m_c, u"DELETE FROM ShipmentItemsDetail WHERE ShipmentID = ?"_s, {m_shipmentId});
    QVariantList values;
    std::optional<int> line;
    for (const ShipmentRow& r : m_doc.rows) {
        if (r.ItemNumber)
            line = r.ItemNumber;
        const Money rolls = r.Rolls.value_or(Money());
        if (!line || rolls.isZero())
            continue;
        const bool serial = !r.ItemNumber && m_doc.mode != SaveMode::Reversal;
        values << m_shipmentId << m_orderId << *line << money(rolls) << money(r.YardsPerRoll.value_or(Money()))
               << (serial ? QVariant(r.ItemName) : QVariant()) << (serial ? QVariant(r.VendorPartNumber) : QVariant());
    }
    db::insertRows(m_c, u"ShipmentItemsDetail"_s,
                   {u"ShipmentID"_s, u"OrderID"_s, u"OrderLineItem"_s, u"Rolls"_s, u"YardsPerRoll"_s, u"RollNumber"_s,
                    u"PONumber"_s},
                   values);
}

// The rolls of the serial list: shipped by this shipment (a reversal returns
// those still shipped by the shipment it undoes), their scans deleted, each
// kind of change one statement with the serials bound as one value. A roll
// shipped by another shipment refuses the save; a serial that names no roll
// marks nothing.
bool ShipmentSave::markRolls()
{
    const db::Dialect& d = m_c.dialect();
    const QVariant serials = d.keyList(m_doc.serials);
    // A roll marked is written: its version rises (RowVersion.h).
    if (m_doc.mode == SaveMode::Reversal) {
        db::exec(m_c,
                 u"UPDATE RollSN SET Shipped = 0, ShipmentID = NULL, ShipDate = NULL, Version = Version + 1 "
                 "WHERE ID IN (SELECT ID FROM %1 k) AND ShipmentID = ?"_s.arg(d.keyRows()),
                 {serials, m_doc.reversedShipmentId ? QVariant(*m_doc.reversedShipmentId) : QVariant()});
    } else {
        const int marked = db::exec(m_c,
                                    u"UPDATE RollSN SET Shipped = 1, ShipmentID = ?, ShipDate = ?, Version = Version + 1 "
                                    "WHERE ID IN (SELECT ID FROM %1 k) AND (Shipped IS NULL OR Shipped <> 1 OR ShipmentID = ?)"_s
                                        .arg(d.keyRows()),
                                    {m_shipmentId, m_doc.fields.ShipDate, serials, m_shipmentId});
        if (marked < QSet<qint64>(m_doc.serials.cbegin(), m_doc.serials.cend()).size() && !noRollHeldElsewhere())
            return false;
    }
    db::exec(m_c, u"UPDATE BCScanShipment SET Deleted = 1 WHERE SN IN (SELECT ID FROM %1 k)"_s.arg(d.keyRows()),
             {serials});
    if (m_doc.mode == SaveMode::Edit)
        returnRollsTakenOff();
    return true;
}

// After the rolls were marked: true when none of the serial list is shipped
// by another shipment; else the first such roll, in the list's order, is the
// conflict.
bool ShipmentSave::noRollHeldElsewhere()
{
    const db::Dialect& d = m_c.dialect();
    db::Query holder(m_c, u"SELECT r.ID, r.ShipmentID FROM %1 k JOIN RollSN r ON r.ID = k.ID "
                          "WHERE r.Shipped = 1 AND (r.ShipmentID IS NULL OR r.ShipmentID <> ?) "
                          "ORDER BY k.Ordinal LIMIT 1"_s.arg(d.keyRows()));
    holder.exec({d.keyList(m_doc.serials), m_shipmentId});
    if (!holder.next())
        return true;
    m_conflict = {holder.value(0).toLongLong(), holder.optionalInt(u"ShipmentID"_s)};
    return false;
}

// An edit that took rolls off the shipment (their rows deleted) returns them
// to stock: a roll this shipment holds that none of its roll entries names
// any longer.
void ShipmentSave::returnRollsTakenOff()
{
    QSet<QString> named;
    for (const ShipmentRow& r : m_doc.rows)
        if (!r.isOrderLine())
            named.insert(r.ItemName);
    QList<qint64> off;
    for (const qint64 id : rollsHeld())
        if (!named.contains(QString::number(id)))
            off.append(id);
    if (off.isEmpty())
        return;
    const db::Dialect& d = m_c.dialect();
    db::exec(m_c,
             u"UPDATE RollSN SET Shipped = 0, ShipmentID = NULL, ShipDate = NULL, Version = Version + 1 "
             "WHERE ID IN (SELECT ID FROM %1 k) AND ShipmentID = ?"_s.arg(d.keyRows()),
             {d.keyList(off), m_shipmentId});
}

// Every line of the order takes the status "IN TRANSIT-SHIPPED" and the
// yards this save ships of it (an edit: the change against the shipment as
// it was opened), added to what the line has shipped. What the line holds
// of its location's stock changes by the rule of ledger::lineCommitment,
// from the line as it is stored: a line shipped beyond its quantity holds
// nothing, so shipping more of it gives nothing back. A line whose yards
// change must be there to take them (the order is locked and was read
// again, so it is): false, and the save is refused, when one is not.
bool ShipmentSave::PostOrderLineShipments()
{
    const QString status = QString::fromLatin1(InTransitShipped);
    // Each line's change once (a line in two rows of the grid changes by both).
    QList<std::pair<int, Money>> changes;
    QHash<int, qsizetype> at;
    for (const LineChange& l : lineChanges(m_doc.rows, isNew() ? QList<ShipmentRow>() : m_doc.savedRows)) {
        if (const auto it = at.constFind(l.line); it != at.cend()) {
            changes[*it].second += l.after - l.before;
        } else {
            at.insert(l.line, changes.size());
            changes.append({l.line, l.after - l.before});
        }
    }
    // Every line in one statement (a few for thousands): the lines and their
    // changes as rows of values, the lines as they stand after it returned.
    struct Stored {
        std::optional<int> item;
        Money quantity, shipped;
    };
    QHash<int, Stored> stored;
    const qsizetype batch = db::rowsPerInsert(m_c, 3);
    for (qsizetype first = 0; first < changes.size(); first += batch) {
        const qsizetype n = std::min(batch, changes.size() - first);
        db::Query post(m_c, u"WITH Change (ItemNumber, Yards) AS (VALUES %1) "
                            "UPDATE OrderItems SET ItemStatus = ?, Shipped = ROUND(Shipped + (SELECT c.Yards FROM Change c "
                            "WHERE c.ItemNumber = OrderItems.ItemNumber), 4) "
                            "WHERE OrderID = ? AND ItemNumber IN (SELECT ItemNumber FROM Change) "
                            "RETURNING ItemNumber, Item, Quantity, Shipped"_s
                                .arg(QStringList(n, u"(CAST(? AS INTEGER), CAST(? AS NUMERIC(19,4)))"_s).join(u", "_s)));
        for (qsizetype i = first; i < first + n; ++i)
            post.bind(changes[i].first).bind(changes[i].second);
        post.bind(status).bind(m_orderId).exec();
        while (post.next())
            stored.insert(post.toInt(u"ItemNumber"_s),
                          {post.optionalInt(u"Item"_s), post.money(u"Quantity"_s), post.money(u"Shipped"_s)});
    }
    m_commitments.clear();
    for (const auto& [number, change] : changes) {
        const auto line = stored.constFind(number);
        if (line == stored.cend()) {
            if (!change.isZero())
                return false; // rolled back
            continue; // an unchanged line the order no longer has
        }
        if (!line->item)
            continue; // a line of no item commits nothing
        m_commitments.insert(number, {*line->item, ledger::lineCommitment(line->quantity, line->shipped)
                                                       - ledger::lineCommitment(line->quantity, line->shipped - change)});
    }
    ledger::raiseOrderVersion(m_c, m_orderId);
    return true;
}

// The yards leave stock on hand at the ship-from, and the order line's
// commitment at the order's location changes as PostOrderLineShipments
// worked out. An edit moves the change; an edit that changed the ship-from
// puts the old yards back where they left and takes the new ones from the
// new ship-from. Every line whose old or new yards are not 0 is posted (an
// unchanged line logs 0).
void ShipmentSave::PostStockMovements()
{
    const QString notes = ledger::ledgerNotes::shipment(m_shipmentId, isNew());
    const QString shipFrom = m_doc.fields.Location;
    const QString committedAt = orderLocation();
    QList<ledger::StockMovement> moves;
    auto onHand = [&](int item, const QString& location, const Money& change) {
        moves.append({.item = item, .location = location, .onHand = change, .notes = notes});
    };
    const bool moved = !isNew() && !db::sameName(shipFrom, m_doc.savedLocation);
    for (const LineChange& l : lineChanges(m_doc.rows, isNew() ? QList<ShipmentRow>() : m_doc.savedRows)) {
        if (!l.item || (l.before.isZero() && l.after.isZero()))
            continue;
        if (moved) {
            onHand(*l.item, m_doc.savedLocation, l.before);
            onHand(*l.item, shipFrom, -l.after);
        } else {
            onHand(*l.item, shipFrom, -(l.after - l.before));
        }
        // An order without a location committed nothing anywhere.
        const auto commitment = m_commitments.constFind(l.line);
        if (!committedAt.isEmpty() && commitment != m_commitments.cend())
            moves.append({.item = commitment->item,
                          .location = committedAt,
                          .committed = commitment->change,
                          .notes = notes});
    }
    ledger::StockLedger::post(m_c, moves, m_by);
}

void ShipmentSave::SetOrderShipDate()
{
    db::exec(m_c, u"UPDATE Orders SET ShipDate = ? WHERE ID = ?"_s,
             {format::shortDate(m_doc.fields.ShipDate), m_orderId});
}

// The shipment's one invoice, created at its first save and rewritten at
// every later one: the charges and percents of the shipment, its subtotal
// to the cent and the total by the one invoice rule, the terms as they stand
// today. What was paid on it stays.
int ShipmentSave::CreateShipmentInvoice()
{
    // Terms that cannot be read give no terms name and no days: due on the ship date.
    QVariant termName;
    int dueDays = 0;
    int discountDays = 0;
    Money termDiscount;
    {
        db::Query terms(m_c, m_doc.terms.isEmpty()
                                 ? u"SELECT Term.Name, Term.DueDays, Term.DiscountDays, Term.Discount FROM Orders "
                                   "LEFT JOIN Term ON Orders.Terms = Term.Name WHERE Orders.ID = ?"_s
                                 : u"SELECT Name, DueDays, DiscountDays, Discount FROM Term WHERE Name = ?"_s);
        terms.exec({m_doc.terms.isEmpty() ? QVariant(m_orderId) : QVariant(db::nameKey(m_doc.terms))});
        if (terms.next() && !terms.isNull(u"Name"_s)) {
            termName = terms.text(u"Name"_s);
            dueDays = terms.toInt(u"DueDays"_s);
            discountDays = terms.toInt(u"DiscountDays"_s);
            termDiscount = terms.money(u"Discount"_s);
        }
    }

    const ShipmentFields& f = m_doc.fields;
    const Money subtotal = f.SubTotal.value_or(Money()).roundedHalfAwayFromZero();
    const Money total = ledger::invoiceTotal({.subtotal = subtotal,
                                              .freight = f.Freight.value_or(Money()),
                                              .miscellaneous = f.Miscellaneous.value_or(Money()),
                                              .discountPercent = f.DiscountPercent.value_or(Money()),
                                              .taxPercent = f.TaxPercent.value_or(Money())});
    const db::ColumnValues v{{u"InvoiceDate"_s, f.ShipDate},
                             {u"DueDate"_s, f.ShipDate.addDays(dueDays)},
                             {u"Freight"_s, money(f.Freight.value_or(Money()))},
                             {u"Miscellaneous"_s, money(f.Miscellaneous.value_or(Money()))},
                             {u"Tax"_s, money(f.TaxPercent.value_or(Money()))},
                             {u"Discount"_s, money(f.DiscountPercent.value_or(Money()))},
                             {u"Subtotal"_s, money(subtotal)},
                             {u"Total"_s, money(total)},
                             {u"Shipment"_s, m_shipmentId},
                             {u"Customer"_s, f.Customer},
                             {u"TermName"_s, termName},
                             {u"TermDueDays"_s, dueDays},
                             {u"TermDiscountDays"_s, discountDays},
                             {u"TermDiscount"_s, money(termDiscount)},
                             {u"OrderID"_s, m_orderId},
                             {u"MemoField"_s, f.Memo},
                             {u"TotalCost"_s, money(f.TotalCost.value_or(Money()))},
                             {u"Revision"_s, m_doc.revision ? *m_doc.revision + 1 : 0},
                             {u"Printed"_s, 0}};
    const QVariant stored =
        db::scalar(m_c, u"SELECT ID FROM Invoice WHERE Shipment = ? ORDER BY ID LIMIT 1"_s, {m_shipmentId});
    int invoiceId = 0;
    if (stored.isNull()) {
        invoiceId = int(db::insertRowReturningId(m_c, u"Invoice"_s, v));
    } else {
        invoiceId = stored.toInt();
        db::updateRowById(m_c, u"Invoice"_s, invoiceId, v);
    }
    db::exec(m_c, u"UPDATE Shipment SET Invoiced = 1, InvoiceDate = ? WHERE ID = ?"_s, {m_by.today, m_shipmentId});
    return invoiceId;
}

// At most one pending down payment of the order, the lowest ID first, is
// received on the shipment's invoice. A save claims it only while it is
// still pending, so a down payment moved by another workstation's save
// meanwhile is never moved twice; the next pending one is taken then.
void ShipmentSave::moveDownPayment()
{
    std::optional<int> claimed;
    while (!claimed) {
        const QVariant pending = db::scalar(
            m_c, u"SELECT MIN(ID) FROM SODownPayment WHERE OrderID = ? AND MovedToPayment = 0"_s, {m_orderId});
        if (pending.isNull())
            return;
        if (db::exec(m_c, u"UPDATE SODownPayment SET MovedToPayment = 1 WHERE ID = ? AND MovedToPayment = 0"_s,
                     {pending})
            == 1)
            claimed = pending.toInt();
    }
    db::Query q(m_c, u"SELECT Amount, PaymentMethod, CheckNo FROM SODownPayment WHERE ID = ?"_s);
    q.exec({*claimed});
    q.next();
    const Money amount = q.money(u"Amount"_s);
    receivables::saveReceipt(m_c,
                             {.Customer = m_doc.fields.Customer,
                              .PaymentDate = m_doc.fields.ShipDate,
                              .Amount = amount,
                              .PaymentMethod = q.text(u"PaymentMethod"_s),
                              .ReferenceNumber = q.text(u"CheckNo"_s),
                              .Note = QString::fromLatin1(receivables::DownPaymentNote),
                              .applications = {{.Invoice = m_invoiceId, .Amount = amount}}},
                             {m_by.user, m_now});
}

void ShipmentSave::UpdateOrderStatus()
{
    ledger::UpdateOrderStatusByOrder(m_c, m_orderId);
}

// The location the order's lines are committed at; empty without one.
QString ShipmentSave::orderLocation()
{
    if (!m_orderLocation)
        m_orderLocation = db::scalar(m_c, u"SELECT Location FROM Orders WHERE ID = ?"_s, {m_orderId}).toString();
    return *m_orderLocation;
}

} // namespace shipping
