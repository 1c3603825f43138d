#include "platform/db/Connection.h"
#include "platform/db/DriverLibrary.h"
#include "platform/db/LogCopy.h"
#include "platform/db/SqliteSetting.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <utility>

#include <sys/statvfs.h>

namespace db {

namespace {
QAtomicInt g_connectionCounter;

// Less room than this left on the disk after a write failed: the disk is
// full. SQLite writes a page, a frame of its journal or a piece of its
// shared memory at a time (64 KiB at most), and what a save wrote of its
// journal before the disk was full stays there.
constexpr qint64 FullDiskRoom = 1024 * 1024;

// How refusal() words a full disk: as a sentence of its own, or as the
// reason after "Cannot …: ".
enum class Wording { Sentence, Reason };

// The database's refusal of `statement` as thrown: in its own words, but a
// write of a SQLite file that failed for want of room names the folder of
// the database's files (where its -wal and -shm files grow too), since
// SQLite says no more than "database or disk is full" or "disk I/O error".
Error refusal(const ConnectionSettings& settings, const QSqlError& e, const QString& statement, Wording wording)
{
    const QString code = e.nativeErrorCode();
    if (settings.isSqliteFile() && isWriteFailureCode(code)) {
        const QString folder = QFileInfo(settings.database).absolutePath();
        if (lacksRoom(folder, FullDiskRoom)) {
            QString why = diskFullReason(QDir::toNativeSeparators(folder)) + u'.';
            if (wording == Wording::Sentence)
                why[0] = why[0].toUpper();
            return Error(why, statement, code);
        }
    }
    const QString why = errorText(e);
    return Error(why.isEmpty() ? QStringLiteral("The database refused the statement without giving a reason.") : why,
                 statement, code);
}

// libpq's words for a dropped connection: its first line, without the
// severity in front or the SQLSTATE Qt appends ("FATAL:  terminating
// connection due to administrator command\nserver closed …\n()").
QString lostReason(const QSqlError& e)
{
    // Read before errorText() makes one line of them all.
    QString first = e.databaseText().trimmed();
    if (first.isEmpty())
        first = e.text().trimmed();
    first = first.section(u'\n', 0, 0).trimmed();
    for (const char* severity : {"FATAL:", "ERROR:", "PANIC:"})
        if (first.startsWith(QLatin1String(severity)))
            first = first.mid(int(qstrlen(severity))).trimmed();
    if (first.endsWith(QLatin1String("()")))
        first.chop(2);
    first = first.trimmed();
    while (first.endsWith(u'.'))
        first.chop(1);
    return first;
}

// SQLite makes a missing file by the umask (0644 under 022), and its -wal
// and -shm files take the main file's mode. The database holds every user's
// password as typed: a new file is made readable and writable by its owner
// only before SQLite opens it. A file that exists keeps its mode: one an
// administrator opened to a group, for the users of one machine, stays so.
void makePrivateFile(const QString& path)
{
    // NewOnly: a file made meanwhile by another workstation is left as it is.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        file.close();
}

// A value of libpq's connection string, quoted as its rules ask (a path may
// hold blanks). The driver turns the ';' between options into blanks.
QString connectionValue(QString value)
{
    value.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + value + u'\'';
}

QString postgresOptions(const ConnectionSettings& settings)
{
    QStringList options{settings.options.isEmpty() ? QStringLiteral("connect_timeout=10") : settings.options};
    if (!settings.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + settings.sslMode;
    if (!settings.sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") + connectionValue(settings.sslRootCert);
    return options.join(u';');
}

} // namespace

QString libpqConnectionText(const ConnectionSettings& settings)
{
    QStringList text;
    const auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            text << QLatin1String(key) + u'=' + connectionValue(value);
    };
    add("host", settings.server);
    add("port", settings.port ? QString::number(settings.port) : QString());
    add("dbname", settings.database);
    add("user", settings.user);
    add("password", settings.password);
    // As the driver passes them on: ';' parts the options.
    text << postgresOptions(settings).replace(u';', u' ');
    return text.join(u' ');
}

namespace {

// The driver's reason. Of a certificate it could not verify libpq says only
// that: the administrator needs to know which authority it was checked against.
QString whyNotOpened(const ConnectionSettings& settings, QString why)
{
    if (settings.driver != Driver::PostgreSQL || !why.contains(QLatin1String("certificate verify failed")))
        return why;
    while (why.endsWith(u'.'))
        why.chop(1);
    const QString root = settings.sslRootCert.isEmpty() ? QDir::home().filePath(QStringLiteral(".postgresql/root.crt"))
                                                         : settings.sslRootCert;
    return QStringLiteral("%1. The server's certificate is not signed by the authority of %2 (SSLRootCert).")
        .arg(why, QDir::toNativeSeparators(root));
}

} // namespace

Connection::Connection()
    : m_name(QStringLiteral("selvage-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectionSettings& settings)
{
    close();
    m_settings = settings;
    m_dialect = Dialect(settings.driver);
    m_depth = 0;
    m_rollbackOnly = false;
    m_timeout = 0;
    m_busyTimeout = DefaultBusyTimeout;
    // Each of Qt's database drivers comes in a Debian package of its own;
    // without it Qt says no more than "Driver not loaded". Asked first, so
    // that no new SQLite file is made for a driver that is not there.
    const bool postgres = settings.driver == Driver::PostgreSQL;
    const QString driverName = postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driverName))
        throw Error(QStringLiteral("Cannot open the database %1: Qt's %2 driver is not installed; install the package %3.")
                        .arg(settings.describe(), postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
                             postgres ? QStringLiteral("libqt6sql6-psql") : QStringLiteral("libqt6sql6-sqlite")));
    if (settings.isSqliteFile()) {
        // SQLite creates a missing file without a word: a mistyped folder must
        // not become a new, empty database somewhere else.
        const QFileInfo file(settings.database);
        if (!file.absoluteDir().exists())
            throw Error(QStringLiteral("Cannot open the database %1: the folder %2 does not exist.")
                            .arg(settings.describe(), QDir::toNativeSeparators(file.absolutePath())));
        makePrivateFile(settings.database);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverName, m_name);
        db.setDatabaseName(settings.database);
        if (settings.driver == Driver::PostgreSQL) {
            if (!settings.server.isEmpty())
                db.setHostName(settings.server);
            if (settings.port)
                db.setPort(settings.port);
            db.setUserName(settings.user);
            db.setPassword(settings.password);
            db.setConnectOptions(postgresOptions(settings));
        } else {
            db.setConnectOptions(settings.options);
        }
    }
    m_opened = true;
    try {
        openSession();
    } catch (const Error& e) {
        close();
        throw Error(QStringLiteral("Cannot open the database %1: %2").arg(settings.describe(), whyNotOpened(settings, e.message())));
    }
}

// Opens the driver's connection and sets up the session the program expects;
// the first open and every reconnect alike.
void Connection::openSession()
{
    QSqlDatabase db = database();
    if (!db.open()) {
        // libpq's reasons span lines with indented hints: one line reads better in a box.
        const QString why = errorText(db.lastError()).simplified();
        throw Error(why.isEmpty() ? QStringLiteral("The database does not answer.") : why);
    }
    const auto setUp = [&](const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw refusal(m_settings, q.lastError(), sql, Wording::Reason);
    };
    if (m_settings.driver == Driver::PostgreSQL) {
        setUp(QStringLiteral("SET client_min_messages TO WARNING"));
        setUp(QStringLiteral("SET DateStyle TO ISO, MDY"));
        if (!m_settings.schema.isEmpty()) {
            setUp(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(m_settings.schema));
            setUp(QStringLiteral("SET search_path TO %1, public").arg(m_settings.schema));
        }
        setUp(QStringLiteral("SET statement_timeout = %1").arg(qint64(m_timeout) * 1000));
        setUp(QStringLiteral("SET lock_timeout = %1").arg(m_busyTimeout));
    } else {
        // Several workstations may share the file. In WAL mode readers never
        // wait for a writer, and a writer waits its busy time-out for another.
        if (m_settings.isSqliteFile()) {
            setUp(QStringLiteral("PRAGMA journal_mode = WAL"));
            // Read page by page, never through a mapping of the file: a page
            // missed in a mapping is read with the pages around it (as much
            // as the disk's read-ahead, megabytes), and the first Find of the
            // morning, a hundred rows spread over the file, read a good part
            // of the whole file before its list showed. Reports read from the
            // system's cache as well, a call and a copy a page, and the
            // connection's own cache keeps what it read last. Said, whatever
            // the library was built to do.
            setUp(QStringLiteral("PRAGMA mmap_size = 0"));
            setUp(QStringLiteral("PRAGMA cache_size = -%1").arg(ConnectionCacheKiB));
        }
        setUp(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_busyTimeout));
    }
}

void Connection::reconnect()
{
    database().close();
    m_rollbackOnly = false;
    m_changed = {};
    try {
        openSession();
    } catch (const Error& e) {
        database().close();
        throw Error::lost(
            QStringLiteral("The connection to the database was lost and cannot be made again: %1").arg(e.message()));
    }
}

void Connection::close()
{
    waitForLogCopy();
    m_opened = false;
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlDatabase Connection::liveDatabase()
{
    if (!m_opened)
        throw Error(QStringLiteral("The connection to the database is closed."));
    QSqlDatabase db = database();
    if (db.isOpen())
        return db;
    // The statements before the loss went with the server's transaction; the
    // rest must not run on their own on a new connection.
    if (m_depth > 0)
        throw Error::lost(QString::fromLatin1(ConnectionLostMessage));
    reconnect();
    return database();
}

Error Connection::failure(const QSqlError& e, const QString& statement)
{
    const QString code = e.nativeErrorCode();
    if (isBusyCode(code))
        return Error(QString::fromLatin1(BusyMessage), statement, code);
    if (m_opened && !database().isOpen()) {
        // The driver closed the connection: the server went away.
        const QString why = lostReason(e);
        if (why.isEmpty())
            return Error::lost(QString::fromLatin1(ConnectionLostMessage), statement, code);
        return Error::lost(QStringLiteral("The connection to the database was lost: %1.").arg(why), statement, code);
    }
    return refusal(m_settings, e, statement, Wording::Sentence);
}

void Connection::setCommandTimeout(int seconds)
{
    if (m_dialect.isPostgres() && m_opened)
        execDirect(QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000));
    m_timeout = seconds;
}

void Connection::setBusyTimeout(int milliseconds)
{
    // Kept first: a session made again after a lost connection starts with
    // it, whether or not this statement reached the server. A session gone
    // is not made again for it: that waits for the server, up to its
    // connect time-out, where a brief wait was asked for or one put back.
    m_busyTimeout = milliseconds;
    if (m_opened && database().isOpen())
        execDirect(m_dialect.isPostgres() ? QStringLiteral("SET lock_timeout = %1").arg(milliseconds)
                                          : QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

QString Connection::transactionMark()
{
    if (!m_dialect.isPostgres())
        return {};
    const QString sql = QStringLiteral("SELECT CAST(pg_current_xact_id() AS text)");
    QSqlQuery q(liveDatabase());
    if (!q.exec(sql) || !q.next())
        throw failure(q.lastError(), sql);
    return q.value(0).toString();
}

std::optional<bool> Connection::committed(const QString& mark)
{
    const QString sql = QStringLiteral("SELECT pg_xact_status(CAST(? AS xid8))");
    QSqlQuery q(liveDatabase());
    q.prepare(sql);
    q.addBindValue(mark);
    if (!q.exec() || !q.next())
        throw failure(q.lastError(), sql);
    const QString status = q.value(0).toString();
    if (status == QLatin1String("in progress"))
        return std::nullopt;
    return status == QLatin1String("committed");
}

bool Connection::fileMoved()
{
    if (!m_settings.isSqliteFile() || m_dialect.isPostgres())
        return false;
    using FileControl = int (*)(void*, const char*, int, void*);
    const auto fileControl = driverFunction<FileControl>("libsqlite3.so.0", "sqlite3_file_control");
    void* handle = driverHandle(database(), "sqlite3*");
    if (!fileControl || !handle)
        return false;
    // SQLITE_FCNTL_HAS_MOVED: whether the path still leads to the file
    // opened (its inode), which also tells a file put in its place.
    constexpr int HasMoved = 20;
    int moved = 0;
    if (fileControl(handle, "main", HasMoved, &moved) != 0)
        return false;
    return moved != 0;
}

void Connection::execDirect(const QString& sql)
{
    QSqlQuery q(liveDatabase());
    if (!q.exec(sql))
        throw failure(q.lastError(), sql);
}

void Connection::begin()
{
    if (m_depth == 0) {
        if (driver() == Driver::SQLite) {
            // QSQLITE's own commit and rollback end it like any other transaction.
            execDirect(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            QSqlDatabase db = liveDatabase();
            if (!db.transaction())
                throw failure(db.lastError(), QStringLiteral("BEGIN"));
        }
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        throw Error(QStringLiteral("Commit without a transaction."));
    if (--m_depth > 0)
        return;
    QSqlDatabase db = database();
    if (m_rollbackOnly) {
        m_changed = {};
        if (db.isOpen())
            db.rollback();
        m_rollbackOnly = false;
        throw Error(QStringLiteral("The transaction was rolled back by an inner failure."));
    }
    if (!db.isOpen())
        throw Error::lost(QString::fromLatin1(ConnectionLostMessage), QStringLiteral("COMMIT"));
    if (!db.commit()) {
        m_changed = {};
        const Error why = failure(db.lastError(), QStringLiteral("COMMIT"));
        if (db.isOpen())
            db.rollback();
        throw why;
    }
    ChangeListener::tell(*this, std::exchange(m_changed, {}));
}

void Connection::beginSnapshot()
{
    if (m_depth != 0)
        throw Error(QStringLiteral("A snapshot cannot begin inside a transaction."));
    if (driver() == Driver::SQLite) {
        execDirect(QStringLiteral("BEGIN"));
        // A read transaction takes its snapshot at its first read.
        execDirect(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        execDirect(QStringLiteral("PRAGMA query_only = ON"));
    } else {
        execDirect(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        execDirect(QStringLiteral("SELECT 1"));
    }
    m_depth = 1;
    m_rollbackOnly = false;
}

void Connection::endSnapshot()
{
    if (m_depth != 1)
        return;
    m_depth = 0;
    if (!database().isOpen())
        return;
    execDirect(QStringLiteral("ROLLBACK"));
    if (driver() == Driver::SQLite)
        execDirect(QStringLiteral("PRAGMA query_only = OFF"));
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    // A connection the server dropped took its transaction with it.
    QSqlDatabase db = database();
    if (db.isOpen())
        db.rollback();
    m_rollbackOnly = false;
    m_changed = {};
}

void Connection::noteChanged(const ChangedRows& rows)
{
    if (m_depth == 0) {
        ChangeListener::tell(*this, rows);
        return;
    }
    m_changed.add(rows);
}

bool lacksRoom(const QString& folder, qint64 bytes)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return false;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize) < bytes;
}

} // namespace db
