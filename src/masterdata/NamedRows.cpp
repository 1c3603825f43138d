/*
 * Saves a master row by its name, updating the row that has it or inserting a new one. saveByName
 * runs writeOnce, which looks the name up and writes in one transaction, and runs it a second time
 * if another workstation inserted the name in between.
 */
#include "masterdata/NamedRows.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace masterdata {

QString storedName(const QString& typed)
{
    return typed.trimmed();
}

// A skipped column is absent from the statement, so an update keeps its stored value instead of
// blanking it.
void putWhenFilled(ColumnValues& columns, const QString& column, const QString& text)
{
    if (!text.isEmpty())
        columns.append({column, text});
}

std::optional<qint64> findIdByName(db::Connection& c, const QString& table, const QString& name)
{
    const QVariant id = db::scalar(c, u"SELECT ID FROM %1 WHERE Name = ?"_s.arg(table), {db::nameKey(storedName(name))});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

namespace {

// `onAdd` is used for a new row alone. A column must not appear in both lists, or the INSERT would
// name it twice.
SavedRow writeOnce(db::Connection& c, const QString& table, const QString& name, const ColumnValues& columns,
                   const ColumnValues& onAdd)
{
    db::Transaction tx(c);
    SavedRow saved;
    if (const auto id = findIdByName(c, table, name)) {
        saved.id = *id;
        // With no columns the SET list would be empty and the statement invalid, so an existing
        // row is left as it is.
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const auto& [column, value] : columns)
                sets << column + u" = ?"_s;
            db::Query q(c, u"UPDATE %1 SET %2 WHERE ID = ?"_s.arg(table, sets.join(u", "_s)));
            // Values are bound in the order of the SET list, with the ID last for the WHERE.
            for (const auto& cv : columns)
                q.bind(cv.second);
            q.bind(*id).exec();
        }
        // Read back because the stored spelling may differ from the typed one, for example in
        // letter case.
        saved.name = db::scalar(c, u"SELECT Name FROM %1 WHERE ID = ?"_s.arg(table), {*id}).toString();
    } else {
        saved.name = storedName(name);
        saved.added = true;
        QStringList names{u"Name"_s};
        QList<QVariant> values{saved.name};
        for (const ColumnValues* list : {&columns, &onAdd})
            for (const auto& [column, value] : *list) {
                names << column;
                values << value;
            }
        QStringList marks;
        // One mark per column: Name and two others give "?, ?, ?".
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << u"?"_s;
        db::Query q(c, u"INSERT INTO %1 (%2) VALUES (%3) RETURNING ID"_s.arg(table, names.join(u", "_s),
                                                                              marks.join(u", "_s)));
        for (const QVariant& v : values)
            q.bind(v);
        q.exec();
        if (!q.next())
            throw db::Error(u"The insert returned no ID."_s, q.sql());
        saved.id = q.value(0).toLongLong();
    }
    tx.commit();
    return saved;
}

} // namespace

SavedRow saveByName(db::Connection& c, const QString& table, const QString& name, const ColumnValues& columns,
                    const ColumnValues& onAdd)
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
    // Starts afresh in a new transaction; an error this time goes to the caller.
    return writeOnce(c, table, name, columns, onAdd);
}

} // namespace masterdata
