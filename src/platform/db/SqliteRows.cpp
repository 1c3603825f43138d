/*
 * Reads a SQLite statement's rows by calling the C library directly on the handle that Qt's driver
 * opened. The functions are looked up by name into one shared table, and a constructor prepares
 * the statement and may bind values to it. After that next() moves to a row and the column readers
 * work on that row until the following step. Any code that is not a success goes to fail(), which
 * throws the connection's own kind of error.
 */
#include "platform/db/SqliteRows.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverLibrary.h"
#include "platform/db/Query.h"

#include <QSqlError>

namespace db {

namespace {

// The functions of SQLite's library the reading calls, from the library
// Qt's driver loaded.
struct Sqlite3 {
    static constexpr int Row = 100;  // SQLITE_ROW
    static constexpr int Done = 101; // SQLITE_DONE

    // The compiler cannot check these signatures against the names they are looked up by: each
    // must match the C function exactly. Handles are untyped pointers.
    int (*prepare)(void*, const char*, int, void**, const char**) = nullptr;
    int (*step)(void*) = nullptr;
    int (*finalize)(void*) = nullptr;
    int (*columnType)(void*, int) = nullptr;
    qint64 (*columnInt64)(void*, int) = nullptr;
    double (*columnDouble)(void*, int) = nullptr;
    const unsigned char* (*columnText)(void*, int) = nullptr;
    const void* (*columnBlob)(void*, int) = nullptr;
    int (*columnBytes)(void*, int) = nullptr;
    const char* (*errmsg)(void*) = nullptr;
    int (*extendedErrcode)(void*) = nullptr;
    int (*columnCount)(void*) = nullptr;
    const char* (*columnName)(void*, int) = nullptr;
    int (*bindText)(void*, int, const char*, int, void (*)(void*)) = nullptr;
    int (*bindBlob)(void*, int, const void*, int, void (*)(void*)) = nullptr;
    int (*bindInt64)(void*, int, qint64) = nullptr;
    int (*bindDouble)(void*, int, double) = nullptr;
    int (*bindNull)(void*, int) = nullptr;

    // One function not found makes the whole set unusable, so a pointer added above needs its test
    // here as well as its lookup below.
    bool complete() const
    {
        return prepare && step && finalize && columnType && columnInt64 && columnDouble && columnText && columnBlob
            && columnBytes && errmsg && extendedErrcode && columnCount && columnName && bindText && bindBlob && bindInt64
            && bindDouble && bindNull;
    }
};

const Sqlite3& sqlite3()
{
    // Filled once, at the first call, and kept for the program's life, including any pointer that
    // was not found then.
    static const Sqlite3 f = [] {
        constexpr const char* lib = "libsqlite3.so.0";
        Sqlite3 s;
        s.prepare = driverFunction<decltype(s.prepare)>(lib, "sqlite3_prepare_v2");
        s.step = driverFunction<decltype(s.step)>(lib, "sqlite3_step");
        s.finalize = driverFunction<decltype(s.finalize)>(lib, "sqlite3_finalize");
        s.columnType = driverFunction<decltype(s.columnType)>(lib, "sqlite3_column_type");
        s.columnInt64 = driverFunction<decltype(s.columnInt64)>(lib, "sqlite3_column_int64");
        s.columnDouble = driverFunction<decltype(s.columnDouble)>(lib, "sqlite3_column_double");
        s.columnText = driverFunction<decltype(s.columnText)>(lib, "sqlite3_column_text");
        s.columnBlob = driverFunction<decltype(s.columnBlob)>(lib, "sqlite3_column_blob");
        s.columnBytes = driverFunction<decltype(s.columnBytes)>(lib, "sqlite3_column_bytes");
        s.errmsg = driverFunction<decltype(s.errmsg)>(lib, "sqlite3_errmsg");
        s.extendedErrcode = driverFunction<decltype(s.extendedErrcode)>(lib, "sqlite3_extended_errcode");
        s.columnCount = driverFunction<decltype(s.columnCount)>(lib, "sqlite3_column_count");
        s.columnName = driverFunction<decltype(s.columnName)>(lib, "sqlite3_column_name");
        s.bindText = driverFunction<decltype(s.bindText)>(lib, "sqlite3_bind_text");
        s.bindBlob = driverFunction<decltype(s.bindBlob)>(lib, "sqlite3_bind_blob");
        s.bindInt64 = driverFunction<decltype(s.bindInt64)>(lib, "sqlite3_bind_int64");
        s.bindDouble = driverFunction<decltype(s.bindDouble)>(lib, "sqlite3_bind_double");
        s.bindNull = driverFunction<decltype(s.bindNull)>(lib, "sqlite3_bind_null");
        return s;
    }();
    return f;
}

} // namespace

bool SqliteRows::available(Connection& c)
{
    // The handle is asked for first, so the lookup of the functions waits until the driver has a
    // database open and its library loaded.
    return !c.dialect().isPostgres() && driverHandle(c.liveDatabase(), "sqlite3*") && sqlite3().complete();
}

// The handle is borrowed: it stays the connection's and is not closed here, so the connection must
// outlive this object.
SqliteRows::SqliteRows(Connection& c, const QString& sql) : m_c(c), m_db(driverHandle(c.liveDatabase(), "sqlite3*")), m_sql(sql)
{
    if (!m_db || !sqlite3().complete())
        throw Error(QStringLiteral("SQLite's library libsqlite3.so.0, which Qt's SQLite driver uses, was not found in "
                                   "the program: the rows cannot be read."),
                    sql);
    const QByteArray text = sql.toUtf8();
    // The length is in bytes of UTF-8, not characters. Only the first statement of the text is
    // compiled; the null last argument means that whatever follows it is not reported.
    if (sqlite3().prepare(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != 0)
        fail();
}

// The other constructor has finished when this body starts, so a throw from here still runs the
// destructor and the prepared statement is finalized.
SqliteRows::SqliteRows(Connection& c, const BoundStatement& statement) : SqliteRows(c, statement.sql)
{
    // Told after preparing and before binding: a statement that does not compile is not reported,
    // one whose values are refused is.
    if (const auto& watch = c.statementWatch())
        watch(statement);
    // SQLite copies what it is given (SQLITE_TRANSIENT) before the call returns.
    const auto transient = reinterpret_cast<void (*)(void*)>(-1);
    const Sqlite3& f = sqlite3();
    int place = 0;
    for (const QVariant& given : statement.values) {
        // SQLite counts parameters from 1, so the first value goes to place 1.
        ++place;
        // In the forms db::Query binds, each as Qt's driver binds it.
        const QVariant v = bindable(Driver::SQLite, given);
        // A null text or byte array is NULL, as Qt's drivers bind it.
        const bool null = v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isNull())
            || (v.metaType().id() == QMetaType::QByteArray && v.toByteArray().isNull());
        int code = 0;
        // A null keeps its type in a QVariant, so a null QString would reach the text case; it is
        // sent to the NULL case instead.
        switch (null ? QMetaType::UnknownType : v.metaType().id()) {
        case QMetaType::UnknownType: code = f.bindNull(m_stmt, place); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        // A bool is stored as the integer 0 or 1.
        case QMetaType::ULongLong: code = f.bindInt64(m_stmt, place, v.toLongLong()); break;
        case QMetaType::Double: code = f.bindDouble(m_stmt, place, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // An empty array that is not null still gives a pointer, so it is stored as a blob of
            // no bytes and not as NULL.
            code = f.bindBlob(m_stmt, place, b.constData(), int(b.size()), transient);
            break;
        }
        // Every type not named above is stored as its text form.
        default: {
            const QByteArray text = v.toString().toUtf8();
            code = f.bindText(m_stmt, place, text.constData(), int(text.size()), transient);
            break;
        }
        }
        if (code != 0)
            fail();
    }
}

// The code finalize returns is not looked at: it would repeat an error that next() has already
// thrown.
SqliteRows::~SqliteRows()
{
    if (m_stmt)
        sqlite3().finalize(m_stmt);
}

// Known from preparing, so it can be asked before the first next(); 0 for a statement that gives
// no rows.
int SqliteRows::columnCount() const
{
    return sqlite3().columnCount(m_stmt);
}

QString SqliteRows::columnName(int column) const
{
    return QString::fromUtf8(sqlite3().columnName(m_stmt, column));
}

// Code 100 gives true, 101 gives false, and any other, such as 5 for a busy file, throws. Do not
// call it again after false: SQLite may then run the statement anew.
bool SqliteRows::next()
{
    const int code = sqlite3().step(m_stmt);
    if (code == Sqlite3::Row)
        return true;
    if (code != Sqlite3::Done)
        fail();
    return false;
}

SqliteRows::Storage SqliteRows::storage(int column) const
{
    // The cast holds because Storage has SQLite's own type codes, 1 to 5. Ask for the type before
    // reading the value: a read that converts it leaves the type undefined.
    return Storage(sqlite3().columnType(m_stmt, column));
}

// SQLite converts what is not an integer: a NULL reads as 0 and the text "12abc" as 12. Check
// storage() where that matters.
qint64 SqliteRows::integer(int column) const
{
    return sqlite3().columnInt64(m_stmt, column);
}

double SqliteRows::real(int column) const
{
    return sqlite3().columnDouble(m_stmt, column);
}

// A number is read as its text, 42 as "42", and a NULL gives an empty view without a pointer.
QByteArrayView SqliteRows::bytes(int column) const
{
    // The pointer first, then its length, as SQLite asks.
    const auto* p = storage(column) == Blob ? static_cast<const char*>(sqlite3().columnBlob(m_stmt, column))
                                            : reinterpret_cast<const char*>(sqlite3().columnText(m_stmt, column));
    return QByteArrayView(p, sqlite3().columnBytes(m_stmt, column));
}

// Text and blobs are copied, so the result stays valid after the next row, unlike what bytes()
// gives.
QVariant SqliteRows::value(int column) const
{
    switch (storage(column)) {
    case Integer: return QVariant(qlonglong(integer(column)));
    case Float: return QVariant(real(column));
    case Text: return QVariant(QString::fromUtf8(bytes(column)));
    case Blob: {
        // A blob of no bytes has no pointer: an array that is null, as the
        // driver reads it.
        const QByteArrayView b = bytes(column);
        return QVariant(b.data() ? QByteArray(b.data(), b.size()) : QByteArray());
    }
    // A NULL comes back as a null of string type, so isNull() is true while the QVariant itself is
    // valid.
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

// SQLite keeps only the latest error of a handle, so this must be called straight after the call
// that failed, before another one replaces it.
void SqliteRows::fail() const
{
    // In the words and with the code the driver gives, so that a busy
    // file or a damaged one reads as every other refusal.
    const QString code = QString::number(sqlite3().extendedErrcode(m_db));
    throw m_c.failure(QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3().errmsg(m_db)),
                                QSqlError::StatementError, code),
                      m_sql);
}

} // namespace db
