/*
 * The three classes change the database in their constructors and undo it in their destructors, so
 * a failure lasts as long as its object. FailingTable and ConcurrentName add a trigger whose name
 * is worked out again from the table's name when it is dropped; MissingTable renames the table.
 * Each holds the connection by reference, so the connection must outlive it.
 */
#include "InjectedFailures.h"

#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

// A trigger that runs `sqliteBody` / `pgBody` before each row of `event` on `table`.
void createTrigger(db::Connection& c, const QString& table, const QString& event, const QString& name,
                   const QString& sqliteBody, const QString& pgBody)
{
    if (onPostgres()) {
        // RETURN NEW lets the row's own write go ahead after the body. For a DELETE, NEW is null
        // and PostgreSQL would silently skip the row, so a body used with DELETE has to raise
        // before it gets there.
        c.execDirect(u"CREATE OR REPLACE FUNCTION %1_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2 "
                     "RETURN NEW; END $$"_s.arg(name, pgBody));
        c.execDirect(u"CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_fn()"_s.arg(name, event, table));
    } else {
        c.execDirect(u"CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW BEGIN %4; END"_s.arg(name, event, table,
                                                                                          sqliteBody));
    }
}

void dropTrigger(db::Connection& c, const QString& table, const QString& name)
{
    // Runs from destructors, which an exception must not leave, so a failed drop is reported as a
    // test failure instead.
    try {
        if (onPostgres()) {
            // The trigger goes first: PostgreSQL refuses to drop a function a trigger still uses.
            c.execDirect(u"DROP TRIGGER IF EXISTS %1 ON %2"_s.arg(name, table));
            c.execDirect(u"DROP FUNCTION IF EXISTS %1_fn()"_s.arg(name));
        } else {
            c.execDirect(u"DROP TRIGGER IF EXISTS %1"_s.arg(name));
        }
    } catch (const db::Error& e) {
        ADD_FAILURE() << "dropping the test trigger: " << e.what();
    }
}

QString failName(const QString& table) { return u"test_fail_"_s + table.toLower(); }
QString raceName(const QString& table) { return u"test_race_"_s + table.toLower(); }

} // namespace

FailingTable::FailingTable(db::Connection& c, const QString& table, const QString& event) : m_c(c), m_table(table)
{
    createTrigger(c, table, event, failName(table), u"SELECT RAISE(ABORT, 'injected failure')"_s,
                  u"RAISE EXCEPTION 'injected failure';"_s);
}

FailingTable::~FailingTable() { dropTrigger(m_c, m_table, failName(m_table)); }

ConcurrentName::ConcurrentName(db::Connection& c, const QString& table) : m_c(c), m_table(table)
{
    // Renaming A to B first inserts a second row named B; an update that keeps the name inserts
    // nothing. The SQLite template adds the closing semicolon itself, the PostgreSQL one does not.
    const QString copy = u"INSERT INTO %1 (Name) SELECT NEW.Name WHERE NEW.Name <> OLD.Name"_s.arg(table);
    createTrigger(c, table, u"UPDATE"_s, raceName(table), copy, copy + u";"_s);
}

ConcurrentName::~ConcurrentName() { dropTrigger(m_c, m_table, raceName(m_table)); }

MissingTable::MissingTable(db::Connection& c, const QString& table) : m_c(c), m_table(table)
{
    c.execDirect(u"ALTER TABLE %1 RENAME TO %1_away"_s.arg(table));
}

MissingTable::~MissingTable() { m_c.execDirect(u"ALTER TABLE %1_away RENAME TO %1"_s.arg(m_table)); }

} // namespace testing_support
