/*
 * Carries a changed name through a list of table columns, one UPDATE per column.
 */
#include "masterdata/NameCopies.h"

#include "masterdata/NamedRows.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace masterdata {

void rewriteNameCopies(db::Connection& c, const std::vector<NameCopy>& copies, const QString& from,
                       const QString& to)
{
    const QString key = db::nameKey(storedName(from));
    for (const NameCopy& copy : copies) {
        const QString table = QString::fromLatin1(copy.table);
        const QString column = QString::fromLatin1(copy.column);
        // `to` is bound as given, so the caller trims it; the old name is matched by its key.
        db::exec(c, u"UPDATE %1 SET %2 = ? WHERE %2 = ?"_s.arg(table, column), {to, key});
    }
}

} // namespace masterdata
