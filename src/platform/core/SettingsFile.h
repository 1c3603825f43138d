#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace core {

// The most a settings file of the program (config.txt, partner.conf) may
// hold: a few lines of text each, so anything larger is not one.
inline constexpr qint64 SettingsFileLimit = 1024 * 1024;

// The bytes of the settings file at `path`; nothing, with *why set to the
// reason in words ("it is not a regular file"), when it cannot be read, is
// not a regular file (a folder, a device such as /dev/zero, which never
// ends, or a pipe, which waits for a writer) or is larger than
// SettingsFileLimit. A link to a regular file is read as that file.
std::optional<QByteArray> readSettingsFile(const QString& path, QString* why);

} // namespace core
