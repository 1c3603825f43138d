#include "platform/core/SettingsFile.h"

#include <QFile>
#include <QFileInfo>

namespace core {

std::optional<QByteArray> readSettingsFile(const QString& path, QString* why)
{
    const auto refuse = [why](const QString& reason) -> std::optional<QByteArray> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Asked before the file is opened: opening a pipe waits for a writer.
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(QStringLiteral("it does not exist"));
    if (!info.isFile())
        return refuse(QStringLiteral("it is not a regular file"));
    const QString tooLarge = QStringLiteral("it is larger than %1 MB, which no settings file is").arg(SettingsFileLimit / (1024 * 1024));
    if (info.size() > SettingsFileLimit)
        return refuse(tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // Read to one byte past the limit: a file that grew since it was asked
    // about is refused as well.
    QByteArray bytes = file.read(SettingsFileLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    if (bytes.size() > SettingsFileLimit)
        return refuse(tooLarge);
    return bytes;
}

} // namespace core
