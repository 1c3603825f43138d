// selvage-bench-stockcount: times the two stock-takes on a generated
// business (scale 1: 200,000 rolls, 5,000 items), each against its floor,
// the bare SQL it needs run in the same session:
//
// - the count by roll at the location the generator left a count under way
//   (over 5,000 rolls on hand, about 95 % scanned): its list, its scans and
//   its save, once with the rolls nobody scanned removed and once with none
//   scanned (every roll removed); the floor reads the same list and scans
//   bare and sends, per removed roll, the flag update and the log insert,
//   each prepared once, in one transaction;
// - the count by quantity of every item at that location, each item moved
//   by a yard: its list and its save; the floor reads the list bare and
//   sends the stock ledger's two statements per item, prepared once, in one
//   transaction.
//
// Every save runs inside a transaction that is rolled back, so each round
// starts from the same data.
//
//   selvage-bench-stockcount [--scale F] [--runs N] [--fresh] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 7); medians are compared
//     --fresh    empty the database and generate again
//
// The goal: each count within 1.5 times its floor on both engines.

#include "BarePostings.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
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
    return rolls::saveRollCount(c, location, Description, Day, unfound, bench::By, bench::Now);
}

// Its floor: the two reads bare, then per removed roll the flag update and
// the log insert.
int bareRollCount(db::Connection& c, const QString& location, bool withScans)
{
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    bench::execBare(c, q, rolls::locationRollsStatement(location, {}));
    struct Row {
        qint64 id;
        QVariant item, yards;
    };
    std::vector<Row> rows;
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), q.value(8), q.value(3)});
    QSet<qint64> scanned;
    QSqlQuery s(c.database());
    s.setForwardOnly(true);
    s.exec(rolls::countScansStatement().sql);
    while (s.next())
        if (withScans)
            scanned.insert(s.value(0).toLongLong());
    db::Transaction tx(c);
    bench::BareRows flag(c, u"UPDATE RollSN SET Deleted = 1, DeletedDate = ?, DeletedBy = ?, Version = Version + 1 "
                            "WHERE ID = ?"_s);
    bench::BareRows log(c, bench::LogStock);
    int removed = 0;
    for (const Row& r : rows) {
        if (scanned.contains(r.id))
            continue;
        flag.run({bench::Now, bench::By.user, r.id});
        log.run({Day, r.item.toString(), location, r.yards, QVariant(), QVariant(),
                 Description + u" SN: "_s + QString::number(r.id), bench::By.user, bench::Now});
        ++removed;
    }
    tx.commit();
    return removed;
}

int quantityCount(db::Connection& c, const QString& location)
{
    QList<rolls::ItemAdjustment> adjustments;
    for (const rolls::CountItemLine& line : rolls::loadLocationItems(c, location))
        adjustments.append({line.ID, Money::fromWhole(1)});
    rolls::saveQuantityCount(c, location, Description, Day, adjustments, bench::By);
    return int(adjustments.size());
}

int bareQuantityCount(db::Connection& c, const QString& location)
{
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    bench::execBare(c, q, rolls::locationItemsStatement(location));
    std::vector<int> items;
    while (q.next()) {
        for (int i = 0; i < 6; ++i)
            (void)q.value(i);
        items.push_back(q.value(0).toInt());
    }
    const QVariant one = db::moneyValue(c, Money::fromWhole(1));
    const QVariant zero = db::moneyValue(c, Money());
    db::Transaction tx(c);
    bench::BareRows post(c, bench::PostStock);
    bench::BareRows log(c, bench::LogStock);
    const QString notes = u"INV. ADJ: "_s + Description;
    for (int item : items) {
        post.run({item, location, one, zero, zero});
        log.run({Day, QString::number(item), location, one, QVariant(), QVariant(), notes, bench::By.user, QVariant()});
    }
    tx.commit();
    return int(items.size());
}

// The seconds of one run inside a transaction that is rolled back.
double undone(db::Connection& c, const std::function<int()>& work, int* rows)
{
    bench::settle(c);
    db::Transaction keepNothing(c);
    return bench::timed([&] { *rows = work(); });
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
            std::function<int()> ours, bare;
        };
        const Case cases[] = {
            {"count by roll, the unscanned removed", [&] { return rollCount(c, location, true); },
             [&] { return bareRollCount(c, location, true); }},
            {"count by roll, none scanned", [&] { return rollCount(c, location, false); },
             [&] { return bareRollCount(c, location, false); }},
            {"count by quantity, every item", [&] { return quantityCount(c, location); },
             [&] { return bareQuantityCount(c, location); }},
        };
        const int n = generated.runs();
        for (const Case& k : cases) {
            std::vector<double> ours, bare;
            int rows = 0, bareRows = 0;
            undone(c, k.bare, &bareRows); // warm the caches for both
            for (int r = 0; r < n; ++r) {
                bare.push_back(undone(c, k.bare, &bareRows));
                ours.push_back(undone(c, k.ours, &rows));
            }
            out << k.name << QStringLiteral(" (%1 rows written, floor %2)").arg(rows).arg(bareRows) << Qt::endl;
            out << "  " << bench::ratioLine("count", ours, bare) << "   (goal: at most 1.5)" << Qt::endl;
        }
        return 0;
    });
}
