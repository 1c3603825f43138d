#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace db {

class Connection;

// One value as PostgreSQL's COPY ... FROM STDIN reads it in its text form,
// appended to `line`: NULL as \N; a text as its UTF-8 bytes with the
// backslash, the tab, the line feed and the carriage return written as
// backslash escapes (a tab or a line break of its own would end the field or
// the row, and "\N" typed by a clerk would read as NULL); bytes as bytea's
// hex text; every other value in the form a bound parameter gives it (money
// as its exact decimal, dates as ISO text, flags as 0/1).
void appendCopyValue(QByteArray& line, const QVariant& value);
// A text's UTF-8 bytes, written as appendCopyValue writes a text.
void appendCopyText(QByteArray& line, QByteArrayView utf8);

// Rows written into one table of a PostgreSQL database by COPY ... FROM
// STDIN, on the connection's own libpq connection and in its transaction:
// the server reads them as one stream, without a statement or a round trip
// for each. The rows are put into COPY's text and sent by a thread of the
// CopyIn's own while the caller reads the next ones (the connection is not
// to be used meanwhile). A CopyIn that is not finished (an error on the way)
// is abandoned: the server refuses the rows sent, and the transaction with
// them.
class CopyIn {
public:
    // Frozen writes the rows as every later transaction sees them
    // (PostgreSQL's COPY FREEZE): the index builds, the checks, the planner's
    // statistics and the first days' reads then find each page marked
    // visible to all, and need not mark it so, nor the first vacuum freeze
    // it. Only for a table made in the connection's transaction, which no
    // other transaction can have read; the server refuses it for any other.
    enum class Freeze { No, Frozen };

    // Starts the COPY of `columns` into `table`. Throws db::Error.
    CopyIn(Connection& c, const QString& table, const QStringList& columns, Freeze freeze = Freeze::No);
    ~CopyIn();
    CopyIn(const CopyIn&) = delete;
    CopyIn& operator=(const CopyIn&) = delete;

    // Rows of values, one after the other, as many values each as columns:
    // handed to the sending thread, which holds at most a few such lists.
    void write(QVariantList values);
    // Whole rows already in COPY's text form (appendCopyValue's values, a
    // tab between two, a line feed after each row), sent as they are.
    void writeText(QByteArray lines);
    // The last row was written: the server's answer. Throws db::Error with
    // the server's reason where it refused a row.
    void finish();

private:
    // Rows written: values, or their text.
    struct Rows {
        QVariantList values;
        QByteArray text;
    };
    void hand(Rows rows);
    void work();
    bool send();
    // Waits for the worker to end, with the rows it holds sent or not.
    void stopWorking(bool discard);
    [[noreturn]] void fail(void* result);

    Connection& m_c;
    void* m_conn = nullptr;
    qsizetype m_width = 0;
    QString m_sql;
    QByteArray m_pending;
    bool m_open = false;

    std::thread m_worker;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Rows> m_rows;         // written, not yet taken by the worker
    bool m_ending = false;           // no more rows come
    bool m_sendFailed = false;       // libpq could not send: the reason is the connection's
};

} // namespace db
