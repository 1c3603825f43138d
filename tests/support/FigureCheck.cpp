#include "FigureCheck.h"

#include "platform/db/Query.h"

#include <QMap>
#include <map>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

// Names meet as the columns compare them: without regard to letter case.
QString nameKey(const QString& name)
{
    return name.toCaseFolded();
}

// Statuses compare as names do.
bool isVoid(const QString& status)
{
    return nameKey(status) == u"void"_s;
}

// What an order line still holds of its location's stock: the yards left
// to ship. A sale line shipped up to or beyond its quantity has none left
// (shipping more never frees stock for other orders); a return line (a
// negative quantity) still to come back holds its negative remainder.
// Written here from that rule, apart from the postings' own function, so
// that a fault in theirs shows as a difference.
Money stillToShip(const Money& quantity, const Money& shipped)
{
    const bool sale = !quantity.isNegative();
    if (sale && !(shipped < quantity))
        return Money();
    return quantity - shipped;
}

// Whether a log row's notes mirror a document posting (an order's, a
// shipment's, a purchase order's), which the rebuild takes from the document
// itself rather than from the log: their first four characters are "Ship",
// "Purc" or "Orde", letter case aside, as the column compares them. Written
// here from that rule, apart from the program's own test of it.
bool mirrorsDocument(const QString& notes)
{
    if (notes.size() < 4)
        return false;
    QString start;
    for (int i = 0; i < 4; ++i) {
        const char16_t ch = notes.at(i).unicode();
        start += QChar(ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch);
    }
    return start == u"ship" || start == u"purc" || start == u"orde";
}

// Rolls × yards per roll exactly, in hundred-millionths, summed and then
// rounded to the columns' four places half away from zero, as ROUND does.
class YardSum {
public:
    void add(const Money& rolls, const Money& yardsPerRoll)
    {
        m_sum += static_cast<__int128>(rolls.units()) * yardsPerRoll.units();
    }
    Money rounded() const
    {
        const __int128 scale = Money::Scale;
        __int128 q = m_sum / scale;
        const __int128 r = m_sum % scale;
        if (2 * (r < 0 ? -r : r) >= scale)
            q += m_sum < 0 ? -1 : 1;
        return Money::fromUnits(std::int64_t(q));
    }

private:
    __int128 m_sum = 0;
};

struct LineKey {
    int document = 0;
    int line = 0;
    auto operator<=>(const LineKey&) const = default;
};

struct StockKey {
    int item = 0;
    QString location; // case-folded
    bool operator<(const StockKey& o) const { return std::tie(item, location) < std::tie(o.item, o.location); }
};

struct StockRow {
    QString location; // as stored (as the documents name it for a missing row), for the message
    bool missing = false; // no ItemLocation row: its figures are 0
    Money onHand, committed, onOrder;
    Money computedOnHand, computedCommitted, computedOnOrder;
};

Figure stockFigure(const QString& column, const StockKey& key, const StockRow& s, const Money& stored,
                   const Money& computed)
{
    const QString row = u"ItemLocation.%1 of item %2 at \"%3\""_s.arg(column).arg(key.item).arg(s.location);
    return {s.missing ? row + u" (no row)"_s : row, stored, computed,
            u"ItemLocation.%1 of item %2 at \"%3\""_s.arg(column).arg(key.item).arg(key.location), s.missing};
}

// Whether the figures of stock rows that do not exist are computed too, as
// the rebuild would compute them if the row were there.
enum class MissingRows { Left, Computed };

class Oracle {
public:
    Oracle(db::Connection& c, MissingRows missing) : m_c(c), m_missing(missing) {}

    std::vector<Figure> run()
    {
        readStock();
        shipmentLines();
        orderLines();
        purchaseLines();
        manualMovements();
        std::vector<Figure> out = std::move(m_figures);
        for (const auto& [key, s] : m_stock) {
            out.push_back(stockFigure(u"Quantity"_s, key, s, s.onHand, s.computedOnHand));
            out.push_back(stockFigure(u"SpokenFor"_s, key, s, s.committed, s.computedCommitted));
            out.push_back(stockFigure(u"OnOrder"_s, key, s, s.onOrder, s.computedOnOrder));
        }
        return out;
    }

private:
    StockRow* stockAt(int item, const QString& location)
    {
        const StockKey key{item, nameKey(location)};
        const auto it = m_stock.find(key);
        if (it != m_stock.end())
            return &it->second;
        if (m_missing == MissingRows::Left)
            return nullptr;
        StockRow& s = m_stock[key];
        s.location = location;
        s.missing = true;
        return &s;
    }

    void readStock()
    {
        db::Query q(m_c, u"SELECT Item, Location, Quantity, SpokenFor, OnOrder FROM ItemLocation"_s);
        q.exec();
        while (q.next()) {
            StockRow& s = m_stock[{q.toInt(u"Item"_s), nameKey(q.text(u"Location"_s))}];
            s.location = q.text(u"Location"_s);
            s.onHand = q.money(u"Quantity"_s);
            s.committed = q.money(u"SpokenFor"_s);
            s.onOrder = q.money(u"OnOrder"_s);
        }
    }

    // A shipment line's yards are its rolls' where it has any; a line
    // without rolls (a direct sale's) keeps what it holds. Each shipped
    // line takes its yards out of stock where it left: the shipment's
    // location, else its order's.
    void shipmentLines()
    {
        std::map<LineKey, YardSum> rolls;
        {
            db::Query q(m_c, u"SELECT ShipmentID, OrderLineItem, Rolls, YardsPerRoll FROM ShipmentItemsDetail"_s);
            q.exec();
            while (q.next())
                rolls[{q.toInt(u"ShipmentID"_s), q.toInt(u"OrderLineItem"_s)}].add(q.money(u"Rolls"_s),
                                                                                      q.money(u"YardsPerRoll"_s));
        }
        db::Query q(m_c, u"SELECT si.ShipmentID, si.OrderID, si.OrderLineItem, si.Qty, s.Location AS ShipFrom "
                         "FROM ShipmentItems si LEFT JOIN Shipment s ON s.ID = si.ShipmentID "
                         "ORDER BY si.ShipmentID, si.OrderLineItem"_s);
        q.exec();
        while (q.next()) {
            const LineKey key{q.toInt(u"ShipmentID"_s), q.toInt(u"OrderLineItem"_s)};
            const Money stored = q.money(u"Qty"_s);
            Money yards = stored;
            if (const auto it = rolls.find(key); it != rolls.end()) {
                yards = it->second.rounded();
                lineFigure(u"ShipmentItems.Qty of shipment %1, order line %2"_s.arg(key.document).arg(key.line),
                           stored, yards);
            }
            m_shipped[{q.toInt(u"OrderID"_s), key.line}].push_back({yards, q.text(u"ShipFrom"_s)});
        }
    }

    // Shipped per order line, what each line commits at its order's
    // location, and what left on hand, on orders that are not void.
    void orderLines()
    {
        db::Query q(m_c, u"SELECT oi.OrderID, oi.ItemNumber, oi.Item, oi.Quantity, oi.Shipped, "
                         "o.Status, o.Location, o.ID AS TheOrder "
                         "FROM OrderItems oi LEFT JOIN Orders o ON o.ID = oi.OrderID "
                         "ORDER BY oi.OrderID, oi.ItemNumber"_s);
        q.exec();
        while (q.next()) {
            const LineKey key{q.toInt(u"OrderID"_s), q.toInt(u"ItemNumber"_s)};
            Money shipped;
            const auto shipments = m_shipped.find(key);
            if (shipments != m_shipped.end())
                for (const auto& [yards, from] : shipments->second)
                    shipped += yards;
            lineFigure(u"OrderItems.Shipped of order %1, line %2"_s.arg(key.document).arg(key.line),
                       q.money(u"Shipped"_s), shipped);
            // The rebuild's joins pass over lines of an order that is gone
            // or has no status (NULL <> 'Void' is not true).
            if (q.isNull(u"TheOrder"_s) || q.isNull(u"Status"_s) || isVoid(q.text(u"Status"_s))
                || q.isNull(u"Item"_s))
                continue;
            const int item = q.toInt(u"Item"_s);
            const QString orderLocation = q.text(u"Location"_s);
            if (StockRow* s = stockAt(item, orderLocation))
                s->computedCommitted += stillToShip(q.money(u"Quantity"_s), shipped);
            if (shipments == m_shipped.end())
                continue;
            for (const auto& [yards, from] : shipments->second)
                if (StockRow* s = stockAt(item, from.isEmpty() ? orderLocation : from))
                    s->computedOnHand -= yards;
        }
    }

    // Received per purchase order line, what is still on order and what
    // came on hand, at the location the order ships to, on orders that are
    // not void.
    void purchaseLines()
    {
        struct Po {
            QString location;
            bool counts = false;
        };
        QHash<int, Po> orders;
        {
            db::Query q(m_c, u"SELECT PO, ShipToLocation, Status FROM PurchaseOrder"_s);
            q.exec();
            while (q.next())
                orders.insert(q.toInt(u"PO"_s), {q.text(u"ShipToLocation"_s),
                                                  !q.isNull(u"Status"_s) && !isVoid(q.text(u"Status"_s))});
        }
        std::map<LineKey, Money> received;
        {
            db::Query q(m_c, u"SELECT PO, ItemNumber, Item, Received FROM PurchaseOrderReceiptHistory"_s);
            q.exec();
            while (q.next()) {
                const int po = q.toInt(u"PO"_s);
                const Money yards = q.money(u"Received"_s);
                received[{po, q.toInt(u"ItemNumber"_s)}] += yards;
                const auto order = orders.constFind(po);
                if (order != orders.constEnd() && order->counts && !q.isNull(u"Item"_s))
                    if (StockRow* s = stockAt(q.toInt(u"Item"_s), order->location))
                        s->computedOnHand += yards;
            }
        }
        db::Query q(m_c, u"SELECT PO, ItemNumber, Item, Quantity, Received FROM PurchaseOrderItems "
                         "ORDER BY PO, ItemNumber"_s);
        q.exec();
        while (q.next()) {
            const LineKey key{q.toInt(u"PO"_s), q.toInt(u"ItemNumber"_s)};
            const auto r = received.find(key);
            const Money yards = r == received.end() ? Money() : r->second;
            lineFigure(u"PurchaseOrderItems.Received of PO %1, line %2"_s.arg(key.document).arg(key.line),
                       q.money(u"Received"_s), yards);
            const auto order = orders.constFind(key.document);
            if (order != orders.constEnd() && order->counts && !q.isNull(u"Item"_s))
                if (StockRow* s = stockAt(q.toInt(u"Item"_s), order->location))
                    s->computedOnOrder += q.money(u"Quantity"_s) - yards;
        }
    }

    // The log rows that do not mirror a document: counts, roll edits,
    // splits, manual adjustments. A row without notes is none of them.
    void manualMovements()
    {
        db::Query q(m_c, u"SELECT Item, Location, AdjQty, Notes FROM Adjustments WHERE Notes IS NOT NULL"_s);
        q.exec();
        while (q.next()) {
            if (mirrorsDocument(q.text(u"Notes"_s)))
                continue;
            bool number = false;
            const QString itemText = q.text(u"Item"_s);
            const int item = itemText.toInt(&number);
            // The rebuild meets the item's ID written as text, digit for digit.
            if (!number || QString::number(item) != itemText)
                continue;
            if (StockRow* s = stockAt(item, q.text(u"Location"_s)))
                s->computedOnHand += q.money(u"AdjQty"_s);
        }
    }

    void lineFigure(const QString& row, const Money& stored, const Money& computed)
    {
        m_figures.push_back({row, stored, computed, row});
    }

    db::Connection& m_c;
    MissingRows m_missing;
    std::map<StockKey, StockRow> m_stock;
    std::map<LineKey, std::vector<std::pair<Money, QString>>> m_shipped; // order line -> (yards, ship-from)
    std::vector<Figure> m_figures;
};


// A roll shipped on a line of another item than its own.
struct MisplacedRoll {
    QString key; // "roll 12 on shipment 3, order line 2"
    qint64 roll = 0;
    std::optional<int> rollItem;
    std::optional<int> lineItem;
};

struct RollItem {
    std::optional<int> item;
    bool shipped = false;
    std::optional<int> shipment;
};

// Every roll's item and whether (and by which shipment) it is shipped.
QHash<qint64, RollItem> rollItems(db::Connection& c)
{
    QHash<qint64, RollItem> out;
    db::Query q(c, u"SELECT ID, ItemID, Shipped, ShipmentID FROM RollSN"_s);
    q.exec();
    while (q.next())
        out.insert(q.toInt64(u"ID"_s), {q.optionalInt(u"ItemID"_s),
                                        !q.isNull(u"Shipped"_s) && q.toInt(u"Shipped"_s) == 1,
                                        q.optionalInt(u"ShipmentID"_s)});
    return out;
}

// The roll entries that name a roll their shipment ships, on a line whose
// item is not the roll's. An entry names a roll by its serial written out,
// digit for digit.
std::vector<MisplacedRoll> misplacedRolls(db::Connection& c, const QHash<qint64, RollItem>& rolls)
{
    std::vector<MisplacedRoll> out;
    db::Query q(c, u"SELECT d.ShipmentID, d.OrderLineItem, d.RollNumber, oi.Item AS LineItem "
                   "FROM ShipmentItemsDetail d JOIN Shipment s ON s.ID = d.ShipmentID "
                   "LEFT JOIN OrderItems oi ON oi.OrderID = s.OrderID AND oi.ItemNumber = d.OrderLineItem "
                   "WHERE d.RollNumber IS NOT NULL ORDER BY d.ShipmentID, d.ID"_s);
    q.exec();
    while (q.next()) {
        const QString named = q.text(u"RollNumber"_s);
        bool number = false;
        const qint64 serial = named.toLongLong(&number);
        if (!number || QString::number(serial) != named)
            continue;
        const auto roll = rolls.constFind(serial);
        const int shipment = q.toInt(u"ShipmentID"_s);
        if (roll == rolls.constEnd() || !roll->shipped || roll->shipment != shipment)
            continue;
        const std::optional<int> lineItem = q.optionalInt(u"LineItem"_s);
        if (lineItem == roll->item)
            continue;
        out.push_back({u"roll %1 on shipment %2, order line %3"_s.arg(serial).arg(shipment).arg(
                           q.toInt(u"OrderLineItem"_s)),
                       serial, roll->item, lineItem});
    }
    return out;
}

QString itemText(const std::optional<int>& item)
{
    return item ? u"item %1"_s.arg(*item) : u"no item"_s;
}

} // namespace

RollPlacementCheck::RollPlacementCheck(db::Connection& c) : m_c(c)
{
    rebase();
}

void RollPlacementCheck::rebase()
{
    const QHash<qint64, RollItem> rolls = rollItems(m_c);
    m_items.clear();
    for (auto it = rolls.cbegin(); it != rolls.cend(); ++it)
        m_items.insert(it.key(), it->item);
    m_misplaced.clear();
    for (const MisplacedRoll& m : misplacedRolls(m_c, rolls))
        m_misplaced.insert(m.key);
}

::testing::AssertionResult RollPlacementCheck::unchanged() const
{
    for (const MisplacedRoll& m : misplacedRolls(m_c, rollItems(m_c))) {
        if (m_misplaced.contains(m.key))
            continue;
        const auto recorded = m_items.constFind(m.roll);
        if (recorded != m_items.constEnd() && *recorded != m.rollItem)
            continue; // relabelled in the roll navigator
        return ::testing::AssertionFailure() << qPrintable(m.key) << ": the roll is of " << qPrintable(itemText(m.rollItem))
                                             << ", the line of " << qPrintable(itemText(m.lineItem))
                                             << " (a shipment shipped and billed one item for another)";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult stockAgreesWithRolls(db::Connection& c, const QList<int>& items)
{
    for (const int item : items) {
        Money onHand;
        {
            db::Query q(c, u"SELECT Quantity FROM ItemLocation WHERE Item = ?"_s);
            q.exec({item});
            while (q.next())
                onHand += q.money(u"Quantity"_s);
        }
        Money rolls;
        db::Query q(c, u"SELECT Yards, Received, Shipped, Deleted FROM RollSN WHERE ItemID = ?"_s);
        q.exec({item});
        while (q.next()) {
            const auto set = [&q](const QString& flag) { return !q.isNull(flag) && q.toInt(flag) == 1; };
            if (set(u"Received"_s) && !set(u"Shipped"_s) && !set(u"Deleted"_s))
                rolls += q.money(u"Yards"_s);
        }
        if (onHand != rolls)
            return ::testing::AssertionFailure() << "item " << item << ": on hand " << qPrintable(onHand.toString())
                                                 << ", its rolls on hand " << qPrintable(rolls.toString());
    }
    return ::testing::AssertionSuccess();
}

std::vector<Figure> computeFigures(db::Connection& c)
{
    return Oracle(c, MissingRows::Left).run();
}

std::vector<Figure> differingFigures(db::Connection& c)
{
    std::vector<Figure> out;
    for (Figure& f : computeFigures(c))
        if (!f.difference().isZero())
            out.push_back(std::move(f));
    return out;
}

FigureCheck::FigureCheck(db::Connection& c) : m_c(c), m_rolls(c)
{
    rebase();
}

void FigureCheck::rebase()
{
    m_rolls.rebase();
    m_before.clear();
    m_rows.clear();
    for (const Figure& f : Oracle(m_c, MissingRows::Computed).run()) {
        if (!f.difference().isZero())
            m_before.insert(f.key, f.difference());
        if (!f.missingRow)
            m_rows.insert(f.key);
    }
}

::testing::AssertionResult FigureCheck::unchanged() const
{
    for (const Figure& f : Oracle(m_c, MissingRows::Computed).run()) {
        const Money before = m_before.value(f.key);
        // A stock row that is not there (or no longer) has no figure the
        // rebuild computes: it never adds a row.
        if (f.difference() == before || f.missingRow)
            continue;
        // A row the operation added that agrees with the rebuild: what a
        // reversal posts only where the row is there leaves out of a new row.
        if (!m_rows.contains(f.key) && f.difference().isZero())
            continue;
        return ::testing::AssertionFailure()
               << qPrintable(f.row) << ": stored " << qPrintable(f.stored.toString()) << ", the rebuild computes "
               << qPrintable(f.computed.toString()) << " (a difference of " << qPrintable(f.difference().toString())
               << " where it was " << qPrintable(before.toString()) << " before)";
    }
    return m_rolls.unchanged();
}

namespace {

struct Running {
    FigureCheck* check = nullptr;
    std::thread::id thread;
};

Running& running()
{
    static Running r;
    return r;
}

} // namespace

RunningFigureCheck::RunningFigureCheck(db::Connection& c) : FigureCheck(c)
{
    running() = {this, std::this_thread::get_id()};
}

RunningFigureCheck::~RunningFigureCheck()
{
    if (running().check == this)
        running() = {};
}

void rebaseRunningFigureCheck()
{
    const Running& r = running();
    if (r.check && r.thread == std::this_thread::get_id())
        r.check->rebase();
}

} // namespace testing_support
