#include "MasterDataFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "shell/AppState.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

void MasterDataTest::SetUp()
{
    DbTest::SetUp();
    addRow(u"Term"_s, {{u"Name"_s, u"Net 30"_s}, {u"DueDays"_s, 30}});
    addRow(u"Zone"_s, {{u"Name"_s, u"EAST"_s}});
    addRow(u"CustomerType"_s, {{u"Name"_s, u"RETAIL"_s}});
    repId = addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
}

void MasterDataTest::signIn(const QStringList& permissions, const QString& type)
{
    const QString name = ++m_signIns == 1 ? u"clerk"_s : u"clerk%1"_s.arg(m_signIns);
    const int id = addUser(conn(), name, permissions, type);
    shell::AppState.CurrentUserID = id;
    shell::AppState.CurrentUserName = name;
    shell::AppState.CurrentUserType = type;
}

void MasterDataTest::addRow(const QString& table, const Columns& values)
{
    QStringList columns, marks;
    for (const auto& [column, value] : values) {
        columns << column;
        marks << u"?"_s;
    }
    db::Query q(conn(), u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(db::quoteIdentifier(table), columns.join(u", "_s),
                                                                 marks.join(u", "_s)));
    for (const auto& [column, value] : values)
        q.bind(value);
    q.exec();
}

QString MasterDataTest::text(const QString& sql, std::initializer_list<QVariant> values)
{
    return db::scalar(conn(), sql, values).toString();
}

int MasterDataTest::number(const QString& sql, std::initializer_list<QVariant> values)
{
    // NUMERIC columns come back from PostgreSQL as exact decimal text ("3.0000").
    return qRound(db::scalar(conn(), sql, values).toDouble());
}

void MasterDataTest::settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// A trigger that runs `sqliteBody` / `pgBody` before each row of `event` on `table`.
void createTrigger(db::Connection& c, const QString& table, const QString& event, const QString& name,
                   const QString& sqliteBody, const QString& pgBody)
{
    if (onPostgres()) {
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
    try {
        if (onPostgres()) {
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
    const QString copy = u"INSERT INTO %1 (Name) SELECT NEW.Name WHERE NEW.Name <> OLD.Name"_s.arg(table);
    createTrigger(c, table, u"UPDATE"_s, raceName(table), copy, copy + u";"_s);
}

ConcurrentName::~ConcurrentName() { dropTrigger(m_c, m_table, raceName(m_table)); }

} // namespace testing_support
