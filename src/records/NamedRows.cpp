#include "records/NamedRows.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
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

namespace {

SavedRow writeOnce(db::Connection& c, const QString& table, const QString& name, const db::ColumnValues& columns,
                   const db::ColumnValues& onAdd)
{
    db::Transaction tx(c);
    SavedRow saved;
    if (const auto id = findIdByName(c, table, name)) {
        saved.ID = *id;
        if (!columns.isEmpty())
            db::updateRowById(c, table, *id, columns);
        saved.Name = db::scalar(c, u"SELECT Name FROM %1 WHERE ID = ?"_s.arg(table), {*id}).toString();
    } else {
        saved.Name = storedName(name);
        saved.added = true;
        db::ColumnValues row{{u"Name"_s, saved.Name}};
        row << columns << onAdd;
        saved.ID = db::insertRowReturningId(c, table, row);
    }
    tx.commit();
    return saved;
}

} // namespace

SavedRow saveByName(db::Connection& c, const QString& table, const QString& name, const db::ColumnValues& columns,
                    const db::ColumnValues& onAdd)
{
    try {
        return writeOnce(c, table, name, columns, onAdd);
    } catch (const db::Error& e) {
        // Another workstation added the name between our look-up and our
        // insert (the unique name index refused ours): that row is now the
        // one this save changes. Inside a caller's transaction the failed
        // statement spoils the whole transaction, so only the caller can retry.
        if (!e.isUniqueViolation() || c.transactionDepth() > 0)
            throw;
    }
    return writeOnce(c, table, name, columns, onAdd);
}

} // namespace records
