/*
 * Checks a database file first and its folder second, and words the first refusal it meets as the
 * end of a sentence.
 */
#include "platform/db/WritableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace db {

namespace {

bool mayWrite(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString userName()
{
    // getpwuid gives null for a user ID without an account entry; the number then takes the place
    // of the name.
    if (const passwd* user = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return QStringLiteral("with ID %1").arg(::geteuid());
}

} // namespace

QString whyNotWritable(const QString& path)
{
    const QFileInfo file(path);
    // A missing file must leave here, since access would report it as not writable.
    if (!file.exists())
        return {};
    if (!mayWrite(file.absoluteFilePath()))
        return QStringLiteral("the user %1 may not write to the file, so no work could be saved.").arg(userName());
    if (!mayWrite(file.absolutePath()))
        return QStringLiteral("the user %1 may not write in the folder %2, where the database keeps its -wal and -shm files.")
            .arg(userName(), QDir::toNativeSeparators(file.absolutePath()));
    return {};
}

} // namespace db
