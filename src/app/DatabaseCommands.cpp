#include "app/DatabaseCommands.h"

#include "app/AppSchema.h"
#include "ledger/InventoryRebuild.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseCopy.h"
#include "platform/db/DbError.h"
#include "platform/db/Interruption.h"
#include "platform/db/PartFile.h"
#include "shell/Config.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <optional>

namespace app {

namespace {

// A table of this many rows or more is told about as its rows are written.
constexpr qint64 LargeTable = 10000;

QString count(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

QString seconds(const QElapsedTimer& t)
{
    return QString::number(double(t.elapsed()) / 1000.0, 'f', 1);
}

void say(QTextStream& stream, const QString& line)
{
    stream << line << Qt::endl;
}

// Not a plain success: said whether asked or not.
void sayRemoved(QTextStream& err, const QStringList& scraps)
{
    for (const QString& scrap : scraps)
        say(err, QStringLiteral("selvage: Removed %1, left by a copy that did not finish.").arg(QDir::toNativeSeparators(scrap)));
}

// The database the configuration names; nothing, the reason said, when it
// cannot be used or is a SQLite file that is not there (which a start would
// make, empty).
std::optional<db::ConnectionSettings> databaseToWorkOn(const QString& configPath, const QString& programDir,
                                                       const QString& nothingDone, QTextStream& err)
{
    QString error;
    std::optional<db::ConnectionSettings> settings;
    if (const auto config = shell::loadStartConfig(configPath, programDir, &error))
        settings = shell::configuredDatabase(*config, &error);
    if (!settings) {
        say(err, QStringLiteral("selvage: %1").arg(error));
        return std::nullopt;
    }
    if (settings->isSqliteFile() && !QFileInfo(settings->database).isFile()) {
        say(err, QStringLiteral("selvage: No database at %1: %2")
                     .arg(QDir::toNativeSeparators(QFileInfo(settings->database).absoluteFilePath()), nothingDone));
        return std::nullopt;
    }
    return settings;
}

// What the copy's checks found, in words.
QString checkedText(const db::CopyReport& report, const QString& from)
{
    qint64 differing = 0;
    QStringList which;
    for (const auto& [figure, rows] : report.checked) {
        differing += rows;
        if (rows > 0)
            which << QStringLiteral("%1 %2").arg(figure, count(rows));
    }
    if (differing == 0)
        return QStringLiteral("Every stored figure equals what \"Rebuild Inventory Numbers\" computes, in the copy as in %1.")
            .arg(from);
    return QStringLiteral("As in %1, stored figures of %2 rows differ from what \"Rebuild Inventory Numbers\" computes "
                          "(%3): run it on the copy.")
        .arg(from, count(differing), which.join(QStringLiteral(", ")));
}

int copyDatabase(const db::ConnectionSettings& from, const QString& targetText, QTextStream& out, QTextStream& err)
{
    QString error;
    const std::optional<db::ConnectionSettings> to = db::targetSettings(targetText, &error);
    if (!to) {
        say(err, QStringLiteral("selvage: --copy-database: %1").arg(error));
        return CommandBadArguments;
    }
    // A new SQLite file is written under a name of its own and given its
    // name once the copy is complete: a copy killed half-way leaves no
    // empty database there, which a start would open without a word.
    const bool newFile = to->isSqliteFile() && !QFileInfo::exists(to->database);
    QElapsedTimer took;
    took.start();
    db::InterruptGuard interrupted(QStringLiteral("selvage: Interrupted (%1): nothing was copied."));
    std::optional<db::PartFile> part;
    QString message;
    try {
        db::ConnectionSettings into = *to;
        if (newFile) {
            sayRemoved(err, db::removeLeftoverPartsOf(to->database));
            part.emplace(to->database);
            into.database = part->partPath();
        }
        db::Connection source;
        source.open(from);
        db::Connection target;
        target.open(into);
        say(err, QStringLiteral("selvage: Copying %1 into %2.").arg(from.describe(), to->describe()));
        db::CopyOptions options;
        options.check = &ledger::figuresDifferingFromRebuild;
        QElapsedTimer lastSaid;
        options.progress = [&](const QString& table, qint64 done, qint64 total) {
            if (total < LargeTable || (done < total && lastSaid.isValid() && lastSaid.elapsed() < 1000))
                return;
            lastSaid.start();
            say(err, QStringLiteral("selvage: %1: %2 of %3 rows").arg(table, count(done), count(total)));
        };
        // A server's copy stays once committed; a file's only once it has
        // its name.
        options.committed = [&] {
            if (!part)
                interrupted.say(QStringLiteral("selvage: Interrupted (%1) once the copy was complete, before the "
                                               "planner's statistics of it were made: run ANALYZE on it before the "
                                               "workstations use it."));
        };
        const db::CopyReport report = db::copyDatabase(source, target, app::schema(), app::SchemaVersion, options);
        // Closed first: SQLite puts what its -wal file holds into the file.
        target.close();
        if (part)
            part->publish();
        if (!report.notCopied.isEmpty())
            say(err, QStringLiteral("selvage: Not the program's, and not copied: %1.").arg(report.notCopied.join(QStringLiteral(", "))));
        for (const QString& changed : report.changed)
            say(err, QStringLiteral("selvage: %1").arg(changed));
        if (!report.notAnalyzed.isEmpty())
            say(err, QStringLiteral("selvage: The copy is complete, but the planner's statistics of it were not made (%1): "
                                    "run ANALYZE on it before the workstations use it.")
                         .arg(report.notAnalyzed));
        say(out, QStringLiteral("Copied %1 tables, %2 rows, from %3 into %4 in %5 s.")
                     .arg(count(report.rows.size()), count(report.totalRows()), from.describe(), to->describe(), seconds(took)));
        say(out, QStringLiteral("Every table holds as many rows in the copy as in %1.").arg(from.describe()));
        say(out, checkedText(report, from.describe()));
        return CommandDone;
    } catch (const db::Error& e) {
        message = e.message();
    }
    // The copy's messages name the file by the name it was to have.
    if (part)
        message.replace(part->partPath(), to->describe());
    if (!message.contains(QStringLiteral("othing was copied")))
        message += QStringLiteral(" Nothing was copied.");
    say(err, QStringLiteral("selvage: %1").arg(message));
    return CommandNotDone;
}

// The command that backs up a PostgreSQL database, for the message that
// says to use it. The dump holds every user's password: it is made
// readable by its owner only, as the SQLite backups are.
QString pgDumpCommand(const db::ConnectionSettings& s, const QString& file)
{
    QStringList args{QStringLiteral("pg_dump --format=custom")};
    if (!s.server.isEmpty())
        args << QStringLiteral("--host=") + s.server;
    if (s.port)
        args << QStringLiteral("--port=%1").arg(s.port);
    if (!s.user.isEmpty())
        args << QStringLiteral("--username=") + s.user;
    if (!s.schema.isEmpty())
        args << QStringLiteral("--schema=") + s.schema;
    args << QStringLiteral("--file=") + file << s.database;
    return QStringLiteral("(umask 077 && %1)").arg(args.join(u' '));
}

// pg_dump's custom format is no SQLite file: the name it is suggested under
// says so, as the README's does.
QString dumpFileName(const QString& file)
{
    if (file.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        return file.left(file.size() - 3) + QStringLiteral(".dump");
    return file;
}

// The folders missing above a backup's file, made as the data folder is:
// readable by their owner only, since the backups hold the business and
// its passwords. An evening's backup into a folder nobody made yet must not
// fail every evening unseen.
void makeBackupFolder(const QString& file, bool verbose, QTextStream& err)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        return;
    QStringList missing;
    for (QString f = folder; !QFileInfo::exists(f) && !f.isEmpty() && f != QStringLiteral("/");
         f = QFileInfo(f).absolutePath())
        missing.prepend(f);
    for (const QString& f : missing)
        if (!QDir().mkdir(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return; // the backup names the folder it could not write into
    if (verbose)
        say(err, QStringLiteral("selvage: Made the folder %1 for the backup, readable by its owner only.")
                 .arg(QDir::toNativeSeparators(folder)));
}

int backUp(const db::ConnectionSettings& database, const QString& file, bool verbose, QTextStream& out, QTextStream& err)
{
    if (database.driver != db::Driver::SQLite || !database.isSqliteFile()) {
        say(err, QStringLiteral("selvage: The database %1 is kept by a PostgreSQL server: back it up there with "
                                "pg_dump (README, \"Backing up\"), for example: %2")
                     .arg(database.describe(), pgDumpCommand(database, dumpFileName(file))));
        return CommandNotDone;
    }
    QElapsedTimer took;
    took.start();
    db::InterruptGuard interrupted(QStringLiteral("selvage: Interrupted (%1): nothing was written."));
    try {
        db::Connection c;
        c.open(database);
        makeBackupFolder(file, verbose, err);
        // What backups killed half-way left in the folder goes, whatever
        // name it was for: with a new name every evening, nothing else
        // would ever remove it.
        sayRemoved(err, db::removeLeftoverPartsIn(QFileInfo(file).absolutePath()));
        db::backUpSqlite(c, file);
    } catch (const db::Error& e) {
        say(err, QStringLiteral("selvage: %1").arg(e.message()));
        return CommandNotDone;
    }
    if (verbose)
        say(out, QStringLiteral("Backed up %1 into %2 in %3 s.")
                 .arg(database.describe(), QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()), seconds(took)));
    return CommandDone;
}

} // namespace

void DatabaseOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOption(copy);
    parser.addOption(backup);
    parser.addOption(verbose);
}

bool DatabaseOptions::given(const QCommandLineParser& parser) const
{
    return parser.isSet(copy) || parser.isSet(backup);
}

QString misplacedOption(const QCommandLineParser& parser, const DatabaseOptions& options)
{
    if (parser.isSet(options.verbose) && !options.given(parser))
        return QStringLiteral("--verbose goes with --backup or --copy-database.");
    return {};
}

int runDatabaseCommand(const QCommandLineParser& parser, const DatabaseOptions& options, const QString& configPath,
                       const QString& programDir, QTextStream& out, QTextStream& err)
{
    const bool copy = parser.isSet(options.copy);
    if (copy && parser.isSet(options.backup)) {
        say(err, QStringLiteral("selvage: Give --copy-database or --backup, not both."));
        return CommandBadArguments;
    }
    const auto database = databaseToWorkOn(configPath, programDir,
                                           copy ? QStringLiteral("nothing was copied.") : QStringLiteral("nothing was written."), err);
    if (!database)
        return CommandNotDone;
    return copy ? copyDatabase(*database, parser.value(options.copy), out, err)
                : backUp(*database, parser.value(options.backup), parser.isSet(options.verbose), out, err);
}

} // namespace app
