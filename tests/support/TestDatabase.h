#pragma once

#include "QtPrinters.h"
#include "TestRun.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace testing_support {

// Which engine the tests run on: SQLite in memory, or the PostgreSQL server
// that SELVAGE_TEST_PG names with a connection text
// ("Driver=PostgreSQL;Server=127.0.0.1;Port=5432;Database=selvage_test;UID=me;").
bool onPostgres();

// A connection settings for a new, empty database: a fresh SQLite memory
// database, or a PostgreSQL schema of its own (dropped when the tests end).
db::ConnectionSettings blankDatabaseSettings();

// A connection to a database holding the whole program schema and its rows
// (and nothing else). SQLite: created anew; PostgreSQL: one schema per test
// process, emptied and re-seeded for every test.
std::unique_ptr<db::Connection> openProgramDatabase();

// A program database on SQLite (in memory) whatever engine the tests run
// on: the other engine of a test that compares what the two give.
std::unique_ptr<db::Connection> openSqliteProgramDatabase();

// One program database that several connections reach, as the workstations
// of a shop share one: a SQLite file in a folder of its own (removed with
// it), or a PostgreSQL schema of its own.
class SharedDatabase {
public:
    SharedDatabase();
    const db::ConnectionSettings& settings() const { return m_settings; }
    // A new connection to it: one workstation.
    std::unique_ptr<db::Connection> connect() const;
    // What a program of ours is given on its command line to reach it: the
    // SQLite file's path, or a connection text that names the schema.
    QString target() const;

private:
    QTemporaryDir m_dir;
    db::ConnectionSettings m_settings;
};

// A program database no other test's session reaches: on PostgreSQL a
// database of its own, created on the test server for the object and
// dropped with it (a schema of the shared database is not enough where a
// test judges what VACUUM frees: an open snapshot of any session of the
// same database holds back the rows it would free); on SQLite a file in a
// folder of its own.
class DatabaseOfItsOwn {
public:
    DatabaseOfItsOwn();
    ~DatabaseOfItsOwn();
    DatabaseOfItsOwn(const DatabaseOfItsOwn&) = delete;
    DatabaseOfItsOwn& operator=(const DatabaseOfItsOwn&) = delete;

    const db::ConnectionSettings& settings() const { return m_settings; }
    std::unique_ptr<db::Connection> connect() const;

private:
    QTemporaryDir m_dir;
    db::ConnectionSettings m_settings;
    QString m_name; // PostgreSQL: the database made for it
};

// Runs every piece of work at the same time, each on a thread of its own with
// a connection of its own to `shared`, and waits for all of them. What a
// piece throws fails the test, naming the piece.
void runAsWorkstations(const SharedDatabase& shared, const std::vector<std::function<void(db::Connection&)>>& work);

// One workstation's save held open while another's runs: `held` runs on a
// workstation of its own (a thread and a connection to `shared`) inside a
// transaction that stays open while `waiting` runs here, on `waiter`. On
// PostgreSQL the transaction commits once `waiter` is seen waiting for a lock
// (or once `waiting` is done without waiting); on SQLite, where one writer
// holds the whole file, it commits before `waiting` starts: the serialized
// result. What either throws is thrown here (`held`'s first). Answers whether
// `waiter` waited for a lock.
//
// `thenHeld`, when given, runs in the held transaction just before it
// commits (on PostgreSQL once `waiter` is seen waiting): the rest of a save
// that takes more locks while `waiting` holds what it took before it waited.
// A `waiting` that took a lock out of the one order ends the two in a
// deadlock, which PostgreSQL breaks by failing one of them.
bool whileHeldOpen(const SharedDatabase& shared, db::Connection& waiter,
                   const std::function<void(db::Connection&)>& held, const std::function<void()>& waiting,
                   const std::function<void(db::Connection&)>& thenHeld = {});

// A fixture of `Base` (DbTest or a fixture built on it) whose database two
// workstations share: the test's own connection, on which the windows and
// rules under test run, and another workstation's, which saves, renames and
// deletes the same records in between.
template <typename Base>
class OnTwoWorkstations : public Base {
protected:
    std::unique_ptr<db::Connection> openDatabase() override { return m_shared.connect(); }
    void TearDown() override
    {
        m_other.reset();
        Base::TearDown();
    }

    // The other workstation's connection.
    db::Connection& otherWorkstation()
    {
        if (!m_other)
            m_other = m_shared.connect();
        return *m_other;
    }
    // The database both reach (whileHeldOpen, runAsWorkstations).
    const SharedDatabase& sharedDatabase() const { return m_shared; }

private:
    SharedDatabase m_shared;
    std::unique_ptr<db::Connection> m_other;
};

// A PostgreSQL server of the test's own (tools/pg-test-server.sh in a
// folder of its own), which the test may stop and start again without
// disturbing the tests that run beside it on the shared server. It is
// removed with the object.
class OwnPostgresServer {
public:
    // Ssl::On: it serves SSL too, with a certificate for 127.0.0.1 and
    // localhost signed by an authority made for it (rootCertificate()).
    enum class Ssl { Off, On };
    explicit OwnPostgresServer(Ssl ssl = Ssl::Off);
    ~OwnPostgresServer();
    OwnPostgresServer(const OwnPostgresServer&) = delete;
    OwnPostgresServer& operator=(const OwnPostgresServer&) = delete;

    // Settings for its database; throws db::Error when it did not start.
    db::ConnectionSettings settings() const;
    // The connection text of its database, without the password clause;
    // throws db::Error when it did not start.
    QString connectionText() const;
    // Ssl::On: the certificate of the authority that signed the server's.
    QString rootCertificate() const;
    // Makes an authority of its own in `folder`, which signed no server's
    // certificate, and answers its certificate: one a client trusts by mistake.
    static QString otherAuthority(const QString& folder);
    // Stops the server (fast shutdown: sessions are ended) and starts it again.
    void halt();
    void resume();

private:
    QString run(const QString& command) const;
    QString cluster() const { return m_dir.filePath(QStringLiteral("cluster")); }

    QTemporaryDir m_dir;
    QString m_connectionText;
    QString m_failure;
};

// The folder where tests leave files for review (screenshots, PDFs).
QString testOutputDir();

// The base of every test that touches the database: a fresh program database
// and a fixed clock (15 March 2026, 10:00). Widget-free: tests of the rules
// use it as it is; tests of the program's windows and commands use
// ProgramTest, which installs it as the program's connection.
// The engine's plan of a statement, one step a line, its values written in
// as literals (PostgreSQL prepares no EXPLAIN). PostgreSQL is kept from
// reading whole tables where it can help it: on a few rows it would read
// them whole, whatever indexes the query could use; `sortLast` keeps it from
// sorting too where an index could give the order.
QString queryPlan(db::Connection& c, const db::BoundStatement& statement, bool sortLast = false);
// The same as the engine chooses it, nothing steered (on a business of some
// size, the plan the program's statement gets), SQLite's steps indented by
// their depth in its tree.
QString chosenPlan(db::Connection& c, const db::BoundStatement& statement);

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program database the test runs on (openProgramDatabase()).
    virtual std::unique_ptr<db::Connection> openDatabase() { return openProgramDatabase(); }

    db::Connection& conn() { return *m_conn; }

private:
    std::unique_ptr<db::Connection> m_conn;
};

} // namespace testing_support
