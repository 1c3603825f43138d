#pragma once

#include "platform/db/BoundStatement.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace db {

class Connection;

// The rows of a statement read on a SQLite connection's own handle, each
// value as SQLite stores it, without the QVariant and the UTF-16 text Qt's
// driver makes of every one: for reading a great many rows quickly, in the
// connection's transaction. The connection is not to be used meanwhile.
class SqliteRows {
public:
    // SQLite's storage classes.
    enum Storage { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

    // Whether `c` can be read so: a SQLite connection whose library is found.
    static bool available(Connection& c);
    // Prepares `sql`. Throws db::Error.
    SqliteRows(Connection& c, const QString& sql);
    // Prepares the statement and binds its values as db::Query does (the
    // connection's statement watch is told of it). Throws db::Error.
    SqliteRows(Connection& c, const BoundStatement& statement);
    ~SqliteRows();
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    // The result's columns and their names.
    int columnCount() const;
    QString columnName(int column) const;

    // The next row; false after the last. Throws db::Error.
    bool next();
    Storage storage(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // A text's UTF-8 bytes, or a blob's bytes, valid until the next row.
    QByteArrayView bytes(int column) const;
    // The value as Qt's driver reads it.
    QVariant value(int column) const;

private:
    [[noreturn]] void fail() const;

    Connection& m_c;
    void* m_db = nullptr;
    void* m_stmt = nullptr;
    QString m_sql;
};

} // namespace db
