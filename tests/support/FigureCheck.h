#pragma once

#include "platform/format/Money.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace db {
class Connection;
}

namespace testing_support {

// One stored figure beside the figure "Rebuild Inventory Numbers" computes
// for it from the documents.
struct Figure {
    QString row;     // the row and column, in words: "ItemLocation.SpokenFor of item 7 at \"Main\""
    Money stored;
    Money computed;
    QString key = {}; // the same figure in every computation (names compared as the columns compare them)
    bool missingRow = false; // of a stock row that is not there (stored reads 0)
    Money difference() const { return stored - computed; }
};

// Every figure the rebuild computes, computed here from the documents,
// apart from the rebuild's SQL and without writing anything: shipment line
// yards, shipped per order line, received per purchase order line, and on
// hand, committed and on order of every ItemLocation row. The rules it
// applies (what an order line commits, which log rows only mirror a
// document) are written here on their own and share no function with the
// postings they check, so that a fault in one of those shows as a
// difference instead of being repeated here. Figures are listed in the
// rebuild's order (the shipment lines first), rows in key order.
std::vector<Figure> computeFigures(db::Connection& c);

// The figures whose stored value differs from the computed one.
std::vector<Figure> differingFigures(db::Connection& c);

// Holds the stored figures to the rebuild across an operation. A fixture
// need not be consistent: the check records how every stored figure differs
// from what the rebuild computes when it is made (or re-based), and after
// the operation each difference must be the same. A row that the operation
// removed (a deleted location's stock rows, a shipment line rewritten away)
// is no fault, nor is a stock row that is still missing (the rebuild never
// adds one). A stock row that the operation added must hold what its
// documents changed there, no more and no less: before, it counted as a row
// of 0 beside the figures the rebuild would have computed for it. Or else
// it agrees with the rebuild.
//
//   FigureCheck figures(conn());
//   ... the operation ...
//   EXPECT_TRUE(figures.unchanged());
class FigureCheck {
public:
    explicit FigureCheck(db::Connection& c);
    // Records the differences anew: after a test arranged rows of its own.
    void rebase();
    // Success, or a failure naming the first row whose difference changed
    // with its stored and computed figures now and before.
    ::testing::AssertionResult unchanged() const;

private:
    db::Connection& m_c;
    QHash<QString, Money> m_before; // figure key -> stored less computed
    QSet<QString> m_rows;           // the keys of the stock figures whose row was there
};

// The check of the test under way, which the row builders of Fixtures.h
// re-base after they write figures or the documents behind them without
// postings, so that a test arranges its rows and states nothing more. One
// at a time, made and used on the test's own thread; a builder called on
// another thread (a workstation of runAsWorkstations) leaves it alone.
class RunningFigureCheck : public FigureCheck {
public:
    explicit RunningFigureCheck(db::Connection& c);
    ~RunningFigureCheck();
    RunningFigureCheck(const RunningFigureCheck&) = delete;
    RunningFigureCheck& operator=(const RunningFigureCheck&) = delete;
};

// Re-bases the running check, if there is one: what a builder calls.
void rebaseRunningFigureCheck();

} // namespace testing_support
