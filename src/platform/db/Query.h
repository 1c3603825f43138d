#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/db/Connection.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

namespace db {

// A bound statement. Values only ever reach the database as parameters ('?'
// placeholders), never as SQL text. Every failure throws db::Error.
//
// Values are bound in the form both engines read the same way: dates as ISO
// text, flags and booleans as 0/1, money exactly.
class Query {
public:
    // How the rows of a result reach the program. PostgreSQL's driver
    // reads a result walked only forwards one row at a time, each row a
    // result of its own from the server's library; a long read (a report's
    // tens of thousands of rows) takes its whole result at once instead.
    // SQLite steps through its rows either way.
    enum class Rows { OneByOne, AllAtOnce };

    Query(Connection& connection, const QString& sql, Rows rows = Rows::OneByOne);
    // The statement's text with its values bound: exec() runs it.
    Query(Connection& connection, const BoundStatement& statement, Rows rows = Rows::OneByOne);

    Query& bind(const QVariant& value);
    Query& bind(const Money& value);
    Query& bind(const QString& value) { return bind(QVariant(value)); }
    Query& bind(const char* value) { return bind(QVariant(QString::fromUtf8(value))); }
    Query& bind(int value) { return bind(QVariant(value)); }
    Query& bind(qint64 value) { return bind(QVariant(value)); }
    Query& bind(double value) { return bind(QVariant(value)); }
    Query& bind(bool value) { return bind(QVariant(value ? 1 : 0)); }
    Query& bind(const QDate& value) { return bind(QVariant(value)); }
    Query& bind(const QDateTime& value) { return bind(QVariant(value)); }
    Query& bindNull() { return bind(QVariant()); }

    // Runs with the values bound so far (then clears them, so the query can run again).
    Query& exec();
    Query& exec(std::initializer_list<QVariant> values);

    bool next();
    int rowsAffected() const { return m_query.numRowsAffected(); }
    QSqlRecord record() const { return m_query.record(); }

    // Column by name without regard to case (PostgreSQL folds names to lower case).
    // A name the result lacks throws, naming it.
    QVariant value(const QString& column) const;
    QVariant value(int index) const { return m_query.value(index); }
    bool isNull(const QString& column) const { return value(column).isNull(); }
    // NULL reads as "", 0, an invalid date, false.
    QString text(const QString& column) const;
    int toInt(const QString& column) const;
    qint64 toInt64(const QString& column) const;
    double toDouble(const QString& column) const;
    Money money(const QString& column) const;
    QDate date(const QString& column) const;
    QDateTime dateTime(const QString& column) const;
    bool flag(const QString& column) const; // value 1
    std::optional<int> optionalInt(const QString& column) const;
    std::optional<Money> optionalMoney(const QString& column) const; // NULL: none
    // The same by position in the select list, for lists that read many rows.
    QString text(int index) const;
    std::optional<int> optionalInt(int index) const;
    std::optional<Money> optionalMoney(int index) const;

    const QString& sql() const { return m_sql; }

private:
    Connection& m_connection;
    QString m_sql;
    QSqlQuery m_query;
    // The result's columns by name, found once per execution:
    // QSqlQuery::record() builds them anew on every call, and reading rows
    // by column names would do so for each value.
    mutable std::optional<QSqlRecord> m_columns;
    mutable QHash<QString, int> m_indexes;
};

// One statement, no result rows wanted: returns the number of rows affected.
int exec(Connection& c, const QString& sql, std::initializer_list<QVariant> values = {});
int exec(Connection& c, const BoundStatement& statement);
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(Connection& c, const QString& sql, std::initializer_list<QVariant> values = {});
// True when the statement returns at least one row.
bool exists(Connection& c, const QString& sql, std::initializer_list<QVariant> values = {});
// Runs an INSERT with " RETURNING ID" appended and returns the new row's ID.
qint64 insertReturningId(Connection& c, const QString& insertSql, std::initializer_list<QVariant> values = {});

// Drops a table; a table that does not exist is no error.
void DropTable(Connection& c, const QString& table);

// A money value ready to bind in the form the connection's engine reads exactly.
QVariant moneyValue(const Connection& c, const Money& m);
QVariant moneyValue(Driver d, const Money& m);
// A value for binding: converts what needs converting (Money, bool, dates).
QVariant bindable(Driver d, const QVariant& v);

// Reads a date the engine may return as text (SQLite) or as a date.
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);
// The same, as its day and its time of day: a long list reads many, and a
// QDateTime looks up the time zone for each.
std::pair<QDate, QTime> toDayAndTime(const QVariant& v);

} // namespace db
