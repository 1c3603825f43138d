#pragma once

#include "platform/db/Schema.h"

namespace app {

// The version this program's schema has; raise it with every change to a
// declared table (tests/schema/fingerprints.txt records the tables of each
// version), and add an upgrade step where adding tables, columns and indexes
// is not enough. A database stamped with this version and the tables'
// fingerprint gets no schema statement at start.
inline constexpr int SchemaVersion = 30;

// Every subsystem's tables, rows the database must hold, and upgrade steps.
const db::Schema& schema();

} // namespace app
