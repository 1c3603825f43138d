#pragma once

#include "platform/db/ConnectionSettings.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace db {

// The few SQL forms that differ between SQLite and PostgreSQL. Everything
// else is written once, in the portable form both engines accept.
class Dialect {
public:
    explicit Dialect(Driver d = Driver::SQLite) : m_driver(d) {}
    Driver driver() const { return m_driver; }
    bool isPostgres() const { return m_driver == Driver::PostgreSQL; }

    // Whole days from date expression `from` to date expression `to` (to - from).
    QString daysBetween(const QString& from, const QString& to) const;
    // A date expression plus a whole number of days (an SQL integer expression).
    QString addDays(const QString& date, const QString& days) const;
    // A bound parameter used where its type cannot be inferred.
    QString dateParam() const;
    // The day part of a date or timestamp expression, comparable to a bound QDate.
    QString dayOf(const QString& expr) const;
    // A text expression in lower case, to sort by: compared character code
    // by character code, as SQLite compares it, and not by the rules of
    // PostgreSQL's locale, which cost most of a long sort there.
    QString lowerForOrder(const QString& expr) const;
    // A join condition of a text column holding an ID as text (the stock
    // log's Item) with an integer ID column: the ID written as text, as the
    // stock rebuild compares them. SQLite is also given the comparison with
    // the number, which lets it find the row by its key instead of reading
    // the whole table for each row.
    QString idTextMatches(const QString& textColumn, const QString& idColumn) const;
    // A list of keys bound as one value, so that one statement reaches
    // every row of the list: a row source (put where a table goes, "FROM
    // %1 k") of the columns ID, the key, and Ordinal, its place in the list
    // from 1, whose one parameter is bound to keyList(). An array on
    // PostgreSQL, a JSON array on SQLite.
    QString keyRows() const;
    QVariant keyList(const QList<qint64>& keys) const;
    // The column every table has that holds where its row is stored: a
    // statement can find a row it read again without comparing its key.
    // PostgreSQL's changes when the row is written.
    QString rowAddress() const { return isPostgres() ? QStringLiteral("ctid") : QStringLiteral("rowid"); }
    // Case-insensitive text column type and its declaration suffix.
    QString textType(int length) const;
    // An identity column's type; `keyed`: the table's primary key too
    // (SQLite's always is).
    QString identityColumn(bool keyed = true) const;

private:
    Driver m_driver;
};

// Append to "x LIKE ?" when the pattern comes from likeLiteral and friends.
inline constexpr auto LikeEscape = " ESCAPE '\\'";

// Escapes a user's text for a LIKE pattern (backslash as the escape), so that %, _ and the backslash
// typed by the user match themselves. Use with " LIKE ? ESCAPE '\\'".
QString likeLiteral(const QString& text);
// The LIKE pattern "contains text", "starts with text", "ends with text".
QString likeContains(const QString& text);
QString likeStartsWith(const QString& text);
QString likeEndsWith(const QString& text);
// Names are compared without trailing blanks.
QString nameKey(const QString& name);
// Two names are the same name without regard to letter case and trailing
// blanks, as the database compares them.
bool sameName(const QString& a, const QString& b);

} // namespace db
