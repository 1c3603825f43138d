#include "Fixtures.h"
#include "TestDatabase.h"
#include "RunProgram.h"
#include "TestGuards.h"
#include "app/AppSchema.h"
#include "app/DatabaseCommands.h"
#include "gendata/Generator.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The program itself, for what only a process shows.
constexpr auto Program = SELVAGE_PROGRAM;

// The program's command line with a database option, run as main runs it,
// on the configuration file of the test's own.
class DatabaseCommand : public ::testing::Test {
protected:
    struct Run {
        int rc = -1;
        QString out, err;
    };

    Run run(const QStringList& arguments)
    {
        QCommandLineParser parser;
        const QCommandLineOption config(u"config"_s, u"Use this configuration file."_s, u"PATH"_s);
        parser.addOption(config);
        const app::DatabaseOptions options;
        options.addTo(parser);
        EXPECT_TRUE(parser.parse(QStringList{u"selvage"_s} + arguments)) << parser.errorText().toStdString();
        EXPECT_TRUE(options.given(parser));
        Run r;
        QTextStream out(&r.out), err(&r.err);
        r.rc = app::runDatabaseCommand(parser, options, parser.value(config), m_dir.path(), out, err);
        return r;
    }

    // config.txt naming `connection`; its path.
    QString configure(const QString& connection)
    {
        const QString path = m_dir.filePath(u"config.txt"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(u"Selvage\nDatabase\n\"%1\"\n"_s.arg(connection).toUtf8());
        return path;
    }

    // A program database of the engine under test holding one customer, and
    // its connection text.
    QString programDatabase(const QString& customer)
    {
        return programDatabase([&](db::Connection& c) { addCustomer(c, customer); });
    }
    // One holding what `fill` writes.
    QString programDatabase(const std::function<void(db::Connection&)>& fill)
    {
        const db::ConnectionSettings settings = blankDatabaseSettings();
        QString text = u"Driver=SQLite;Database=%1;"_s.arg(m_dir.filePath(u"books.db"_s));
        if (settings.driver == db::Driver::PostgreSQL)
            text = qEnvironmentVariable("SELVAGE_TEST_PG") + u"Schema=%1;"_s.arg(settings.schema);
        db::Connection c;
        c.open(*db::ConnectionSettings::parse(db::withPasswordClause(text)));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        fill(c);
        return text;
    }

    // The files of the test's folder whose names start with `prefix`.
    QStringList filesStartingWith(const QString& prefix) const
    {
        return QDir(m_dir.path()).entryList({prefix + u'*'}, QDir::Files | QDir::Hidden);
    }

    // The customers of the database a connection text or a file names.
    static QStringList customers(const QString& target)
    {
        db::Connection c;
        c.open(*db::targetSettings(target));
        db::Query q(c, u"SELECT Name FROM Customer ORDER BY ID"_s);
        q.exec();
        QStringList names;
        while (q.next())
            names << q.text(0);
        return names;
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(DatabaseCommand, BackUpWritesANewFileOfTheConfiguredSQLiteDatabaseAndNothingElse)
{
    const QString config = configure(u"Driver=SQLite;Database=%1;"_s.arg(file(u"books.db"_s)));
    {
        SCOPED_TRACE("no database there yet: none is made");
        const Run r = run({u"--config"_s, config, u"--backup"_s, file(u"copy.db"_s)});
        EXPECT_EQ(r.rc, app::CommandNotDone);
        EXPECT_EQ(r.err, u"selvage: No database at %1: nothing was written.\n"_s.arg(file(u"books.db"_s)));
        EXPECT_FALSE(QFileInfo::exists(file(u"books.db"_s)));
        EXPECT_FALSE(QFileInfo::exists(file(u"copy.db"_s)));
    }
    {
        db::Connection c;
        c.open(*db::targetSettings(file(u"books.db"_s)));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        addCustomer(c, u"ACME"_s);
    }
    // Nothing said when it succeeds, so that cron mails only trouble.
    const Run r = run({u"--config"_s, config, u"--backup"_s, file(u"copy.db"_s)});
    EXPECT_EQ(r.rc, app::CommandDone) << r.err.toStdString();
    EXPECT_EQ(r.out + r.err, QString());
    EXPECT_TRUE(customers(file(u"copy.db"_s)).contains(u"ACME"_s));
    EXPECT_EQ(customers(file(u"copy.db"_s)), customers(file(u"books.db"_s)));
    EXPECT_EQ(fileMode(file(u"copy.db"_s)), u"600"_s);

    const Run again = run({u"--config"_s, config, u"--backup"_s, file(u"copy.db"_s)});
    EXPECT_EQ(again.rc, app::CommandNotDone);
    EXPECT_EQ(again.err, u"selvage: The file %1 exists: nothing was written.\n"_s.arg(file(u"copy.db"_s)));

    // The evening's backup into a folder nobody made yet: the folders are
    // made, their owner's only, as the data folder is, and asked, it says so
    // and what it wrote.
    const QString deep = file(u"backups/2026/copy.db"_s);
    const Run made = run({u"--config"_s, config, u"--backup"_s, deep, u"--verbose"_s});
    EXPECT_EQ(made.rc, app::CommandDone) << made.err.toStdString();
    EXPECT_EQ(made.err, u"selvage: Made the folder %1 for the backup, readable by its owner only.\n"_s.arg(file(u"backups/2026"_s)));
    EXPECT_TRUE(made.out.startsWith(u"Backed up %1 into %2 in "_s.arg(file(u"books.db"_s), deep))) << made.out.toStdString();
    EXPECT_EQ(customers(deep), customers(file(u"books.db"_s)));
    EXPECT_EQ(fileMode(file(u"backups"_s)), u"700"_s);
    EXPECT_EQ(fileMode(file(u"backups/2026"_s)), u"700"_s);
}

// A server's database is backed up by the server's tools: the command says
// which, for the configured database, and writes nothing.
TEST_F(DatabaseCommand, BackUpOfAPostgreSQLDatabaseNamesThePgDumpCommand)
{
    const QString config = configure(u"Driver=PostgreSQL;Server=dbhost;Port=5433;Database=books;UID=clerk;Schema=shop;"_s);
    // pg_dump writes no SQLite file: a name the README gives a SQLite
    // backup is suggested as a dump's.
    for (const auto& [given, suggested] : {std::pair{u"books.dump"_s, u"books.dump"_s},
                                           std::pair{u"selvage-2026-12-15.db"_s, u"selvage-2026-12-15.dump"_s}}) {
        const Run r = run({u"--config"_s, config, u"--backup"_s, given});
        EXPECT_EQ(r.rc, app::CommandNotDone);
        // The dump holds every user's password: made for its owner's eyes only.
        EXPECT_TRUE(r.err.contains(u"(umask 077 && pg_dump --format=custom --host=dbhost --port=5433 --username=clerk "
                                   "--schema=shop --file=%1 books)"_s.arg(suggested)))
            << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
        EXPECT_FALSE(QFileInfo::exists(given));
    }
}

// The configured database (of the engine under test) into a new SQLite
// file, named by its path as a user types it.
TEST_F(DatabaseCommand, CopyDatabaseCopiesTheConfiguredDatabaseAndSaysWhatItChecked)
{
    const QString source = programDatabase(u"Café Ñandú"_s);
    const QString config = configure(source);
    const QString target = file(u"moved.db"_s);

    const Run r = run({u"--config"_s, config, u"--copy-database"_s, target});
    ASSERT_EQ(r.rc, app::CommandDone) << r.err.toStdString();
    const QStringList said = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(said.size(), 3) << r.out.toStdString();
    // The stamp's table and the program's, but the reports' work tables,
    // which the copy makes empty.
    const auto workTables = std::count_if(app::schema().tables().begin(), app::schema().tables().end(),
                                          [](const db::TableDef& t) { return t.workTable; });
    EXPECT_TRUE(said[0].startsWith(u"Copied %1 tables, "_s.arg(app::schema().tables().size() + 1 - workTables)))
        << said[0].toStdString();
    EXPECT_TRUE(said[1].startsWith(u"Every table holds as many rows in the copy as in "_s)) << said[1].toStdString();
    EXPECT_TRUE(said[2].startsWith(u"Every stored figure equals what \"Rebuild Inventory Numbers\" computes"_s))
        << said[2].toStdString();
    const QStringList copied = customers(source);
    EXPECT_TRUE(copied.contains(u"Café Ñandú"_s));
    EXPECT_EQ(customers(target), copied);

    // Again into the same target: it holds rows now.
    const Run again = run({u"--config"_s, config, u"--copy-database"_s, target});
    EXPECT_EQ(again.rc, app::CommandNotDone);
    EXPECT_TRUE(again.err.endsWith(u"holds rows: nothing was copied.\n"_s)) << again.err.toStdString();
    EXPECT_EQ(customers(target), copied);
}

// A NUL character in a SQLite text, which PostgreSQL cannot hold, does not
// stop a copy into PostgreSQL: the copy holds the text without it and says
// so on stderr, naming the table, the row and the column. Into a SQLite
// file it is copied as it is, without a word.
TEST_F(DatabaseCommand, ANulCharacterInATextIsNamedWhereTheCopyLeavesItOut)
{
    const QString books = file(u"books.db"_s);
    const QString pasted = u"Łódź"_s + QChar(0) + u"Textiles"_s;
    int customer = 0;
    {
        db::Connection c;
        c.open(*db::targetSettings(books));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        customer = addCustomer(c, u"Ωμέγα Velvet"_s, {{u"Notes"_s, pasted}});
    }
    const QString config = configure(u"Driver=SQLite;Database=%1;"_s.arg(books));
    QString target = file(u"moved.db"_s);
    if (onPostgres())
        target = qEnvironmentVariable("SELVAGE_TEST_PG") + u"Schema=%1;"_s.arg(blankDatabaseSettings().schema);

    const Run r = run({u"--config"_s, config, u"--copy-database"_s, target});
    ASSERT_EQ(r.rc, app::CommandDone) << r.err.toStdString();
    const QString told = u"selvage: Customer, the row with ID %1, column Notes: the text holds a NUL character, which "
                         "PostgreSQL cannot store; the copy holds the text without it.\n"_s.arg(customer);
    EXPECT_EQ(r.err.contains(told), onPostgres()) << r.err.toStdString();
    db::Connection copied;
    copied.open(*db::targetSettings(target));
    EXPECT_EQ(db::scalar(copied, u"SELECT Notes FROM Customer WHERE ID = ?"_s, {customer}).toString(),
              onPostgres() ? u"ŁódźTextiles"_s : pasted);
}

// A name whose NUL character PostgreSQL cannot hold, and which without it is
// another customer's name (the names are compared without regard to case
// and trailing blanks): into PostgreSQL the copy stops before it commits,
// naming both rows and the NUL, which its index would not. Into a SQLite
// file both are copied as they are.
TEST_F(DatabaseCommand, ANulCharacterThatLeavesTwoNamesAlikeStopsTheCopyNamingBothRows)
{
    const QString books = file(u"books.db"_s);
    const QString pasted = u"Łódź"_s + QChar(0) + u" textiles "_s;
    int first = 0, second = 0;
    {
        db::Connection c;
        c.open(*db::targetSettings(books));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        first = addCustomer(c, u"Łódź TEXTILES"_s);
        second = addCustomer(c, pasted);
    }
    const QString config = configure(u"Driver=SQLite;Database=%1;"_s.arg(books));
    const QString target = onPostgres() ? qEnvironmentVariable("SELVAGE_TEST_PG") + u"Schema=%1;"_s.arg(blankDatabaseSettings().schema)
                                        : file(u"moved.db"_s);

    const Run r = run({u"--config"_s, config, u"--copy-database"_s, target});
    if (!onPostgres()) {
        ASSERT_EQ(r.rc, app::CommandDone) << r.err.toStdString();
        EXPECT_EQ(customers(target), customers(books));
        EXPECT_TRUE(customers(target).contains(pasted));
        return;
    }
    EXPECT_EQ(r.rc, app::CommandNotDone);
    const QString refused = u"\nselvage: Customer, the row with ID %1, column Name: the text \"Łódź<NUL> textiles \" holds a "
                            "NUL character, which PostgreSQL cannot store, and without it the row is the same as the row "
                            "with ID %2 (\"Łódź TEXTILES\") to the unique index ux_customer_name. Mend one of the two in %3 "
                            "and copy again: nothing was copied.\n"_s.arg(second).arg(first).arg(books);
    EXPECT_TRUE(r.err.endsWith(refused)) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    db::Connection t;
    t.open(*db::targetSettings(target));
    EXPECT_EQ(db::existingTables(t), QStringList{});
}

// The copy into PostgreSQL is committed before the planner's statistics of
// it are made: where the server cannot make them (here an index of the
// target's that refuses the rows ANALYZE samples), the copy stays whole,
// and the command says what was not done and what to do.
TEST_F_ON(PostgreSQLOnly, DatabaseCommand, StatisticsNotMadeAfterTheCopyAreNamedWithWhatToDo)
{
    const QString books = file(u"books.db"_s);
    {
        db::Connection c;
        c.open(*db::targetSettings(books));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        addCustomer(c, u"Łódź Textiles"_s);
    }
    const QString config = configure(u"Driver=SQLite;Database=%1;"_s.arg(books));
    const QString target = qEnvironmentVariable("SELVAGE_TEST_PG") + u"Schema=%1;"_s.arg(blankDatabaseSettings().schema);
    {
        db::Connection t;
        t.open(*db::targetSettings(target));
        t.execDirect(db::createTableSql(t.dialect(), *app::schema().find(u"Customer"_s)));
        t.execDirect(u"CREATE FUNCTION unsampled(id BIGINT) RETURNS BIGINT IMMUTABLE LANGUAGE plpgsql AS $$ BEGIN "
                     "IF current_query() ILIKE 'ANALYZE%' THEN RAISE EXCEPTION 'no sample of customers'; END IF; "
                     "RETURN id; END $$"_s);
        t.execDirect(u"CREATE INDEX Unsampled ON Customer (unsampled(ID))"_s);
    }

    const Run r = run({u"--config"_s, config, u"--copy-database"_s, target});
    {
        // The index would refuse every later ANALYZE of the server's, which
        // other tests of this run make.
        db::Connection t;
        t.open(*db::targetSettings(target));
        t.execDirect(u"DROP INDEX Unsampled"_s);
    }
    ASSERT_EQ(r.rc, app::CommandDone) << r.err.toStdString();
    const QRegularExpression told(u"selvage: The copy is complete, but the planner's statistics of it were not made "
                                  "\\(.*no sample of customers.*\\): run ANALYZE on it before the workstations use it\\.\n"_s);
    EXPECT_TRUE(told.match(r.err).hasMatch()) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"Copied "_s)) << r.out.toStdString();
    EXPECT_EQ(customers(target), customers(u"Driver=SQLite;Database=%1;"_s.arg(books)));
    EXPECT_TRUE(customers(target).contains(u"Łódź Textiles"_s));
}

// A copy that is refused leaves no new file behind; a command line that
// gives both options, or a connection text that is not one, is wrong (2).
TEST_F(DatabaseCommand, ARefusedCopyLeavesNoFileAndAWrongCommandLineExitsTwo)
{
    const QString config = configure(programDatabase(u"ACME"_s));
    {
        const Run r = run({u"--config"_s, config, u"--copy-database"_s, file(u"missing/moved.db"_s)});
        EXPECT_EQ(r.rc, app::CommandNotDone);
        EXPECT_TRUE(r.err.contains(u"does not exist"_s) && r.err.endsWith(u"Nothing was copied.\n"_s)) << r.err.toStdString();
    }
    {
        // An older program's database: start this one on it first.
        db::Connection c;
        c.open(*db::targetSettings(file(u"old.db"_s)));
        db::ensureSchema(c, app::schema(), app::SchemaVersion - 1);
        const QString older = configure(u"Driver=SQLite;Database=%1;"_s.arg(file(u"old.db"_s)));
        const Run r = run({u"--config"_s, older, u"--copy-database"_s, file(u"new.db"_s)});
        EXPECT_EQ(r.rc, app::CommandNotDone);
        EXPECT_TRUE(r.err.contains(u"start this program on it once"_s)) << r.err.toStdString();
        for (const char* made : {"new.db", "new.db-wal", "new.db-shm"})
            EXPECT_FALSE(QFileInfo::exists(file(QString::fromLatin1(made)))) << made;
        // Nor the part file it was written into.
        EXPECT_EQ(filesStartingWith(u"new.db"_s), QStringList{});
    }
    const Run both = run({u"--config"_s, config, u"--copy-database"_s, file(u"a.db"_s), u"--backup"_s, file(u"b.db"_s)});
    EXPECT_EQ(both.rc, app::CommandBadArguments);
    EXPECT_EQ(both.err, u"selvage: Give --copy-database or --backup, not both.\n"_s);
    const Run bad = run({u"--config"_s, config, u"--copy-database"_s, u"Driver=Oracle;Database=x;"_s});
    EXPECT_EQ(bad.rc, app::CommandBadArguments);
    EXPECT_EQ(bad.err, u"selvage: --copy-database: Unknown database driver \"oracle\".\n"_s);
    EXPECT_EQ(QDir(m_dir.path()).entryList({u"a.db*"_s, u"b.db*"_s}, QDir::Files), QStringList{});
}

// A copy ended half-way into the engine under test (a new SQLite file, or
// an empty PostgreSQL schema), stopped while it writes the rows so that the
// signal finds it at work. INT and TERM end it on that signal, saying so,
// and leave nothing: no file under the target's name or its own, nothing on
// the server. KILL leaves nothing under the target's name (a start there
// would take it for an empty business), only the part file the copy wrote
// into; the next copy into that name removes it, says so, and copies.
TEST_F(DatabaseCommand, ACopyEndedHalfWayLeavesNothingUnderTheTargetsNameAndTheNextOneCopies)
{
    const QString books = file(u"books.db"_s);
    {
        db::Connection c;
        c.open(*db::targetSettings(books));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        gendata::Options o;
        o.scale = gendata::Scale().scaled(0.02);
        gendata::generate(c, o);
    }
    const QString config = configure(u"Driver=SQLite;Database=%1;"_s.arg(books));
    const QString target = onPostgres() ? qEnvironmentVariable("SELVAGE_TEST_PG") + u"Schema=%1;"_s.arg(blankDatabaseSettings().schema)
                                        : file(u"moved.db"_s);
    const QStringList arguments{u"--config"_s, config, u"--copy-database"_s, target};
    const auto tablesOnServer = [&] {
        db::Connection t;
        t.open(*db::targetSettings(target));
        return db::existingTables(t);
    };

    QStringList scraps;
    for (const auto& [signal, name] : {std::pair{SIGINT, "INT"}, std::pair{SIGTERM, "TERM"}, std::pair{SIGKILL, "KILL"}}) {
        SCOPED_TRACE(name);
        StartedProgram copy(QString::fromUtf8(Program), arguments);
        ASSERT_TRUE(copy.waitUntil([](const ProgramRun& r) { return r.errors.contains("selvage: Copying "); }, 60000))
            << "the copy did not begin";
        ASSERT_TRUE(copy.signal(SIGSTOP));
        const QStringList writing = filesStartingWith(u"moved.db."_s).filter(QRegularExpression(u"\\.part$"_s));
        EXPECT_EQ(writing.size(), onPostgres() ? 0 : 1) << writing.join(u", "_s).toStdString();
        copy.signal(signal);
        copy.signal(SIGCONT);
        const ProgramRun ended = copy.finish(60000);
        ASSERT_EQ(ended.endSignal, signal) << ended.failure.toStdString() << ended.errors.toStdString();
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(file(u"moved.db"_s) + QLatin1String(suffix))) << suffix;
        if (signal == SIGKILL) {
            // Only the part file the copy was writing, and what SQLite kept beside it.
            scraps = filesStartingWith(u"moved.db."_s);
            EXPECT_TRUE(onPostgres() || scraps.contains(writing.value(0))) << scraps.join(u", "_s).toStdString();
            continue;
        }
        EXPECT_TRUE(ended.errors.endsWith(u"selvage: Interrupted (%1): nothing was copied.\n"_s.arg(QLatin1String(name)).toUtf8()))
            << ended.errors.toStdString();
        EXPECT_EQ(filesStartingWith(u"moved.db"_s), QStringList{});
        EXPECT_EQ(onPostgres() ? tablesOnServer() : QStringList{}, QStringList{});
    }

    const ProgramRun again = runProgram(QString::fromUtf8(Program), arguments, 120000);
    const QString told = QString::fromUtf8(again.errors);
    ASSERT_TRUE(again.ran()) << again.failure.toStdString() << told.toStdString();
    ASSERT_EQ(again.exitCode, 0) << told.toStdString();
    for (const QString& scrap : scraps)
        EXPECT_TRUE(told.contains(u"selvage: Removed %1, left by a copy that did not finish.\n"_s.arg(file(scrap))))
            << told.toStdString();
    EXPECT_EQ(filesStartingWith(u"moved.db"_s), onPostgres() ? QStringList{} : QStringList{u"moved.db"_s});
    const QStringList copied = customers(target);
    EXPECT_GT(copied.size(), 10);
    EXPECT_EQ(copied, customers(books));
}

// A backup that INT or TERM ends removes what it had written, says so, and
// ends on that signal. One killed (KILL) leaves its part file and SQLite's
// journal of it: with a new name every evening, only the next backup into
// the same folder removes them, whatever name they were for, and says so
// even though it says nothing else, while the part file of a backup still
// running there stays, and that backup ends whole.
TEST_F(DatabaseCommand, WhatAnEndedBackupLeftGoesWithItOrWithTheNextOneIntoItsFolder)
{
    const QString books = file(u"books.db"_s);
    {
        db::Connection c;
        c.open(*db::targetSettings(books));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        addCustomer(c, u"Ταμείο Υφασμάτων"_s);
        // Enough to write for the backup to be at work when the signal comes.
        c.execDirect(u"CREATE TABLE Ballast (Bytes BLOB)"_s);
        c.execDirect(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 48) "
                     "INSERT INTO Ballast SELECT randomblob(1048576) FROM n"_s);
    }
    const QString config = configure(u"Driver=SQLite;Database=%1;"_s.arg(books));
    const QString folder = file(u"backups"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto inFolder = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden); };
    const auto backUp = [&](const QString& name) {
        return std::make_unique<StartedProgram>(QString::fromUtf8(Program),
                                                QStringList{u"--config"_s, config, u"--backup"_s, QDir(folder).filePath(name)});
    };
    // Until it writes the copy: its part file's journal is there, the
    // folder holding `journals` in all.
    const auto writing = [&](StartedProgram& backup, qsizetype journals) {
        return backup.waitUntil(
            [&](const ProgramRun&) { return inFolder().filter(QRegularExpression(u"\\.part-journal$"_s)).size() >= journals; },
            60000);
    };

    for (const auto& [signal, name] : {std::pair{SIGINT, "INT"}, std::pair{SIGTERM, "TERM"}}) {
        SCOPED_TRACE(name);
        const auto backup = backUp(u"selvage-2026-12-14.db"_s);
        ASSERT_TRUE(writing(*backup, 1)) << "the backup did not begin";
        backup->signal(signal);
        const ProgramRun ended = backup->finish(60000);
        EXPECT_EQ(ended.endSignal, signal) << ended.failure.toStdString();
        EXPECT_EQ(QString::fromUtf8(ended.errors), u"selvage: Interrupted (%1): nothing was written.\n"_s.arg(QLatin1String(name)));
        EXPECT_EQ(inFolder(), QStringList{});
    }

    // A backup at work, stopped there: it holds its part file.
    const auto running = backUp(u"selvage-2026-12-15.db"_s);
    ASSERT_TRUE(writing(*running, 1)) << "the backup did not begin";
    ASSERT_TRUE(running->signal(SIGSTOP));
    const QStringList held = inFolder();
    ASSERT_EQ(held.size(), 2) << held.join(u", "_s).toStdString();
    const auto killed = backUp(u"Ταμείο-2026-12-14.db"_s);
    ASSERT_TRUE(writing(*killed, 2)) << "the backup did not begin";
    killed->signal(SIGKILL);
    EXPECT_EQ(killed->finish(60000).endSignal, SIGKILL);
    QStringList left = inFolder();
    for (const QString& name : held)
        left.removeOne(name);
    ASSERT_EQ(left.size(), 2) << left.join(u", "_s).toStdString();

    const ProgramRun next = runProgram(QString::fromUtf8(Program),
                                       {u"--config"_s, config, u"--backup"_s, QDir(folder).filePath(u"selvage-2026-12-16.db"_s)}, 120000);
    ASSERT_EQ(next.exitCode, 0) << next.failure.toStdString() << next.errors.toStdString();
    QString told;
    for (const QString& scrap : left)
        told += u"selvage: Removed %1, left by a copy that did not finish.\n"_s.arg(QDir(folder).filePath(scrap));
    EXPECT_EQ(QString::fromUtf8(next.errors), told);
    EXPECT_EQ(QString::fromUtf8(next.output), QString());
    EXPECT_EQ(inFolder(), held + QStringList{u"selvage-2026-12-16.db"_s});

    running->signal(SIGCONT);
    const ProgramRun resumed = running->finish(120000);
    EXPECT_EQ(resumed.exitCode, 0) << resumed.failure.toStdString() << resumed.errors.toStdString();
    EXPECT_EQ(QString::fromUtf8(resumed.errors + resumed.output), QString());
    EXPECT_EQ(inFolder(), (QStringList{u"selvage-2026-12-15.db"_s, u"selvage-2026-12-16.db"_s}));
    for (const QString& name : inFolder())
        EXPECT_EQ(customers(QDir(folder).filePath(name)), customers(books)) << name.toStdString();
}

// A SQLite file the user may read but not write, or one in a folder the
// user may not write (where SQLite keeps its -wal and -shm files): the start
// says so and stops, before any window, rather than refusing the first save.
// File modes do not stop root, so as root the program runs as nobody
// (setpriv), on files that are root's.
TEST_F(DatabaseCommand, ADatabaseTheUserMayNotWriteStopsTheStartSayingSo)
{
    const bool root = ::geteuid() == 0;
    const QString database = file(u"books.db"_s);
    {
        db::Connection c;
        c.open(*db::targetSettings(database));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        addCustomer(c, u"Łódź Textiles"_s);
    }
    const QString config = configure(u"Driver=SQLite;Database=%1;"_s.arg(database));
    const QString folder = m_dir.path();
    // The modes of the folder and the file: root's files as nobody sees
    // them, or the user's own with a write bit taken away.
    struct Case {
        const char* name;
        int rootFolder, rootFile, userFolder, userFile;
        QString says;
    };
    const QString user = root ? u"nobody"_s : QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    const Case cases[] = {
        {"the file", 0755, 0644, 0755, 0444, u"may not write to the file, so no work could be saved."_s},
        {"the folder", 0755, 0666, 0555, 0644,
         u"may not write in the folder %1, where the database keeps its -wal and -shm files."_s.arg(folder)},
    };
    const QStringList held = customers(database);
    ASSERT_TRUE(held.contains(u"Łódź Textiles"_s));
    QFile bytes(database);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray before = bytes.readAll();
    bytes.close();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(root ? k.rootFolder : k.userFolder)), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), mode_t(root ? k.rootFile : k.userFile)), 0);
        ::chmod(QFile::encodeName(config).constData(), 0644);

        QProcess start;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        start.setProcessEnvironment(env);
        if (root)
            start.start(u"setpriv"_s, {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, u"--"_s,
                                       QString::fromUtf8(Program), u"--config"_s, config});
        else
            start.start(QString::fromUtf8(Program), {u"--config"_s, config});
        ASSERT_TRUE(start.waitForStarted());
        // The line comes before the box that says it too, which nobody answers here.
        QString told;
        QElapsedTimer waited;
        waited.start();
        while (!told.contains(u'\n') && start.state() == QProcess::Running && waited.elapsed() < 60000) {
            start.waitForReadyRead(200);
            told += QString::fromUtf8(start.readAllStandardError());
            told.remove(QRegularExpression(u"^(?!selvage: ).*\n"_s, QRegularExpression::MultilineOption));
        }
        start.kill();
        start.waitForFinished();
        EXPECT_EQ(told, u"selvage: Cannot open the database %1: the user %2 %3\n"_s.arg(database, user, k.says));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll(), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{u"books.db"_s, u"config.txt"_s}));
    EXPECT_EQ(customers(database), held);
}

// A full disk is named as one, and only where it is one: of a full disk
// SQLite says "disk I/O error" at the start (its shared memory file cannot
// grow) and "database or disk is full" on a backup, as it does of other
// failures. The full disk is a real one, a small tmpfs filled up in a mount
// namespace of the program's own (unshare), so that the program meets what
// it meets on a full disk (ENOSPC); a limit on the size of the files the
// program writes (prlimit) fails its writes with the disk far from full.
TEST_F_ON(SQLiteOnly, DatabaseCommand, AFullDiskIsNamedAndOtherWriteFailuresKeepTheDatabasesWords)
{
    const QString books = file(u"books.db"_s);
    programDatabase(u"Łódź Textiles"_s);
    const QString full = file(u"full"_s); // a full disk in the program's namespace
    ASSERT_TRUE(QDir().mkdir(full));
    // Namespaces of its own may be refused (a container's seccomp profile).
    const ProgramRun probe = runProgram(u"unshare"_s, {u"--user"_s, u"--map-root-user"_s, u"--mount"_s, u"true"_s}, 30000);
    const bool mayMount = probe.ran() && probe.exitCode == 0;

    enum class Command { Start, Backup };
    const struct Case {
        const char* name;
        bool fullDisk;      // else a limit on the size of each file it writes:
        const char* limit;  // below SQLite's shared memory at the start, above it on a backup
        Command command;
        QString database;
        QString said;
    } cases[] = {
        {"the start, on a full disk", true, "", Command::Start, QDir(full).filePath(u"books.db"_s),
         u"Cannot open the database %1: the disk that holds %2 is full."_s.arg(QDir(full).filePath(u"books.db"_s), full)},
        {"a backup onto a full disk", true, "", Command::Backup, books,
         u"Cannot write the copy %1: the disk that holds %2 is full."_s.arg(QDir(full).filePath(u"copy.db"_s), full)},
        {"the start, past the limit", false, "16384", Command::Start, books,
         u"Cannot open the database %1: disk I/O error."_s.arg(books)},
        {"a backup past the limit", false, "65536", Command::Backup, books, u"disk I/O error."_s},
    };
    // Run by sh: the tmpfs mounted on FOLDER, filled up after the database
    // file DATABASE is copied there, or the limit LIMIT set; SIGXFSZ
    // ignored, so that a write past the limit fails rather than ends it.
    const QString setUp = u"trap '' XFSZ; export QT_QPA_PLATFORM=offscreen; folder=$1 database=$2 limit=$3; shift 3; "
                          "if [ -n \"$folder\" ]; then mount -t tmpfs -o size=8m tmpfs \"$folder\" || exit 97; "
                          "[ -z \"$database\" ] || cp \"$database\" \"$folder/\"; "
                          "dd if=/dev/zero of=\"$folder/filler\" bs=64k 2>/dev/null; fi; "
                          "if [ -n \"$limit\" ]; then exec prlimit --fsize=\"$limit\" -- \"$@\"; fi; exec \"$@\""_s;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.fullDisk && !mayMount)
            continue;
        const QString config = configure(u"Driver=SQLite;Database=%1;"_s.arg(k.database));
        QStringList arguments{u"-c"_s, setUp, u"sh"_s};
        if (k.fullDisk)
            arguments << full << (k.command == Command::Start ? books : QString()) << QString();
        else
            arguments << QString() << QString() << QString::fromLatin1(k.limit);
        arguments << QString::fromUtf8(Program) << u"--config"_s << config;
        if (k.command == Command::Backup)
            arguments << u"--backup"_s << QDir(k.fullDisk ? full : m_dir.path()).filePath(u"copy.db"_s);
        QString shell = u"sh"_s;
        if (k.fullDisk) {
            arguments.prepend(shell);
            arguments = QStringList{u"--user"_s, u"--map-root-user"_s, u"--mount"_s, u"--"_s} + arguments;
            shell = u"unshare"_s;
        }
        // The start's line comes before the box that says it too, which
        // nobody answers here: once it is read, the program is ended.
        StartedProgram program(shell, arguments);
        if (k.command == Command::Start
            && program.waitUntil([](const ProgramRun& r) { return r.errors.contains("selvage: "); }, 60000))
            program.signal(SIGKILL);
        const ProgramRun run = program.finish(60000);
        QStringList said;
        for (const QString& line : QString::fromUtf8(run.errors).split(u'\n'))
            if (line.startsWith(u"selvage: "_s))
                said << line.mid(9);
        EXPECT_EQ(said, QStringList{k.said}) << run.errors.toStdString();
        if (k.command == Command::Backup) {
            EXPECT_EQ(run.exitCode, app::CommandNotDone);
        }
    }
    if (!mayMount)
        GTEST_SKIP() << "A mount namespace of its own was refused (unshare --user --map-root-user --mount): "
                     << probe.errors.toStdString();
}

} // namespace
