#pragma once

// What the timing programs that start the program itself share: its start
// on a target (a configuration file naming it, an administrator for the
// login window), the folders its runs keep their files in, and the line
// it says once its windows showed, which a bare Qt program of the timing
// program's own says the same way.

#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "SignIn.h"
#include "gendata/Target.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace bench {

// What the program writes once its windows are on the screen (its
// "selvage.start" logging category), and a floor the same.
inline constexpr auto ShownLine = "selvage.start: shown after";

// The started programs keep their files (window places, the instance lock)
// in `home` and say when their windows showed.
inline void keepProgramFilesIn(const QTemporaryDir& home)
{
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home.filePath(QString::fromLatin1(folder).toLower());
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(folder, path.toUtf8());
    }
    qputenv("QT_LOGGING_RULES", "selvage.start.info=true");
}

// The program's start on a target: the configuration file naming it (in
// `folder`), written after the target's business is there and the user the
// bench signs in as (SignIn.h, given back in `user`) can sign in, so that
// the login window is what the start shows. Answers the arguments that
// start it; `sqlite` says which engine the target is. Throws db::Error, or
// SetUpError where the user cannot sign in.
inline QStringList programArguments(const GeneratedBench& generated, const QString& target, const QString& folder,
                                    bool* sqlite, BenchUser* user = nullptr)
{
    QString error;
    const auto settings = db::targetSettings(target, &error);
    if (!settings)
        throw db::Error(error);
    {
        db::Connection c;
        generated.open(c, *settings);
        const BenchUser signingIn = benchUser(generated, c);
        if (user)
            *user = signingIn;
    }
    *sqlite = settings->driver == db::Driver::SQLite;
    const QString body = *sqlite
        ? QStringLiteral("Driver=SQLite;Database=%1;").arg(QFileInfo(settings->database).absoluteFilePath())
        : target;
    const QString config = QDir(folder).filePath(*sqlite ? QStringLiteral("SQLite.txt") : QStringLiteral("PostgreSQL.txt"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw db::Error(QStringLiteral("Cannot write ") + config);
    f.write(QStringLiteral("Timing\nDatabase\n\"%1\"\n").arg(body).toUtf8());
    return {QStringLiteral("--config"), config};
}

// Reads what a started process says until it says that its windows showed
// (or ends, or says nothing for a minute). Answers the windows it named
// ("frmLogin"), empty when it named none; `said` gathers every line.
inline QString waitUntilShown(QProcess& p, QString* said)
{
    QString shown;
    while (shown.isEmpty() && (p.canReadLine() || p.waitForReadyRead(60000)))
        while (shown.isEmpty() && p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine());
            *said += line;
            if (line.startsWith(QLatin1String(ShownLine)))
                shown = line.section(u':', 2).trimmed();
        }
    return shown;
}

} // namespace bench
