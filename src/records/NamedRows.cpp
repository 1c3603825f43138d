/*
 * Finds, saves and locks rows known by their Name. Lookups and new rows both pass the name through
 * storedName, so blanks around a typed name make no difference, and existing rows are written or
 * locked only against the version that was loaded.
 */
#include "records/NamedRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"


using namespace Qt::StringLiterals;

namespace records {

QString storedName(const QString& typed)
{
    return typed.trimmed();
}

std::optional<qint64> findIdByName(db::Connection& c, const QString& table, const QString& name)
{
    const QVariant id = db::scalar(c, u"SELECT ID FROM %1 WHERE Name = ?"_s.arg(table), {db::nameKey(storedName(name))});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

SavedRow saveNamedRow(db::Connection& c, const QString& table, const std::optional<db::LoadedRow>& loaded,
                      const QString& name, const db::ColumnValues& columns, const db::ColumnValues& onAdd)
{
    db::Transaction tx(c);
    SavedRow saved;
    saved.added = !loaded;
    // Name goes only into the values for a new row, so saving an existing row cannot rename it.
    db::ColumnValues add{{u"Name"_s, storedName(name)}};
    add << onAdd;
    saved.ID = db::saveRow(c, {table, u"ID"_s}, loaded, columns, add).toLongLong();
    // Read back because an existing row keeps its own Name, which may differ from the argument.
    saved.Name = db::scalar(c, u"SELECT Name FROM %1 WHERE ID = ?"_s.arg(table), {saved.ID}).toString();
    tx.commit();
    return saved;
}


QString lockNamedRow(db::Connection& c, const QString& table, const std::optional<db::LoadedRow>& loaded,
                     const QString& name)
{
    if (!loaded) {
        // The editor found no such row, so one found now was stored in the meantime.
        if (findIdByName(c, table, name))
            throw db::RecordChanged(db::RowState::Changed);
        return name;
    }
    // Locked before the Name is read, so the name returned belongs to the locked version.
    db::lockIfCurrent(c, {table, u"ID"_s}, *loaded);
    return db::scalar(c, u"SELECT Name FROM %1 WHERE ID = ?"_s.arg(table), {loaded->key}).toString();
}

} // namespace records
