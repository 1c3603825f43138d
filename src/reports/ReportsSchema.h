#pragma once

namespace db {
class Schema;
}

namespace reports {

// The work tables some reports fill before they run.
void declareSchema(db::Schema& s);

} // namespace reports
