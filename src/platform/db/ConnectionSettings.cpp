/*
 * Turns connection text made of Key=Value clauses into settings, and settings back into wording
 * for messages and a normalised identity. targetSettings() takes a bare SQLite path or such text;
 * the text gets the password clause appended and goes through parse(), which returns settings only
 * once driver, schema, encryption mode and database name have passed its checks. describe() and
 * identity() then fill in what was left out, each by its own defaults.
 */
#include "platform/db/ConnectionSettings.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace db {

std::optional<ConnectionSettings> ConnectionSettings::parse(const QString& text, QString* error)
{
    ConnectionSettings settings;
    QString driver, sslMode;
    bool havePassword = false;
    const QStringList pairs = text.split(u';', Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        // Only the first '=' parts key from value: "Options=connect_timeout=5" gives the key
        // "options" and the value "connect_timeout=5". A ';' ends a value even within quotes.
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = pair.left(eq).trimmed().toLower();
        const QString value = pair.mid(eq + 1).trimmed();
        // Unknown keys are passed over. Except for the password, a repeated key keeps its last
        // value.
        if (key == u"driver" || key == u"provider")
            driver = value.toLower();
        else if (key == u"database" || key == u"data source" || key == u"dbq")
            settings.database = value;
        else if (key == u"server" || key == u"host")
            settings.server = value;
        else if (key == u"port")
            settings.port = value.toInt();
        else if (key == u"uid" || key == u"user" || key == u"user id")
            settings.user = value;
        else if (key == u"pwd" || key == u"password") {
            // The first password clause wins: one already in the configured body
            // comes before the program's own.
            if (!havePassword)
                settings.password = value;
            // Set for an empty password too, so an empty clause in the body still keeps out a
            // later one.
            havePassword = true;
        } else if (key == u"options")
            settings.options = value;
        else if (key == u"schema")
            settings.schema = value;
        else if (key == u"sslmode")
            sslMode = value;
        else if (key == u"sslrootcert")
            settings.sslRootCert = value;
    }
    if (driver == u"sqlite" || driver == u"sqlite3")
        settings.driver = Driver::SQLite;
    else if (driver == u"postgresql" || driver == u"postgres" || driver == u"psql")
        settings.driver = Driver::PostgreSQL;
    else {
        if (error)
            *error = driver.isEmpty() ? QStringLiteral("The connection text names no Driver.")
                                      : QStringLiteral("Unknown database driver \"%1\".").arg(driver);
        return std::nullopt;
    }
    // Connection::openSession() puts the schema unquoted into CREATE SCHEMA and SET search_path,
    // where a blank, comma or quote would change the statement. An empty schema passes, and those
    // two statements are then left out.
    for (QChar ch : settings.schema)
        if (!(ch.isLetterOrNumber() || ch == u'_')) {
            if (error)
                *error = QStringLiteral("The schema name \"%1\" may hold only letters, digits and _.").arg(settings.schema);
            return std::nullopt;
        }
    // "Require" is compared and kept as "require"; the message below quotes it as typed.
    settings.sslMode = sslMode.toLower();
    if (!sslMode.isEmpty()
        && std::none_of(std::begin(SslModes), std::end(SslModes),
                        [&](const char* mode) { return settings.sslMode == QLatin1String(mode); })) {
        // Passed on, libpq would refuse it only as the connection is made, in
        // words of its own.
        if (error) {
            QStringList modes;
            for (const char* mode : SslModes)
                modes << QString::fromLatin1(mode);
            *error = QStringLiteral("The SSLMode \"%1\" is not one of %2.").arg(sslMode, modes.join(QStringLiteral(", ")));
        }
        return std::nullopt;
    }
    if (settings.database.isEmpty()) {
        if (error)
            *error = QStringLiteral("The connection text names no Database.");
        return std::nullopt;
    }
    return settings;
}

std::optional<ConnectionSettings> targetSettings(const QString& target, QString* error)
{
    // Without a '=' the whole target is the path, and parse() is not run. A path that holds one
    // has to be written as a clause: "Driver=SQLite;Database=/data/a=b.db".
    if (!target.contains(u'=')) {
        ConnectionSettings settings;
        settings.driver = Driver::SQLite;
        settings.database = target;
        return settings;
    }
    return ConnectionSettings::parse(withPasswordClause(target), error);
}

QString withPasswordClause(const QString& body)
{
    QString text = body.trimmed();
    // Without the separator the appended clause would run into the body's last value.
    if (!text.isEmpty() && !text.endsWith(u';'))
        text += u';';
    return text + QString::fromLatin1(PasswordClause);
}

bool ConnectionSettings::isSqliteFile() const
{
    // Connection::open() checks the folder and makes the file only for a plain path, which an
    // in-memory database or a "file:" URI is not.
    return driver == Driver::SQLite && database != QLatin1String(":memory:") && !database.startsWith(QLatin1String("file:"));
}

QString ConnectionSettings::describe() const
{
    if (driver == Driver::SQLite)
        return database;
    if (!server.isEmpty())
        return QStringLiteral("%1 on %2%3").arg(database, server, port ? QStringLiteral(":%1").arg(port) : QString());
    // No server: libpq goes where PGHOST says, by default through the local
    // socket, where Debian's "peer" rule admits only the system user of the
    // same name. Naming "localhost" there sent people looking at TCP.
    bool portSet = false;
    const int pgPort = qEnvironmentVariableIntValue("PGPORT", &portSet);
    // The port set here wins, then a numeric PGPORT, then 5432: with no port and PGPORT=5433 the
    // result is 5433.
    const int socketPort = port ? port : portSet ? pgPort : 5432;
    const QString pgHost = qEnvironmentVariable("PGHOST");
    if (!pgHost.isEmpty() && !pgHost.startsWith(u'/'))
        return QStringLiteral("%1 on %2:%3").arg(database, pgHost).arg(socketPort);
    return QStringLiteral("%1 through the local socket %2/.s.PGSQL.%3")
        .arg(database, pgHost.isEmpty() ? QStringLiteral("/var/run/postgresql") : pgHost)
        .arg(socketPort);
}

QString ConnectionSettings::identity() const
{
    if (driver == Driver::SQLite) {
        if (database == QLatin1String(":memory:"))
            return QStringLiteral("sqlite::memory:");
        const QFileInfo file(database);
        // Resolves symbolic links, so two paths to one file give one identity. It is empty while
        // the file does not exist, hence the absolute path instead.
        const QString canonical = file.canonicalFilePath();
        return QStringLiteral("sqlite:") + (canonical.isEmpty() ? file.absoluteFilePath() : canonical);
    }
    return QStringLiteral("postgresql://%1:%2/%3/%4")
        .arg(server.isEmpty() ? QStringLiteral("localhost") : server.toLower())
        .arg(port ? port : 5432)
        .arg(database, schema.isEmpty() ? QStringLiteral("public") : schema.toLower());
}

} // namespace db
