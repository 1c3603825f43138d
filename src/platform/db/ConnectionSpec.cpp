/*
 * Turns a connection text into a settings value and renders that value back in two forms, one for
 * messages and one for comparing databases. Parsing fills the fields pair by pair and checks them
 * only once all pairs are read, so the order of keys does not matter. The renderings fill in
 * defaults for an empty server, port or schema, which the stored fields leave empty or zero.
 */
#include "platform/db/ConnectionSpec.h"

#include <QFileInfo>
#include <QStringList>

namespace db {

// Where a key is repeated the last value stands, except for the password. The driver is checked
// first, then the schema, then the database, and only the first failure is reported.
std::optional<ConnectionSpec> ConnectionSpec::parse(const QString& text, QString* error)
{
    ConnectionSpec spec;
    QString driver;
    bool havePassword = false;
    const QStringList pairs = text.split(u';', Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        // Split at the first '=' only, so a value may hold more: "Options=a=b" gives the key
        // "options" and the value "a=b".
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = pair.left(eq).trimmed().toLower();
        const QString value = pair.mid(eq + 1).trimmed();
        if (key == u"driver" || key == u"provider")
            driver = value.toLower();
        else if (key == u"database" || key == u"data source" || key == u"dbq")
            spec.database = value;
        else if (key == u"server" || key == u"host")
            spec.server = value;
        else if (key == u"port")
            spec.port = value.toInt();
        else if (key == u"uid" || key == u"user" || key == u"user id")
            spec.user = value;
        else if (key == u"pwd" || key == u"password") {
            // The first password clause wins: one already in the configured body
            // comes before the program's own.
            if (!havePassword)
                spec.password = value;
            // Set for an empty password too, so "PWD=;" also keeps a later clause from taking
            // effect.
            havePassword = true;
        } else if (key == u"options")
            spec.options = value;
        else if (key == u"schema")
            spec.schema = value;
    }
    if (driver == u"sqlite" || driver == u"sqlite3")
        spec.driver = Driver::SQLite;
    else if (driver == u"postgresql" || driver == u"postgres" || driver == u"psql")
        spec.driver = Driver::PostgreSQL;
    else {
        if (error)
            *error = driver.isEmpty() ? QStringLiteral("The connection text names no Driver.")
                                      : QStringLiteral("Unknown database driver \"%1\".").arg(driver);
        return std::nullopt;
    }
    // An empty schema passes; letters and digits are Unicode's, not just ASCII.
    for (QChar ch : spec.schema)
        if (!(ch.isLetterOrNumber() || ch == u'_')) {
            if (error)
                *error = QStringLiteral("The schema name \"%1\" may hold only letters, digits and _.").arg(spec.schema);
            return std::nullopt;
        }
    if (spec.database.isEmpty()) {
        if (error)
            *error = QStringLiteral("The connection text names no Database.");
        return std::nullopt;
    }
    return spec;
}

QString ConnectionSpec::describe() const
{
    if (driver == Driver::SQLite)
        return database;
    return QStringLiteral("%1 on %2%3").arg(database, server.isEmpty() ? QStringLiteral("localhost") : server,
                                            port ? QStringLiteral(":%1").arg(port) : QString());
}

QString ConnectionSpec::identity() const
{
    if (driver == Driver::SQLite) {
        // Taken before QFileInfo, which would make a path in the working directory of it.
        if (database == QLatin1String(":memory:"))
            return QStringLiteral("sqlite::memory:");
        const QFileInfo file(database);
        // Resolves symbolic links and "..", but is empty for a file that does not exist yet; the
        // absolute path then stands in.
        const QString canonical = file.canonicalFilePath();
        return QStringLiteral("sqlite:") + (canonical.isEmpty() ? file.absoluteFilePath() : canonical);
    }
    return QStringLiteral("postgresql://%1:%2/%3/%4")
        .arg(server.isEmpty() ? QStringLiteral("localhost") : server.toLower())
        .arg(port ? port : 5432)
        .arg(database, schema.isEmpty() ? QStringLiteral("public") : schema.toLower());
}

} // namespace db
