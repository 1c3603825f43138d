#include "reports/WorkSession.h"

#include "platform/db/Query.h"

#include <QUuid>

namespace reports {

QString workSession()
{
    static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return id;
}

void clearWorkTable(db::Connection& connection, const QString& table)
{
    db::exec(connection, QStringLiteral("DELETE FROM %1 WHERE SessionID = ?").arg(table), {workSession()});
}

} // namespace reports
