#pragma once

// A timed run in a fresh process of the timing program itself, as the
// clerk meets the work: nothing read, prepared, laid out or drawn before
// it but what opening the program does. The process prints its figures on
// one line beginning with a tag; the parent reads them.

#include "SignIn.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

namespace bench {

// Starts this program with `arguments` (and the user this one signs in
// as), waits for it and answers the numbers of its line "TAG n1 n2 …";
// throws when it fails or prints none.
inline std::vector<double> freshProcessFigures(const QStringList& arguments, const QString& tag)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), signInArguments() + arguments);
    child.waitForFinished(-1);
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n')) {
        QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.isEmpty() || fields.takeFirst() != tag)
            continue;
        std::vector<double> figures;
        for (const QString& f : fields)
            figures.push_back(f.toDouble());
        return figures;
    }
    throw db::Error(QStringLiteral("A process of %1 did not finish its run (exit code %2).").arg(tag).arg(child.exitCode()));
}

} // namespace bench
