#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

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
    LocationFields fields; // empty columns read as ""
};

// The location whose Name matches `name` (surrounding blanks and letter case ignored).
std::optional<StoredLocation> loadLocation(db::Connection& c, const QString& name);

// Stores the location in one transaction: the row whose Name matches
// f.Name, or a new row with the name trimmed. Only boxes that are not empty
// are written; InActive is written on every save. The name must not be
// blank. Returns the row's ID. Throws db::Error.
qint64 saveLocation(db::Connection& c, const LocationFields& f);

} // namespace masterdata
