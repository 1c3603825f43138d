#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace orders {

// An item of a kit, as "Insert" enters it.
struct KitMember {
    int ItemID = 0;
    QString ItemName;
};

// The kit's active items (Item.InActive = 0), in the order of their names;
// a member whose item is gone or inactive is left out, a member listed twice
// comes twice. None for a kit name that matches no kit.
QList<KitMember> activeKitMembers(db::Connection& c, const QString& kitName);

} // namespace orders
