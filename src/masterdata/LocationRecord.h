#pragma once

#include "platform/db/RowVersion.h"

#include <QString>
#include <optional>

namespace masterdata {

// A location as the location editor holds it (box texts; the state as
// chosen, "" for none).
struct LocationFields {
    QString Name;
    QString Address1, Address2, City, State, Zip, Description;
    bool InActive = false;
};

struct StoredLocation {
    qint64 ID = 0;
    qint64 Version = 0;
    LocationFields fields; // empty columns read as ""

    // What the editor keeps of the location it shows, for its save and delete.
    db::LoadedRow loadedRow() const { return {ID, Version}; }
};

// The location whose Name matches `name` (surrounding blanks and letter case ignored).
std::optional<StoredLocation> loadLocation(db::Connection& c, const QString& name);

// Stores the location in one transaction: the stored location the editor
// loaded (`loaded`, over the version it loaded; its Name stays), or a new row
// with the name trimmed. Only boxes that are not empty are written; InActive
// is written on every save. The name must not be blank. Returns the row's
// ID. Throws db::RecordChanged when another workstation changed or deleted
// the location since it was loaded (or stored the new name first), db::Error
// for other failures; either way nothing is written.
qint64 saveLocation(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const LocationFields& f);

} // namespace masterdata
