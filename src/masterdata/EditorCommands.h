#pragma once

#include <QString>
#include <functional>

namespace masterdata {

// The "Save And Close" and "Delete" that the location and vendor editors
// share, up to their own write.

// The editor's permission (refused as a save), then the name (an empty or
// blank one is refused with "Name is Required."), then `write`. True when
// written; a database error has been shown.
bool saveNamedRecord(const char* permission, const QString& name, const std::function<void()>& write);

// The delete permission (refused as denied), then `refused` (a refusal of
// the editor's own that has been shown, or nullptr), then `question` (Yes/No,
// "Delete Confirmation"), then `remove`. True when removed; a database error
// has been shown.
bool deleteConfirmed(const char* permission, const std::function<bool()>& refused, const QString& question,
                     const std::function<void()>& remove);

} // namespace masterdata
