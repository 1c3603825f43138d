#include "platform/db/CountApart.h"

#include "platform/db/Connection.h"
#include "platform/db/DriverLibrary.h"
#include "platform/db/Query.h"

#include <QMetaObject>
#include <atomic>
#include <mutex>

namespace db {

namespace {

// Stops the statement running on a connection from another thread: SQLite's
// sqlite3_interrupt on the connection, PostgreSQL's cancel request (made
// ready on the connection's own thread, sent from any). Does nothing where
// the library's function is not found: the count then ends on its own.
class Interrupt {
public:
    explicit Interrupt(Connection& c)
    {
        if (c.dialect().isPostgres()) {
            auto getCancel = driverFunction<void* (*)(void*)>("libpq.so.5", "PQgetCancel");
            m_cancel = driverFunction<int (*)(void*, char*, int)>("libpq.so.5", "PQcancel");
            m_free = driverFunction<void (*)(void*)>("libpq.so.5", "PQfreeCancel");
            void* conn = driverHandle(c.database(), "pg_conn*");
            if (getCancel && m_cancel && m_free && conn)
                m_pgCancel = getCancel(conn);
        } else {
            m_interrupt = driverFunction<void (*)(void*)>("libsqlite3.so.0", "sqlite3_interrupt");
            m_progress = driverFunction<Progress>("libsqlite3.so.0", "sqlite3_progress_handler");
            m_sqlite = driverHandle(c.database(), "sqlite3*");
            // sqlite3_interrupt stops only a statement already running: one
            // asked for while the count's statement is still being prepared
            // would be lost, and the count run to its end. The statement
            // also asks, every thousand steps, whether it is still wanted.
            if (m_progress && m_sqlite)
                m_progress(m_sqlite, 1000, &Interrupt::stopAsked, &m_stop);
        }
    }
    ~Interrupt()
    {
        if (m_pgCancel)
            m_free(m_pgCancel);
        if (m_progress && m_sqlite)
            m_progress(m_sqlite, 0, nullptr, nullptr);
    }
    Interrupt(const Interrupt&) = delete;
    Interrupt& operator=(const Interrupt&) = delete;

    void operator()() const
    {
        if (m_pgCancel) {
            char why[256];
            m_cancel(m_pgCancel, why, int(sizeof why));
        } else if (m_sqlite) {
            m_stop.store(true);
            if (m_interrupt)
                m_interrupt(m_sqlite);
        }
    }

private:
    using Progress = void (*)(void*, int, int (*)(void*), void*);
    static int stopAsked(void* stop) { return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0; }

    void* m_pgCancel = nullptr;
    int (*m_cancel)(void*, char*, int) = nullptr;
    void (*m_free)(void*) = nullptr;
    void (*m_interrupt)(void*) = nullptr;
    Progress m_progress = nullptr;
    void* m_sqlite = nullptr;
    mutable std::atomic<bool> m_stop{false};
};

} // namespace

// What the counting thread and the thread that started it share, under the
// mutex: whether the count is still wanted, and how to stop its statement
// while it runs.
struct CountApart::State {
    std::mutex mutex;
    bool cancelled = false;
    bool finished = false;
    const Interrupt* running = nullptr;
    QObject* receiver = nullptr;
    std::function<void(int)> done;
};

namespace {

void count(const std::shared_ptr<CountApart::State>& s, const ConnectionSettings& settings,
           const BoundStatement& statement)
{
    try {
        Connection c;
        c.open(settings);
        // A count joins two long indexes in key order. PostgreSQL's planner
        // prefers to hash one side in parallel workers, which spills to disk
        // in a million rows and took three times as long as the merge of the
        // two indexes that a single process chooses.
        if (c.dialect().isPostgres())
            c.execDirect(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
        const Interrupt interrupt(c);
        {
            const std::lock_guard lock(s->mutex);
            if (s->cancelled)
                return;
            s->running = &interrupt;
        }
        std::optional<int> n;
        try {
            Query q(c, statement);
            q.exec();
            if (q.next())
                n = q.value(0).toInt();
        } catch (const Error&) {
            // Interrupted, or failed: nothing is told.
        }
        const std::lock_guard lock(s->mutex);
        s->running = nullptr;
        // Posted under the lock: once cancel() has returned nothing more is
        // posted (the receiver cancels before it goes), and a receiver
        // deleted meanwhile drops what was.
        if (n && !s->cancelled)
            QMetaObject::invokeMethod(
                s->receiver,
                [s, count = *n] {
                    // A cancel between the post and now still wins.
                    {
                        const std::lock_guard again(s->mutex);
                        if (s->cancelled)
                            return;
                    }
                    s->done(count);
                },
                Qt::QueuedConnection);
    } catch (...) {
        // The connection could not be opened: nothing is told.
    }
}

} // namespace

bool CountApart::reachable(const ConnectionSettings& settings)
{
    return settings.driver == Driver::PostgreSQL || settings.isSqliteFile();
}

CountApart::CountApart(ConnectionSettings settings, BoundStatement statement, QObject* receiver,
                       std::function<void(int count)> done)
    : m_state(std::make_shared<State>())
{
    m_state->receiver = receiver;
    m_state->done = std::move(done);
    m_thread = std::thread([s = m_state, settings = std::move(settings), statement = std::move(statement)] {
        count(s, settings, statement);
        const std::lock_guard lock(s->mutex);
        s->finished = true;
    });
}

CountApart::~CountApart()
{
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void CountApart::cancel()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->cancelled = true;
    if (m_state->running)
        (*m_state->running)();
}

bool CountApart::finished() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

} // namespace db
