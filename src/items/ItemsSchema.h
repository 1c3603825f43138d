#pragma once

namespace db {
class Schema;
}

namespace items {

// The item catalogue: items, their continuity periods and kits.
void declareSchema(db::Schema& s);

} // namespace items
