/*
 * Turns partner.conf into settings in two steps: the file is first tested for whether it may be
 * used at all, and only then is its text parsed. Every early return leaves the settings at their
 * defaults, with the state telling the caller why.
 */
#include "partner/rules/PartnerSettings.h"

#include "platform/core/Folders.h"
#include "platform/core/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace partner {

QString defaultPartnerFolder() { return QDir(core::userDataFolder()).filePath(u"partner"_s); }

PartnerSettings parsePartnerSettings(const QString& text, const QString& confFolder)
{
    PartnerSettings s;
    // Set before the loop, so a text with no Folder line, or an empty one, keeps the default.
    s.folder = defaultPartnerFolder();
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        // Only the first "=" splits the line, so "Password = a=b" gives the value "a=b".
        const qsizetype eq = line.indexOf(u'=');
        if (line.isEmpty() || line.startsWith(u'#') || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"url")
            s.url = value;
        else if (key == u"user")
            s.user = value;
        else if (key == u"password")
            s.password = value;
        else if (key == u"cafile")
            s.caFile = value;
        else if (key == u"folder" && !value.isEmpty())
            s.folder = QDir(confFolder).absoluteFilePath(value);
    }
    return s;
}

PartnerSettingsRead readPartnerSettings(const QString& path)
{
    PartnerSettingsRead r;
    r.settings.folder = defaultPartnerFolder();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return r;
    r.path = path;
    // Execute bits are not tested: mode 0600 passes, while 0640 is refused for its group read bit.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    // A device or a pipe is refused as what it is, below, not for its mode.
    if (QFileInfo(path).isFile() && (QFile::permissions(path) & others)) {
        r.state = SettingsState::Exposed;
        return r;
    }
    const std::optional<QByteArray> bytes = core::readSettingsFile(path, &r.problem);
    if (!bytes) {
        r.state = SettingsState::Unreadable;
        return r;
    }
    r.state = SettingsState::Found;
    // The file's own folder is the base for a relative Folder: "out" in /etc/selvage/partner.conf
    // becomes /etc/selvage/out.
    r.settings = parsePartnerSettings(QString::fromUtf8(*bytes), QFileInfo(path).absolutePath());
    return r;
}

} // namespace partner
