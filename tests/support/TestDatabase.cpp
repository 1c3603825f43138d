/*
 * Gives tests real databases on the engine that SELVAGE_TEST_PG selects: SQLite when it is empty,
 * PostgreSQL otherwise. Settings are built first, a connection is opened on them, and
 * db::ensureSchema then makes the program's tables, which later connections to the same database
 * find in place. The names of schemas handed out on PostgreSQL collect in one process-wide list
 * that a GoogleTest environment reads at the end. Built on this are helpers that run work on
 * threads with a connection each, drive a separate PostgreSQL server through a shell script, and
 * read query plans. The list and the name counters have no lock, so new databases must be set up
 * from one thread at a time.
 */
#include "TestDatabase.h"

#include "RunProgram.h"

#include "app/AppSchema.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace testing_support {

namespace {

QStringList& createdSchemas()
{
    static QStringList names;
    return names;
}

// The process id keeps test processes on one server apart, and the counter keeps the names within
// a process apart: process 4711 gets t_4711_1, then t_4711_2. The name is listed before any schema
// exists under it.
QString newSchemaName()
{
    static int counter = 0;
    const QString name = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    createdSchemas() << name;
    return name;
}

// Callers that work on the server as a whole, or on another database, pass an empty schema. A text
// that does not parse throws db::Error with the parser's reason.
db::ConnectionSettings postgresSettings(const QString& schema)
{
    QString error;
    auto settings = db::ConnectionSettings::parse(db::withPasswordClause(qEnvironmentVariable("SELVAGE_TEST_PG")), &error);
    if (!settings)
        throw db::Error(QStringLiteral("SELVAGE_TEST_PG: ") + error);
    settings->schema = schema;
    return *settings;
}

// Drops the PostgreSQL schemas this process made when the tests end.
class SchemaCleanup : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!onPostgres() || createdSchemas().isEmpty())
            return;
        // The names go into the statements themselves, so one connection without a schema can drop
        // them all. IF EXISTS covers a name that was handed out but whose schema was never made;
        // CASCADE takes the tables along.
        db::Connection c;
        c.open(postgresSettings({}));
        for (const QString& s : createdSchemas())
            c.execDirect(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
    }
};

// The constant is there for its initializer, which registers the cleanup before main runs.
// GoogleTest owns the environment and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const g_cleanup = ::testing::AddGlobalTestEnvironment(new SchemaCleanup);

} // namespace

bool onPostgres()
{
    return !qEnvironmentVariable("SELVAGE_TEST_PG").isEmpty();
}

namespace {

db::ConnectionSettings sqliteMemorySettings()
{
    db::ConnectionSettings settings;
    settings.driver = db::Driver::SQLite;
    settings.database = QStringLiteral(":memory:");
    return settings;
}

} // namespace

db::ConnectionSettings blankDatabaseSettings()
{
    return onPostgres() ? postgresSettings(newSchemaName()) : sqliteMemorySettings();
}

// On PostgreSQL every call after the first empties the same schema, so a connection from an
// earlier call sees its rows replaced. On SQLite each call gives a separate database.
std::unique_ptr<db::Connection> openProgramDatabase()
{
    if (!onPostgres())
        return openSqliteProgramDatabase();
    static QString sharedSchema;
    auto c = std::make_unique<db::Connection>();
    // Must be read before the name is assigned below, since the same answer later chooses between
    // making the tables and only resetting their rows.
    const bool fresh = sharedSchema.isEmpty();
    if (fresh)
        sharedSchema = newSchemaName();
    c->open(postgresSettings(sharedSchema));
    if (fresh)
        db::ensureSchema(*c, app::schema(), app::SchemaVersion);
    else
        db::resetData(*c, app::schema());
    return c;
}

// A memory database lives and dies with its connection, so the tables are made on the very
// connection that is returned.
std::unique_ptr<db::Connection> openSqliteProgramDatabase()
{
    auto c = std::make_unique<db::Connection>();
    c->open(sqliteMemorySettings());
    db::ensureSchema(*c, app::schema(), app::SchemaVersion);
    return c;
}

SharedDatabase::SharedDatabase() : m_settings(blankDatabaseSettings())
{
    // A second connection to a memory database would find an empty one of its own; a file is what
    // lets several connections meet.
    if (m_settings.driver == db::Driver::SQLite)
        m_settings.database = m_dir.filePath(QStringLiteral("shared.db"));
    // The connection is a temporary that closes at the end of this statement; the tables stay in
    // the file or schema for later ones.
    db::ensureSchema(*connect(), app::schema(), app::SchemaVersion);
}

// Only reads m_settings, so the threads of runAsWorkstations and whileHeldOpen can call it at the
// same time.
std::unique_ptr<db::Connection> SharedDatabase::connect() const
{
    auto c = std::make_unique<db::Connection>();
    c->open(m_settings);
    return c;
}

QString SharedDatabase::target() const
{
    if (m_settings.driver == db::Driver::SQLite)
        return m_settings.database;
    QString text = qEnvironmentVariable("SELVAGE_TEST_PG");
    // The separator is added only where it is missing: "Database=x" and "Database=x;" both become
    // "Database=x;Schema=t_4711_1;".
    if (!text.endsWith(u';'))
        text += u';';
    return text + QStringLiteral("Schema=%1;").arg(m_settings.schema);
}

DatabaseOfItsOwn::DatabaseOfItsOwn()
{
    if (!onPostgres()) {
        // m_name stays empty on this branch, which tells the destructor that there is no server
        // database to drop; the file goes with m_dir.
        m_settings = sqliteMemorySettings();
        m_settings.database = m_dir.filePath(QStringLiteral("own.db"));
    } else {
        m_settings = postgresSettings({});
        static int counter = 0;
        m_name = QStringLiteral("selvage_own_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        db::Connection server;
        // CREATE DATABASE has to be sent from a session on a database that already exists, so
        // m_settings names the new one only after it is made.
        server.open(m_settings);
        // Process ids come round again, so a database left by an earlier process could bear this
        // name. FORCE ends sessions still connected to it.
        server.execDirect(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        server.execDirect(QStringLiteral("CREATE DATABASE %1").arg(m_name));
        m_settings.database = m_name;
    }
    db::ensureSchema(*connect(), app::schema(), app::SchemaVersion);
}

DatabaseOfItsOwn::~DatabaseOfItsOwn()
{
    if (m_name.isEmpty())
        return;
    // An exception that leaves a destructor ends the process, so a failed drop is reported as a
    // test failure instead.
    try {
        db::Connection server;
        // PostgreSQL refuses to drop the database a session is connected to, hence the settings
        // from the environment rather than m_settings.
        server.open(postgresSettings({}));
        server.execDirect(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the test's own database " << m_name.toStdString() << " was not dropped: " << e.what();
    }
}

std::unique_ptr<db::Connection> DatabaseOfItsOwn::connect() const
{
    auto c = std::make_unique<db::Connection>();
    c->open(m_settings);
    return c;
}

void runAsWorkstations(const SharedDatabase& shared, const std::vector<std::function<void(db::Connection&)>>& work)
{
    // Sized before the threads start, so each writes to its own element without a lock; they are
    // read only after every thread has been joined.
    std::vector<QString> failures(work.size());
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while the threads run.
    for (std::size_t i = 0; i < work.size(); ++i)
        threads.emplace_back([&, i] {
            try {
                // A connection belongs to the thread that opened it.
                const auto c = shared.connect();
                work[i](*c);
            } catch (const std::exception& e) {
                // An exception that escapes a thread's function ends the whole process, so its
                // text is kept and reported from the calling thread.
                failures[i] = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < work.size(); ++i)
        EXPECT_TRUE(failures[i].isEmpty()) << "workstation " << i + 1 << ": " << failures[i].toStdString();
}

// The calling thread and `holder` take turns through two flags guarded by `m`: `holding` lets
// `waiting` start, and `waitingDone` tells the holder that it need not watch any longer.
bool whileHeldOpen(const SharedDatabase& shared, db::Connection& waiter,
                   const std::function<void(db::Connection&)>& held, const std::function<void()>& waiting,
                   const std::function<void(db::Connection&)>& thenHeld)
{
    const bool postgres = waiter.dialect().isPostgres();
    // Asked for here, before `waiting` occupies the connection; the holder thread can then look
    // the session up by number without touching `waiter`.
    const qint64 waiterPid = postgres ? db::scalar(waiter, QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
    std::mutex m;
    std::condition_variable changed;
    bool holding = false;   // `held` ran (PostgreSQL) or committed (SQLite)
    bool waitingDone = false;
    bool sawWait = false;
    std::exception_ptr heldFailure;
    std::thread holder([&] {
        try {
            const auto c = shared.connect();
            std::optional<db::Transaction> tx(std::in_place, *c);
            held(*c);
            if (!postgres) {
                if (thenHeld)
                    thenHeld(*c);
                // Committed before `holding` is set. Both sides would otherwise wait for each
                // other: `waiting` for the file, the holder for `waiting` to finish.
                tx->commit();
            }
            {
                const std::lock_guard lock(m);
                holding = true;
            }
            changed.notify_all();
            if (!postgres)
                return;
            // Watches the waiter from a connection outside the transaction:
            // each statement sees the server's activity as it is then.
            const auto watch = shared.connect();
            db::Query state(*watch, QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"));
            // Bounds the watch. If no lock wait is seen in 30 seconds, the holder goes on to
            // commit and the answer stays false.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < until) {
                {
                    const std::lock_guard lock(m);
                    if (waitingDone)
                        break;
                }
                state.exec({waiterPid});
                if (state.next() && state.value(0).toString() == QStringLiteral("Lock")) {
                    sawWait = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Reached however the watch ended: a wait was seen, `waiting` finished without one, or
            // the time ran out.
            if (thenHeld)
                thenHeld(*c);
            tx->commit();
        } catch (...) {
            heldFailure = std::current_exception();
            const std::lock_guard lock(m);
            // Set on failure too, or the calling thread would wait for ever for a holder that has
            // already given up.
            holding = true;
        }
        changed.notify_all();
    });
    {
        std::unique_lock lock(m);
        // The condition is tested before sleeping, so a notification sent before this point is not
        // missed.
        changed.wait(lock, [&] { return holding; });
    }
    std::exception_ptr waitingFailure;
    if (!heldFailure) {
        try {
            waiting();
        } catch (...) {
            // Kept until the holder is joined: destroying a thread that is still joinable would
            // end the process.
            waitingFailure = std::current_exception();
        }
    }
    {
        const std::lock_guard lock(m);
        waitingDone = true;
    }
    holder.join();
    if (heldFailure)
        std::rethrow_exception(heldFailure);
    if (waitingFailure)
        std::rethrow_exception(waitingFailure);
    return sawWait;
}

namespace {

// tools/pg-test-server.sh COMMAND FOLDER [ARGUMENTS]: what it printed.
QString runTestServerScript(const QString& command, const QString& folder, const QStringList& arguments = {})
{
    const QString script = QStringLiteral(SELVAGE_SOURCE_DIR "/tools/pg-test-server.sh");
    const testing_support::ProgramRun p = testing_support::runProgram(QStringLiteral("bash"), QStringList{script, command, folder} + arguments, 120000);
    // A script that could not run and one that exits with an error both end in db::Error carrying
    // its error output, which the constructor and destructor below catch.
    if (!p.ran() || p.exitCode != 0)
        throw db::Error(QStringLiteral("%1 %2 failed: %3%4").arg(script, command, p.failure, QString::fromUtf8(p.errors)));
    return QString::fromUtf8(p.output);
}

} // namespace

OwnPostgresServer::OwnPostgresServer(Ssl ssl)
{
    // Run as root, the server belongs to the postgres user, who must reach its folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    // A failed start is kept in m_failure rather than thrown, and connectionText() throws it when
    // a test first asks. The object thus counts as constructed, so its destructor still sends
    // "stop".
    try {
        m_connectionText =
            runTestServerScript(QStringLiteral("start"), cluster(), ssl == Ssl::On ? QStringList{QStringLiteral("ssl")} : QStringList{})
                .trimmed();
    } catch (const db::Error& e) {
        m_failure = e.message();
    }
}

OwnPostgresServer::~OwnPostgresServer()
{
    try {
        run(QStringLiteral("stop"));
    } catch (const db::Error& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}

db::ConnectionSettings OwnPostgresServer::settings() const
{
    return *db::ConnectionSettings::parse(db::withPasswordClause(connectionText()));
}

QString OwnPostgresServer::connectionText() const
{
    if (!m_failure.isEmpty())
        throw db::Error(m_failure);
    return m_connectionText;
}

QString OwnPostgresServer::rootCertificate() const
{
    return QDir(cluster()).filePath(QStringLiteral("root.crt"));
}

QString OwnPostgresServer::otherAuthority(const QString& folder)
{
    runTestServerScript(QStringLiteral("authority"), folder);
    return QDir(folder).filePath(QStringLiteral("root.crt"));
}

void OwnPostgresServer::halt()
{
    run(QStringLiteral("halt"));
}

// What the script prints is not read here: connectionText() goes on giving the text from the first
// start.
void OwnPostgresServer::resume()
{
    run(QStringLiteral("resume"));
}

QString OwnPostgresServer::run(const QString& command) const
{
    return runTestServerScript(command, cluster());
}

QString testOutputDir()
{
    QString dir = qEnvironmentVariable("SELVAGE_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("selvage-test-output"));
    QDir().mkpath(dir);
    return dir;
}

void DbTest::SetUp()
{
    // Fixed before the database opens, so that whatever opening it takes from core::Clock is the
    // fixed time as well.
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    m_conn = openDatabase();
}

void DbTest::TearDown()
{
    m_conn.reset();
    core::Clock::set({});
}

namespace {

// The statement with its values written in as literals (PostgreSQL prepares no EXPLAIN).
QString withLiterals(db::Connection& c, const db::BoundStatement& statement)
{
    QString sql;
    qsizetype value = 0;
    for (const QChar ch : statement.sql) {
        if (ch != u'?') {
            sql += ch;
            continue;
        }
        const QVariant v = db::bindable(c.driver(), statement.values.value(value++));
        if (v.isNull())
            sql += QStringLiteral("NULL");
        else if (v.metaType().id() == QMetaType::QString)
            sql += u'\'' + v.toString().replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
        else
            sql += v.toString();
    }
    return sql;
}

// The plan, one step a line; `indented`: SQLite's steps indented by their
// depth, as PostgreSQL's are.
QString explained(db::Connection& c, const QString& sql, bool indented)
{
    QSqlQuery q(c.database());
    // A statement the engine rejects gives its error text in place of a plan, so it shows up where
    // the caller looks at the plan. Neither form of EXPLAIN runs the statement.
    if (!q.exec((c.dialect().isPostgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
        return q.lastError().text();
    QStringList lines;
    QHash<int, int> depth; // by step: its parent's plus one
    while (q.next()) {
        if (c.dialect().isPostgres()) {
            lines << q.value(0).toString();
            continue;
        }
        // SQLite's columns are step, parent, an unused one and the text. A parent not seen yet
        // counts as -1, which puts top steps at 0: step 2 under 0 gets depth 0, then step 5 under
        // 2 gets depth 1 and two spaces.
        const int d = depth.value(q.value(1).toInt(), -1) + 1;
        depth.insert(q.value(0).toInt(), d);
        lines << (indented ? QString(2 * d, u' ') : QString()) + q.value(3).toString();
    }
    return lines.join(u'\n');
}

} // namespace

QString queryPlan(db::Connection& c, const db::BoundStatement& statement, bool sortLast)
{
    const QString sql = withLiterals(c, statement);
    // SET LOCAL lasts only until its transaction ends, so the steering below cannot reach later
    // statements on this connection.
    db::Transaction tx(c);
    if (c.dialect().isPostgres()) {
        c.execDirect(QStringLiteral("SET LOCAL enable_seqscan = off"));
        if (sortLast)
            c.execDirect(QStringLiteral("SET LOCAL enable_sort = off"));
    }
    return explained(c, sql, false);
}

QString chosenPlan(db::Connection& c, const db::BoundStatement& statement)
{
    return explained(c, withLiterals(c, statement), true);
}

} // namespace testing_support
