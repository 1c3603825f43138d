#include "reports/WorkSession.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QRandomGenerator>

namespace reports {

QString newWorkSession()
{
    // 65 random bits in letters of one case and digits: a SQLite database
    // made before the session column compared exactly still compares it
    // without regard to case, where a key of both cases would be worth
    // fewer bits. The key is in every work row and its index entry: a
    // UUID's 36 characters were a fifth of the statements' work rows, and
    // took their fill past the page cache it is given.
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
    QString key(13, Qt::Uninitialized);
    QRandomGenerator* random = QRandomGenerator::system();
    for (QChar& c : key)
        c = QLatin1Char(Alphabet[random->bounded(32)]);
    return key;
}

QString workSession()
{
    static const QString id = newWorkSession();
    return id;
}

void clearWorkTable(db::Connection& connection, const QString& table)
{
    db::exec(connection, QStringLiteral("DELETE FROM %1 WHERE SessionID = ?").arg(table), {workSession()});
}

void clearWorkTables(db::Connection& connection, const QStringList& tables)
{
    const bool outermost = connection.transactionDepth() == 0;
    {
        db::Transaction tx(connection);
        for (const QString& table : tables)
            clearWorkTable(connection, table);
        tx.commit();
    }
    // VACUUM runs only outside a transaction; it waits for no lock (another
    // workstation vacuuming the same table leaves it to them) and blocks
    // nobody's reads or writes. It keeps the emptied pages: cut off the end
    // of a table that a fill has just emptied, they would be taken back from
    // the file only for the next fill to add them again page by page, and
    // the cut itself waits for a lock that blocks every reader.
    if (outermost && connection.dialect().isPostgres())
        connection.execDirect(QStringLiteral("VACUUM (SKIP_LOCKED, TRUNCATE false) %1").arg(tables.join(QStringLiteral(", "))));
}

} // namespace reports
