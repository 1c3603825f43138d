#include "shell/Config.h"

#include "platform/core/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

// The program's folder as a place of settings: only a build folder's (a copy
// run by ./run.sh). An installed copy's folder, named bin (/usr/bin,
// ~/.local/bin), holds programs, not settings.
QString settingsFolderBesideProgram(const QString& programDir)
{
    if (QFileInfo(programDir).fileName() == QLatin1String("bin"))
        return {};
    return programDir;
}

// One reader over the file's text, field by field.
class FieldReader {
public:
    explicit FieldReader(const QString& text) : m_text(text) {}

    std::optional<QString> next()
    {
        // Blanks and line ends in front of a field are skipped.
        while (m_pos < m_text.size() && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t' || m_text[m_pos] == u'\r' || m_text[m_pos] == u'\n'))
            ++m_pos;
        if (m_pos >= m_text.size())
            return std::nullopt;
        QString value;
        if (m_text[m_pos] == u'"') {
            const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
            if (close < 0) {
                value = m_text.mid(m_pos + 1);
                m_pos = m_text.size();
                return value;
            }
            value = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            // Whatever follows the closing quote up to the delimiter is not part of the field.
            while (m_pos < m_text.size() && m_text[m_pos] != u',' && m_text[m_pos] != u'\n')
                ++m_pos;
        } else {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != u',' && m_text[m_pos] != u'\n')
                ++m_pos;
            value = m_text.mid(start, m_pos - start);
            while (value.endsWith(u' ') || value.endsWith(u'\t') || value.endsWith(u'\r'))
                value.chop(1);
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == u',' || m_text[m_pos] == u'\n'))
            ++m_pos;
        return value;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<ConfigValues> parseConfigText(const QString& text, QString* error)
{
    FieldReader r(text);
    const auto first = r.next();
    const auto label = r.next();
    const auto body = r.next();
    if (!first || !label || !body) {
        if (error)
            *error = QStringLiteral("it holds fewer than the three required fields");
        return std::nullopt;
    }
    ConfigValues v;
    v.connectionBody = *body;
    // The label printer entry is optional: a missing field leaves it empty.
    const auto printerLabel = r.next();
    const auto printer = r.next();
    if (printerLabel && printer)
        v.labelPrinterName = *printer;
    return v;
}

std::optional<ConfigValues> readConfigFile(const QString& path, QString* error)
{
    QString why;
    const std::optional<QByteArray> bytes = core::readSettingsFile(path, &why);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("The configuration file %1 cannot be read: %2.").arg(path, why);
        return std::nullopt;
    }
    auto v = parseConfigText(QString::fromUtf8(*bytes), &why);
    if (!v && error)
        *error = QStringLiteral("The configuration file %1 cannot be used: %2.").arg(path, why);
    return v;
}

QString findConfigFile(const QString& explicitPath, const QString& programDir, const QString& siteFolder)
{
    if (!explicitPath.isEmpty())
        return explicitPath;
    return findSettingsFile(QStringLiteral("config.txt"), programDir, siteFolder);
}

QString findSettingsFile(const QString& fileName, const QString& programDir, const QString& siteFolder)
{
    // The user's file before the workstation's: one user may keep a database
    // of their own on a workstation whose others share the site-wide one.
    for (const QString& folder : {core::userConfigFolder(), siteFolder, settingsFolderBesideProgram(programDir)}) {
        const QString path = QDir(folder).filePath(fileName);
        if (!folder.isEmpty() && QFileInfo::exists(path))
            return path;
    }
    return {};
}

QString settingsPlaces(const QString& programDir, const QString& siteFolder)
{
    const QString user = QDir::toNativeSeparators(core::userConfigFolder());
    if (settingsFolderBesideProgram(programDir).isEmpty())
        return QStringLiteral("%1 or %2").arg(user, QDir::toNativeSeparators(siteFolder));
    return QStringLiteral("%1, %2 or beside the program").arg(user, QDir::toNativeSeparators(siteFolder));
}

QString defaultConnectionBody()
{
    const QString dir = core::userDataFolder();
    // The database made in it holds every user's password as typed.
    core::makePrivateFolder(dir);
    return QStringLiteral("Driver=SQLite;Database=%1;").arg(QDir(dir).filePath(QStringLiteral("selvage.db")));
}

std::optional<StartConfig> loadStartConfig(const QString& explicitPath, const QString& programDir, QString* error)
{
    StartConfig config;
    config.path = findConfigFile(explicitPath, programDir);
    if (config.path.isEmpty()) {
        config.values.connectionBody = defaultConnectionBody();
        return config;
    }
    const auto values = readConfigFile(config.path, error);
    if (!values)
        return std::nullopt;
    config.values = *values;
    return config;
}

std::optional<db::ConnectionSettings> configuredDatabase(const StartConfig& config, QString* error)
{
    QString why;
    auto settings = db::ConnectionSettings::parse(db::withPasswordClause(config.values.connectionBody), &why);
    if (!settings && error)
        *error = QStringLiteral("The connection text in %1 cannot be used: %2")
                     .arg(config.path.isEmpty() ? QStringLiteral("the default configuration") : config.path, why);
    return settings;
}

} // namespace shell
