#pragma once

namespace db {
class Schema;
}

namespace masterdata {

// Customers, vendors, locations, retained prices, part numbers and the lookup lists.
void declareSchema(db::Schema& s);

} // namespace masterdata
