#pragma once

namespace db {
class Schema;
}

namespace rolls {

// Rolls and the roll-count scans.
void declareSchema(db::Schema& s);

} // namespace rolls
