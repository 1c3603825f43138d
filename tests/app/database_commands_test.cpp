#include "Fixtures.h"
#include "TestDatabase.h"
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

#include <csignal>
#include <functional>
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
    const Run r = run({u"--config"_s, config, u"--backup"_s, file(u"copy.db"_s)});
    EXPECT_EQ(r.rc, app::CommandDone) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"Backed up %1 into %2 in "_s.arg(file(u"books.db"_s), file(u"copy.db"_s)))) << r.out.toStdString();
    EXPECT_TRUE(customers(file(u"copy.db"_s)).contains(u"ACME"_s));
    EXPECT_EQ(customers(file(u"copy.db"_s)), customers(file(u"books.db"_s)));
    EXPECT_EQ(fileMode(file(u"copy.db"_s)), u"600"_s);

    const Run again = run({u"--config"_s, config, u"--backup"_s, file(u"copy.db"_s)});
    EXPECT_EQ(again.rc, app::CommandNotDone);
    EXPECT_EQ(again.err, u"selvage: The file %1 exists: nothing was written.\n"_s.arg(file(u"copy.db"_s)));

    // The evening's backup into a folder nobody made yet: the folders are
    // made, their owner's only, as the data folder is, and it says so.
    const QString deep = file(u"backups/2026/copy.db"_s);
    const Run made = run({u"--config"_s, config, u"--backup"_s, deep});
    EXPECT_EQ(made.rc, app::CommandDone) << made.err.toStdString();
    EXPECT_EQ(made.err, u"selvage: Made the folder %1 for the backup, readable by its owner only.\n"_s.arg(file(u"backups/2026"_s)));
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
        EXPECT_TRUE(r.err.contains(u"pg_dump --format=custom --host=dbhost --port=5433 --username=clerk --schema=shop "
                                   "--file=%1 books"_s.arg(suggested)))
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
TEST_F(DatabaseCommand, StatisticsNotMadeAfterTheCopyAreNamedWithWhatToDo)
{
    if (!onPostgres())
        GTEST_SKIP() << "PostgreSQL's statistics: SELVAGE_TEST_PG";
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

// A copy into a new SQLite file, killed (SIGKILL) while it writes the rows:
// nothing is left under the target's name (a start there would take it for
// an empty business), only the part file the copy wrote into. The next copy
// into that name removes it, says so, and copies.
TEST_F(DatabaseCommand, ACopyKilledHalfWayLeavesNothingUnderTheTargetsNameAndTheNextOneClearsItsScraps)
{
    const QString source = programDatabase([](db::Connection& c) {
        gendata::Options o;
        o.scale = gendata::Scale().scaled(0.02);
        gendata::generate(c, o);
    });
    const QString config = configure(source);
    const QString target = file(u"moved.db"_s);
    const QStringList arguments{u"--config"_s, config, u"--copy-database"_s, target};

    QProcess copy;
    copy.start(QString::fromUtf8(Program), arguments);
    ASSERT_TRUE(copy.waitForStarted());
    // Killed while it copies: once it has said so, and a moment after.
    QElapsedTimer waited;
    waited.start();
    QString said;
    while (!said.contains(u"selvage: Copying "_s) && copy.state() == QProcess::Running && waited.elapsed() < 60000) {
        copy.waitForReadyRead(100);
        said += QString::fromUtf8(copy.readAllStandardError());
    }
    QThread::msleep(300);
    ASSERT_EQ(copy.state(), QProcess::Running) << "the copy ended before it could be killed: " << said.toStdString();
    const QStringList writing = filesStartingWith(u"moved.db."_s).filter(QRegularExpression(u"\\.part$"_s));
    ::kill(pid_t(copy.processId()), SIGKILL);
    ASSERT_TRUE(copy.waitForFinished());
    ASSERT_EQ(copy.exitStatus(), QProcess::CrashExit);

    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFileInfo::exists(target + QLatin1String(suffix))) << suffix;
    // Only the part file the copy was writing, and what SQLite kept beside it.
    const QStringList scraps = filesStartingWith(u"moved.db."_s);
    ASSERT_EQ(writing.size(), 1) << writing.join(u", "_s).toStdString();
    EXPECT_TRUE(scraps.contains(writing.first())) << scraps.join(u", "_s).toStdString();

    QProcess again;
    again.start(QString::fromUtf8(Program), arguments);
    ASSERT_TRUE(again.waitForFinished(120000));
    const QString told = QString::fromUtf8(again.readAllStandardError());
    ASSERT_EQ(again.exitCode(), 0) << told.toStdString();
    for (const QString& scrap : scraps)
        EXPECT_TRUE(told.contains(u"selvage: Removed %1, left by a copy that did not finish.\n"_s.arg(file(scrap))))
            << told.toStdString();
    EXPECT_EQ(filesStartingWith(u"moved.db"_s), QStringList{u"moved.db"_s});
    const QStringList copied = customers(target);
    EXPECT_GT(copied.size(), 10);
    EXPECT_EQ(copied, customers(source));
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

} // namespace
