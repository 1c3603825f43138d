#pragma once

#include "gendata/Generator.h"
#include "platform/db/ConnectionSettings.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace gendata {

// Opens the target for a benchmark: the program's schema created or
// upgraded, emptied first when `fresh`, and filled with a generated business
// of that scale when it holds no orders. `say` hears what is done.
void openGenerated(db::Connection& c, const db::ConnectionSettings& settings, const Scale& scale, bool fresh,
                   const std::function<void(const QString&)>& say);

} // namespace gendata
