#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <dlfcn.h>

namespace db {

// A function of the library a database driver loaded, looked up there and
// never loaded here: the program links neither SQLite's library nor
// PostgreSQL's (the PostgreSQL driver is optional), and a driver that is
// open has loaded its library already. Null where it is not loaded.
template <typename F>
F driverFunction(const char* library, const char* name)
{
    void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!lib)
        return nullptr;
    void* f = dlsym(lib, name);
    dlclose(lib); // the driver keeps it loaded
    return reinterpret_cast<F>(f);
}

// The driver's own handle of an open connection, by the name of its pointer
// type ("sqlite3*"; libpq's PGconn is known by its struct, "pg_conn*").
inline void* driverHandle(const QSqlDatabase& db, const char* type)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), type) != 0)
        return nullptr;
    return *static_cast<void* const*>(h.constData());
}

} // namespace db
