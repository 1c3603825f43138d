/*
 * Carries a changed name into the tables that repeat it, raising the version of the record that
 * holds each copy before the copy itself is overwritten.
 */
#include "records/NameCopies.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace records {

void rewriteNameCopies(db::Connection& c, const std::vector<NameCopy>& copies, const QString& from,
                       const QString& to, qint64 id)
{
    const QString key = db::nameKey(storedName(from));
    for (const NameCopy& copy : copies) {
        const QString table = QString::fromLatin1(copy.table);
        const QString column = QString::fromLatin1(copy.column);
        const QString where = copy.idColumn ? QString::fromLatin1(copy.idColumn) + u" = ?"_s : column + u" = ?"_s;
        const QVariant match = copy.idColumn ? QVariant(id) : QVariant(key);
        // The holders are raised first because the subquery finds them through the old name; after
        // the rewrite a copy matched by name would no longer be found. IN touches a holder once,
        // so an order with three matching lines rises by one version, not three.
        if (copy.holder.table)
            db::exec(c,
                     u"UPDATE %1 SET %2 = %2 + 1 WHERE %3 IN (SELECT %4 FROM %5 WHERE %6)"_s.arg(
                         QString::fromLatin1(copy.holder.table), QLatin1String(db::VersionColumn),
                         QString::fromLatin1(copy.holder.key), QString::fromLatin1(copy.holder.ref), table, where),
                     {match});
        db::exec(c, u"UPDATE %1 SET %2 = ? WHERE %3"_s.arg(table, column, where), {to, match});
    }
}

} // namespace records
