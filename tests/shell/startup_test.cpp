#include "OldestSchema.h"
#include "ProgramTest.h"
#include "TestGuards.h"
#include "Text.h"
#include "app/AppSchema.h"
#include "app/Wiring.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RunLiveness.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Workspace.h"
#include "reports/WorkSession.h"
#include "shell/AppState.h"
#include "shell/MDI.h"
#include "shell/MainMod.h"
#include "shell/MenuCommands.h"
#include "shell/ProgramSettings.h"
#include "shell/SingleInstance.h"
#include "shell/StartupHooks.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/file.h>

using namespace testing_support;
using namespace shell;

namespace {

// Start-up against a configuration file naming the test database.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState = ProgramState{};
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        const db::ConnectionSettings settings = blankDatabaseSettings();
        if (settings.driver == db::Driver::SQLite)
            body = QStringLiteral("Driver=SQLite;Database=%1;").arg(dir.filePath(QStringLiteral("selvage.db")));
        else
            body = qEnvironmentVariable("SELVAGE_TEST_PG") + QStringLiteral("Schema=%1;").arg(settings.schema);
        writeConfig(QStringLiteral("x\nDatabase\n\"%1\"\nLabel Printer\nfile:/tmp/labels.zpl\n").arg(body));
    }
    void TearDown() override
    {
        resetProgram();
        AppState = ProgramState{};
    }
    void writeConfig(const QString& text)
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QString configPath() const { return dir.filePath(QStringLiteral("config.txt")); }
    StartResult start()
    {
        StartOptions o;
        o.configPath = configPath();
        return Main(o, app::schema(), app::SchemaVersion);
    }
    QStringList childWindows() const
    {
        QStringList names;
        for (QMdiSubWindow* sub : ui::Workspace::area()->subWindowList())
            names << sub->widget()->objectName();
        return names;
    }

    QTemporaryDir dir, runtime;
    QString body;
    ScriptedMessages messages;
};

TEST_F(Startup, NewDatabaseOpensLockedMainWindowWithCompanyAndFirstAdministratorWindows)
{
    ASSERT_EQ(start(), StartResult::Running);
    EXPECT_EQ(AppState.ConfigConnectionString, body);
    EXPECT_EQ(AppState.LabelPrinterName, QStringLiteral("file:/tmp/labels.zpl"));
    EXPECT_EQ(AppState.PastDueDays, 10);
    ASSERT_NE(AppState.DatabaseConnection, nullptr);
    // The database holds the rows it must, and no company row yet.
    EXPECT_EQ(db::scalar(*AppState.DatabaseConnection, QStringLiteral("SELECT COUNT(*) FROM \"user\" WHERE ID IN (34, 98)")).toInt(), 2);
    EXPECT_EQ(db::scalar(*AppState.DatabaseConnection, QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(), 0);

    MDI* mdi = MDI::instance();
    ASSERT_NE(mdi, nullptr);
    EXPECT_TRUE(mdi->isVisible());
    // A SQLite file made by this start is named in the title, so a mistyped path shows.
    if (AppState.DatabaseConnection->driver() == db::Driver::SQLite)
        EXPECT_EQ(mdi->windowTitle(),
                  QStringLiteral(" QUILLON Loomhall - BRX - new database %1").arg(dir.filePath(QStringLiteral("selvage.db"))));
    else
        EXPECT_EQ(mdi->windowTitle(), QStringLiteral(" QUILLON Loomhall - BRX"));
    for (QAction* a : mdi->menuControls())
        EXPECT_EQ(a->isEnabled(), a->objectName() == QStringLiteral("File") || a->objectName() == QStringLiteral("Exit"))
            << a->objectName().toStdString();
    // Nobody can log in yet: the first administrator is asked for before the login.
    EXPECT_EQ(childWindows(), (QStringList{QStringLiteral("frmCompanyInfo"), QStringLiteral("frmFirstAdministrator")}));
    EXPECT_EQ(AppState.CompanyName, QString());
    EXPECT_EQ(AppState.InvoicePrintQty, 0);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Startup, WithoutACompanyRowTheMainWindowShowsLockedBeforeTheSingleInstanceGuard)
{
    // A copy that the guard will refuse shows its main window with the
    // company window: nothing in its menu may be usable meanwhile.
    QStringList enabledWhenShown;
    StartupHooks::onOpenCompanySettings = [&](MDI* mdi) {
        EXPECT_TRUE(mdi->isVisible());
        for (QAction* a : mdi->menuControls())
            if (a->isEnabled())
                enabledWhenShown << a->objectName();
    };
    const StartResult result = start();
    StartupHooks::onOpenCompanySettings = {};
    ASSERT_EQ(result, StartResult::Running);
    EXPECT_EQ(enabledWhenShown, (QStringList{QStringLiteral("File"), QStringLiteral("Exit")}));
}

TEST_F(Startup, CompanyRowIsCachedAndOnlyTheLoginWindowOpens)
{
    ASSERT_EQ(start(), StartResult::Running);
    db::exec(*AppState.DatabaseConnection,
             QStringLiteral("INSERT INTO Company (Name, City, KeyPressDelay, ImageDirectory, InvoicePrintQty, PackingSlipPrintQty) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("Bolt & Bobbin"), QVariant(), 1.5, QVariant(), 2, 3});
    db::exec(*AppState.DatabaseConnection,
             QStringLiteral("INSERT INTO \"user\" (Name, Username, Password, Type, Inactive) VALUES (?, ?, ?, ?, ?)"),
             {QStringLiteral("Ada"), QStringLiteral("ada"), QStringLiteral("pw"), QStringLiteral("Admin"), 0});
    resetProgram();
    AppState = ProgramState{};

    ASSERT_EQ(start(), StartResult::Running);
    EXPECT_EQ(MDI::instance()->windowTitle(), QStringLiteral(" QUILLON Loomhall - BRX"));
    EXPECT_EQ(AppState.CompanyName, QStringLiteral("Bolt & Bobbin"));
    EXPECT_EQ(AppState.CompanyCity, QString());
    EXPECT_DOUBLE_EQ(AppState.KeyPressDelay, 1.5);
    EXPECT_FALSE(AppState.ImageDirectory.has_value());
    EXPECT_EQ(AppState.InvoicePrintQty, 2);
    EXPECT_EQ(AppState.PackingSlipPrintQty, 3);
    EXPECT_EQ(AppState.SalesOrderPrintQty, 0);
    EXPECT_EQ(childWindows(), QStringList{QStringLiteral("frmLogin")});
}

TEST_F(Startup, SecondCopyIsRefused)
{
    ASSERT_EQ(start(), StartResult::Running);
    MDI* first = MDI::instance();
    // A second copy on the same session and database, while the first holds
    // its lock, however its configuration spells the database.
    if (body.contains(QStringLiteral("SQLite")))
        writeConfig(QStringLiteral("x\nDatabase\nDriver=SQLite;Database=%1/./selvage.db;\n").arg(dir.path()));
    messages.answerOk(QStringLiteral("This application is already running."));
    EXPECT_EQ(start(), StartResult::Refused);
    EXPECT_EQ(messages.last().title, QStringLiteral("Application Already Running"));
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_EQ(MDI::instance(), first);
}

TEST_F(Startup, UnusableConfigurationOrDatabaseStopsNamingItAndWritesNothing)
{
    // A file that is not a database must come out of a failed start unchanged.
    const QString notADatabase = dir.filePath(QStringLiteral("notes.db"));
    const QByteArray notes("These are not the droids.\n");
    {
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(notes);
    }
    QDir(dir.path()).mkpath(QStringLiteral("folder.txt"));
    struct Case {
        const char* name;
        QString config;     // the file's text; empty: `path` is used as it is
        QString path;       // the configuration file named with --config
        QString named;      // what the message must name
    };
    const Case cases[] = {
        {"fewer than three fields", qs("x\nonly a label\n"), configPath(), configPath()},
        {"no such file", {}, dir.filePath(qs("missing.txt")), dir.filePath(qs("missing.txt"))},
        {"a folder", {}, dir.filePath(qs("folder.txt")), dir.filePath(qs("folder.txt"))},
        {"unknown driver", qs("x\nDatabase\nDriver=Oracle;Database=s;\n"), configPath(), configPath()},
        {"file in a missing folder", qs("x\nDatabase\nDriver=SQLite;Database=/no/such/folder/s.db;\n"), configPath(),
         qs("/no/such/folder/s.db: the folder /no/such/folder does not exist.")},
        {"no server listening", qs("x\nDatabase\nDriver=PostgreSQL;Server=127.0.0.1;Port=1;Database=books;UID=clerk;\n"),
         configPath(), qs("books on 127.0.0.1:1")},
        {"not a database", qs("x\nDatabase\nDriver=SQLite;Database=%1;\n").arg(notADatabase), configPath(), notADatabase},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.config.isEmpty())
            writeConfig(k.config);
        messages.answerOk(k.named);
        StartOptions o;
        o.configPath = k.path;
        EXPECT_EQ(Main(o, app::schema(), app::SchemaVersion), StartResult::Failed);
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(AppState.DatabaseConnection, nullptr);
        EXPECT_EQ(MDI::instance(), nullptr);
    }
    QFile f(notADatabase);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), notes);
}

// The configured body without its final ';' opens the database it names,
// with the program's password: no file "selvage.dbPWD=QZJ" beside it, no
// user or schema with the clause run into its name.
TEST_F(Startup, ABodyWithoutItsFinalSemicolonOpensTheDatabaseItNames)
{
    const QString configured = body;
    body.chop(1);
    writeConfig(QStringLiteral("x\nDatabase\n\"%1\"\n").arg(body));
    ASSERT_EQ(start(), StartResult::Running);
    const db::ConnectionSettings& opened = AppState.DatabaseConnection->settings();
    const db::ConnectionSettings expected = *db::ConnectionSettings::parse(configured + QString::fromLatin1(db::PasswordClause));
    EXPECT_EQ(opened.database, expected.database);
    EXPECT_EQ(opened.user, expected.user);
    EXPECT_EQ(opened.schema, expected.schema);
    EXPECT_EQ(opened.password, QStringLiteral("QZJ"));
    for (const QString& file : QDir(dir.path()).entryList(QDir::Files))
        EXPECT_TRUE(file == QStringLiteral("config.txt") || file.startsWith(QStringLiteral("selvage.db"))) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("selvage.dbPWD=QZJ"))));
}

TEST_F(Startup, DatabaseOfANewerProgramIsLeftAsItIs)
{
    ASSERT_EQ(start(), StartResult::Running);
    db::Connection& c = *AppState.DatabaseConnection;
    db::exec(c, QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {app::SchemaVersion + 1});
    db::DropTable(c, QStringLiteral("Zone"));
    resetProgram();
    AppState = ProgramState{};

    const db::ConnectionSettings settings = *db::ConnectionSettings::parse(db::withPasswordClause(body));
    messages.answerOk(settings.describe());
    EXPECT_EQ(start(), StartResult::Failed);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("newer version"))) << messages.last().text.toStdString();

    // Nothing was created or upgraded: the missing table stays missing.
    db::Connection check;
    check.open(settings);
    EXPECT_FALSE(db::existingTables(check).contains(QStringLiteral("zone")));
    EXPECT_EQ(db::storedSchemaVersion(check), app::SchemaVersion + 1);
}

// A database of the oldest schema the program reads is upgraded at start,
// one way: the older program refuses it afterwards. A SQLite file is first
// copied beside it, as it was, which the older program still opens; the
// start says where the copy is. A PostgreSQL database, which no copy of a
// file backs up, is upgraded as it is (the README says to pg_dump it first).
TEST_F(Startup, AnUpgradeFromTheOldestSchemaKeepsACopyOfASQLiteFileAndSaysWhere)
{
    const db::ConnectionSettings settings = *db::ConnectionSettings::parse(db::withPasswordClause(body));
    {
        db::Connection older;
        older.open(settings);
        db::ensureSchema(older, oldestSchema(), OldestSchemaVersion);
        db::exec(older, QStringLiteral("INSERT INTO Company (Name) VALUES (?)"), {QStringLiteral("Bolt & Bobbin")});
        db::exec(older, QStringLiteral("INSERT INTO Location (Name) VALUES (?)"), {QStringLiteral("Main Warehouse")});
    }
    const bool sqlite = settings.driver == db::Driver::SQLite;
    const QString copy = dir.filePath(QStringLiteral("selvage-v1-%1.db").arg(core::Clock::today().toString(Qt::ISODate)));

    ::testing::internal::CaptureStderr();
    const StartResult result = start();
    const QString told = QString::fromStdString(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(result, StartResult::Running) << told.toStdString();
    const QString said = QStringLiteral("The database was upgraded to this version of the program; a copy of it as it "
                                        "was is kept in %1.").arg(copy);
    EXPECT_EQ(told.contains(said), sqlite) << told.toStdString();
    EXPECT_EQ(MDI::instance()->statusBar()->currentMessage(), sqlite ? said : QString());
    EXPECT_EQ(db::storedSchemaVersion(*AppState.DatabaseConnection), app::SchemaVersion);
    EXPECT_EQ(db::scalar(*AppState.DatabaseConnection, QStringLiteral("SELECT Name FROM Company")).toString(),
              QStringLiteral("Bolt & Bobbin"));
    resetProgram();

    // The older program: the upgraded database is refused, the copy opens.
    {
        db::Connection upgraded;
        upgraded.open(settings);
        EXPECT_THROW(db::ensureSchema(upgraded, oldestSchema(), OldestSchemaVersion), db::Error);
    }
    EXPECT_EQ(QFileInfo::exists(copy), sqlite);
    if (sqlite) {
        EXPECT_EQ(testing_support::fileMode(copy), QStringLiteral("600"));
        db::ConnectionSettings kept = settings;
        kept.database = copy;
        db::Connection older;
        older.open(kept);
        db::ensureSchema(older, oldestSchema(), OldestSchemaVersion);
        EXPECT_EQ(db::storedSchemaVersion(older), OldestSchemaVersion);
        EXPECT_EQ(db::scalar(older, QStringLiteral("SELECT Name FROM Company")).toString(), QStringLiteral("Bolt & Bobbin"));
        EXPECT_EQ(db::scalar(older, QStringLiteral("SELECT Name FROM Location")).toString(), QStringLiteral("Main Warehouse"));
        EXPECT_FALSE(db::existingTables(older).contains(QStringLiteral("orders")));
    }

    // The next start finds it current: no copy, no word.
    AppState = ProgramState{};
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(start(), StartResult::Running);
    EXPECT_FALSE(QString::fromStdString(::testing::internal::GetCapturedStderr()).contains(QStringLiteral("upgraded")));
    const QStringList kept = sqlite ? QStringList{QFileInfo(copy).fileName(), QStringLiteral("selvage.db")} : QStringList();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.db")}, QDir::Files), kept);
}

// The bytes of a file, to see it unchanged.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An upgrade that cannot keep its copy of the SQLite file first (the disk
// full: no file may grow past 40 KB while it runs, which the database file
// already is) does not run: the start stops, saying why, and the database
// file is as it was, byte for byte, with no copy and no part of one beside it.
TEST_F(Startup, AnUpgradeWhoseCopyCannotBeWrittenLeavesTheDatabaseAsItWas)
{
    const QString file = dir.filePath(QStringLiteral("selvage.db"));
    const db::ConnectionSettings settings = *db::targetSettings(file);
    {
        // The version before this one: the whole schema, which fills the file
        // past what the limit below lets a copy of it grow to.
        db::Connection older;
        older.open(settings);
        db::ensureSchema(older, app::schema(), app::SchemaVersion - 1);
        db::exec(older, QStringLiteral("INSERT INTO Company (Name) VALUES (?)"), {QStringLiteral("Łódź Textiles")});
    }
    writeConfig(QStringLiteral("x\nDatabase\n\"Driver=SQLite;Database=%1;\"\n").arg(file));
    const QByteArray before = bytesOf(file);
    ASSERT_GT(before.size(), 80 * 1024);

    messages.answerOk(QStringLiteral("it is to be upgraded, and a copy of it as it is could not be kept first: "));
    StartResult result;
    {
        // SQLite's -shm file takes 32 KB.
        FileSizeLimit full(40 * 1024);
        result = start();
    }
    EXPECT_EQ(result, StartResult::Failed);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("Nothing was changed."))) << messages.last().text.toStdString();
    EXPECT_EQ(AppState.DatabaseConnection, nullptr);
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("config.txt"), QStringLiteral("selvage.db")}));
    db::Connection check;
    check.open(settings);
    EXPECT_EQ(db::storedSchemaVersion(check), app::SchemaVersion - 1);
}

// What copies, backups and upgrades killed half-way left beside the
// configured SQLite file goes at the next start, which says so: their part
// files and what SQLite kept beside them. A part file that another run still
// writes (it holds its lock), and another file's, stay.
TEST_F(Startup, ScrapsOfACopyKilledHalfWayGoAtTheNextStart)
{
    const QString file = dir.filePath(QStringLiteral("selvage.db"));
    writeConfig(QStringLiteral("x\nDatabase\n\"Driver=SQLite;Database=%1;\"\n").arg(file));
    const QStringList scraps{QStringLiteral("selvage.db.a1B2c3.part"), QStringLiteral("selvage.db.a1B2c3.part-wal"),
                             QStringLiteral("selvage.db.Zz9Yy8.part-journal"),
                             QStringLiteral("selvage-v20-2026-12-14.db.Q1w2E3.part"),
                             QStringLiteral("selvage-v20-2026-12-14-2.db.Q1w2E3.part-journal")};
    const QStringList kept{QStringLiteral("books.db.a1B2c3.part"), QStringLiteral("selvage.db.Held01.part"),
                           QStringLiteral("selvage.db.Held01.part-wal"), QStringLiteral("selvage.db.part")};
    for (const QString& name : scraps + kept) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    QFile held(dir.filePath(QStringLiteral("selvage.db.Held01.part")));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    ::testing::internal::CaptureStderr();
    const StartResult result = start();
    const QString told = QString::fromStdString(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(result, StartResult::Running) << told.toStdString();
    for (const QString& name : scraps) {
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("selvage: Removed %1, left by a copy that did not finish.\n").arg(dir.filePath(name))))
            << told.toStdString();
    }
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
}

// Another workstation's save holds rows of several tables while this one
// starts: the start reads what it needs and does not wait, and the save
// goes on.
TEST_F(Startup, AStartBesideAnOpenSaveNeitherWaitsNorHoldsItUp)
{
    ASSERT_EQ(start(), StartResult::Running);
    resetProgram();
    AppState = ProgramState{};

    db::Connection other;
    other.open(*db::ConnectionSettings::parse(db::withPasswordClause(body)));
    other.setBusyTimeout(2000);
    db::Transaction save(other);
    db::exec(other, QStringLiteral("INSERT INTO Location (Name) VALUES (?)"), {QStringLiteral("Annex")});
    db::exec(other, QStringLiteral("INSERT INTO Orders (Customer, Status) VALUES (?, ?)"), {QStringLiteral("Cobb"), QStringLiteral("Open")});
    db::exec(other, QStringLiteral("UPDATE Permission SET Name = Name WHERE Name = ?"), {QStringLiteral("Order Entry")});

    ASSERT_EQ(start(), StartResult::Running);
    db::exec(other, QStringLiteral("INSERT INTO Customer (Name) VALUES (?)"), {QStringLiteral("Cobb")});
    save.commit();
    EXPECT_EQ(db::scalar(*AppState.DatabaseConnection, QStringLiteral("SELECT COUNT(*) FROM Location WHERE Name = 'Annex'")).toInt(), 1);
}

// The default database holds every user's password as typed: under a
// desktop's umask (022) its folder, made as the first start needs it, and
// its files are still readable by their owner only.
TEST_F(Startup, WithoutAConfigurationFileTheEmbeddedDefaultIsUsedReadableByItsOwnerOnly)
{
    QTemporaryDir program, configHome, home;
    const QString dataHome = home.filePath(QStringLiteral("share"));
    StartResult result;
    {
        const testing_support::ScopedUmask umask(022);
        testing_support::ScopedEnv config("XDG_CONFIG_HOME", configHome.path().toUtf8());
        testing_support::ScopedEnv data("XDG_DATA_HOME", dataHome.toUtf8());
        StartOptions o;
        o.programDir = program.path();
        result = Main(o, app::schema(), app::SchemaVersion);
    }
    ASSERT_EQ(result, StartResult::Running);
    const QString file = QDir(dataHome).filePath(QStringLiteral("selvage/selvage.db"));
    EXPECT_EQ(AppState.ConfigConnectionString, QStringLiteral("Driver=SQLite;Database=%1;").arg(file));
    EXPECT_EQ(AppState.LabelPrinterName, QString());
    EXPECT_EQ(AppState.DatabaseConnection->driver(), db::Driver::SQLite);
    EXPECT_EQ(testing_support::fileMode(dataHome), QStringLiteral("700"));
    EXPECT_EQ(testing_support::fileMode(QFileInfo(file).path()), QStringLiteral("700"));
    // While the program runs, SQLite's log and its index are there too.
    for (const QString& f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
        EXPECT_EQ(testing_support::fileMode(f), QStringLiteral("600")) << f.toStdString();
}

TEST_F(Startup, ShutDownClosesTheConnection)
{
    ASSERT_EQ(start(), StartResult::Running);
    int ended = 0;
    setShutDownAction([&] { ++ended; });
    ShutDown();
    setShutDownAction({});
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(AppState.DatabaseConnection->isOpen());
}

// The reports' work rows of a run go as it ends, by Exit or by closing the
// window; those of another workstation, which works on, stay.
TEST_F(Startup, ARunsReportWorkRowsGoWithIt)
{
    app::wireProgram();
    const std::optional<db::ConnectionSettings> settings = db::ConnectionSettings::parse(body);
    ASSERT_TRUE(settings);
    db::Connection elsewhere;
    elsewhere.open(*settings);
    db::holdRunKey(elsewhere, QStringLiteral("elsewhere"));
    for (const bool byExit : {true, false}) {
        ASSERT_EQ(start(), StartResult::Running);
        for (const QString& session : {reports::workSession(), QStringLiteral("elsewhere")})
            for (const char* table : {"tmpCustomerStatement", "tmpZuroveAvailInv"})
                db::exec(*AppState.DatabaseConnection,
                         QStringLiteral("INSERT INTO %1 (SessionID) VALUES (?)").arg(QLatin1String(table)), {session});
        if (byExit) {
            setShutDownAction([] {});
            ShutDown();
            setShutDownAction({});
        }
        resetProgram(); // as the program's end does, whichever way it came

        db::Connection after;
        after.open(*settings);
        for (const char* table : {"tmpCustomerStatement", "tmpZuroveAvailInv"}) {
            const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SessionID = ?").arg(QLatin1String(table));
            EXPECT_EQ(db::scalar(after, count, {reports::workSession()}).toInt(), 0) << table;
            EXPECT_EQ(db::scalar(after, count, {QStringLiteral("elsewhere")}).toInt(), byExit ? 1 : 2) << table;
        }
    }
    db::releaseRunKey(elsewhere, QStringLiteral("elsewhere"));
    withdrawMenuCommands();
}

TEST_F(Startup, TheMainWindowOpensMaximisedTheFirstTimeThenWhereItWasLeft)
{
    QFile::remove(MDI::placementFile());
    ASSERT_EQ(start(), StartResult::Running);
    // The window system applies states and sizes when it gets to them, later on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([] { return MDI::instance()->isMaximized(); }));

    const QRect left(40, 50, 700, 500);
    MDI::instance()->showNormal();
    MDI::instance()->setGeometry(left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return MDI::instance()->geometry() == left; }));
    setShutDownAction([] {});
    ShutDown(); // "Exit" keeps the place as closing the window does
    setShutDownAction({});
    resetProgram();
    ASSERT_TRUE(QFileInfo::exists(MDI::placementFile()));

    ASSERT_EQ(start(), StartResult::Running);
    EXPECT_TRUE(QTest::qWaitFor([&] { return MDI::instance()->geometry() == left; }));
    EXPECT_FALSE(MDI::instance()->isMaximized());
    EXPECT_EQ(MDI::instance()->geometry(), left);
}

TEST(SingleInstanceLock, OneRunningCopyPerDatabase)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        SingleInstance running(QStringLiteral("sqlite:/data/a.db"));
        SingleInstance second(QStringLiteral("sqlite:/data/a.db"));
        SingleInstance otherDatabase(QStringLiteral("sqlite:/data/b.db"));
        EXPECT_TRUE(running.acquire());
        EXPECT_FALSE(second.acquire());
        EXPECT_TRUE(otherDatabase.acquire());
    }
    // The copy has ended: the next one runs.
    SingleInstance next(QStringLiteral("sqlite:/data/a.db"));
    EXPECT_TRUE(next.acquire());
}

class UserDefaults : public ProgramTest {};

TEST_F(UserDefaults, LoadUserDefaultsReadsLocationAndSalesType)
{
    const qint64 loc = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Location (Name) VALUES (?)"), {QStringLiteral("Main Warehouse")});
    db::exec(conn(), QStringLiteral("INSERT INTO \"user\" (Name, Username, DefaultLocationID, DefaultSalesType) VALUES (?, ?, ?, ?)"),
             {QStringLiteral("Ann"), QStringLiteral("ann"), loc, QStringLiteral("Regular")});
    db::exec(conn(), QStringLiteral("INSERT INTO \"user\" (Name, Username, DefaultLocationID) VALUES (?, ?, ?)"),
             {QStringLiteral("Bob"), QStringLiteral("bob"), 9999});

    AppState.CurrentUserName = QStringLiteral("ANN ");
    LoadUserDefaults();
    EXPECT_EQ(AppState.DefaultLocationName, QStringLiteral("Main Warehouse"));
    EXPECT_EQ(AppState.DefaultSalesType, QStringLiteral("Regular"));

    // A location ID with no row gives an empty location; no user row changes nothing.
    AppState.CurrentUserName = QStringLiteral("bob");
    LoadUserDefaults();
    EXPECT_EQ(AppState.DefaultLocationName, QString());
    EXPECT_EQ(AppState.DefaultSalesType, QString());
    AppState.DefaultSalesType = QStringLiteral("Container");
    AppState.CurrentUserName = QStringLiteral("nobody");
    LoadUserDefaults();
    EXPECT_EQ(AppState.DefaultSalesType, QStringLiteral("Container"));
}

} // namespace
