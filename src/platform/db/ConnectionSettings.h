#pragma once

#include <QString>
#include <optional>

namespace db {

enum class Driver { SQLite, PostgreSQL };

// The connection text of config.txt: ';'-separated key=value pairs, keys
// without regard to case ("Driver=PostgreSQL;Server=host;Port=5432;Database=selvage;UID=selvage;").
struct ConnectionSettings {
    Driver driver = Driver::SQLite;
    QString database;
    QString server;
    int port = 0;
    QString user;
    QString password;
    QString options; // extra driver connect options, passed through
    QString schema;  // PostgreSQL: the schema to work in (first on the search path)
    // PostgreSQL: whether the connection is encrypted and the server's
    // certificate checked (libpq's sslmode, one of SslModes, in lower case;
    // empty: libpq's default), and the certificate of the authority that
    // signed the server's (sslrootcert).
    QString sslMode;
    QString sslRootCert;

    // nullopt with *error set when the text names no known driver or lacks a database.
    static std::optional<ConnectionSettings> parse(const QString& text, QString* error = nullptr);
    // A SQLite database in a file of its own (not in memory, not a URI).
    bool isSqliteFile() const;
    // A readable name for messages: the file, or the database and where it
    // is reached (its server, or the local socket when none is named).
    QString describe() const;
    // The database reached, the same text however the connection text spells
    // it (a relative or absolute file, the default port written or not, the
    // letter case of the host): what one running copy per database is keyed on.
    QString identity() const;
};

// The values SSLMode takes: libpq's sslmode, from no encryption to an
// encrypted connection to the server its certificate names.
inline constexpr const char* SslModes[] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

// The program's fixed password clause, appended to the configured body.
inline constexpr auto PasswordClause = "PWD=QZJ;";

// The database a command line names: a connection text
// ("Driver=PostgreSQL;Server=…;Database=…;UID=…;", the program's password
// clause appended unless it names one) or the path of a SQLite file (any
// text without '='). Nothing, with *error set, when the connection text is
// not valid.
std::optional<ConnectionSettings> targetSettings(const QString& target, QString* error = nullptr);

// The configured body with the password clause appended. A body that does
// not end with ';' gets one first: without it the clause would run into the
// last value ("Database=/data/selvage.dbPWD=QZJ;" names another file).
QString withPasswordClause(const QString& body);

} // namespace db
