/*
 * Puts double quotes around a name found in a fixed set of reserved words and returns any other
 * name unchanged.
 */
#include "platform/db/Identifiers.h"

#include <QSet>

namespace db {

QString quoteIdentifier(const QString& name)
{
    // Entries must be lower case: the name is folded before the lookup.
    static const QSet<QString> reserved = {
        QStringLiteral("user"),   QStringLiteral("order"),  QStringLiteral("group"), QStringLiteral("check"),
        QStringLiteral("default"), QStringLiteral("desc"),  QStringLiteral("limit"), QStringLiteral("offset"),
        QStringLiteral("table"),  QStringLiteral("column"), QStringLiteral("from"),  QStringLiteral("to"),
        QStringLiteral("select"), QStringLiteral("where"),  QStringLiteral("end"),   QStringLiteral("case"),
        QStringLiteral("when"),   QStringLiteral("primary"), QStringLiteral("references"), QStringLiteral("all"),
        QStringLiteral("and"),    QStringLiteral("or"),     QStringLiteral("not"),   QStringLiteral("as"),
        QStringLiteral("asc"),    QStringLiteral("index"),  QStringLiteral("key"),   QStringLiteral("unique"),
    };
    const QString lower = name.toLower();
    // Quotes keep letter case, so the folded spelling goes inside them to match what PostgreSQL
    // makes of an unquoted name: Order gives "order", while Items stays Items.
    return reserved.contains(lower) ? u'"' + lower + u'"' : name;
}

} // namespace db
