#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;
class QTextStream;

namespace app {

// The options that work on the configured database (the one --config's
// file, or the config.txt the program finds, or the embedded default names)
// instead of starting the program; they need no graphical session.
//   --copy-database TARGET  copies it into TARGET, an empty database: a
//                           connection text or the path of a SQLite file
//   --backup FILE           writes a copy of a SQLite database to FILE, a new
//                           file, while the program may be working on it;
//                           it says nothing when it did, unless
//   --verbose               is given too
struct DatabaseOptions {
    QCommandLineOption copy{QStringLiteral("copy-database"),
                            QStringLiteral("Copy the configured database into TARGET, an empty database: a connection "
                                           "text (\"Driver=PostgreSQL;Server=...;Database=...;UID=...;PWD=...;\") or "
                                           "the path of a SQLite file."),
                            QStringLiteral("TARGET")};
    QCommandLineOption backup{QStringLiteral("backup"),
                              QStringLiteral("Write a copy of the configured SQLite database to FILE, a new file, "
                                             "while the program may be working on it."),
                              QStringLiteral("FILE")};
    QCommandLineOption verbose{QStringLiteral("verbose"),
                               QStringLiteral("With --backup, say what was written; without it a backup says nothing "
                                              "unless something is wrong.")};

    void addTo(QCommandLineParser& parser) const;
    // Whether the command line gives either.
    bool given(const QCommandLineParser& parser) const;
};

// The exit codes of those options: copied or backed up; refused or failed,
// the reason on stderr, and nothing written; the command line is wrong.
// INT and TERM end them as the signal ends a program, what they had written
// removed (see db::InterruptGuard).
inline constexpr int CommandDone = 0;
inline constexpr int CommandNotDone = 1;
inline constexpr int CommandBadArguments = 2;

// Why the command line cannot be used as the database options are given
// (--verbose without --backup or --copy-database); empty when it can.
QString misplacedOption(const QCommandLineParser& parser, const DatabaseOptions& options);

// Runs the option the command line gives (DatabaseOptions::given),
// reporting on `out` and `err`, and answers its exit code. `configPath` is
// --config's PATH (empty: none); `programDir` the program's folder, where
// config.txt is looked for last.
int runDatabaseCommand(const QCommandLineParser& parser, const DatabaseOptions& options, const QString& configPath,
                       const QString& programDir, QTextStream& out, QTextStream& err);

} // namespace app
