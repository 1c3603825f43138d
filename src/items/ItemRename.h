#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace items {

enum class RenameCheck {
    Ok,
    Required,   // the new name is empty or only blanks
    NameExists, // an item, the renamed one included, already bears the name
};

// Checks a new name as typed (reads only).
RenameCheck checkNewItemName(db::Connection& c, const QString& typedName);

enum class RenameResult {
    Renamed,
    NoSuchItem, // deleted by another user meanwhile
    NameExists, // another user gave the name to an item since the check
};

// Renames item `id` to the typed name without its outer blanks, and the
// copies of its name on sales order, purchase order and shipment lines, in
// one transaction. Nothing is written unless the answer is Renamed. Throws
// db::Error for other failures, having written nothing.
RenameResult renameItem(db::Connection& c, int id, const QString& typedName);

} // namespace items
