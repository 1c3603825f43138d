#include "reports/WorkSession.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RunLiveness.h"
#include "platform/db/Transaction.h"

#include <QRandomGenerator>

namespace reports {

namespace {

// VACUUM runs only outside a transaction; it waits for no lock (another
// workstation vacuuming the same table leaves it to them) and blocks
// nobody's reads or writes. It keeps the emptied pages: cut off the end
// of a table that a fill has just emptied, they would be taken back from
// the file only for the next fill to add them again page by page, and
// the cut itself waits for a lock that blocks every reader.
void reuseEmptiedRoom(db::Connection& connection, const QStringList& tables)
{
    if (connection.dialect().isPostgres())
        connection.execDirect(QStringLiteral("VACUUM (SKIP_LOCKED, TRUNCATE false) %1").arg(tables.join(QStringLiteral(", "))));
}

// The sessions that have rows in `tables`, each once. Each table's sessions
// are found in its session index a look each (the least above the last), not
// by reading every row: a run that is gone may have left a million.
QStringList sessionsIn(db::Connection& connection, const QStringList& tables)
{
    QStringList sessions;
    for (const QString& table : tables) {
        db::Query q(connection, QStringLiteral("WITH RECURSIVE Sessions (SessionID) AS ("
                                               "SELECT MIN(SessionID) FROM %1 "
                                               "UNION ALL SELECT (SELECT MIN(SessionID) FROM %1 WHERE SessionID > Sessions.SessionID) "
                                               "FROM Sessions WHERE Sessions.SessionID IS NOT NULL) "
                                               "SELECT SessionID FROM Sessions WHERE SessionID IS NOT NULL")
                                    .arg(table));
        q.exec();
        while (q.next())
            if (const QString session = q.text(0); !sessions.contains(session))
                sessions << session;
    }
    return sessions;
}

void deleteSessionRows(db::Connection& connection, const QStringList& tables, const QString& session)
{
    db::Transaction tx(connection);
    for (const QString& table : tables)
        db::exec(connection, QStringLiteral("DELETE FROM %1 WHERE SessionID = ?").arg(table), {session});
    tx.commit();
}

} // namespace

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
    db::holdRunKey(connection, workSession());
    db::exec(connection, QStringLiteral("DELETE FROM %1 WHERE SessionID = ?").arg(table), {workSession()});
}

void clearWorkTables(db::Connection& connection, const QStringList& tables)
{
    db::holdRunKey(connection, workSession());
    const bool outermost = connection.transactionDepth() == 0;
    deleteSessionRows(connection, tables, workSession());
    if (outermost)
        reuseEmptiedRoom(connection, tables);
}

void endWorkSession(db::Connection& connection, const QStringList& tables)
{
    deleteSessionRows(connection, tables, workSession());
    db::releaseRunKey(connection, workSession());
}

void removeGoneSessions(db::Connection& connection, const QStringList& tables)
{
    bool removed = false;
    db::forGoneRuns(connection, sessionsIn(connection, tables), [&](const QString& session) {
        deleteSessionRows(connection, tables, session);
        removed = true;
    });
    if (removed)
        reuseEmptiedRoom(connection, tables);
}

} // namespace reports
