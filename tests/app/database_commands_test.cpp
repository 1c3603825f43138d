#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestGuards.h"
#include "app/AppSchema.h"
#include "app/DatabaseCommands.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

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
        const db::ConnectionSettings settings = blankDatabaseSettings();
        QString text = u"Driver=SQLite;Database=%1;"_s.arg(m_dir.filePath(u"books.db"_s));
        if (settings.driver == db::Driver::PostgreSQL)
            text = qEnvironmentVariable("SELVAGE_TEST_PG") + u"Schema=%1;"_s.arg(settings.schema);
        db::Connection c;
        c.open(*db::ConnectionSettings::parse(db::withPasswordClause(text)));
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        addCustomer(c, customer);
        return text;
    }

    // The customers of the database a connection text or a file names.
    static QStringList customers(const QString& target)
    {
        db::Connection c;
        c.open(*db::targetSettings(target));
        db::Query q(c, u"SELECT Name FROM Customer ORDER BY Name"_s);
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
    const Run r = run({u"--config"_s, config, u"--backup"_s, file(u"copy.db"_s)});
    EXPECT_EQ(r.rc, app::CommandDone) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"Backed up %1 into %2 in "_s.arg(file(u"books.db"_s), file(u"copy.db"_s)))) << r.out.toStdString();
    EXPECT_TRUE(customers(file(u"copy.db"_s)).contains(u"ACME"_s));
    EXPECT_EQ(customers(file(u"copy.db"_s)), customers(file(u"books.db"_s)));
    EXPECT_EQ(fileMode(file(u"copy.db"_s)), u"600"_s);

    const Run again = run({u"--config"_s, config, u"--backup"_s, file(u"copy.db"_s)});
    EXPECT_EQ(again.rc, app::CommandNotDone);
    EXPECT_EQ(again.err, u"selvage: The file %1 exists: nothing was written.\n"_s.arg(file(u"copy.db"_s)));
}

// A server's database is backed up by the server's tools: the command says
// which, for the configured database, and writes nothing.
TEST_F(DatabaseCommand, BackUpOfAPostgreSQLDatabaseNamesThePgDumpCommand)
{
    const QString config = configure(u"Driver=PostgreSQL;Server=dbhost;Port=5433;Database=books;UID=clerk;Schema=shop;"_s);
    const Run r = run({u"--config"_s, config, u"--backup"_s, u"books.dump"_s});
    EXPECT_EQ(r.rc, app::CommandNotDone);
    EXPECT_TRUE(r.err.contains(u"pg_dump --format=custom --host=dbhost --port=5433 --username=clerk --schema=shop "
                               "--file=books.dump books"_s))
        << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    EXPECT_FALSE(QFileInfo::exists(u"books.dump"_s));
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
    EXPECT_TRUE(said[0].startsWith(u"Copied %1 tables, "_s.arg(app::schema().tables().size() + 1))) << said[0].toStdString();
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
    }
    const Run both = run({u"--config"_s, config, u"--copy-database"_s, file(u"a.db"_s), u"--backup"_s, file(u"b.db"_s)});
    EXPECT_EQ(both.rc, app::CommandBadArguments);
    EXPECT_EQ(both.err, u"selvage: Give --copy-database or --backup, not both.\n"_s);
    const Run bad = run({u"--config"_s, config, u"--copy-database"_s, u"Driver=Oracle;Database=x;"_s});
    EXPECT_EQ(bad.rc, app::CommandBadArguments);
    EXPECT_EQ(bad.err, u"selvage: --copy-database: Unknown database driver \"oracle\".\n"_s);
    EXPECT_EQ(QDir(m_dir.path()).entryList({u"a.db*"_s, u"b.db*"_s}, QDir::Files), QStringList{});
}

} // namespace
