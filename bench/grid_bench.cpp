// selvage-bench-grid: times the grid operations the screens run on their
// largest lists (a navigator's few thousand rows) on an offscreen grid.
//
//   selvage-bench-grid [--rows N] [--runs N]
//     --rows N   data rows per fill (default 5000)
//     --runs N   timed rounds (default 5); medians and bests are printed
//
// The goal: a fill with its column fit, a sort, and the subtotals with the
// fold to summary lines, each within a quarter of a second at 5000 rows.
// Grids are timed filled with text (tab-separated rows) and with values
// (the figures Money, the ID an Integer, as the screens fill them).

#include "BenchTiming.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridPrinter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <algorithm>
#include <functional>
#include <vector>

using bench::out;

namespace {

QString rowText(int i)
{
    return QStringLiteral("ITEM-%1\tLocation %2\t%3\t%4\t%5\tA description of item %1\t%6")
        .arg(i / 4)
        .arg(i % 4)
        .arg(i * 1.25)
        .arg(i % 17)
        .arg(i % 5 * 2.5)
        .arg(i);
}

// The same row with its values: the same texts.
grid::Cells rowCells(int i)
{
    return {QStringLiteral("ITEM-%1").arg(i / 4),
            QStringLiteral("Location %1").arg(i % 4),
            Money::fromUnits(std::int64_t(i) * 12500),
            qint64(i % 17),
            Money::fromUnits(std::int64_t(i % 5) * 25000),
            QStringLiteral("A description of item %1").arg(i),
            qint64(i)};
}

enum class Fill { Text, Values };

void fill(grid::Grid& g, int rows, bool redrawOff, Fill kind = Fill::Text)
{
    if (redrawOff)
        g.setRedraw(false);
    g.clear();
    g.setCols(7);
    g.addRow(QStringLiteral("Item\tLocation\tOn Hand\tCommitted\tOn Order\tDescription\tID"));
    for (int i = 0; i < rows; ++i) {
        if (kind == Fill::Values)
            g.addCells(rowCells(i));
        else
            g.addRow(rowText(i));
    }
    g.setColFormat(2, QStringLiteral("#,###.##"));
    g.setColHidden(6, true);
    g.autoSizeCols();
    if (redrawOff)
        g.setRedraw(true);
    QApplication::processEvents();
}

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    out << QStringLiteral("%1  median %2 s  best %3 s\n")
               .arg(QString::fromLatin1(what), -38)
               .arg(times[times.size() / 2], 0, 'f', 4)
               .arg(times.front(), 0, 'f', 4);
    out.flush();
}

void time(const char* what, int runs, const std::function<void()>& setup, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        setup();
        times.push_back(bench::timed(work));
    }
    report(what, times);
}

} // namespace

int main(int argc, char** argv)
{
    bench::showOffscreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("rows"), QStringLiteral("data rows"), QStringLiteral("N"), QStringLiteral("5000")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("timed rounds"), QStringLiteral("N"), QStringLiteral("5")});
    p.process(app);
    const int rows = std::max(1, p.value(QStringLiteral("rows")).toInt());
    const int runs = std::max(1, p.value(QStringLiteral("runs")).toInt());

    grid::Grid g;
    g.resize(1000, 700);
    g.show();
    out << QStringLiteral("%1 rows, %2 runs\n").arg(rows).arg(runs);

    auto subtotals = [&] {
        grid::SubtotalRule rule;
        rule.groupCol = 0;
        rule.sumCols = {2, 3, 4};
        rule.copyCols = {6};
        g.subtotal(rule);
        g.setAllCollapsed(true);
        QApplication::processEvents();
    };
    time("fill row by row + fit", runs, [] {}, [&] { fill(g, rows, false); });
    time("fill with redraw off + fit", runs, [] {}, [&] { fill(g, rows, true); });
    time("values: fill row by row + fit", runs, [] {}, [&] { fill(g, rows, false, Fill::Values); });
    time("values: fill with redraw off + fit", runs, [] {}, [&] { fill(g, rows, true, Fill::Values); });
    time("sort by a number column", runs, [&] { fill(g, rows, true); }, [&] { g.sort(2, Qt::DescendingOrder); });
    time("values: sort by a number column", runs, [&] { fill(g, rows, true, Fill::Values); },
         [&] { g.sort(2, Qt::DescendingOrder); });
    time("sort by a text column", runs, [&] { fill(g, rows, true); }, [&] { g.sort(5, Qt::AscendingOrder); });
    time("values: subtotals + fold to summaries", runs, [&] { fill(g, rows, true, Fill::Values); }, subtotals);
    time("clip text of the whole grid", runs, [&] { fill(g, rows, true); }, [&] { (void)g.clipText(); });
    time("printout built (pages laid out)", runs, [&] { fill(g, rows, true); },
         [&] { (void)grid::gridDocument(g, grid::GridPrint{QStringLiteral("bench"), QPageLayout::Portrait, 500}); });
    return 0;
}
