/*
 * Reads and writes kits, each kept as one Kit row for name, status and version plus a KitItems row
 * per member. loadKit hands out a kit with the version it was read at, and saveKit and deleteKit
 * take that version back so that a kit changed in between is refused. The Kit row answers for its
 * members too: both writers settle it first and then touch KitItems, inside one transaction.
 */
#include "items/Kits.h"

#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/RequiredFields.h"

using namespace Qt::StringLiterals;

namespace items {

namespace {

// Table and key column for the version checks. KitItems has no version of its own and relies on
// this one.
const db::VersionedRow KitRow{u"Kit"_s, u"KitName"_s};

} // namespace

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
    // Both joins are outer: a kit without members and a member whose item is gone must each still
    // give a row. Members without an item name come first, in the order of their IDs.
    db::Query q(c, u"SELECT Kit.KitName AS KitName, Kit.Status AS Status, Kit.Version AS Version, "
                   "KitItems.ItemID AS ItemID, "
                   "Item.Name AS ItemName, Item.Description AS Description "
                   "FROM (Kit LEFT JOIN KitItems ON Kit.KitName = KitItems.KitName) "
                   "LEFT JOIN Item ON KitItems.ItemID = Item.ID "
                   "WHERE Kit.KitName = ? ORDER BY Item.Name NULLS FIRST, KitItems.ItemID"_s);
    q.exec({name.trimmed()});
    std::optional<StoredKit> kit;
    while (q.next()) {
        if (!kit)
            kit = StoredKit{q.text(u"KitName"_s), q.text(u"Status"_s), q.toInt64(u"Version"_s), {}};
        // A kit without members comes back as one row without an item.
        if (q.isNull(u"ItemID"_s))
            continue;
        kit->members.append({q.toInt(u"ItemID"_s), kitEntryText(q.text(u"ItemName"_s), q.text(u"Description"_s))});
    }
    return kit;
}

QStringList missingKitFields(const QString& name, const QList<int>& memberIds)
{
    return format::missingFields({{u"Kit Name"_s, !name.trimmed().isEmpty()}, {u"an item"_s, !memberIds.isEmpty()}});
}

KitSaveResult saveKit(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const QString& typedName,
                      bool inactive, const QList<int>& memberIds)
{
    const QString name = typedName.trimmed();
    if (!missingKitFields(name, memberIds).isEmpty())
        return KitSaveResult::Required;

    db::Transaction tx(c);
    const QString status = QString::fromLatin1(inactive ? KitInactive : KitActive);
    // The members go under the key saveRow returns, not under the typed name: a loaded kit keeps
    // its stored name, so the two can differ.
    const QString kitName =
        db::saveRow(c, KitRow, loaded, {{u"Status"_s, status}, {u"DateAdded"_s, core::Clock::today()}},
                    {{u"KitName"_s, name}})
            .toString();
    // Clearing first makes the given list the whole membership: stored members 4 and 7, saved as 7
    // and 7, leave two rows for 7 and none for 4.
    db::exec(c, u"DELETE FROM KitItems WHERE KitName = ?"_s, {kitName});
    db::Query insert(c, u"INSERT INTO KitItems (KitName, ItemID) VALUES (?, ?)"_s);
    for (int id : memberIds)
        insert.exec({kitName, id});
    tx.commit();
    return KitSaveResult::Saved;
}

void deleteKit(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const QString& name)
{
    db::Transaction tx(c);
    QString kitName = name.trimmed();
    if (loaded) {
        db::lockIfCurrent(c, KitRow, *loaded);
        kitName = loaded->key.toString();
    } else if (db::currentVersion(c, KitRow, kitName)) {
        // Nothing was loaded, yet a kit of the typed name exists: the user has never seen it, so
        // it is not deleted.
        throw db::RecordChanged(db::RowState::Changed);
    }
    db::exec(c, u"DELETE FROM Kit WHERE KitName = ?"_s, {kitName});
    db::exec(c, u"DELETE FROM KitItems WHERE KitName = ?"_s, {kitName});
    tx.commit();
}

} // namespace items
