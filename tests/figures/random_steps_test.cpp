#include "BusinessFixture.h"
#include "FigureCheck.h"
#include "TestDatabase.h"
#include "ledger/InventoryRebuild.h"
#include "platform/db/Query.h"

#include <QMap>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

// A randomized day of business: up to 300 steps drawn from the operations
// that post stock and documents, each driven through the rules as its window
// drives them, on a business that starts consistent. After every step every
// stored figure must equal what the figure check computes from the
// documents, and no step may put a roll on a line of another item
// (RollPlacementCheck); every 50 steps and at the end "Rebuild Inventory
// Numbers" itself runs and must change no stored figure. A step the rules refuse
// must write nothing, and a run in which more than a third of the steps
// were refused fails: it would test little.
//
// The draw is fixed by its seed: 1, or SELVAGE_FUZZ_SEED; SELVAGE_FUZZ_STEPS
// runs another number of steps, SELVAGE_FUZZ_TRACE=1 prints every step. A
// failure names the seed, the step and what it did, so that the same seed
// brings the same fault back. SELVAGE_FUZZ_SQLITE_ONLY=1 passes over the run
// on PostgreSQL (the seeds CI runs on SQLite alone).

struct Operation {
    const char* name;
    int weight; // how often it is drawn, against the others
    Outcome (Business::*run)(QString& step);
};

const Operation Operations[] = {
    {"new order", 12, &Business::newOrder},
    {"order edit", 8, &Business::editOrder},
    {"order line removal", 3, &Business::removeOrderLine},
    {"Close Order", 2, &Business::closeOrder},
    {"Void Order", 3, &Business::voidOrder},
    {"scan station", 10, &Business::scanRoll},
    {"new shipment", 14, &Business::newShipment},
    {"shipment edit", 6, &Business::editShipment},
    {"shipment reversal", 4, &Business::reverseShipment},
    {"Remove These Rolls", 3, &Business::removeShipmentRoll},
    {"new purchase order", 4, &Business::newPurchaseOrder},
    {"purchase order edit", 3, &Business::editPurchaseOrder},
    {"receipt", 6, &Business::receive},
    {"UNRECEIVE Rolls", 3, &Business::unreceiveRolls},
    {"roll labels", 5, &Business::labelRolls},
    {"roll navigator Save", 4, &Business::saveNavigatorRoll},
    {"roll navigator Delete", 2, &Business::deleteNavigatorRoll},
    {"roll split", 4, &Business::splitRoll},
    {"count by quantity", 3, &Business::countQuantities},
    {"count by roll", 2, &Business::countRolls},
    {"partner import", 3, &Business::importPartnerOrders},
};

constexpr int RebuildEvery = 50;

std::uint64_t environmentNumber(const char* name, std::uint64_t otherwise)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const std::uint64_t n = value.toULongLong(&ok);
    return ok ? n : otherwise;
}

const Operation& drawOperation(Draw& draw)
{
    int total = 0;
    for (const Operation& op : Operations)
        total += op.weight;
    int at = draw.below(total);
    for (const Operation& op : Operations) {
        if (at < op.weight)
            return op;
        at -= op.weight;
    }
    return Operations[0];
}

// The figures that differ, the first ones each on a line of its own.
QString figuresText(const std::vector<Figure>& wrong)
{
    QString out;
    for (std::size_t i = 0; i < wrong.size() && i < 6; ++i)
        out += u"%1: stored %2, the rebuild computes %3\n"_s.arg(wrong[i].row, wrong[i].stored.toString(),
                                                               wrong[i].computed.toString());
    if (wrong.size() > 6)
        out += u"… %1 figures differ in all\n"_s.arg(wrong.size());
    return out;
}

// The first lines of a list, and how many there are in all.
QString firstLines(const QStringList& lines)
{
    QString out = lines.mid(0, 8).join(u'\n') + u'\n';
    if (lines.size() > 8)
        out += u"… %1 in all\n"_s.arg(lines.size());
    return out;
}

// The last steps taken, for a failure's account.
QString lastSteps(const QStringList& done)
{
    return u"the steps before it:\n"_s + done.mid(std::max(0, int(done.size()) - 8)).join(u'\n');
}

// Every figure the rebuild writes, as stored, by its row and column in
// words; none for a NULL.
using StoredFigures = std::map<QString, std::optional<Money>>;

StoredFigures storedFigures(db::Connection& c)
{
    struct Written {
        QString table;
        QStringList keys;
        QStringList figures;
    };
    const Written written[] = {
        {u"ShipmentItems"_s, {u"ShipmentID"_s, u"OrderLineItem"_s}, {u"Qty"_s}},
        {u"OrderItems"_s, {u"OrderID"_s, u"ItemNumber"_s}, {u"Shipped"_s}},
        {u"PurchaseOrderItems"_s, {u"PO"_s, u"ItemNumber"_s}, {u"Received"_s}},
        {u"ItemLocation"_s, {u"Item"_s, u"Location"_s}, {u"Quantity"_s, u"SpokenFor"_s, u"OnOrder"_s}},
    };
    StoredFigures out;
    for (const Written& w : written) {
        db::Query q(c, u"SELECT %1, %2 FROM %3"_s.arg(w.keys.join(u", "_s), w.figures.join(u", "_s), w.table));
        q.exec();
        while (q.next()) {
            QStringList key;
            for (int i = 0; i < w.keys.size(); ++i)
                key << u"%1 %2"_s.arg(w.keys.at(i), q.text(i));
            for (int i = 0; i < w.figures.size(); ++i)
                out[u"%1.%2 of %3"_s.arg(w.table, w.figures.at(i), key.join(u", "_s))] =
                    q.optionalMoney(int(w.keys.size()) + i);
        }
    }
    return out;
}

QString figureText(const std::optional<Money>& figure)
{
    return figure ? figure->toString() : u"NULL"_s;
}

// "X: 4 -> 5" for each figure that differs, is new or is gone.
QStringList changedFigures(const StoredFigures& before, const StoredFigures& after)
{
    QStringList out;
    for (const auto& [key, figure] : before) {
        const auto now = after.find(key);
        if (now == after.end())
            out << u"%1: %2, then no row"_s.arg(key, figureText(figure));
        else if (now->second != figure)
            out << u"%1: %2 -> %3"_s.arg(key, figureText(figure), figureText(now->second));
    }
    for (const auto& [key, figure] : after)
        if (!before.contains(key))
            out << u"%1: no row, then %2"_s.arg(key, figureText(figure));
    return out;
}

// "Rebuild Inventory Numbers" run as the menu runs it, on figures the
// postings made: it must find each of them as stored.
::testing::AssertionResult rebuildChangesNothing(db::Connection& c)
{
    const StoredFigures before = storedFigures(c);
    ledger::RecalculateInventoryNumbers(c);
    const QStringList changed = changedFigures(before, storedFigures(c));
    if (changed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"Rebuild Inventory Numbers\" changed stored figures:\n"
                                         << qPrintable(firstLines(changed));
}

// What a step that found nothing to act on, or that was refused, leaves as
// it was: every figure the rebuild writes, and the rows of the documents
// and the stock log (counted, with their versions and the figures an update
// changes). The count's holding table of scans is left out: the scanning
// program fills it before the count's window acts on it.
struct StoredState {
    StoredFigures figures;
    QStringList rows;
};

StoredState storedState(db::Connection& c)
{
    static const QStringList Aggregates = {
        u"SELECT COUNT(*), SUM(Version) FROM Orders"_s,
        u"SELECT COUNT(*), SUM(Quantity), SUM(PriceEach) FROM OrderItems"_s,
        u"SELECT COUNT(*) FROM SODownPayment"_s,
        u"SELECT COUNT(*), SUM(Version) FROM Shipment"_s,
        u"SELECT COUNT(*) FROM ShipmentItems"_s,
        u"SELECT COUNT(*), SUM(Rolls), SUM(YardsPerRoll) FROM ShipmentItemsDetail"_s,
        u"SELECT COUNT(*), SUM(Deleted) FROM BCScanShipment"_s,
        u"SELECT COUNT(*), SUM(Total), SUM(Paid) FROM Invoice"_s,
        u"SELECT COUNT(*), SUM(Version) FROM ReceivePayment"_s,
        u"SELECT COUNT(*) FROM Payments"_s,
        u"SELECT COUNT(*), SUM(Version) FROM PurchaseOrder"_s,
        u"SELECT COUNT(*), SUM(Quantity) FROM PurchaseOrderItems"_s,
        u"SELECT COUNT(*) FROM PurchaseOrderReceiptHistory"_s,
        u"SELECT COUNT(*), SUM(Version), SUM(Yards) FROM RollSN"_s,
        u"SELECT COUNT(*) FROM Adjustments"_s,
    };
    StoredState out{storedFigures(c), {}};
    for (const QString& sql : Aggregates) {
        db::Query q(c, sql);
        q.exec();
        q.next();
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        out.rows << u"%1: %2"_s.arg(sql, values.join(u", "_s));
    }
    return out;
}

// What changed between two states, in words; empty when nothing did.
QStringList changedState(const StoredState& before, const StoredState& after)
{
    QStringList out = changedFigures(before.figures, after.figures);
    for (int i = 0; i < before.rows.size(); ++i)
        if (before.rows.at(i) != after.rows.at(i))
            out << u"%1, then %2"_s.arg(before.rows.at(i), after.rows.at(i).section(u": "_s, 1));
    return out;
}

class RandomSteps : public DbTest {};

// A seed the suite runs on SQLite alone (SELVAGE_FUZZ_SQLITE_ONLY=1): on
// PostgreSQL a day takes about five times as long.
Engines seedEngines()
{
    return environmentNumber("SELVAGE_FUZZ_SQLITE_ONLY", 0) != 0 ? SQLiteOnly : Engines{};
}

TEST_F_ON(seedEngines(), RandomSteps, EveryStepLeavesTheFiguresTheRebuildComputes)
{
    const std::uint64_t seed = environmentNumber("SELVAGE_FUZZ_SEED", 1);
    const int steps = int(environmentNumber("SELVAGE_FUZZ_STEPS", 300));
    const bool trace = environmentNumber("SELVAGE_FUZZ_TRACE", 0) != 0;
    Draw draw(seed);
    Business business(conn(), draw);
    business.open();
    {
        const std::vector<Figure> wrong = differingFigures(conn());
        ASSERT_TRUE(wrong.empty()) << "the starting business:\n" << qPrintable(figuresText(wrong));
        ASSERT_TRUE(rebuildChangesNothing(conn())) << "the starting business";
    }

    RollPlacementCheck rolls(conn());
    const auto started = std::chrono::steady_clock::now();
    QStringList done; // the steps so far, for the failure's account
    QHash<QString, int> counts;
    QMap<QString, int> refusals; // by reason
    int refused = 0;
    for (int step = 1; step <= steps; ++step) {
        // An operation the business cannot do yet (no shipment to reverse)
        // writes nothing and is drawn again.
        QString what;
        Outcome outcome = Outcome::nothing();
        const Operation* op = nullptr;
        for (int attempt = 0; attempt < 50 && outcome.kind == Outcome::Kind::NothingToActOn; ++attempt) {
            op = &drawOperation(draw);
            what.clear();
            const StoredState before = storedState(conn());
            try {
                outcome = (business.*(op->run))(what);
            } catch (const std::exception& e) {
                FAIL() << "seed " << seed << ", step " << step << ": " << qPrintable(what) << ": threw \"" << e.what()
                       << "\"\n" << qPrintable(lastSteps(done));
            }
            if (outcome.kind != Outcome::Kind::Acted) {
                const QStringList changed = changedState(before, storedState(conn()));
                ASSERT_TRUE(changed.isEmpty())
                    << "seed " << seed << ", step " << step << ": " << qPrintable(what) << ": "
                    << (outcome.kind == Outcome::Kind::Refused ? "refused" : "found nothing to act on")
                    << ", yet wrote:\n" << qPrintable(firstLines(changed)) << qPrintable(lastSteps(done));
            }
        }
        ASSERT_NE(outcome.kind, Outcome::Kind::NothingToActOn) << "seed " << seed << ", step " << step
                                                               << ": nothing could be done";
        if (outcome.kind == Outcome::Kind::Refused) {
            ++refused;
            ++refusals[outcome.reason];
            what += u" (refused: %1)"_s.arg(outcome.reason);
        }
        if (trace)
            std::printf("%d. %s\n", step, qPrintable(what));
        ++counts[QString::fromLatin1(op->name)];
        const std::vector<Figure> wrong = differingFigures(conn());
        ASSERT_TRUE(wrong.empty()) << "seed " << seed << ", step " << step << ": " << qPrintable(what) << "\n"
                                   << qPrintable(figuresText(wrong)) << qPrintable(lastSteps(done));
        ASSERT_TRUE(rolls.unchanged()) << "seed " << seed << ", step " << step << ": " << qPrintable(what) << "\n"
                                       << qPrintable(lastSteps(done));
        rolls.rebase();
        done << u"%1. %2"_s.arg(step).arg(what);
        if (step % RebuildEvery == 0 || step == steps) {
            ASSERT_TRUE(rebuildChangesNothing(conn())) << "seed " << seed << ", after step " << step << "\n"
                                                       << qPrintable(lastSteps(done));
        }
    }
    QStringList tally;
    for (const Operation& op : Operations)
        tally << u"%1 %2"_s.arg(QString::fromLatin1(op.name)).arg(counts.value(QString::fromLatin1(op.name)));
    QStringList reasons;
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        reasons << u"%1 × %2"_s.arg(it.value()).arg(it.key());
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("seed %llu: %d steps in %.1f s (%s)\n%d refused%s%s\n", static_cast<unsigned long long>(seed), steps,
                seconds, qPrintable(tally.join(u", "_s)), refused, reasons.isEmpty() ? "" : ": ",
                qPrintable(reasons.join(u"; "_s)));
    EXPECT_LE(refused * 3, steps) << "seed " << seed << ": more than a third of the steps were refused";
}

} // namespace
} // namespace testing_support
