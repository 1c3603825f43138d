#include "platform/db/CopyIn.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverLibrary.h"
#include "platform/db/LibPq.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"

#include <QLocale>
#include <cmath>

namespace db {

namespace {

// What the rows are handed to libpq in: large enough that a call carries
// many rows, small enough that the server works on one part while the next
// is read from the source.
constexpr qsizetype SendAt = 256 * 1024;

// The lists of rows written and not yet taken by the sending thread: the
// reading waits beyond, so that memory stays flat.
constexpr std::size_t InFlight = 2;

} // namespace

// `bytes` as a field of COPY's text form.
void appendCopyText(QByteArray& line, QByteArrayView bytes)
{
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* plain = p;
        while (p < end && *p != '\\' && *p != '\t' && *p != '\n' && *p != '\r')
            ++p;
        line.append(plain, p - plain);
        if (p == end)
            break;
        switch (*p) {
        case '\\': line.append("\\\\", 2); break;
        case '\t': line.append("\\t", 2); break;
        case '\n': line.append("\\n", 2); break;
        default: line.append("\\r", 2); break;
        }
        ++p;
    }
}

void appendCopyValue(QByteArray& line, const QVariant& given)
{
    // The texts and whole numbers of a copy, most of its values, as they are:
    // without the copies a conversion would make of them.
    if (!given.isValid() || given.isNull()) {
        line.append("\\N", 2);
        return;
    }
    if (given.typeId() == QMetaType::QString) {
        appendCopyText(line, static_cast<const QString*>(given.constData())->toUtf8());
        return;
    }
    if (given.typeId() == QMetaType::LongLong) {
        line.append(QByteArray::number(*static_cast<const qlonglong*>(given.constData())));
        return;
    }
    // Not NULL: bindable() keeps a value a value.
    const QVariant v = bindable(Driver::PostgreSQL, given);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        line.append(QByteArray::number(v.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        line.append(QByteArray::number(v.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isinf(d))
            line.append(d > 0 ? "Infinity" : "-Infinity");
        else if (std::isnan(d))
            line.append("NaN");
        else
            line.append(QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1());
        return;
    }
    case QMetaType::QByteArray:
        // bytea's hex form, its backslash escaped as COPY reads it.
        line.append("\\\\x", 3);
        line.append(v.toByteArray().toHex());
        return;
    default: // texts, and money and dates as their text
        appendCopyText(line, v.toString().toUtf8());
        return;
    }
}

CopyIn::CopyIn(Connection& c, const QString& table, const QStringList& columns, Freeze freeze)
    : m_c(c), m_width(columns.size())
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted << quoteIdentifier(column);
    m_sql = QStringLiteral("COPY %1 (%2) FROM STDIN%3")
                .arg(quoteIdentifier(table), quoted.join(QStringLiteral(", ")),
                     freeze == Freeze::Frozen ? QStringLiteral(" WITH (FREEZE)") : QString());
    if (!c.dialect().isPostgres() || m_width == 0)
        throw Error(QStringLiteral("COPY writes rows into a PostgreSQL table of at least one column."), m_sql);
    m_conn = driverHandle(c.liveDatabase(), "pg_conn*");
    if (!m_conn || !libpq().complete())
        throw Error(QStringLiteral("PostgreSQL's library libpq.so.5, which Qt's PostgreSQL driver uses, was not found "
                                   "in the program: the rows cannot be written."),
                    m_sql);
    void* result = libpq().exec(m_conn, m_sql.toUtf8().constData());
    if (!result || libpq().resultStatus(result) != LibPq::CopyInState)
        fail(result);
    libpq().clear(result);
    m_open = true;
    m_pending.reserve(SendAt + 64 * 1024);
    m_worker = std::thread([this] { work(); });
}

CopyIn::~CopyIn()
{
    stopWorking(true);
    if (!m_open)
        return;
    // Refused by the server, so that none of the rows sent is kept; its
    // answer is read, so that the connection takes statements again (the
    // transaction's rollback first).
    libpq().putCopyEnd(m_conn, "The copy was abandoned.");
    while (void* result = libpq().getResult(m_conn))
        libpq().clear(result);
}

void CopyIn::write(QVariantList values)
{
    if (values.size() % m_width != 0)
        throw Error(QStringLiteral("%1 values for rows of %2 columns.").arg(values.size()).arg(m_width), m_sql);
    hand({std::move(values), {}});
}

void CopyIn::writeText(QByteArray lines)
{
    if (!lines.isEmpty())
        hand({{}, std::move(lines)});
}

void CopyIn::hand(Rows rows)
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_rows.size() < InFlight || m_sendFailed; });
    if (m_sendFailed) {
        lock.unlock();
        stopWorking(true);
        fail(nullptr);
    }
    m_rows.push_back(std::move(rows));
    m_changed.notify_all();
}

void CopyIn::work()
{
    const auto sent = [&] {
        if (m_pending.size() < SendAt || send())
            return true;
        const std::lock_guard lock(m_lock);
        m_sendFailed = true;
        m_rows.clear();
        m_changed.notify_all();
        return false;
    };
    for (;;) {
        Rows rows;
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [&] { return !m_rows.empty() || m_ending; });
            if (m_rows.empty())
                return;
            rows = std::move(m_rows.front());
            m_rows.pop_front();
        }
        m_changed.notify_all();
        if (!rows.text.isEmpty()) {
            if (m_pending.isEmpty())
                m_pending = std::move(rows.text);
            else
                m_pending.append(rows.text);
            if (!sent())
                return;
            continue;
        }
        qsizetype column = 0;
        for (const QVariant& v : std::as_const(rows.values)) {
            appendCopyValue(m_pending, v);
            if (++column < m_width) {
                m_pending.append('\t');
                continue;
            }
            m_pending.append('\n');
            column = 0;
            if (!sent())
                return;
        }
    }
}

void CopyIn::stopWorking(bool discard)
{
    {
        const std::lock_guard lock(m_lock);
        m_ending = true;
        if (discard)
            m_rows.clear();
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

bool CopyIn::send()
{
    if (m_pending.isEmpty())
        return true;
    if (libpq().putCopyData(m_conn, m_pending.constData(), int(m_pending.size())) != 1)
        return false;
    m_pending.clear();
    return true;
}

void CopyIn::finish()
{
    stopWorking(false);
    if (m_sendFailed || !send())
        fail(nullptr);
    m_open = false;
    if (libpq().putCopyEnd(m_conn, nullptr) != 1)
        fail(nullptr);
    // Every result is read, the refusal kept: the connection then takes
    // statements again.
    void* refused = nullptr;
    while (void* result = libpq().getResult(m_conn)) {
        if (!refused && libpq().resultStatus(result) != LibPq::CommandOk)
            refused = result;
        else
            libpq().clear(result);
    }
    if (refused)
        fail(refused);
}

void CopyIn::fail(void* result)
{
    throw libpqFailure(m_c, m_conn, result, m_sql, QStringLiteral("QPSQL: Unable to copy rows"));
}

} // namespace db
