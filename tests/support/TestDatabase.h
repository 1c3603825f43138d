#pragma once

#include "QtPrinters.h"
#include "platform/db/Connection.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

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

// The folder where tests leave files for review (screenshots, PDFs).
QString testOutputDir();

// The base of every test that touches the database: a fresh program database
// and a fixed clock (15 March 2026, 10:00). Widget-free: tests of the rules
// use it as it is; tests of the program's windows and commands use
// ProgramTest, which installs it as the program's connection.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& conn() { return *m_conn; }

private:
    std::unique_ptr<db::Connection> m_conn;
};

} // namespace testing_support
