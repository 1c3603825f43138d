#include "shell/MainMod.h"

#include "platform/core/Clock.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"
#include "platform/db/WritableFile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/Config.h"
#include "shell/MDI.h"
#include "shell/ProgramSettings.h"
#include "shell/SingleInstance.h"
#include "shell/StartupHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cstdio>
#include <memory>

namespace shell {

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<SingleInstance> g_instanceLock;
QPointer<MDI> g_mainWindow;
std::function<void()> g_shutDownAction;
std::function<void(db::Connection&)> g_atStart;
std::function<void(db::Connection&)> g_beforeClose;

// The run's last work on the connection, then the connection closed. A
// database that fails then does not keep the program from ending.
void closeConnection()
{
    if (!g_connection || !g_connection->isOpen())
        return;
    if (g_beforeClose) {
        try {
            g_beforeClose(*g_connection);
        } catch (const db::Error&) {
        }
    }
    g_connection->close();
}

StartResult fail(const QString& message)
{
    std::fprintf(stderr, "selvage: %s\n", qPrintable(message));
    ui::Messages::exclamation(message, QStringLiteral("Selvage"));
    return StartResult::Failed;
}

// The database opened but cannot serve this program: the connection goes, and
// the message names the database.
StartResult failOnDatabase(const db::ConnectionSettings& settings, const db::Error& e)
{
    AppState.DatabaseConnection = nullptr;
    g_connection.reset();
    return fail(QStringLiteral("The database %1 cannot be used: %2").arg(settings.describe(), e.message()));
}

// What an upgrade of a SQLite file says, naming the copy it kept.
QString upgradedText(const QString& copy)
{
    return QStringLiteral("The database was upgraded to this version of the program; a copy of it as it was is kept in %1.")
        .arg(QDir::toNativeSeparators(copy));
}

MDI* mainWindow()
{
    if (!g_mainWindow) {
        g_mainWindow = new MDI();
        g_mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Locked from the start: with no Company row the window shows before
        // the menu lock of the start-up order, and nobody has logged in.
        g_mainWindow->lockMenu();
        StartupHooks::mainWindowCreated(g_mainWindow);
        g_mainWindow->showAtLastPlace();
    }
    return g_mainWindow;
}

} // namespace

StartResult Main(const StartOptions& options, const db::Schema& schema, int schemaVersion)
{
    ProgramState& s = AppState;

    // 1. The configuration.
    QString error;
    const auto config = loadStartConfig(options.configPath, options.programDir, &error);
    if (!config)
        return fail(error);
    s.ConfigFilePath = config->path;
    s.ConfigConnectionString = config->values.connectionBody;
    s.LabelPrinterName = config->values.labelPrinterName;

    // 2. The database, created or upgraded to this program's schema.
    const auto settings = configuredDatabase(*config, &error);
    if (!settings)
        return fail(error);
    if (settings->isSqliteFile()) {
        // SQLite opens a file it may not write without a word and refuses
        // the first save: the start stops instead, as for a missing folder.
        if (const QString why = db::whyNotWritable(settings->database); !why.isEmpty())
            return fail(QStringLiteral("Cannot open the database %1: %2").arg(settings->describe(), why));
        // A copy into this file, or one kept before its upgrade, killed
        // half-way left its part file beside it.
        for (const QString& scrap : db::removeScrapsBeside(settings->database))
            std::fprintf(stderr, "selvage: Removed %s, left by a copy that did not finish.\n",
                         qPrintable(QDir::toNativeSeparators(scrap)));
    }
    // A SQLite file that is not there yet is made now: say which, so a
    // mistyped path is seen at once rather than as an empty database.
    QString newFile;
    if (settings->isSqliteFile() && !QFileInfo::exists(settings->database))
        newFile = QDir::toNativeSeparators(QFileInfo(settings->database).absoluteFilePath());
    try {
        g_connection = std::make_unique<db::Connection>();
        g_connection->open(*settings);
    } catch (const db::Error& e) {
        g_connection.reset();
        return fail(e.message());
    }
    // An upgrade is one-way: an older program refuses the database after it.
    // A SQLite file is copied first, as it stands; an upgrade that cannot
    // keep its copy does not run.
    QString keptCopy;
    try {
        keptCopy = db::keepCopyBeforeUpgrade(*g_connection, schemaVersion, core::Clock::today());
    } catch (const db::Error& e) {
        return failOnDatabase(*settings, db::Error(QStringLiteral("it is to be upgraded, and a copy of it as it is "
                                                                  "could not be kept first: %1 Nothing was changed.")
                                                       .arg(e.message())));
    }
    try {
        // One transaction: a database that cannot take this program's tables
        // is left exactly as it was.
        db::ensureSchema(*g_connection, schema, schemaVersion);
    } catch (const db::Error& e) {
        return failOnDatabase(*settings, e);
    }
    s.DatabaseConnection = g_connection.get();
    if (!newFile.isEmpty())
        std::fprintf(stderr, "selvage: Creating the new database file %s.\n", qPrintable(newFile));
    const QString upgraded = keptCopy.isEmpty() ? QString() : upgradedText(keptCopy);
    if (!upgraded.isEmpty())
        std::fprintf(stderr, "selvage: %s\n", qPrintable(upgraded));

    // 3. The company settings; with no Company row its window opens.
    try {
        if (!LoadCompanySettings())
            StartupHooks::openCompanySettings(mainWindow());
    } catch (const db::Error& e) {
        return failOnDatabase(*settings, e);
    }

    // 4. The constants.
    s.PastDueDays = 10;
    s.OrderCopyPending = false;
    s.PurchaseOrderCopyPending = false;

    // 5. One copy per session and database.
    auto lock = std::make_unique<SingleInstance>(settings->identity());
    if (!lock->acquire()) {
        ui::Messages::ok(QStringLiteral("This application is already running."), QStringLiteral("Application Already Running"));
        return StartResult::Refused;
    }
    g_instanceLock = std::move(lock);
    if (g_atStart) {
        try {
            g_atStart(*g_connection);
        } catch (const db::Error& e) {
            std::fprintf(stderr, "selvage: %s\n", qPrintable(e.message()));
        }
    }

    // 6.-10. The locked main window and the login window, under the hourglass.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MDI* mdi = mainWindow();
    if (!newFile.isEmpty())
        mdi->setWindowTitle(mdi->windowTitle() + QStringLiteral(" - new database %1").arg(newFile));
    mdi->lockMenu();
    if (!upgraded.isEmpty())
        ui::Workspace::showStatus(upgraded);
    StartupHooks::beforeLogin(mdi);
    StartupHooks::showLogin(mdi);
    QApplication::restoreOverrideCursor();
    return StartResult::Running;
}

void ShutDown()
{
    if (g_mainWindow)
        g_mainWindow->keepPlace();
    closeConnection();
    if (g_shutDownAction) {
        g_shutDownAction();
        return;
    }
    // Ends every event loop at once; no window is asked.
    QCoreApplication::exit(0);
}

void exitProgram()
{
    if (ui::Workspace::settleChangedWork())
        ShutDown();
}

void setShutDownAction(std::function<void()> action)
{
    g_shutDownAction = std::move(action);
}

void setAtStart(std::function<void(db::Connection&)> work)
{
    g_atStart = std::move(work);
}

void setBeforeClose(std::function<void(db::Connection&)> work)
{
    g_beforeClose = std::move(work);
}

void resetProgram()
{
    if (g_mainWindow) {
        ui::Workspace::setArea(nullptr);
        delete g_mainWindow.data();
    }
    closeConnection();
    g_instanceLock.reset();
    AppState.DatabaseConnection = nullptr;
    g_connection.reset();
}

} // namespace shell
