#include "TestDatabase.h"
#include "TestGuards.h"
#include "platform/db/ChangedRows.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace testing_support;

namespace {

class DbLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        c.open(blankDatabaseSettings());
        db::Schema s;
        s.table(QStringLiteral("Note")).id().text(QStringLiteral("Body")).money(QStringLiteral("Amount"))
            .date(QStringLiteral("Day")).dateTime(QStringLiteral("Stamp")).flag(QStringLiteral("Done"))
            .figure(QStringLiteral("Qty")).version().uniqueName(QStringLiteral("Body"));
        db::ensureSchema(c, s, 1);
    }
    db::Connection c;
};

// Keys in any letter case. SSLMode and SSLRootCert (a path may hold blanks)
// go to the PostgreSQL driver; a mode it does not know is refused as the text
// is read, naming it and the modes there are, not when a connection fails.
TEST(ConnectionSettings, ParsesTheConfiguredBodyWithThePasswordClause)
{
    struct Case {
        QString text;
        db::Driver driver;
        QString database, server, user, password;
        int port;
        QString sslMode, sslRootCert;
    };
    const Case cases[] = {
        {"Driver=SQLite;Database=/tmp/a.db;PWD=QZJ;", db::Driver::SQLite, "/tmp/a.db", "", "", "QZJ", 0, "", ""},
        {"driver=postgresql;SERVER=db1;Port=5433;Database=selvage;UID=clerk;PWD=QZJ;", db::Driver::PostgreSQL, "selvage", "db1",
         "clerk", "QZJ", 5433, "", ""},
        // A PWD already in the body wins over the program's own clause.
        {"Driver=PostgreSQL;Database=s;UID=u;PWD=secret;PWD=QZJ;", db::Driver::PostgreSQL, "s", "", "u", "secret", 0, "", ""},
        {"Driver=PostgreSQL;Database=s;SSLMode=require;PWD=QZJ;", db::Driver::PostgreSQL, "s", "", "", "QZJ", 0, "require", ""},
        {"Driver=PostgreSQL;Database=s;sslmode=Verify-Full;SslRootCert=/etc/selvage/site ca.crt;", db::Driver::PostgreSQL, "s",
         "", "", "", 0, "verify-full", "/etc/selvage/site ca.crt"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        const auto settings = db::ConnectionSettings::parse(k.text);
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(settings->driver, k.driver);
        EXPECT_EQ(settings->database, k.database);
        EXPECT_EQ(settings->server, k.server);
        EXPECT_EQ(settings->user, k.user);
        EXPECT_EQ(settings->password, k.password);
        EXPECT_EQ(settings->port, k.port);
        EXPECT_EQ(settings->sslMode, k.sslMode);
        EXPECT_EQ(settings->sslRootCert, k.sslRootCert);
    }
    QString error;
    EXPECT_FALSE(db::ConnectionSettings::parse(QStringLiteral("Database=x;"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Driver")));
    EXPECT_FALSE(db::ConnectionSettings::parse(QStringLiteral("Driver=Oracle;Database=x;"), &error));
    EXPECT_FALSE(db::ConnectionSettings::parse(QStringLiteral("Driver=SQLite;"), &error));
    EXPECT_FALSE(db::ConnectionSettings::parse(QStringLiteral("Driver=PostgreSQL;Database=x;Schema=a-b"), &error));
    for (const char* mode : {"required", "on", "verify_full"}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(db::ConnectionSettings::parse(QStringLiteral("Driver=PostgreSQL;Database=s;SSLMode=%1;").arg(QLatin1String(mode)), &error));
        EXPECT_EQ(error, QStringLiteral("The SSLMode \"%1\" is not one of disable, allow, prefer, require, verify-ca, verify-full.")
                             .arg(QLatin1String(mode)));
    }
}

// A configured body that lacks its final ';' must not let the password
// clause run into its last value (a SQLite file "selvage.dbPWD=QZJ" beside
// the real one, a user "clerkPWD=QZJ").
TEST(ConnectionSettings, ThePasswordClauseIsAppendedAfterASemicolon)
{
    struct Case {
        QString body;
        QString database, user, password;
    };
    const Case cases[] = {
        {"Driver=SQLite;Database=/data/selvage.db;", "/data/selvage.db", "", "QZJ"},
        {"Driver=SQLite;Database=/data/selvage.db", "/data/selvage.db", "", "QZJ"},
        {"Driver=SQLite;Database=/data/selvage.db  \n", "/data/selvage.db", "", "QZJ"},
        {"Driver=PostgreSQL;Server=db1;Database=selvage;UID=clerk", "selvage", "clerk", "QZJ"},
        {"Driver=PostgreSQL;Server=db1;Database=selvage;UID=clerk;PWD=secret", "selvage", "clerk", "secret"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.body.toStdString());
        const auto settings = db::ConnectionSettings::parse(db::withPasswordClause(k.body));
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(settings->database, k.database);
        EXPECT_EQ(settings->user, k.user);
        EXPECT_EQ(settings->password, k.password);
    }
}

TEST_F(DbLayer, HostileTextRoundTripsThroughBoundValues)
{
    const QString nasty = QStringLiteral("O'Brien %_ ; -- DROP TABLE Note; \\ \"x\" ü");
    const qint64 id = db::insertReturningId(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {nasty});
    EXPECT_GT(id, 0);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT Body FROM Note WHERE ID = ?"), {id}).toString(), nasty);
    EXPECT_TRUE(db::exists(c, QStringLiteral("SELECT 1 FROM Note WHERE Body = ?"), {nasty}));
    // Typed text in a LIKE search is literal: % and _ match only themselves.
    db::exec(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QStringLiteral("100 pct")});
    db::Query q(c, QStringLiteral("SELECT COUNT(*) AS N FROM Note WHERE Body LIKE ?") + QString::fromLatin1(db::LikeEscape));
    q.exec({db::likeContains(QStringLiteral("%_"))});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt(QStringLiteral("n")), 1);
}

// Rows written from column/value pairs: the values are bound (quotes and
// money exact), an update by ID says whether it found the row, and a table
// named by a reserved word is quoted.
TEST_F(DbLayer, RowsAreWrittenFromColumnValuePairs)
{
    const QString nasty = QStringLiteral("O'Brien; DROP TABLE Note");
    const qint64 id = db::insertRowReturningId(
        c, QStringLiteral("Note"),
        {{QStringLiteral("Body"), nasty}, {QStringLiteral("Amount"), QVariant::fromValue(Money::fromUnits(123456))}});
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT Body FROM Note WHERE ID = ?"), {id}).toString(), nasty);

    EXPECT_EQ(db::updateRowById(c, QStringLiteral("Note"), id, {{QStringLiteral("Done"), true}, {QStringLiteral("Qty"), 4}}), 1);
    EXPECT_EQ(db::updateRowById(c, QStringLiteral("Note"), id + 100, {{QStringLiteral("Qty"), 5}}), 0);
    db::Query q(c, QStringLiteral("SELECT Amount, Done, Qty FROM Note WHERE ID = ?"));
    q.exec({id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(QStringLiteral("Amount")).toString(), QStringLiteral("12.3456"));
    EXPECT_TRUE(q.flag(QStringLiteral("Done")));
    EXPECT_EQ(q.toInt(QStringLiteral("Qty")), 4);
    EXPECT_THROW(db::updateRowById(c, QStringLiteral("Note"), id, {}), db::Error);

    EXPECT_EQ(db::insertSql(QStringLiteral("User"), {QStringLiteral("Name"), QStringLiteral("Type")}, 2),
              QStringLiteral("INSERT INTO \"user\" (Name, Type) VALUES (?, ?), (?, ?)"));
}

TEST_F(DbLayer, NamesCompareWithoutCaseAndCollideInTheUniqueIndex)
{
    db::exec(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QStringLiteral("ACME")});
    EXPECT_TRUE(db::exists(c, QStringLiteral("SELECT 1 FROM Note WHERE Body = ?"), {db::nameKey(QStringLiteral("acme  "))}));
    EXPECT_THROW(db::exec(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QStringLiteral("acme  ")}), db::Error);
}

// A second row of a stored name or key is told apart from other failures, so
// a save that lost a race with another workstation says "already exists".
TEST_F(DbLayer, UniqueIndexAndPrimaryKeyRefusalsAreRecognised)
{
    const qint64 id = db::insertReturningId(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QStringLiteral("ACME")});
    const QString inserts[] = {QStringLiteral("INSERT INTO Note (Body) VALUES ('acme')"),
                               QStringLiteral("INSERT INTO Note (ID, Body) VALUES (%1, 'other')").arg(id)};
    for (const QString& sql : inserts) {
        try {
            db::exec(c, sql);
            ADD_FAILURE() << sql.toStdString();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.isUniqueViolation()) << sql.toStdString() << ": " << e.nativeCode().toStdString();
        }
    }
}

TEST_F(DbLayer, TransactionGuardLeavesNothingOfAFailedPosting)
{
    // A failure of the program's own between two writes: the first is undone too.
    db::exec(c, QStringLiteral("INSERT INTO Note (Body, Qty) VALUES (?, ?)"), {QStringLiteral("stock"), 5});
    EXPECT_THROW(
        {
            db::Transaction tx(c);
            db::exec(c, QStringLiteral("UPDATE Note SET Qty = Qty - ? WHERE Body = ?"), {2, QStringLiteral("stock")});
            throw std::runtime_error("interrupted");
            db::exec(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QStringLiteral("moved")});
            tx.commit();
        },
        std::runtime_error);
    EXPECT_DOUBLE_EQ(db::scalar(c, QStringLiteral("SELECT Qty FROM Note")).toDouble(), 5);
    db::exec(c, QStringLiteral("DELETE FROM Note"));

    // The database refuses the second write.
    try {
        db::Transaction tx(c);
        db::exec(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QStringLiteral("first")});
        db::exec(c, QStringLiteral("INSERT INTO Nowhere (Body) VALUES (?)"), {QStringLiteral("second")});
        tx.commit();
        FAIL() << "the second write should have failed";
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Note")).toInt(), 0);

    // An inner guard that gives up spoils the outer commit too.
    {
        db::Transaction outer(c);
        db::exec(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QStringLiteral("outer")});
        { db::Transaction inner(c); }
        EXPECT_THROW(outer.commit(), db::Error);
    }
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Note")).toInt(), 0);

    {
        db::Transaction tx(c);
        db::exec(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QStringLiteral("kept")});
        tx.commit();
    }
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Note")).toInt(), 1);
}

// The lists showing a row hear of it once the work that wrote it is
// stored: once, at the outermost commit; never when it rolled back; and
// never from another connection (another workstation).
TEST_F(DbLayer, ChangedRowsAreToldOnceTheOutermostTransactionCommits)
{
    QStringList heard;
    const db::ChangeListener listener(c, [&](const db::ChangedRows& rows) {
        QList<qint64> ids = rows.ids(QStringLiteral("Note")).values();
        std::sort(ids.begin(), ids.end());
        QStringList text;
        for (qint64 id : ids)
            text << QString::number(id);
        heard << text.join(u',');
    });
    {
        db::Transaction outer(c);
        db::noteChanged(c, QStringLiteral("Note"), 2);
        {
            db::Transaction inner(c);
            db::noteChanged(c, QStringLiteral("Note"), 1);
            db::noteChanged(c, QStringLiteral("Note"), 2);
            inner.commit();
        }
        EXPECT_TRUE(heard.isEmpty()) << "not before the outermost commit";
        outer.commit();
    }
    EXPECT_EQ(heard, QStringList{QStringLiteral("1,2")});
    {
        db::Transaction refused(c);
        db::noteChanged(c, QStringLiteral("Note"), 3);
    }
    db::Connection other;
    db::noteChanged(other, QStringLiteral("Note"), 4);
    {
        db::Transaction next(c);
        db::noteChanged(c, QStringLiteral("Note"), 5);
        next.commit();
    }
    EXPECT_EQ(heard, (QStringList{QStringLiteral("1,2"), QStringLiteral("5")}))
        << "nothing of the rollback nor of the other connection";
}

TEST_F(DbLayer, AVersionedSaveWritesOnlyOverTheVersionItLoaded)
{
    const db::VersionedRow note{QStringLiteral("Note"), QStringLiteral("ID")};
    const qint64 id = db::insertReturningId(c, QStringLiteral("INSERT INTO Note (Body) VALUES ('first')"));
    ASSERT_EQ(db::currentVersion(c, note, id), 0);

    db::updateIfCurrent(c, note, id, 0, {{QStringLiteral("Body"), QStringLiteral("mine")}});
    EXPECT_EQ(db::currentVersion(c, note, id), 1);
    // Another save from the version 0 it loaded is refused and writes nothing.
    try {
        db::updateIfCurrent(c, note, id, 0, {{QStringLiteral("Body"), QStringLiteral("theirs")}});
        ADD_FAILURE() << "a stale save was written";
    } catch (const db::RecordChanged& e) {
        EXPECT_EQ(e.state(), db::RowState::Changed);
        EXPECT_EQ(e.message(), db::recordChangedText());
    }
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT Body FROM Note")).toString(), QStringLiteral("mine"));
    // A save of nothing but the record's lines still raises its version.
    db::updateIfCurrent(c, note, id, 1, {});
    EXPECT_EQ(db::currentVersion(c, note, id), 2);

    EXPECT_EQ(db::lockRow(c, note, id, 2), db::RowState::Current);
    EXPECT_EQ(db::lockRow(c, note, id, 1), db::RowState::Changed);
    EXPECT_EQ(db::lockRow(c, note, id + 1, 0), db::RowState::Deleted);
    EXPECT_FALSE(db::currentVersion(c, note, id + 1));
    try {
        db::updateIfCurrent(c, note, id + 1, 0, {{QStringLiteral("Body"), QStringLiteral("gone")}});
        ADD_FAILURE() << "a deleted record was saved";
    } catch (const db::RecordChanged& e) {
        EXPECT_EQ(e.state(), db::RowState::Deleted);
    }
}

// The one save every editor makes: a new record is inserted, a stored one
// written over the version it loaded; a record that another workstation
// stored, changed or deleted meanwhile is refused and nothing is written.
TEST_F(DbLayer, TheRecordSaveInsertsNewRecordsAndWritesStoredOnesOverTheirVersion)
{
    const db::VersionedRow note{QStringLiteral("Note"), QStringLiteral("ID")};
    const auto body = [&](const QString& b) { return db::ColumnValues{{QStringLiteral("Body"), b}}; };
    const QVariant id = db::saveRow(c, note, std::nullopt, body(QStringLiteral("first")));
    const std::optional<db::LoadedRow> loaded = db::loadedRow(c, note, id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->version, 0);
    EXPECT_EQ(db::saveRow(c, note, loaded, body(QStringLiteral("mine"))), id);

    const auto refusal = [&](const std::optional<db::LoadedRow>& from, const QString& b) {
        try {
            db::saveRow(c, note, from, body(b));
        } catch (const db::RecordChanged& e) {
            return std::optional<db::RowState>(e.state());
        }
        return std::optional<db::RowState>();
    };
    // The version loaded was saved over; a second record of a stored name.
    EXPECT_EQ(refusal(loaded, QStringLiteral("theirs")), db::RowState::Changed);
    EXPECT_EQ(refusal(std::nullopt, QStringLiteral("MINE ")), db::RowState::Changed);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT Body FROM Note")).toString(), QStringLiteral("mine"));
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Note")).toInt(), 1);

    // Deleted meanwhile: said so, and not stored again.
    const std::optional<db::LoadedRow> current = db::loadedRow(c, note, id);
    db::exec(c, QStringLiteral("DELETE FROM Note"));
    EXPECT_EQ(refusal(current, QStringLiteral("again")), db::RowState::Deleted);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Note")).toInt(), 0);
    try {
        db::lockIfCurrent(c, note, *current);
        ADD_FAILURE() << "a deleted record was locked";
    } catch (const db::RecordChanged& e) {
        EXPECT_EQ(e.message(), db::recordDeletedText());
    }
}

// A table of one row and no key (the company settings): its row is the record.
TEST_F(DbLayer, TheOnlyRowOfAOneRowTableIsSavedOverItsVersion)
{
    db::Schema s;
    s.table(QStringLiteral("Settings")).text(QStringLiteral("Name")).version();
    db::ensureSchema(c, s, 2);
    const db::VersionedRow settings{QStringLiteral("Settings"), {}};
    const db::ColumnValues name{{QStringLiteral("Name"), QStringLiteral("Selvage")}};
    EXPECT_FALSE(db::loadedRow(c, settings, {}));
    db::saveRow(c, settings, std::nullopt, name);
    // A second workstation that found the table empty too adds no second row.
    EXPECT_THROW(db::saveRow(c, settings, std::nullopt, name), db::RecordChanged);
    const std::optional<db::LoadedRow> loaded = db::loadedRow(c, settings, {});
    ASSERT_TRUE(loaded);
    db::saveRow(c, settings, loaded, name);
    EXPECT_THROW(db::saveRow(c, settings, loaded, name), db::RecordChanged);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) || ' ' || MAX(Version) FROM Settings")).toString(),
              QStringLiteral("1 1"));
}

TEST_F(DbLayer, MoneyDatesAndFlagsReadBackExactly)
{
    const Money amount = *Money::parse(QStringLiteral("1234567.8912"));
    db::Query ins(c, QStringLiteral("INSERT INTO Note (Body, Amount, Day, Stamp, Done) VALUES (?, ?, ?, ?, ?)"));
    ins.bind(QStringLiteral("a")).bind(amount).bind(QDate(2026, 2, 28)).bind(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58))).bind(true);
    ins.exec();
    db::exec(c, QStringLiteral("UPDATE Note SET Qty = Qty + ?, Amount = Amount + ?"),
             {2.5, QVariant::fromValue(Money::fromCents(1))});
    db::Query q(c, QStringLiteral("SELECT Amount, Day, Stamp, Done, Qty FROM Note WHERE Day >= ? AND Day < ?"));
    q.exec({QDate(2026, 2, 28), QDate(2026, 3, 1)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(QStringLiteral("Amount")), amount + Money::fromCents(1));
    EXPECT_EQ(q.date(QStringLiteral("Day")), QDate(2026, 2, 28));
    EXPECT_EQ(q.dateTime(QStringLiteral("Stamp")), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58)));
    EXPECT_EQ(db::toDayAndTime(q.value(QStringLiteral("Stamp"))), std::pair(QDate(2026, 2, 28), QTime(23, 59, 58)));
    EXPECT_EQ(db::toDayAndTime(QVariant()), std::pair(QDate(), QTime()));
    EXPECT_TRUE(q.flag(QStringLiteral("Done")));
    EXPECT_DOUBLE_EQ(q.toDouble(QStringLiteral("Qty")), 2.5);
    EXPECT_THROW(q.value(QStringLiteral("Missing")), db::Error);
}

// A long read may take its whole result at once: the same rows and values
// as one row at a time, and the query runs again with other values.
TEST_F(DbLayer, RowsReadAllAtOnceAreTheRowsReadOneByOne)
{
    for (int i = 1; i <= 3; ++i)
        db::exec(c, QStringLiteral("INSERT INTO Note (Body, Amount, Stamp) VALUES (?, ?, ?)"),
                 {QStringLiteral("n%1").arg(i), QVariant::fromValue(Money::fromCents(i * 101)),
                  QDateTime(QDate(2026, 2, 27).addDays(i), QTime(23, 59, 58))});
    const auto read = [&](db::Query::Rows rows) {
        db::Query q(c, QStringLiteral("SELECT Body, Amount, %1 AS Day FROM Note WHERE Amount > ? ORDER BY ID").arg(c.dialect().dayOf(QStringLiteral("Stamp"))),
                    rows);
        QStringList out;
        for (const Money& above : {Money::fromWhole(0), Money::fromWhole(2)}) {
            q.exec({QVariant::fromValue(above)});
            while (q.next())
                out << q.text(QStringLiteral("Body")) + u' ' + QString::number(q.money(QStringLiteral("Amount")).units()) + u' '
                           + q.date(QStringLiteral("Day")).toString(Qt::ISODate);
        }
        return out;
    };
    EXPECT_EQ(read(db::Query::Rows::AllAtOnce), read(db::Query::Rows::OneByOne));
    EXPECT_EQ(read(db::Query::Rows::AllAtOnce),
              (QStringList{QStringLiteral("n1 10100 2026-02-28"), QStringLiteral("n2 20200 2026-03-01"), QStringLiteral("n3 30300 2026-03-02"),
                           QStringLiteral("n2 20200 2026-03-01"), QStringLiteral("n3 30300 2026-03-02")}));
}

TEST_F(DbLayer, DialectDayDifferencesAgree)
{
    db::exec(c, QStringLiteral("INSERT INTO Note (Body, Day) VALUES (?, ?)"), {QStringLiteral("d"), QDate(2026, 1, 31)});
    const QString sql = QStringLiteral("SELECT %1 FROM Note").arg(c.dialect().daysBetween(QStringLiteral("Day"), c.dialect().dateParam()));
    EXPECT_EQ(db::scalar(c, sql, {QDate(2026, 3, 1)}).toInt(), 29);
    const QString plus = QStringLiteral("SELECT %1 FROM Note").arg(c.dialect().addDays(QStringLiteral("Day"), QStringLiteral("?")));
    EXPECT_EQ(db::toDate(db::scalar(c, plus, {10})), QDate(2026, 2, 10));
}

TEST_F(DbLayer, AKeyListReachesItsRowsInItsOrderAsOneBoundValue)
{
    QList<qint64> ids;
    for (const char* body : {"a", "b", "c", "d"})
        ids << db::insertReturningId(c, QStringLiteral("INSERT INTO Note (Body) VALUES (?)"), {QString::fromLatin1(body)});
    const db::Dialect& d = c.dialect();
    const auto bodies = [&](const QList<qint64>& keys) {
        db::Query q(c, QStringLiteral("SELECT n.Body FROM %1 k JOIN Note n ON n.ID = k.ID ORDER BY k.Ordinal").arg(d.keyRows()));
        q.exec({d.keyList(keys)});
        QString out;
        while (q.next())
            out += q.value(0).toString();
        return out;
    };
    EXPECT_EQ(bodies({ids[3], ids[0], ids[2]}), QStringLiteral("dac"));
    EXPECT_EQ(bodies({}), QString());
    EXPECT_EQ(bodies({ids[1], 999999999999}), QStringLiteral("b")); // a key with no row reaches none
    db::exec(c, QStringLiteral("DELETE FROM Note WHERE ID IN (SELECT ID FROM %1 k)").arg(d.keyRows()), {d.keyList({ids[0], ids[1]})});
    EXPECT_EQ(bodies(ids), QStringLiteral("cd"));
}

TEST_F(DbLayer, DropTableIgnoresAMissingTableAndTimeoutIsKept)
{
    EXPECT_NO_THROW(db::DropTable(c, QStringLiteral("NoSuchTable")));
    EXPECT_NO_THROW(db::DropTable(c, QStringLiteral("Note")));
    EXPECT_FALSE(db::existingTables(c).contains(QStringLiteral("note")));
    c.setCommandTimeout(600);
    EXPECT_EQ(c.commandTimeout(), 600);
    if (c.dialect().isPostgres()) {
        EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("10min"));
    }
    c.setCommandTimeout(0);
    if (c.dialect().isPostgres()) {
        EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("0"));
        // The limit holds for the statements of this connection, and the
        // connection goes on after one is cancelled.
        c.setCommandTimeout(1);
        EXPECT_THROW(db::scalar(c, QStringLiteral("SELECT pg_sleep(5)")), db::Error);
        c.setCommandTimeout(0);
        EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT 1")).toInt(), 1);
    }
}

TEST(ConnectionSettings, OneDatabaseHasOneIdentityHoweverItIsSpelled)
{
    const auto identity = [](const char* text) { return db::ConnectionSettings::parse(QString::fromUtf8(text))->identity(); };
    EXPECT_EQ(identity("Driver=SQLite;Database=/tmp/x/../s.db;"), identity("driver=sqlite;database=/tmp/./s.db;"));
    EXPECT_EQ(identity("Driver=PostgreSQL;Server=DB1;Database=s;UID=a;"), identity("Driver=PostgreSQL;Server=db1;Port=5432;Database=s;UID=b;"));
    EXPECT_NE(identity("Driver=PostgreSQL;Server=db1;Database=s;"), identity("Driver=PostgreSQL;Server=db1;Database=s;Schema=other;"));
    EXPECT_NE(identity("Driver=PostgreSQL;Server=db1;Database=s;"), identity("Driver=PostgreSQL;Server=db2;Database=s;"));
    EXPECT_NE(identity("Driver=SQLite;Database=/tmp/a.db;"), identity("Driver=SQLite;Database=/tmp/b.db;"));
}

} // namespace

namespace {

TEST(ConnectionSettings, MessagesNameWhereThePostgreSQLServerIsReached)
{
    struct Case {
        const char* text;
        const char* pgHost; // nullptr: unset
        const char* pgPort;
        const char* described;
    };
    const Case cases[] = {
        {"Driver=SQLite;Database=/srv/s.db;", nullptr, nullptr, "/srv/s.db"},
        {"Driver=PostgreSQL;Server=db1;Port=5433;Database=s;", nullptr, nullptr, "s on db1:5433"},
        {"Driver=PostgreSQL;Server=db1;Database=s;", "elsewhere", nullptr, "s on db1"},
        // Without a server, libpq goes through the local socket, not to "localhost".
        {"Driver=PostgreSQL;Database=s;UID=selvage;", nullptr, nullptr, "s through the local socket /var/run/postgresql/.s.PGSQL.5432"},
        {"Driver=PostgreSQL;Port=5433;Database=s;", nullptr, "6000", "s through the local socket /var/run/postgresql/.s.PGSQL.5433"},
        {"Driver=PostgreSQL;Database=s;", "/tmp/pg", "6000", "s through the local socket /tmp/pg/.s.PGSQL.6000"},
        {"Driver=PostgreSQL;Database=s;", "db2", nullptr, "s on db2:5432"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // Empty counts as unset, as libpq takes it.
        const testing_support::ScopedEnv host("PGHOST", k.pgHost ? k.pgHost : "");
        const testing_support::ScopedEnv port("PGPORT", k.pgPort ? k.pgPort : "");
        EXPECT_EQ(db::ConnectionSettings::parse(QString::fromUtf8(k.text))->describe(), QString::fromUtf8(k.described));
    }
}

} // namespace

// Only a wait for another connection's lock is told as a busy database: a
// refusal whose code merely looks like SQLite's busy one keeps its reason.
TEST_F(DbLayer, OnlyALockWaitReadsAsABusyDatabase)
{
    const struct {
        const char* code;
        bool busy;
    } codes[] = {
        {"5", true},      {"261", true},    {"517", true},   {"773", true},   {"55P03", true},
        {"40P01", true},  {"22021", false}, {"23505", false}, {"2067", false}, {"19", false},
        {"", false},
    };
    for (const auto& k : codes)
        EXPECT_EQ(db::isBusyCode(QString::fromLatin1(k.code)), k.busy) << k.code;
    // A real refusal of each engine: a text PostgreSQL's encoding cannot
    // hold (22021), a value SQLite's check refuses.
    const QString refused = c.dialect().isPostgres() ? QStringLiteral("SELECT convert_from('\\xff'::bytea, 'UTF8')")
                                                     : QStringLiteral("SELECT json('{')");
    try {
        db::scalar(c, refused);
        ADD_FAILURE() << refused.toStdString();
    } catch (const db::Error& e) {
        EXPECT_NE(e.message(), QString::fromLatin1(db::BusyMessage)) << e.nativeCode().toStdString();
    }
}

// A database's message of several lines reads as one line of sentences in
// the box, so that a sentence of the program's own can follow it.
TEST(DbErrorText, TheDatabasesLinesAreSentencesWithTheirFullStops)
{
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"database or disk is full", "database or disk is full."},
        {"connection to server at \"127.0.0.1\", port 5432 failed: Connection refused\n\tIs the server running on that "
         "host and accepting TCP/IP connections?\n",
         "connection to server at \"127.0.0.1\", port 5432 failed: Connection refused. Is the server running on that "
         "host and accepting TCP/IP connections?"},
        {"ERROR:  value too long for type character varying(50)\n(22001)", "ERROR: value too long for type character varying(50). (22001)."},
        {"Already a sentence.", "Already a sentence."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::asSentences(QString::fromUtf8(c.given)), QString::fromUtf8(c.shown)) << c.given;
    // The driver's words where the database gave none, as sentences too.
    EXPECT_EQ(db::errorText(QSqlError(QStringLiteral("Driver not loaded"), QString())), QStringLiteral("Driver not loaded."));
}
