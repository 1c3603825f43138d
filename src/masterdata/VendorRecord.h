#pragma once

#include "platform/db/RowVersion.h"

#include <QString>
#include <optional>

namespace masterdata {

// The vendor that items and purchase orders of a deleted vendor move to. It
// must always exist, so it can be neither deleted nor renamed.
inline constexpr auto OtherVendor = "Other";
bool isOtherVendor(const QString& name);

// A vendor as the vendor editor holds it (box texts; the state as chosen,
// "" for none; phone and fax "" while no digit is typed).
struct VendorFields {
    QString Name;
    QString Phone, Fax, Email, Website;
    QString Address1, Address2, City, State, Zip, Country;
};

struct StoredVendor {
    qint64 ID = 0;
    qint64 Version = 0;
    VendorFields fields; // empty columns read as ""

    // What the editor keeps of the vendor it shows, for its save, rename and delete.
    db::LoadedRow loadedRow() const { return {ID, Version}; }
};

// The vendor whose Name matches `name` (surrounding blanks and letter case ignored).
std::optional<StoredVendor> loadVendor(db::Connection& c, const QString& name);

struct SavedVendor {
    qint64 ID = 0;
    QString Name; // as stored
    bool added = false;
};

// Stores the vendor in one transaction: the stored vendor the editor loaded
// (`loaded`, over the version it loaded; its Name stays), or a new row with
// the name trimmed. Only boxes that are not empty are written, so a stored
// value cannot be blanked from the editor. The name must not be blank.
// Throws db::RecordChanged when another workstation changed or deleted the
// vendor since it was loaded (or stored the new name first), db::Error for
// other failures; either way nothing is written.
SavedVendor saveVendor(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const VendorFields& f);

} // namespace masterdata
