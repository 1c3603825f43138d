#pragma once

namespace db {
class Schema;
}

namespace partner {

// The partner files imported so far (PartnerImport).
void declareSchema(db::Schema& s);

} // namespace partner
