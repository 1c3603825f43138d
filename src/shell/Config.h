#pragma once

#include "platform/core/Folders.h"
#include "platform/db/ConnectionSettings.h"

#include <QString>
#include <optional>

namespace shell {

struct ConfigValues {
    QString connectionBody;   // field 3
    QString labelPrinterName; // field 5, empty when absent
};

// Reads config.txt by the rules of sequential text input: a field ends at a
// comma or a line end, blanks and line ends before a field are skipped, and a
// field that begins with a double quote runs to the next double quote.
// Field 1 and the labels (fields 2 and 4) are thrown away; fields 4 and 5 are
// optional. nullopt with *error set when the file cannot be read or holds
// fewer than three fields.
std::optional<ConfigValues> readConfigFile(const QString& path, QString* error);
std::optional<ConfigValues> parseConfigText(const QString& text, QString* error);

// Where the configuration is looked for: an explicit path (--config), else
// config.txt as findSettingsFile finds it. Empty when none exists.
QString findConfigFile(const QString& explicitPath, const QString& programDir,
                       const QString& siteFolder = core::siteConfigFolder());

// A settings file of the program (config.txt, partner.conf): the user's own
// ($XDG_CONFIG_HOME/selvage), then the workstation's (siteFolder,
// /etc/selvage), then the one beside the program when it runs from its build
// folder (an installed copy, in a folder named bin, looks there for none).
// Empty when none holds one.
QString findSettingsFile(const QString& fileName, const QString& programDir,
                         const QString& siteFolder = core::siteConfigFolder());

// The places findSettingsFile looks in, in its order, for messages that say
// where a missing file may go.
QString settingsPlaces(const QString& programDir, const QString& siteFolder = core::siteConfigFolder());

// The embedded default: a SQLite file selvage.db in $XDG_DATA_HOME/selvage/.
QString defaultConnectionBody();

// The configuration a run uses: the file findConfigFile finds (empty: none,
// and the embedded default's connection body) and its values.
struct StartConfig {
    QString path;
    ConfigValues values;
};
// nullopt with *error set when the file found cannot be used.
std::optional<StartConfig> loadStartConfig(const QString& explicitPath, const QString& programDir, QString* error);
// The database the configuration names: its connection text with the
// program's password clause. nullopt with *error set (naming the file) when
// the text cannot be used.
std::optional<db::ConnectionSettings> configuredDatabase(const StartConfig& config, QString* error);

} // namespace shell
