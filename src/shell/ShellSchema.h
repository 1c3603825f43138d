#pragma once

namespace db {
class Schema;
}

namespace shell {

// The tables of the shell: company settings, users and their grants, the
// stock ledger.
void declareSchema(db::Schema& s);

} // namespace shell
