// selvage-bench-stockcount: times the two stock-takes on a generated
// business (scale 1: 200,000 rolls, 5,000 items), each against its floor,
// the bare SQL it needs run in the same session:
//
// - the count by roll at the location the generator left a count under way
//   (over 5,000 rolls on hand, about 95 % scanned): its list, its scans and
//   its save, once with the rolls nobody scanned removed and once with none
//   scanned (every roll removed; a roll with a live shipment scan stays);
//   the floor reads the same list (every value of it) and scans and the
//   shipment scans bare, all rows of each at once, and sends, per removed roll, the flag update, the stock posting and
//   the log insert, each prepared once, in one transaction;
// - the count by quantity of every item at that location, each item moved
//   by a yard: its list and its save; the floor reads the list bare and
//   sends the program's own statements bare, as many rows a statement as
//   the program sends, in one transaction.
//
// Every save commits, as the clerk's does, and is timed with its commit;
// the bench puts the location back afterwards, untimed (KeptLocation), so
// each round starts from the same data.
//
//   selvage-bench-stockcount [--scale F] [--runs N] [--fresh] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 7); medians are compared
//     --fresh    empty the database and generate again
//
// Each count has a second floor, the least statements the task needs: the
// same reads, then for the count by roll one statement taking out every
// unscanned roll (keys bound as one value), one posting their yards, one
// writing their log rows; for the count by quantity one statement posting
// every item's yards and one writing their log rows, the items and their
// yards each bound as one value.
//
// The goals: each count within twice its set-based floor, on both engines;
// the count by roll with none scanned at most 0.5 s on PostgreSQL.

#include "BarePostings.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "rolls/rules/QuantityCount.h"
#include "rolls/rules/RollCount.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;

namespace {

const QString Description = u"Bench count"_s;
const QDate Day(2026, 3, 15);

// The count by roll as the window runs it: list, scans, the unscanned rolls
// removed (all of them when `withScans` is false).
int rollCount(db::Connection& c, const QString& location, bool withScans)
{
    const QList<rolls::CountRollLine> listed = rolls::loadLocationRolls(c, location, {});
    const QList<qint64> scans = rolls::loadCountScans(c);
    QList<rolls::ListedRoll> rows;
    rows.reserve(listed.size());
    for (const rolls::CountRollLine& r : listed)
        rows.append({r.ID, r.Yards.value_or(Money())});
    std::vector<bool> ticked(std::size_t(listed.size()), false);
    if (withScans)
        for (int row : rolls::matchScans(rows, scans).rows)
            ticked[std::size_t(row)] = true;
    QList<qint64> unfound;
    for (qsizetype i = 0; i < listed.size(); ++i)
        if (!ticked[std::size_t(i)])
            unfound.append(listed[i].ID);
    return rolls::saveRollCount(c, location, Description, Day, unfound, bench::By, bench::Now).removed;
}

// Its floor: the two reads bare, then per removed roll the flag update, the
// stock posting and the log insert.
// A listed roll as the bare reads take it.
struct BareRoll {
    qint64 id;
    QVariant item, yards;
};

// The reads of the count by roll, bare: the rolls listed that nobody
// scanned (all of them when `withScans` is false), less those with a live
// shipment scan, which a count leaves on hand.
std::vector<BareRoll> bareUnscanned(db::Connection& c, const QString& location, bool withScans)
{
    QSqlQuery q(c.database());
    bench::readAtOnce(c, q);
    bench::execBare(c, q, rolls::locationRollsStatement(location, {}));
    std::vector<BareRoll> rows;
    const int columns = q.record().count();
    while (q.next()) {
        // Every value taken, as the window takes them to show the list.
        for (int i = 0; i < columns; ++i)
            (void)q.value(i);
        rows.push_back({q.value(0).toLongLong(), q.value(8), q.value(3)});
    }
    QSet<qint64> left;
    QSqlQuery s(c.database());
    bench::readAtOnce(c, s);
    s.exec(rolls::countScansStatement().sql);
    while (s.next())
        if (withScans)
            left.insert(s.value(0).toLongLong());
    QSqlQuery leaving(c.database());
    bench::readAtOnce(c, leaving);
    leaving.exec(u"SELECT SN FROM BCScanShipment WHERE Deleted = 0"_s);
    while (leaving.next())
        left.insert(leaving.value(0).toLongLong());
    std::erase_if(rows, [&](const BareRoll& r) { return left.contains(r.id); });
    return rows;
}

int bareRollCount(db::Connection& c, const QString& location, bool withScans)
{
    const std::vector<BareRoll> rows = bareUnscanned(c, location, withScans);
    db::Transaction tx(c);
    bench::BareRows flag(c, u"UPDATE RollSN SET Deleted = 1, DeletedDate = ?, DeletedBy = ?, Version = Version + 1 "
                            "WHERE ID = ?"_s);
    bench::BareRows post(c, bench::PostStock);
    bench::BareRows log(c, bench::LogStock);
    const QVariant zero = db::moneyValue(c, Money());
    int removed = 0;
    for (const BareRoll& r : rows) {
        flag.run({bench::Now, bench::By.user, r.id});
        post.run({r.item, location, db::moneyValue(c, -Money::fromVariant(r.yards)), zero, zero});
        log.run({Day, r.item.toString(), location, r.yards, QVariant(), QVariant(),
                 Description + u" SN: "_s + QString::number(r.id), bench::By.user, bench::Now});
        ++removed;
    }
    tx.commit();
    return removed;
}

// Its set-based floor: the two reads bare, then the rolls nobody scanned
// taken out by one statement (keys bound as one value, the roll's state
// checked in it), their yards off each item's stock by one more, and their
// log rows written by a third, the rolls' rows read by their keys.
int setRollCount(db::Connection& c, const QString& location, bool withScans)
{
    QList<qint64> unfound;
    for (const BareRoll& r : bareUnscanned(c, location, withScans))
        unfound.append(r.id);
    const db::Dialect& d = c.dialect();
    db::Transaction tx(c);
    QSqlQuery remove(c.database());
    bench::execBare(c, remove,
                    {u"UPDATE RollSN SET Deleted = 1, DeletedDate = ?, DeletedBy = ?, Version = Version + 1 "
                     "WHERE ID IN (SELECT ID FROM %1 k) AND Location = ? AND Received = 1 "
                     "AND (Shipped = 0 OR Shipped IS NULL) AND (Deleted = 0 OR Deleted IS NULL) RETURNING ID"_s
                         .arg(d.keyRows()),
                     {bench::Now, bench::By.user, d.keyList(unfound), location}});
    QList<qint64> removed;
    while (remove.next())
        removed.append(remove.value(0).toLongLong());
    // The removed rolls joined to their rows, read by their keys.
    const QString listed =
        u"%1 k JOIN (SELECT ID, ItemID, Yards FROM RollSN WHERE ID IN (SELECT ID FROM %1 l)) r ON r.ID = k.ID"_s.arg(d.keyRows());
    QSqlQuery post(c.database());
    bench::execBare(c, post,
                    {u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) "
                     "SELECT r.ItemID, ?, ROUND(-SUM(COALESCE(r.Yards, 0)), 4), 0, 0 FROM %1 "
                     "WHERE r.ItemID IS NOT NULL GROUP BY r.ItemID ON CONFLICT (Item, Location) "
                     "DO UPDATE SET Quantity = ROUND(ItemLocation.Quantity + excluded.Quantity, 4)"_s.arg(listed),
                     {location, d.keyList(removed), d.keyList(removed)}});
    QSqlQuery log(c.database());
    bench::execBare(c, log,
                    {u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, AdjAcFor, AdjOrder, Notes, AdjBy, AdjDate) "
                     "SELECT ?, CAST(r.ItemID AS VARCHAR(20)), ?, -COALESCE(r.Yards, 0), NULL, NULL, "
                     "CAST(? AS VARCHAR(255)) || CAST(r.ID AS VARCHAR(20)), ?, ? "
                     "FROM %1 ORDER BY k.Ordinal"_s.arg(listed),
                     {Day, location, Description + u" SN: "_s, bench::By.user, bench::Now, d.keyList(removed),
                      d.keyList(removed)}});
    tx.commit();
    return int(removed.size());
}

int quantityCount(db::Connection& c, const QString& location)
{
    QList<rolls::ItemAdjustment> adjustments;
    for (const rolls::CountItemLine& line : rolls::loadLocationItems(c, location))
        adjustments.append({line.ID, Money::fromWhole(1)});
    rolls::saveQuantityCount(c, location, Description, Day, adjustments, bench::By);
    return int(adjustments.size());
}

// The items of the count by quantity, as its list reads them bare.
std::vector<int> bareCountedItems(db::Connection& c, const QString& location)
{
    QSqlQuery q(c.database());
    bench::readAtOnce(c, q);
    bench::execBare(c, q, rolls::locationItemsStatement(location));
    std::vector<int> items;
    while (q.next()) {
        for (int i = 0; i < 6; ++i)
            (void)q.value(i);
        items.push_back(q.value(0).toInt());
    }
    return items;
}

// Its floor mirroring the program's statements: the list read bare, the
// stock rows changed by the sums of the items' yards and the log rows
// written, as many rows a statement as the program sends (BarePostings.h).
int bareQuantityCount(db::Connection& c, const QString& location)
{
    QList<ledger::StockMovement> moves;
    for (int item : bareCountedItems(c, location))
        moves.append({.item = item, .location = location, .onHand = Money::fromWhole(1),
                      .notes = u"INV. ADJ: "_s + Description, .entryDate = Day});
    db::Transaction tx(c);
    bench::bareSetStock(c, moves);
    tx.commit();
    return int(moves.size());
}

// The counted items and their yards as the rows of one statement, bound
// as few values as the engine reads them from: on PostgreSQL the items
// and the yards each an array, paired by their places; on SQLite one JSON
// array of [item, yards] pairs (two arrays paired by their places would be
// joined one element against every other).
struct CountedRows {
    QString rows; // "... AS t(Item, Qty, Ordinal)"
    QVariantList values;
};

CountedRows countedRows(const db::Dialect& d, const QList<qint64>& items, const QStringList& yards)
{
    if (d.isPostgres())
        return {u"unnest(CAST(? AS INTEGER[]), CAST(? AS NUMERIC[])) WITH ORDINALITY AS t(Item, Qty, Ordinal)"_s,
                {d.keyList(items), u"{%1}"_s.arg(yards.join(u','))}};
    QStringList pairs;
    pairs.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        pairs << u"[%1,%2]"_s.arg(items[i]).arg(yards[i]);
    return {u"(SELECT CAST(p.value ->> 0 AS INTEGER) AS Item, p.value ->> 1 AS Qty, p.key AS Ordinal "
            "FROM json_each(?) p) t"_s,
            {u"[%1]"_s.arg(pairs.join(u','))}};
}

// Its set-based floor: the list read bare, then every item's yard posted
// by one statement and logged by another, the items and their yards each
// bound as one value: two statements, whatever the number of items.
int setQuantityCount(db::Connection& c, const QString& location)
{
    const db::Dialect& d = c.dialect();
    QList<qint64> items;
    QStringList yards;
    for (int item : bareCountedItems(c, location)) {
        items.append(item);
        yards.append(Money::fromWhole(1).toString());
    }
    const CountedRows counted = countedRows(d, items, yards);
    db::Transaction tx(c);
    QSqlQuery post(c.database());
    bench::execBare(c, post,
                    {u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) "
                     "SELECT t.Item, ?, t.Qty, 0, 0 FROM %1 WHERE t.Item IS NOT NULL ORDER BY t.Item "
                     "ON CONFLICT (Item, Location) DO UPDATE SET Quantity = ROUND(ItemLocation.Quantity + excluded.Quantity, 4)"_s
                         .arg(counted.rows),
                     QVariantList{location} + counted.values});
    QSqlQuery log(c.database());
    bench::execBare(c, log,
                    {u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, AdjAcFor, AdjOrder, Notes, AdjBy, AdjDate) "
                     "SELECT ?, CAST(t.Item AS VARCHAR(20)), ?, t.Qty, NULL, NULL, ?, ?, NULL FROM %1 ORDER BY t.Ordinal"_s
                         .arg(counted.rows),
                     QVariantList{Day, location, u"INV. ADJ: "_s + Description, bench::By.user} + counted.values});
    tx.commit();
    return int(items.size());
}

// What a count writes, kept before a run and put back after it, untimed,
// by the bench's own statements: the rolls of the location (a count by roll
// takes some out), the location's stock rows (both counts post to them, and
// may add one) and the log rows a run adds. The run itself commits, as the
// clerk's count does, so its time holds the commit: the rows written to
// the database's files, and on SQLite the copy of its log into the
// database that the commit of so many rows brings on.
class KeptLocation {
public:
    KeptLocation(db::Connection& c, const QString& location) : m_c(c), m_location(location)
    {
        drop();
        // Made empty with the columns' own types, then filled: a statement
        // that makes a table takes no bound values on PostgreSQL.
        const QString rolls = u"SELECT ID, Deleted, DeletedDate, DeletedBy, Version FROM RollSN"_s;
        const QString stock = u"SELECT Item, Location, Quantity, SpokenFor, OnOrder FROM ItemLocation"_s;
        c.execDirect(u"CREATE TEMPORARY TABLE bench_rolls AS %1 WHERE 1 = 0"_s.arg(rolls));
        c.execDirect(u"CREATE TEMPORARY TABLE bench_stock AS %1 WHERE 1 = 0"_s.arg(stock));
        db::exec(c, u"INSERT INTO bench_rolls %1 WHERE Location = ?"_s.arg(rolls), {location});
        db::exec(c, u"INSERT INTO bench_stock %1 WHERE Location = ?"_s.arg(stock), {location});
        m_lastLog = db::scalar(c, u"SELECT COALESCE(MAX(ID), 0) FROM Adjustments"_s).toLongLong();
    }
    ~KeptLocation() { drop(); }
    KeptLocation(const KeptLocation&) = delete;
    KeptLocation& operator=(const KeptLocation&) = delete;

    // The location as it was kept, in one transaction; then, on SQLite, the
    // log copied into the database, so that the next run's commit copies
    // its own rows and not these.
    void restore()
    {
        db::Transaction tx(m_c);
        db::exec(m_c, u"DELETE FROM Adjustments WHERE ID > ?"_s, {m_lastLog});
        db::exec(m_c, u"UPDATE RollSN SET Deleted = k.Deleted, DeletedDate = k.DeletedDate, DeletedBy = k.DeletedBy, "
                      "Version = k.Version FROM bench_rolls k WHERE RollSN.ID = k.ID AND RollSN.Version IS DISTINCT FROM k.Version"_s);
        db::exec(m_c, u"DELETE FROM ItemLocation WHERE Location = ? AND NOT EXISTS (SELECT 1 FROM bench_stock k "
                      "WHERE k.Item = ItemLocation.Item AND k.Location = ItemLocation.Location)"_s,
                 {m_location});
        db::exec(m_c, u"UPDATE ItemLocation SET Quantity = k.Quantity, SpokenFor = k.SpokenFor, OnOrder = k.OnOrder "
                      "FROM bench_stock k WHERE ItemLocation.Item = k.Item AND ItemLocation.Location = k.Location "
                      "AND (ItemLocation.Quantity <> k.Quantity OR ItemLocation.SpokenFor <> k.SpokenFor "
                      "OR ItemLocation.OnOrder <> k.OnOrder)"_s);
        tx.commit();
        bench::settle(m_c);
    }

private:
    void drop()
    {
        m_c.execDirect(u"DROP TABLE IF EXISTS bench_rolls"_s);
        m_c.execDirect(u"DROP TABLE IF EXISTS bench_stock"_s);
    }

    db::Connection& m_c;
    QString m_location;
    qint64 m_lastLog = 0;
};

// The seconds of one run, committed, and the processor time it took into
// `cpu` when one is given; the location is put back afterwards, untimed.
// On PostgreSQL a run and its undoing leave rows behind, dead, in the
// tables and their indexes, where the next run steps over them: the tables
// a count writes are cleared of them first, untimed, so every run starts
// from the same pages, as a business whose saves were kept does.
double committed(db::Connection& c, KeptLocation& kept, const std::function<int()>& work, int* rows,
                 double* cpu = nullptr)
{
    if (c.dialect().isPostgres())
        c.execDirect(u"VACUUM RollSN, ItemLocation, Adjustments"_s);
    const double before = cpu ? bench::workCpuSeconds(c) : 0;
    const double seconds = bench::timed([&] { *rows = work(); });
    if (cpu)
        *cpu = bench::workCpuSeconds(c) - before;
    kept.restore();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::GeneratedBench generated(app, "7");
    return generated.run([&](db::Connection& c) {
        // The location whose count is under way: the one most current scans name.
        const QString location =
            db::scalar(c, u"SELECT RollSN.Location FROM InventoryCountRoll JOIN RollSN ON RollSN.ID = InventoryCountRoll.SN "
                          "WHERE InventoryCountRoll.Deleted = 0 GROUP BY RollSN.Location "
                          "ORDER BY COUNT(*) DESC, RollSN.Location LIMIT 1"_s)
                .toString();
        out << QStringLiteral("count at %1: %2 rolls on hand, %3 current scans, %4 items")
                   .arg(location)
                   .arg(rolls::loadLocationRolls(c, location, {}).size())
                   .arg(rolls::loadCountScans(c).size())
                   .arg(rolls::loadLocationItems(c, location).size())
            << Qt::endl;

        struct Case {
            const char* name;
            std::function<int()> ours, bare, setBased;
        };
        const Case cases[] = {
            {"count by roll, the unscanned removed", [&] { return rollCount(c, location, true); },
             [&] { return bareRollCount(c, location, true); }, [&] { return setRollCount(c, location, true); }},
            {"count by roll, none scanned", [&] { return rollCount(c, location, false); },
             [&] { return bareRollCount(c, location, false); }, [&] { return setRollCount(c, location, false); }},
            {"count by quantity, every item", [&] { return quantityCount(c, location); },
             [&] { return bareQuantityCount(c, location); }, [&] { return setQuantityCount(c, location); }},
        };
        const int n = generated.runs();
        for (const Case& k : cases) {
            std::vector<double> ours, bare, setBased, cpu, bareCpu, setCpu;
            int rows = 0, bareRows = 0, setRows = 0;
            KeptLocation kept(c, location);
            bench::settle(c);
            committed(c, kept, k.bare, &bareRows); // warm the caches for both
            struct Timed {
                const std::function<int()>& work;
                std::vector<double>& seconds;
                std::vector<double>& processor;
                int& rows;
            };
            const Timed three[] = {{k.bare, bare, bareCpu, bareRows},
                                   {k.setBased, setBased, setCpu, setRows},
                                   {k.ours, ours, cpu, rows}};
            // Each round starts with another of the three: none always runs
            // on what another left warm (or cold) just before it.
            for (int r = 0; r < n; ++r)
                for (int i = 0; i < 3; ++i) {
                    const Timed& t = three[(r + i) % 3];
                    double used = 0;
                    t.seconds.push_back(committed(c, kept, t.work, &t.rows, &used));
                    t.processor.push_back(used);
                }
            out << k.name << QStringLiteral(" (%1 rows written, floor %2)").arg(rows).arg(bareRows) << Qt::endl;
            out << "  " << bench::twoFloorsLine("count", ours, bare, setBased) << Qt::endl;
            out << "  " << bench::cpuLine("count", ours, cpu) << Qt::endl;
            // The processor time is steadier than the time elapsed on a
            // shared machine: the floors' beside the program's.
            out << "  " << bench::cpuLine("mirror floor", bare, bareCpu) << Qt::endl;
            out << "  " << bench::cpuLine("set-based floor", setBased, setCpu) << Qt::endl;
        }
        return 0;
    });
}
