#pragma once

#include <QString>

// Where the program keeps its files, by the XDG base directory rules, so an
// installed copy writes nothing beside itself (in /usr/bin). Each folder is
// named only; whoever writes into it makes it.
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

} // namespace core
