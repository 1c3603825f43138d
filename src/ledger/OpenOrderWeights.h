#pragma once

namespace db {
class Connection;
}

namespace ledger {

// Copies each item's current weight and yards per roll into the lines of the
// orders still to ship ("Open" or "Partially Shipped"): WeightEach and
// YardsPerRoll from the item, WeightExt = weight x ordered quantity. A line
// whose item no longer exists gets none of the three. The orders are locked
// first (ledger::SaveLocks), so a save of one under way ends first.
void UpdateOpenOrderWeights(db::Connection& c);

// Marks every roll scanned for earlier counts deleted, so the next count by
// roll starts from the scans that arrive after it.
void ClearPreviousInventoryScans(db::Connection& c);

} // namespace ledger
