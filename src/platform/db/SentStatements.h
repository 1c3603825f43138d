#pragma once

#include <QStringList>

namespace db {

class Connection;

// Statements sent to PostgreSQL on a connection's own libpq connection, in
// its transaction, without waiting for them: the server runs them, one after
// the other, while the program does other work on another connection. The
// connection is not to be used until wait() has read the server's answers.
// Where they cannot be sent so (SQLite; libpq not found), they run at once,
// as any statement does.
class SentStatements {
public:
    // Throws db::Error where a statement run at once is refused, or the
    // statements cannot be sent.
    SentStatements(Connection& c, const QStringList& statements);
    // Waits for the answers not read, dropping them: the connection then
    // takes statements again (a rollback first, where one was refused).
    ~SentStatements();
    SentStatements(const SentStatements&) = delete;
    SentStatements& operator=(const SentStatements&) = delete;

    // The server's answers: throws db::Error with its first refusal, in the
    // words the driver gives one.
    void wait();

private:
    void readAnswers(bool keepRefusal);

    Connection& m_c;
    void* m_conn = nullptr;
    QString m_sql;
    void* m_refused = nullptr;
};

} // namespace db
