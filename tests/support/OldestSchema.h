#pragma once

#include "platform/db/Schema.h"

namespace testing_support {

// The oldest schema the program reads, and upgrades: version 1, of the
// company row, the users and the locations, as the program of that version
// declared them.
inline constexpr int OldestSchemaVersion = 1;
db::Schema oldestSchema();

} // namespace testing_support
