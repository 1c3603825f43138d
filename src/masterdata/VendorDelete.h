#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace masterdata {

// Deletes the vendor of the typed name in one transaction: its purchase
// orders and items move to the vendor "Other" first, then its row goes. Rolls
// keep the deleted vendor's name. The vendor "Other" itself is refused
// (returns false, nothing written); a blank name writes nothing. Throws
// db::Error.
bool deleteVendor(db::Connection& c, const QString& name);

} // namespace masterdata
