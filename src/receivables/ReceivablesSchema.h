#pragma once

namespace db {
class Schema;
}

namespace receivables {

// Received payments and their application to invoices.
void declareSchema(db::Schema& s);

} // namespace receivables
