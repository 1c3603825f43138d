#pragma once

namespace db {
class Schema;
}

namespace ordernav {

// Sales order requisitions written by another program.
void declareSchema(db::Schema& s);

} // namespace ordernav
