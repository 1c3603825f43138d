#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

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
    QList<KitListEntry> members; // by item name; a member whose item is gone shows " -- "
};

// The kit of that name (letter case and outer blanks ignored).
std::optional<StoredKit> loadKit(db::Connection& c, const QString& name);

enum class KitSaveResult {
    Saved,
    Required, // no name (blanks count as none) or no member
};

// Saves the kit in one transaction: the Kit row (created under the name
// as typed, without outer blanks; an existing kit keeps its name), DateAdded
// today, the status, and its members rewritten in the order given. A member
// listed twice is stored twice.
KitSaveResult saveKit(db::Connection& c, const QString& name, bool inactive, const QList<int>& memberIds);

// Removes the kit and its members in one transaction; a name that matches
// no kit removes nothing.
void deleteKit(db::Connection& c, const QString& name);

} // namespace items
