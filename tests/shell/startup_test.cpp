#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "platform/db/Query.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MDI.h"
#include "shell/MainMod.h"
#include "shell/ProgramSettings.h"

#include <QAction>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        const db::ConnectionSpec spec = blankDatabaseSpec();
        if (spec.driver == db::Driver::SQLite)
            body = QStringLiteral("Driver=SQLite;Database=%1;").arg(dir.filePath(QStringLiteral("selvage.db")));
        else
            body = qEnvironmentVariable("SELVAGE_TEST_PG") + QStringLiteral("Schema=%1;").arg(spec.schema);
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
    // A second copy on the same session and database, while the first holds its lock.
    ProgramState firstState = AppState;
    messages.answerOk(QStringLiteral("This application is already running."));
    StartOptions o;
    o.configPath = configPath();
    EXPECT_EQ(Main(o, app::schema(), app::SchemaVersion), StartResult::Refused);
    EXPECT_EQ(messages.last().title, QStringLiteral("Application Already Running"));
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_EQ(MDI::instance(), first);
    Q_UNUSED(firstState);
}

TEST_F(Startup, UnusableConfigurationOrDatabaseFailsNamingIt)
{
    writeConfig(QStringLiteral("x\nonly a label\n"));
    messages.answerOk(configPath());
    EXPECT_EQ(start(), StartResult::Failed);
    EXPECT_EQ(MDI::instance(), nullptr);

    writeConfig(QStringLiteral("x\nDatabase\nDriver=SQLite;Database=/no/such/folder/s.db;\n"));
    messages.answerOk(QStringLiteral("/no/such/folder/s.db"));
    EXPECT_EQ(start(), StartResult::Failed);
    EXPECT_EQ(AppState.DatabaseConnection, nullptr);
}

class UserDefaults : public DbTest {};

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
