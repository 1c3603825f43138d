#include "items/Kits.h"

#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace items {

QString kitEntryText(const QString& name, const QString& description)
{
    return name + u" -- "_s + description;
}

QList<KitListEntry> activeItemEntries(db::Connection& c)
{
    QList<KitListEntry> entries;
    db::Query q(c, u"SELECT ID, Name, Description FROM Item WHERE Inactive = 0 ORDER BY Name"_s);
    q.exec();
    while (q.next())
        entries.append({q.toInt(u"ID"_s), kitEntryText(q.text(u"Name"_s), q.text(u"Description"_s))});
    return entries;
}

QStringList kitNames(db::Connection& c)
{
    QStringList names;
    db::Query q(c, u"SELECT KitName FROM Kit ORDER BY KitName"_s);
    q.exec();
    while (q.next())
        names << q.text(u"KitName"_s);
    return names;
}

std::optional<StoredKit> loadKit(db::Connection& c, const QString& name)
{
    db::Query q(c, u"SELECT Kit.KitName AS KitName, Kit.Status AS Status, KitItems.ItemID AS ItemID, "
                   "Item.Name AS ItemName, Item.Description AS Description "
                   "FROM (Kit LEFT JOIN KitItems ON Kit.KitName = KitItems.KitName) "
                   "LEFT JOIN Item ON KitItems.ItemID = Item.ID "
                   "WHERE Kit.KitName = ? ORDER BY Item.Name NULLS FIRST, KitItems.ItemID"_s);
    q.exec({name.trimmed()});
    std::optional<StoredKit> kit;
    while (q.next()) {
        if (!kit)
            kit = StoredKit{q.text(u"KitName"_s), q.text(u"Status"_s), {}};
        // A kit without members comes back as one row without an item.
        if (q.isNull(u"ItemID"_s))
            continue;
        kit->members.append({q.toInt(u"ItemID"_s), kitEntryText(q.text(u"ItemName"_s), q.text(u"Description"_s))});
    }
    return kit;
}

KitSaveResult saveKit(db::Connection& c, const QString& typedName, bool inactive, const QList<int>& memberIds)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty() || memberIds.isEmpty())
        return KitSaveResult::Required;

    db::Transaction tx(c);
    const QString status = QString::fromLatin1(inactive ? KitInactive : KitActive);
    const QVariant stored = db::scalar(c, u"SELECT KitName FROM Kit WHERE KitName = ?"_s, {name});
    QString kitName = name;
    if (stored.isValid()) {
        kitName = stored.toString();
        db::exec(c, u"UPDATE Kit SET DateAdded = ?, Status = ? WHERE KitName = ?"_s,
                 {core::Clock::today(), status, kitName});
    } else {
        db::exec(c, u"INSERT INTO Kit (KitName, Status, DateAdded) VALUES (?, ?, ?)"_s,
                 {kitName, status, core::Clock::today()});
    }
    db::exec(c, u"DELETE FROM KitItems WHERE KitName = ?"_s, {kitName});
    db::Query insert(c, u"INSERT INTO KitItems (KitName, ItemID) VALUES (?, ?)"_s);
    for (int id : memberIds)
        insert.exec({kitName, id});
    tx.commit();
    return KitSaveResult::Saved;
}

void deleteKit(db::Connection& c, const QString& name)
{
    db::Transaction tx(c);
    db::exec(c, u"DELETE FROM Kit WHERE KitName = ?"_s, {name.trimmed()});
    db::exec(c, u"DELETE FROM KitItems WHERE KitName = ?"_s, {name.trimmed()});
    tx.commit();
}

} // namespace items
