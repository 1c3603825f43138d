#pragma once

#include "platform/format/Money.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>
#include <optional>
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

// Holds the rolls that shipments ship to the items of the lines they ship
// on, across an operation. The rule: a shipment ships a roll only on an
// order line of the roll's own item, so that the item that leaves stock and
// is billed is the roll's. A roll entry (ShipmentItemsDetail.RollNumber)
// naming a roll its shipment ships (RollSN.Shipped 1 and RollSN.ShipmentID
// the entry's shipment) stands on the line of the shipment's order with the
// entry's number, and that line holds the roll's item. A roll that is
// merely named (typed into a row, never marked shipped) is no shipped roll.
// Two things may leave a roll on a line of another item, and the check
// passes them: a fixture's rows (it was so when the check was made or
// re-based), and the roll navigator giving a roll that was shipped another
// item (a clerk's relabelling, which moves the roll's stock by the roll's
// own rule; the roll's item then differs from the one recorded).
class RollPlacementCheck {
public:
    explicit RollPlacementCheck(db::Connection& c);
    void rebase();
    // Success, or a failure naming the first roll an operation put on a
    // line of another item.
    ::testing::AssertionResult unchanged() const;

private:
    db::Connection& m_c;
    QSet<QString> m_misplaced;                  // the rolls on lines of other items, as recorded
    QHash<qint64, std::optional<int>> m_items;  // every roll's item, as recorded
};

// Each of `items`' stock on hand, at all its locations, beside the yards of
// its rolls on hand (received, neither shipped nor removed). The two agree
// where a business keeps all of an item's stock in rolls and moves it only
// by rolls; in general they do not, and no rule makes them: stock received
// or counted by quantity, a line's own rolls shipped without serials, a
// direct sale, a roll edited or removed without adjusting the stock, a roll
// relabelled after it was shipped all move one without the other. Success,
// or a failure naming the first item whose figures differ.
::testing::AssertionResult stockAgreesWithRolls(db::Connection& c, const QList<int>& items);

// Holds the stored figures to the rebuild across an operation. A fixture
// need not be consistent: the check records how every stored figure differs
// from what the rebuild computes when it is made (or re-based), and after
// the operation each difference must be the same. A row that the operation
// removed (a deleted location's stock rows, a shipment line rewritten away)
// is no fault, nor is a stock row that is still missing (the rebuild never
// adds one). A stock row that the operation added must hold what its
// documents changed there, no more and no less: before, it counted as a row
// of 0 beside the figures the rebuild would have computed for it. Or else
// it agrees with the rebuild. The rolls shipped are held to their items as
// RollPlacementCheck holds them.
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
    RollPlacementCheck m_rolls;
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
