#pragma once

namespace db {
class Schema;
}

namespace shipping {

// Shipments, their lines and rolls, roll scans and invoices.
void declareSchema(db::Schema& s);

} // namespace shipping
