#pragma once

#include "platform/db/RowVersion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace items {

// A kit's status as stored, exactly so spelled.
inline constexpr auto KitActive = "Active";
inline constexpr auto KitInactive = "InActive";

// How the kit window lists an item: its name, " -- " and its description.
QString kitEntryText(const QString& name, const QString& description);

// An entry of a kit window list: the item's ID and its text.
struct KitListEntry {
    int ItemID = 0;
    QString text;
};

// The active items (Inactive = 0), by name.
QList<KitListEntry> activeItemEntries(db::Connection& c);

// Every kit's name, active and inactive alike, by name.
QStringList kitNames(db::Connection& c);

struct StoredKit {
    QString KitName;
    QString Status;
    qint64 Version = 0; // the kit's and its members'
    QList<KitListEntry> members; // by item name; a member whose item is gone shows " -- "

    // What the window keeps of the kit it shows, for its save and delete: a
    // kit is keyed by its name, which never changes.
    db::LoadedRow loadedRow() const { return {KitName, Version}; }
};

// The kit of that name (letter case and outer blanks ignored).
std::optional<StoredKit> loadKit(db::Connection& c, const QString& name);

enum class KitSaveResult {
    Saved,
    Required, // a field missingKitFields names is missing
};

// What a save requires and the window lacks: "Kit Name" (blanks count as
// none) and "an item" for a kit without members.
QStringList missingKitFields(const QString& name, const QList<int>& memberIds);

// Saves the kit in one transaction: the stored kit the window loaded
// (`loaded`, over the version it loaded; it keeps its name) or a new one
// under the name as typed, without outer blanks; DateAdded today, the status,
// and its members rewritten in the order given. A member listed twice is
// stored twice. Throws db::RecordChanged when another workstation changed or
// deleted the kit since it was loaded (or stored a kit of the new name
// first), db::Error for other failures; either way nothing is written.
KitSaveResult saveKit(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const QString& name,
                      bool inactive, const QList<int>& memberIds);

// Removes the kit the window loaded (at the version loaded) and its members
// in one transaction; a typed name that matched no kit removes nothing.
// Throws db::RecordChanged when the kit was changed or deleted since it was
// loaded, or a kit of the typed name was stored since.
void deleteKit(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const QString& name);

} // namespace items
