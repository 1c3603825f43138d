#pragma once

namespace db {
class Schema;
}

namespace orders {

// Sales orders, their lines and down payments.
void declareSchema(db::Schema& s);

} // namespace orders
