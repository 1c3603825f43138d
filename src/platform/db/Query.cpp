/*
 * Runs SQL on a connection, converting values on the way in and out so that callers see the same
 * types on SQLite and PostgreSQL. A Query prepares its statement when constructed, takes values by
 * position, runs on exec(), and then gives one row per next(), read by column. Refusals by the
 * database are thrown as errors carrying the SQL. The conversion functions also stand alone, and
 * the free functions at the end wrap a whole prepare, bind and run in one call.
 */
#include "platform/db/Query.h"

#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"

#include <QRegularExpression>
#include <QSqlError>

namespace db {

namespace {
// A write that hands rows back (INSERT/UPDATE/DELETE ... RETURNING).
bool isWriteReturningRows(const QString& sql)
{
    // The verb has to open the statement, with only white space before it. RETURNING is looked for
    // anywhere, even inside a quoted text; such a false match only means that the result is
    // cached.
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression returning(QStringLiteral("\\bRETURNING\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch() && returning.match(sql).hasMatch();
}
} // namespace

// On SQLite an amount of 5 is bound as the integer 5 and 5.25 as a double, so that comparisons
// with stored numbers are numeric; on PostgreSQL both go as decimal text.
QVariant moneyValue(Driver d, const Money& m)
{
    // SQLite keeps NUMERIC as REAL or INTEGER, and compares a text parameter
    // as text; PostgreSQL reads the exact decimal text as NUMERIC.
    if (d == Driver::SQLite)
        return m.units() % Money::Scale == 0 ? QVariant(qint64(m.units() / Money::Scale)) : QVariant(m.toDouble());
    return QVariant(m.toString());
}

QVariant moneyValue(const Connection& c, const Money& m)
{
    return moneyValue(c.driver(), m);
}

QVariant bindable(Driver d, const QVariant& v)
{
    // A null of whatever type becomes one untyped QVariant, which binds as NULL, so the cases
    // below deal with real values only.
    if (!v.isValid() || v.isNull())
        return QVariant();
    // Booleans become 1 or 0, which flag() reads back. Dates and times become text of a fixed
    // width that sorts in time order; milliseconds are dropped, and boundDayAndTime() relies on
    // exactly this form.
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return QVariant(v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        break;
    }
    // Money is no built-in type, so its id is not a constant that a case label could hold.
    if (v.metaType() == QMetaType::fromType<Money>())
        return moneyValue(d, v.value<Money>());
    return v;
}

namespace {

// The whole number `count` digits of `s` write from `from`; -1 when one is no digit.
int digitsAt(QStringView s, qsizetype from, qsizetype count)
{
    // The length is not checked here: callers must know that the text reaches from + count. A sign
    // or a space counts as no digit, so a result of 0 or more is a number written in digits alone.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDate toDate(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString();
    // The stored form, "yyyy-MM-dd" (a time of day may follow), read at once:
    // a report reads thousands of dates.
    if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
        // "2024-03-05 10:20:30" gives 2024, 3 and 5, the rest being ignored. Digits that make no
        // day, as in "2024-02-30", fall through to the slower parsers below.
        const int year = digitsAt(s, 0, 4), month = digitsAt(s, 5, 2), day = digitsAt(s, 8, 2);
        if (year >= 0 && month >= 0 && day >= 0) {
            const QDate d(year, month, day);
            if (d.isValid())
                return d;
        }
    }
    // The last resort is the month-first form, "3/5/2024" for 5 March. Text that fits neither form
    // gives an invalid QDate, not an error.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("M/d/yyyy"));
    return d;
}

namespace {

// "yyyy-MM-dd HH:mm:ss", the form dates and times are bound in (SQLite keeps
// them as that text), read without the general parser: a list of many rows
// reads one per row. Nothing for any other text.
std::optional<std::pair<QDate, QTime>> boundDayAndTime(QStringView s)
{
    // The size is tested first, which makes every index used here and below valid. A "T" in the
    // middle or a fraction of a second fails the test and is left to the caller's general parser.
    if (s.size() != 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':')
        return std::nullopt;
    int parts[6] = {};
    // Where each field begins: "2024-03-05 14:07:09" gives 2024, 3, 5, 14, 7 and 9. The year alone
    // has four digits.
    const int starts[6] = {0, 5, 8, 11, 14, 17};
    for (int p = 0; p < 6; ++p)
        if ((parts[p] = digitsAt(s, starts[p], p == 0 ? 4 : 2)) < 0)
            return std::nullopt;
    const QDate day(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return std::pair{day, time};
}

} // namespace

QDateTime toDateTime(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    QString s = v.toString();
    if (const auto bound = boundDayAndTime(s))
        return QDateTime(bound->first, bound->second);
    // Ten characters hold a day without a time, taken as midnight. Going through toDate() also
    // admits the month-first form, such as "12/25/2024".
    if (s.size() == 10)
        return QDateTime(toDate(v), QTime(0, 0));
    // The ISO parser is given a "T" between day and time, so "2024-03-05 14:07:09.250" is read
    // with its milliseconds.
    s.replace(u' ', u'T');
    return QDateTime::fromString(s, Qt::ISODateWithMs);
}

std::pair<QDate, QTime> toDayAndTime(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    // Stored text is split without building a QDateTime, which would place it in the local time
    // zone: a clock time that daylight saving skips comes back as it was written.
    if (v.metaType().id() == QMetaType::QString)
        if (const auto bound = boundDayAndTime(v.toString()))
            return *bound;
    const QDateTime when = toDateTime(v);
    return {when.date(), when.time()};
}

Query::Query(Connection& connection, const QString& sql, Rows rows)
    : m_connection(connection), m_sql(sql), m_query(connection.liveDatabase())
{
    // SQLite's driver copies every value of a result not walked forwards only.
    const bool allAtOnce = rows == Rows::AllAtOnce && connection.dialect().isPostgres();
    // Has to be set before the statement runs. A write that returns rows must not be forward-only,
    // because exec() walks to its last row and back.
    m_query.setForwardOnly(!allAtOnce && !isWriteReturningRows(sql));
    // PostgreSQL's NUMERIC then arrives as its exact decimal text rather than rounded to a double.
    // toInt() and toInt64() allow for that text.
    m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_query.prepare(sql))
        throw m_connection.failure(m_query.lastError(), sql);
}

Query::Query(Connection& connection, const BoundStatement& statement, Rows rows) : Query(connection, statement.sql, rows)
{
    // Bound in list order, so each value must stand at the position of its placeholder in the SQL.
    for (const QVariant& v : statement.values)
        bind(v);
}

Query& Query::bind(const QVariant& value)
{
    m_query.addBindValue(bindable(m_connection.driver(), value));
    return *this;
}

Query& Query::bind(const Money& value)
{
    m_query.addBindValue(moneyValue(m_connection, value));
    return *this;
}

Query& Query::exec()
{
    // The column positions found by value() belong to one result, so they are forgotten before the
    // statement runs again.
    m_columns.reset();
    m_indexes.clear();
    // Called before the statement runs, so a watcher also sees one that then fails, with the
    // values as they were converted for binding.
    if (const auto& watch = m_connection.statementWatch())
        watch({m_sql, m_query.boundValues()});
    if (!m_query.exec())
        throw m_connection.failure(m_query.lastError(), m_sql);
    if (!m_query.isForwardOnly()) {
        // An INSERT ... RETURNING is not done in SQLite until its last row has
        // been stepped, and a COMMIT meanwhile fails with "SQL statements in
        // progress". Read every returned row now; next() then walks the cache.
        m_query.last();
        // Back to before the first row, so that the first next() gives that row and not the
        // second.
        m_query.seek(-1);
    }
    return *this;
}

Query& Query::exec(std::initializer_list<QVariant> values)
{
    // These values follow any already added by bind() for this run.
    for (const QVariant& v : values)
        bind(v);
    return exec();
}

bool Query::next()
{
    return m_query.next();
}

QVariant Query::value(const QString& column) const
{
    auto known = m_indexes.constFind(column);
    // Each name is looked up once per result and its position reused for every row. A name not
    // found is kept as -1 and throws each time it is asked for.
    if (known == m_indexes.constEnd()) {
        if (!m_columns)
            m_columns = m_query.record();
        known = m_indexes.insert(column, m_columns->indexOf(column));
    }
    const int i = *known;
    if (i < 0)
        throw Error(QStringLiteral("The query has no column %1.").arg(column), m_sql);
    return m_query.value(i);
}

QString Query::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

int Query::toInt(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    const int i = v.toInt(&ok);
    // Text such as "12.00" is refused as an integer and read as a double instead, giving 12; a
    // fraction is cut off, and text that is no number gives 0.
    return ok ? i : int(v.toDouble());
}

qint64 Query::toInt64(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    return ok ? i : qint64(v.toDouble());
}

double Query::toDouble(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

Money Query::money(const QString& column) const
{
    return Money::fromVariant(value(column));
}

QDate Query::date(const QString& column) const
{
    return toDate(value(column));
}

QDateTime Query::dateTime(const QString& column) const
{
    return toDateTime(value(column));
}

bool Query::flag(const QString& column) const
{
    // Just 1 is true: NULL reads as 0, and so as false, and a 2 is false as well.
    return toInt(column) == 1;
}

std::optional<int> Query::optionalInt(const QString& column) const
{
    const QVariant v = value(column);
    // NULL stays apart from a stored 0 here, which toInt() does not tell.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<Money> Query::optionalMoney(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return std::nullopt;
    return Money::fromVariant(v);
}

QString Query::text(int index) const
{
    const QVariant v = value(index);
    return v.isNull() ? QString() : v.toString();
}

std::optional<int> Query::optionalInt(int index) const
{
    const QVariant v = value(index);
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

std::optional<Money> Query::optionalMoney(int index) const
{
    const QVariant v = value(index);
    return v.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(v));
}

int exec(Connection& c, const QString& sql, std::initializer_list<QVariant> values)
{
    Query q(c, sql);
    q.exec(values);
    return q.rowsAffected();
}

int exec(Connection& c, const BoundStatement& statement)
{
    Query q(c, statement);
    q.exec();
    return q.rowsAffected();
}

QVariant scalar(Connection& c, const QString& sql, std::initializer_list<QVariant> values)
{
    Query q(c, sql);
    q.exec(values);
    // Only the first row is looked at; no row at all gives an invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

bool exists(Connection& c, const QString& sql, std::initializer_list<QVariant> values)
{
    Query q(c, sql);
    q.exec(values);
    // A row counts whatever it holds: SELECT COUNT(*) would answer true even for a count of 0, as
    // it still gives one row.
    return q.next();
}

qint64 insertReturningId(Connection& c, const QString& insertSql, std::initializer_list<QVariant> values)
{
    // The clause is appended, so the insert must not end in a semicolon or have a RETURNING of its
    // own, and its table needs an ID column. An insert of several rows answers the first ID
    // returned.
    Query q(c, insertSql + QStringLiteral(" RETURNING ID"));
    q.exec(values);
    if (!q.next())
        throw Error(QStringLiteral("The insert returned no ID."), insertSql);
    return q.value(0).toLongLong();
}

void DropTable(Connection& c, const QString& table)
{
    // A table name cannot be a bound value, so it is quoted into the text.
    c.execDirect(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(table)));
}

} // namespace db
