#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Connection;
class Dialect;
}

namespace ledger {

// Told before the first statement of the rebuild and after each: statements
// done, statements in all. It may throw to abandon the rebuild, which then
// stores nothing.
using RebuildProgress = std::function<void(int done, int total)>;

// "Rebuild Inventory Numbers": recomputes from the documents
//   ShipmentItems.Qty          from the rolls of its ShipmentItemsDetail rows (lines without rolls keep theirs),
//   OrderItems.Shipped         the shipment lines' yards,
//   PurchaseOrderItems.Received  the receipts' yards,
// and every ItemLocation row's figures, items and locations matched exactly:
//   SpokenFor  what the lines of orders at the location that are not "Void" still hold: ordered less
//              shipped, never below 0 on a line that is not a return (ledger::lineCommitment),
//   OnOrder    ordered less received on the lines of purchase orders shipping to it that are not "Void",
//   Quantity   the manual movements logged at it (Adjustments rows whose notes do not begin with
//              "Ship", "Purc" or "Orde"), plus what was received there on purchase orders that are not
//              "Void", less what was shipped from it (the shipment's location, the order's where the
//              shipment names none) on orders that are not "Void".
// Rows are neither added nor removed, and only figures that differ are
// written. Everything runs in one transaction that keeps other workstations'
// postings waiting until it ends, so none is lost or counted twice; a failure
// leaves every figure as it was. Answers how many stock rows (ItemLocation)
// it recomputed.
int RecalculateInventoryNumbers(db::Connection& c, const RebuildProgress& progress = {});

// The rebuild's committed figure alone: every ItemLocation row's SpokenFor
// recomputed from the order lines as they stand (their Shipped is not
// recomputed first). Answers how many rows it changed. The upgrade that
// brought in the rule for over-shipped lines runs it.
int RecalculateCommittedStock(db::Connection& c);

// The rebuild's statements in their order, in the engine's own SQL, each
// with the query that computes its figures (the benchmark times those alone
// as the rebuild's floor).
struct RebuildStep {
    QString target;  // what it stores
    QString figures; // SELECT of the new figures, keyed as the target's rows
    QStringList columns; // the figure columns of that SELECT
    QString update;  // the statement the rebuild runs
    QString caption; // what it recomputes, in words for the progress shown
    QStringList planner = {}; // run before it: planner settings for the rest of the transaction
    QString differing = {};   // SELECT COUNT(*) of the rows `update` would write, writing nothing
    QString sampled = {};     // SQLite's lines: SELECT whether some of a spread sample would be written
};
std::vector<RebuildStep> rebuildSteps(const db::Dialect& d);

// How many rows of each figure the rebuild would write, counted without
// writing anything: each step's target ("OrderItems.Shipped") and its count,
// in their order, under the rebuild's settings (for the rest of the caller's
// transaction, which they need: a snapshot will do). Each step counts
// against the figures of the steps before it as they are stored, so all
// counts are 0 exactly when "Rebuild Inventory Numbers" would change nothing.
QList<QPair<QString, qint64>> figuresDifferingFromRebuild(db::Connection& c);

// Settings the rebuild's transaction runs before its steps (the floor the
// benchmark times runs under them too, or it would time other plans).
QStringList rebuildSettings(const db::Dialect& d);

} // namespace ledger
