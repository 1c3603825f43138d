#pragma once

namespace db {
class Schema;
}

namespace purchasing {

// Purchase orders, their lines and receipts.
void declareSchema(db::Schema& s);

} // namespace purchasing
