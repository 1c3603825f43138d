// selvage-bench-rebuild: times "Rebuild Inventory Numbers" on a generated
// business against its floor, the grouped queries that compute the new
// figures, run bare (no comparison, no writes, no locks) in the same session.
//
//   selvage-bench-rebuild [--scale F] [--runs N] [--fresh] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 5); medians and bests are printed
//     --fresh    empty the database and generate again
//     --sql      print the rebuild's statements (for EXPLAIN) and stop
//
// On PostgreSQL the floor is timed twice, read by one process and shared
// with parallel workers, and the program is held to the faster.
// Times are printed elapsed and in processor seconds (this process's and,
// with a PostgreSQL server on this machine, the server's), beside the load.
// The goals: the rebuild at most 1.5 s on an idle machine, and within twice
// its floor, on both engines.
//
// Then the rebuild of wiped figures, as many rounds: every stored figure
// the rebuild writes set to 0 by the bench's own statements, untimed (the
// shipment lines without rolls keep theirs, which nothing could restore),
// then the rebuild timed, and whether every figure came back. Beside it
// its write floor: the same wiped figures written back from copies the
// bench kept, their values known, one statement a table; the least a
// rebuild of wiped figures does is the unchanged rebuild's reading and
// that writing. The goal: at most twice the unchanged rebuild in
// processor time (this process's and a local server's), at any load.

#include "gendata/Generator.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "ledger/InventoryRebuild.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/Money.h"

#include <QCoreApplication>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;

namespace {

// PostgreSQL's floors: the statements read by one process, and shared
// with as many parallel workers as the planner finds worth it, up to this.
constexpr int FloorWorkers = 4;

// The floor: every step's figures computed and summed on the server, on
// PostgreSQL with at most `workers` parallel workers for each statement.
double floorTime(db::Connection& c, std::vector<double>& perStep, int workers)
{
    double total = 0;
    int i = 0;
    // In a transaction of its own, under the rebuild's own settings and
    // each step's planner settings, so the floor is timed with the plans
    // the rebuild gets.
    db::Transaction tx(c);
    for (const QString& setting : ledger::rebuildSettings(c.dialect()))
        c.execDirect(setting);
    if (c.dialect().isPostgres())
        c.execDirect(u"SET LOCAL max_parallel_workers_per_gather = %1"_s.arg(workers));
    for (const ledger::RebuildStep& step : ledger::rebuildSteps(c.dialect())) {
        for (const QString& setting : step.planner)
            c.execDirect(setting);
        QStringList sums;
        for (const QString& col : step.columns)
            sums << u"SUM(f.%1)"_s.arg(col);
        const double s = bench::timed([&] { db::scalar(c, u"SELECT COUNT(*), %1 FROM (%2) f"_s.arg(sums.join(u", "_s), step.figures)); });
        total += s;
        perStep[std::size_t(i)] += s;
        ++i;
    }
    return total;
}

double rebuildTime(db::Connection& c)
{
    return bench::timed([&] { ledger::RecalculateInventoryNumbers(c); });
}

// The seconds and processor seconds (bench::workCpuSeconds) of `work`.
std::pair<double, double> timedWithCpu(db::Connection& c, const std::function<void()>& work)
{
    const double cpu = bench::workCpuSeconds(c);
    const double s = bench::timed(work);
    return {s, bench::workCpuSeconds(c) - cpu};
}

// Every stored figure the rebuild writes, each kind's count and sum, as
// exact text: the same before a wipe and after the rebuild that repairs it.
using FigureSums = QStringList;

FigureSums figureSums(db::Connection& c)
{
    FigureSums sums;
    for (const char* sql : {"SELECT COUNT(*), SUM(Quantity), SUM(SpokenFor), SUM(OnOrder), "
                            "SUM(ABS(Quantity)), SUM(ABS(SpokenFor)), SUM(ABS(OnOrder)) FROM ItemLocation",
                            "SELECT COUNT(*), SUM(Shipped), SUM(ABS(Shipped)) FROM OrderItems",
                            "SELECT COUNT(*), SUM(Received), SUM(ABS(Received)) FROM PurchaseOrderItems",
                            "SELECT COUNT(*), SUM(Qty), SUM(ABS(Qty)) FROM ShipmentItems"}) {
        db::Query q(c, QString::fromLatin1(sql));
        q.exec();
        q.next();
        for (int i = 0; i < q.record().count(); ++i)
            sums << Money::fromVariant(q.value(i)).toString();
    }
    return sums;
}

// Every stored figure the rebuild computes set to 0, as a clerk's broken
// database might hold them: the stock rows' three, the order lines'
// shipped and the purchase order lines' received yards, and the yards of
// the shipment lines that have rolls (a line without rolls keeps its own,
// which the rebuild cannot recompute). The wipe's own writes are the
// bench's, not the rebuild's: SQLite's log is copied into the database
// after it, and PostgreSQL's tables are vacuumed of the rows it left dead
// and their statistics read again, as a database in use is.
void wipeFigures(db::Connection& c)
{
    {
        db::Transaction tx(c);
        db::exec(c, u"UPDATE ItemLocation SET Quantity = 0, SpokenFor = 0, OnOrder = 0"_s);
        db::exec(c, u"UPDATE OrderItems SET Shipped = 0"_s);
        db::exec(c, u"UPDATE PurchaseOrderItems SET Received = 0"_s);
        db::exec(c, u"UPDATE ShipmentItems SET Qty = 0 WHERE EXISTS (SELECT 1 FROM ShipmentItemsDetail d "
                    "WHERE d.ShipmentID = ShipmentItems.ShipmentID AND d.OrderLineItem = ShipmentItems.OrderLineItem)"_s);
        tx.commit();
    }
    if (c.dialect().isPostgres())
        c.execDirect(u"VACUUM ANALYZE ItemLocation, OrderItems, PurchaseOrderItems, ShipmentItems"_s);
    else
        c.execDirect(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
}

// After a rebuild of wiped figures, every row of those tables is there
// three times on PostgreSQL, and a vacuum frees the room but keeps the
// pages, which every later scan would read: the tables are written anew,
// then vacuumed so that their pages count as visible to all, and the next
// round starts as the first did.
void afterWiped(db::Connection& c)
{
    if (c.dialect().isPostgres()) {
        c.execDirect(u"VACUUM FULL ItemLocation, OrderItems, PurchaseOrderItems, ShipmentItems"_s);
        c.execDirect(u"VACUUM ANALYZE ItemLocation, OrderItems, PurchaseOrderItems, ShipmentItems"_s);
    } else {
        c.execDirect(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    }
}

// The figures the rebuild writes, kept in tables of the bench's own by the
// keys of their rows, so that the least a rebuild of wiped figures must do
// can be timed: every figure written back, its value known, nothing read
// but the kept rows and the rows they are written to.
struct KeptFigures {
    const char* table;
    const char* keys;    // the row's key columns
    const char* figures; // the figures
};
const KeptFigures Kept[] = {
    {"ItemLocation", "Item, Location", "Quantity, SpokenFor, OnOrder"},
    {"OrderItems", "OrderID, ItemNumber", "Shipped"},
    {"PurchaseOrderItems", "PO, ItemNumber", "Received"},
    {"ShipmentItems", "ShipmentID, OrderLineItem", "Qty"},
};

QStringList columns(const char* list) { return QString::fromLatin1(list).split(u", "_s); }

void keepFigures(db::Connection& c)
{
    for (const KeptFigures& k : Kept) {
        c.execDirect(u"DROP TABLE IF EXISTS bench_%1"_s.arg(QLatin1String(k.table)));
        c.execDirect(u"CREATE TEMPORARY TABLE bench_%1 AS SELECT %2, %3 FROM %1"_s.arg(
            QLatin1String(k.table), QLatin1String(k.keys), QLatin1String(k.figures)));
    }
}

// The write floor: every wiped figure written back from the kept tables,
// only where it differs, in one transaction.
void writeKeptFigures(db::Connection& c)
{
    db::Transaction tx(c);
    for (const KeptFigures& k : Kept) {
        QStringList sets, sameRow, differs;
        for (const QString& f : columns(k.figures)) {
            sets << u"%1 = k.%1"_s.arg(f);
            differs << u"%1.%2 <> k.%2"_s.arg(QLatin1String(k.table), f);
        }
        for (const QString& key : columns(k.keys))
            sameRow << u"%1.%2 = k.%2"_s.arg(QLatin1String(k.table), key);
        db::exec(c, u"UPDATE %1 SET %2 FROM bench_%1 k WHERE %3 AND (%4)"_s.arg(
                        QLatin1String(k.table), sets.join(u", "_s), sameRow.join(u" AND "_s), differs.join(u" OR "_s)));
    }
    tx.commit();
}

QString medianLine(const char* what, const std::vector<double>& v)
{
    return QStringLiteral("%1 median %2 s  best %3 s")
        .arg(QString::fromLatin1(what), -13)
        .arg(median(v), 8, 'f', 3)
        .arg(*std::min_element(v.begin(), v.end()), 8, 'f', 3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QCommandLineOption sql(u"sql"_s, u"Print the rebuild's statements and stop."_s);
    const bench::GeneratedBench generated(app, "5", {sql});
    if (generated.isSet(sql)) {
        for (const db::Driver engine : {db::Driver::SQLite, db::Driver::PostgreSQL}) {
            const db::Dialect dialect(engine);
            for (const ledger::RebuildStep& step : ledger::rebuildSteps(dialect))
                out << "-- " << (dialect.isPostgres() ? "PostgreSQL " : "SQLite ") << step.target << "\n"
                    << step.update << ";\n";
        }
        return 0;
    }
    return generated.run([&](db::Connection& c) {
        // The first rebuild takes in what only the rebuild counts (the roll counts).
        out << QStringLiteral("first rebuild            %1 s").arg(rebuildTime(c), 8, 'f', 3) << Qt::endl;

        const int n = generated.runs();
        const auto steps = ledger::rebuildSteps(c.dialect());
        // SQLite has one floor: one process reads.
        const bool parallel = c.dialect().isPostgres();
        std::vector<double> floors, rebuilds, floorCpu, rebuildCpu, perStep(steps.size(), 0.0);
        std::vector<double> parallelFloors, parallelFloorCpu, parallelPerStep(steps.size(), 0.0);
        // Each statement of the rebuild, elapsed and in processor seconds,
        // told by the progress it reports.
        std::vector<double> stepWall(steps.size(), 0.0), stepCpu(steps.size(), 0.0);
        double lastWall = 0, lastCpu = 0;
        QElapsedTimer clock;
        const ledger::RebuildProgress eachStep = [&](int done, int) {
            const double wall = clock.nsecsElapsed() / 1e9, cpu = bench::workCpuSeconds(c);
            if (done > 0) {
                stepWall[std::size_t(done - 1)] += wall - lastWall;
                stepCpu[std::size_t(done - 1)] += cpu - lastCpu;
            }
            lastWall = wall;
            lastCpu = cpu;
        };
        for (int r = 0; r < n; ++r) {
            const auto [f, fc] = timedWithCpu(c, [&] { floorTime(c, perStep, 0); });
            const auto [b, bc] = timedWithCpu(c, [&] { ledger::RecalculateInventoryNumbers(c); });
            floors.push_back(f);
            floorCpu.push_back(fc);
            rebuilds.push_back(b);
            rebuildCpu.push_back(bc);
            if (parallel) {
                const auto [pf, pfc] = timedWithCpu(c, [&] { floorTime(c, parallelPerStep, FloorWorkers); });
                parallelFloors.push_back(pf);
                parallelFloorCpu.push_back(pfc);
            }
        }
        // The steps apart, in rounds of their own: reading the processor
        // times between them takes time of its own.
        for (int r = 0; r < n; ++r) {
            clock.start();
            ledger::RecalculateInventoryNumbers(c, eachStep);
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            out << QStringLiteral("  %1 floor %2 s").arg(steps[i].target, -28).arg(perStep[i] / n, 7, 'f', 3);
            if (parallel)
                out << QStringLiteral("  parallel floor %1 s").arg(parallelPerStep[i] / n, 7, 'f', 3);
            out << QStringLiteral("  step %1 s  cpu %2 s (means)").arg(stepWall[i] / n, 7, 'f', 3).arg(stepCpu[i] / n, 7, 'f', 3)
                << Qt::endl;
        }
        out << medianLine("floor", floors) << "   (one process)" << Qt::endl;
        if (parallel)
            out << medianLine("par. floor", parallelFloors) << "   (up to " << FloorWorkers << " parallel workers)" << Qt::endl;
        out << medianLine("rebuild", rebuilds) << "   (goal: at most 1.5 s, idle)" << Qt::endl;
        out << medianLine("floor cpu", floorCpu) << Qt::endl;
        if (parallel)
            out << medianLine("par. fl. cpu", parallelFloorCpu) << Qt::endl;
        out << medianLine("rebuild cpu", rebuildCpu) << "   (this process and a local server's)" << Qt::endl;
        // The program is held to the faster floor, the least work there is.
        const bool parallelFaster = parallel && median(parallelFloors) < median(floors);
        const double held = parallelFaster ? median(parallelFloors) : median(floors);
        out << QStringLiteral("rebuild / floor   %1  held to the %2 floor (goal: at most 2)")
                   .arg(median(rebuilds) / held, 0, 'f', 2)
                   .arg(parallelFaster ? u"parallel"_s : u"one-process"_s);
        if (held > median(rebuilds))
            out << "   THE FLOOR IS SLOWER THAN THE PROGRAM: a fault of the floor";
        out << Qt::endl;

        // The worst case, every stored figure wrong, so that every row is
        // written: as many rounds, each on figures wiped by the bench
        // itself, untimed.
        std::vector<double> wiped, wipedCpu, wipedStep(steps.size(), 0.0), wipedStepCpu(steps.size(), 0.0);
        int restored = 0;
        // Each statement's share, told by the progress: a few readings of
        // the processor times in a rebuild of seconds.
        double stepStart = 0, stepCpuStart = 0;
        const ledger::RebuildProgress wipedSteps = [&](int done, int) {
            const double now = clock.nsecsElapsed() / 1e9, cpu = bench::workCpuSeconds(c);
            if (done > 0) {
                wipedStep[std::size_t(done - 1)] += now - stepStart;
                wipedStepCpu[std::size_t(done - 1)] += cpu - stepCpuStart;
            }
            stepStart = now;
            stepCpuStart = cpu;
        };
        const FigureSums before = figureSums(c);
        keepFigures(c);
        std::vector<double> writeFloor;
        for (int r = 0; r < n; ++r) {
            wipeFigures(c);
            writeFloor.push_back(bench::timed([&] { writeKeptFigures(c); }));
            afterWiped(c);
            wipeFigures(c);
            clock.start();
            const auto [w, wc] = timedWithCpu(c, [&] { ledger::RecalculateInventoryNumbers(c, wipedSteps); });
            wiped.push_back(w);
            wipedCpu.push_back(wc);
            restored += figureSums(c) == before ? 1 : 0;
            afterWiped(c);
        }
        for (std::size_t i = 0; i < steps.size(); ++i)
            out << QStringLiteral("  %1 wiped step %2 s  cpu %3 s (means)")
                       .arg(steps[i].target, -28)
                       .arg(wipedStep[i] / n, 7, 'f', 3)
                       .arg(wipedStepCpu[i] / n, 7, 'f', 3)
                << Qt::endl;
        out << medianLine("wiped rebuild", wiped) << "   (every stored figure 0 before it)" << Qt::endl;
        out << medianLine("wiped cpu", wipedCpu) << Qt::endl;
        // The least a rebuild of wiped figures does: what the unchanged one
        // does, and every figure written once.
        out << medianLine("write floor", writeFloor) << "   (every wiped figure written back, its value known)" << Qt::endl;
        out << QStringLiteral("wiped / (unchanged + write floor) %1").arg(median(wiped) / (median(rebuilds) + median(writeFloor)), 0, 'f', 2)
            << Qt::endl;
        // Held to the goal in processor time, which other work on a shared
        // machine disturbs less than the time elapsed.
        out << QStringLiteral("wiped / unchanged %1 elapsed, %2 processor time (goal: at most 2 in processor time); "
                              "figures restored in %3 of %4 rounds")
                   .arg(median(wiped) / median(rebuilds), 0, 'f', 2)
                   .arg(median(wipedCpu) / median(rebuildCpu), 0, 'f', 2)
                   .arg(restored)
                   .arg(n)
            << Qt::endl;
        return 0;
    });
}
