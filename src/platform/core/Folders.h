#pragma once

#include <QString>

// Where the program keeps its files, by the XDG base directory rules, so an
// installed copy writes nothing beside itself (in /usr/bin). Each folder is
// named only; whoever writes into it makes it, through makePrivateFolder.
namespace core {

// $XDG_CONFIG_HOME/selvage (default ~/.config/selvage): the user's
// config.txt and partner.conf, the main window's place.
QString userConfigFolder();

// /etc/selvage: one config.txt (and partner.conf) for every user of a
// workstation, such as the shared PostgreSQL connection.
QString siteConfigFolder();

// $XDG_DATA_HOME/selvage (default ~/.local/share/selvage): the embedded
// SQLite database, the partner's files.
QString userDataFolder();

// $XDG_CACHE_HOME/selvage (default ~/.cache/selvage): files the program
// rewrites whenever it needs them (the reports' field definitions).
QString userCacheFolder();

// $XDG_STATE_HOME/selvage (default ~/.local/state/selvage): what the
// program must find again after it ended, however it ended (the scans that
// waited for the database).
QString userStateFolder();

// Makes `path` with every missing folder above it, each readable by its
// owner only (0700), as the XDG rules ask of a folder a program makes: the
// data folder holds the database, and with it every user's password. A
// folder that exists keeps its mode, as the same rules say: an
// administrator may have opened one to a group on purpose. False when
// `path` is not a folder afterwards.
bool makePrivateFolder(const QString& path);

} // namespace core
