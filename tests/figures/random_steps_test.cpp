#include "BusinessFixture.h"
#include "FigureCheck.h"
#include "TestDatabase.h"

#include <QStringList>
#include <chrono>
#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

// A randomized day of business: up to 300 steps drawn from the operations
// that post stock and documents, each driven through the rules as its window
// drives them, on a business that starts consistent. After every step every
// stored figure must equal what "Rebuild Inventory Numbers" computes.
//
// The draw is fixed by its seed: 1, or SELVAGE_FUZZ_SEED; SELVAGE_FUZZ_STEPS
// runs another number of steps, SELVAGE_FUZZ_TRACE=1 prints every step. A
// failure names the seed, the step and what it did, so that the same seed
// brings the same fault back.


struct Operation {
    const char* name;
    int weight; // how often it is drawn, against the others
    bool (Business::*run)(QString& step);
};

const Operation Operations[] = {
    {"new order", 12, &Business::newOrder},
    {"order edit", 8, &Business::editOrder},
    {"order line removal", 3, &Business::removeOrderLine},
    {"Close Order", 2, &Business::closeOrder},
    {"Void Order", 3, &Business::voidOrder},
    {"roll scan", 10, &Business::scanRoll},
    {"new shipment", 14, &Business::newShipment},
    {"shipment edit", 6, &Business::editShipment},
    {"shipment reversal", 4, &Business::reverseShipment},
    {"new purchase order", 4, &Business::newPurchaseOrder},
    {"purchase order edit", 3, &Business::editPurchaseOrder},
    {"receipt", 6, &Business::receive},
    {"UNRECEIVE Rolls", 3, &Business::unreceiveRolls},
    {"roll labels", 5, &Business::labelRolls},
    {"roll split", 4, &Business::splitRoll},
    {"count by quantity", 3, &Business::countQuantities},
    {"count by roll", 2, &Business::countRolls},
    {"partner import", 3, &Business::importPartnerOrders},
};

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

// The last steps taken, for a failure's account.
QString lastSteps(const QStringList& done)
{
    return u"the steps before it:\n"_s + done.mid(std::max(0, int(done.size()) - 8)).join(u'\n');
}

class RandomSteps : public DbTest {};

TEST_F(RandomSteps, EveryStepLeavesTheFiguresTheRebuildComputes)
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
    }

    const auto started = std::chrono::steady_clock::now();
    QStringList done; // the steps so far, for the failure's account
    QHash<QString, int> counts;
    for (int step = 1; step <= steps; ++step) {
        // An operation the business cannot do yet (no shipment to reverse)
        // writes nothing and is drawn again.
        QString what;
        bool acted = false;
        const Operation* op = nullptr;
        for (int attempt = 0; attempt < 50 && !acted; ++attempt) {
            op = &drawOperation(draw);
            what.clear();
            try {
                acted = (business.*(op->run))(what);
            } catch (const std::exception& e) {
                FAIL() << "seed " << seed << ", step " << step << ": " << qPrintable(what) << ": threw \"" << e.what()
                       << "\"\n" << qPrintable(lastSteps(done));
            }
        }
        ASSERT_TRUE(acted) << "seed " << seed << ", step " << step << ": nothing could be done";
        if (trace)
            std::printf("%d. %s\n", step, qPrintable(what));
        ++counts[QString::fromLatin1(op->name)];
        const std::vector<Figure> wrong = differingFigures(conn());
        ASSERT_TRUE(wrong.empty()) << "seed " << seed << ", step " << step << ": " << qPrintable(what) << "\n"
                                   << qPrintable(figuresText(wrong)) << qPrintable(lastSteps(done));
        done << u"%1. %2"_s.arg(step).arg(what);
    }
    QStringList tally;
    for (const Operation& op : Operations)
        tally << u"%1 %2"_s.arg(QString::fromLatin1(op.name)).arg(counts.value(QString::fromLatin1(op.name)));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("seed %llu: %d steps in %.1f s (%s)\n", static_cast<unsigned long long>(seed), steps, seconds,
                qPrintable(tally.join(u", "_s)));
}

} // namespace
} // namespace testing_support
