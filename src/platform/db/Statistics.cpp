#include "platform/db/Statistics.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverLibrary.h"
#include "platform/db/Identifiers.h"
#include "platform/db/LibPq.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <poll.h>

namespace db {

namespace {

// How many connections analyze at once: beyond a few, the table of the
// most work is the whole wait, and other workstations want the server too.
constexpr int Together = 5;

// ANALYZE reads a sample of at most this many rows of a table (300 times
// the server's default statistics target): a larger table costs it little
// more than one of this size.
constexpr qint64 SampleRows = 30000;

// About what ANALYZE of `t` costs, by which the tables of the most work are
// begun first: each column's values of the sample are sorted apart (a table
// of seventy columns takes several times one of ten), and each column and
// table costs the statement a little besides.
qint64 work(const AnalyzedTable& t)
{
    return (std::min(t.rows, SampleRows) + SampleRows / 30) * std::max<qint64>(t.columns, 1);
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
    QList<AnalyzedTable> ordered = tables;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return work(a) > work(b); });
    QStringList names;
    for (const AnalyzedTable& t : ordered)
        names << quoteIdentifier(t.name);
    void* own = libpq().complete() ? driverHandle(c.liveDatabase(), "pg_conn*") : nullptr;
    if (!own) {
        c.execDirect(analyzeSql(names));
        return;
    }
    std::vector<std::unique_ptr<Connection>> helpers;
    std::vector<void*> conns{own};
    while (int(conns.size()) < std::min<int>(Together, int(names.size()))) {
        auto h = std::make_unique<Connection>();
        try {
            h->open(c.settings());
        } catch (const Error&) {
            break;
        }
        if (void* conn = driverHandle(h->liveDatabase(), "pg_conn*"))
            conns.push_back(conn);
        helpers.push_back(std::move(h));
    }
    // Each connection analyzes one table at a time, and is given the next as
    // soon as it is done: the estimate of a table's work is rough (a wide
    // text sorts slower than a number), and a connection that had been given
    // a share of its own could still be at it long after the others. A
    // helper that cannot take a table leaves it to the others; `c` takes
    // every one that is left.
    qsizetype next = 0;
    QString failed;
    std::vector<bool> busy(conns.size(), false);
    const auto give = [&](std::size_t i) {
        if (!failed.isEmpty() || next == names.size())
            return;
        if (libpq().sendQuery(conns[i], analyzeSql({names[next]}).toUtf8().constData()) == 1) {
            ++next;
            busy[i] = true;
        } else if (i == 0) {
            failed = QString::fromUtf8(libpq().errorMessage(own)).simplified();
        }
    };
    for (std::size_t i = 0; i < conns.size(); ++i)
        give(i);
    for (;;) {
        std::vector<pollfd> waiting;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < conns.size(); ++i)
            if (busy[i]) {
                waiting.push_back({libpq().socket(conns[i]), POLLIN, 0});
                which.push_back(i);
            }
        if (waiting.empty())
            break;
        if (::poll(waiting.data(), waiting.size(), -1) < 0 && errno != EINTR)
            throw Error(QStringLiteral("Waiting for the server's statistics: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        for (std::size_t k = 0; k < waiting.size(); ++k) {
            if (waiting[k].revents == 0)
                continue;
            const std::size_t i = which[k];
            const bool read = libpq().consumeInput(conns[i]) == 1;
            if (!read && failed.isEmpty())
                failed = QString::fromUtf8(libpq().errorMessage(conns[i])).simplified();
            if (read && libpq().isBusy(conns[i]))
                continue;
            // Every result read, so that the connection takes statements again.
            while (void* result = libpq().getResult(conns[i])) {
                if (failed.isEmpty() && libpq().resultStatus(result) != LibPq::CommandOk)
                    failed = QString::fromUtf8(libpq().resultErrorMessage(result)).simplified();
                libpq().clear(result);
            }
            busy[i] = false;
            give(i);
        }
    }
    if (!failed.isEmpty())
        throw Error(failed);
}

} // namespace db
