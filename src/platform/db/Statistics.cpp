#include "platform/db/Statistics.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverLibrary.h"
#include "platform/db/Identifiers.h"
#include "platform/db/LibPq.h"
#include "platform/db/Schema.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace db {

namespace {

// How many connections analyze at once: beyond a few, the largest table's
// share is the whole wait, and other workstations want the server too.
constexpr int Together = 5;

// ANALYZE reads a sample of at most this many rows of a table (300 times
// the server's default statistics target): a larger table costs it little
// more than one of this size.
constexpr qint64 SampleRows = 30000;

// About what ANALYZE of `t` costs: each column's values of the sample are
// sorted apart (a table of seventy columns takes several times one of ten),
// and each column and table costs the statement a little besides.
qint64 work(const AnalyzedTable& t)
{
    return (std::min(t.rows, SampleRows) + SampleRows / 30) * std::max<qint64>(t.columns, 1);
}

// The tables in shares of about the same work, the most work first.
std::vector<QStringList> shares(QList<AnalyzedTable> tables, int count)
{
    std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return work(a) > work(b); });
    std::vector<QStringList> out(static_cast<std::size_t>(count));
    std::vector<qint64> given(static_cast<std::size_t>(count), 0);
    for (const AnalyzedTable& t : tables) {
        const auto least = std::size_t(std::min_element(given.begin(), given.end()) - given.begin());
        out[least] << quoteIdentifier(t.name);
        given[least] += work(t);
    }
    return out;
}

QString analyzeSql(const QStringList& tables)
{
    return QStringLiteral("ANALYZE %1").arg(tables.join(QStringLiteral(", ")));
}

} // namespace

void analyzeTables(Connection& c, const QList<AnalyzedTable>& tables)
{
    if (tables.isEmpty())
        return;
    if (!c.dialect().isPostgres()) {
        c.execDirect(QStringLiteral("ANALYZE"));
        return;
    }
    std::vector<std::unique_ptr<Connection>> helpers;
    if (libpq().complete()) {
        while (int(helpers.size()) + 1 < std::min<int>(Together, int(tables.size()))) {
            auto h = std::make_unique<Connection>();
            try {
                h->open(c.settings());
            } catch (const Error&) {
                break;
            }
            helpers.push_back(std::move(h));
        }
    }
    const std::vector<QStringList> parts = shares(tables, int(helpers.size()) + 1);
    // Each helper's share is sent without waiting for it; `c` analyzes its
    // own meanwhile, then each helper's answer is read.
    std::vector<void*> sent;
    for (std::size_t i = 0; i < helpers.size(); ++i) {
        void* conn = driverHandle(helpers[i]->liveDatabase(), "pg_conn*");
        if (!parts[i + 1].isEmpty() && conn && libpq().sendQuery(conn, analyzeSql(parts[i + 1]).toUtf8().constData()) == 1)
            sent.push_back(conn);
        else
            sent.push_back(nullptr);
    }
    QString failed;
    try {
        c.execDirect(analyzeSql(parts[0]));
    } catch (const Error& e) {
        failed = e.message();
    }
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (!sent[i]) {
            // Not sent: `c` analyzes the share.
            if (!parts[i + 1].isEmpty() && failed.isEmpty()) {
                try {
                    c.execDirect(analyzeSql(parts[i + 1]));
                } catch (const Error& e) {
                    failed = e.message();
                }
            }
            continue;
        }
        // Every result read, so that the connection closes cleanly.
        while (void* result = libpq().getResult(sent[i])) {
            if (failed.isEmpty() && libpq().resultStatus(result) != LibPq::CommandOk)
                failed = QString::fromUtf8(libpq().resultErrorMessage(result)).simplified();
            libpq().clear(result);
        }
    }
    if (!failed.isEmpty())
        throw Error(failed);
}

void analyzeSchema(Connection& c, const Schema& schema)
{
    QList<AnalyzedTable> tables;
    for (const TableDef& t : schema.tables())
        tables.append({t.name, 0, qsizetype(t.columns.size())});
    analyzeTables(c, tables);
}

} // namespace db
