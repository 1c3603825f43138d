#include "records/NameCopies.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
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
        if (copy.idColumn)
            db::exec(c, u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(table, column, QString::fromLatin1(copy.idColumn)),
                     {to, id});
        else
            db::exec(c, u"UPDATE %1 SET %2 = ? WHERE %2 = ?"_s.arg(table, column), {to, key});
    }
}

} // namespace records
