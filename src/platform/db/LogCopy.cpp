#include "platform/db/LogCopy.h"

#include "platform/db/Connection.h"
#include "platform/db/DriverLibrary.h"

#include <QFile>
#include <dlfcn.h>
#include <future>
#include <mutex>
#include <system_error>

namespace db {

namespace {

// The copy under way, if any; waited for before another starts and at the
// program's end.
std::mutex copyLock;
std::future<void> copying;

// Opens the file again and copies what its log holds into it, as the
// connection's own checkpoint does: without waiting for readers or writers
// of other connections (the pages a reader still needs stay in the log for
// the next copy), each file made durable as every connection of the program
// makes it. A statement, not the library's checkpoint call: a connection
// finds the file in WAL mode only once it reads it, and a checkpoint asked
// of it before does nothing. The library is held open for the copy's life:
// it is the one Qt's driver loaded, which the program does not link.
void copyLog(const QByteArray& file)
{
    constexpr const char* Library = "libsqlite3.so.0";
    using Open = int (*)(const char*, void**, int, const char*);
    using Exec = int (*)(void*, const char*, void*, void*, char**);
    using Close = int (*)(void*);
    const auto open = driverFunction<Open>(Library, "sqlite3_open_v2");
    const auto exec = driverFunction<Exec>(Library, "sqlite3_exec");
    const auto close = driverFunction<Close>(Library, "sqlite3_close_v2");
    void* const held = open && exec && close ? dlopen(Library, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    if (!held)
        return;
    constexpr int ReadWrite = 0x00000002; // SQLITE_OPEN_READWRITE
    const auto copy = [=] {
        void* db = nullptr;
        if (open(file.constData(), &db, ReadWrite, nullptr) == 0)
            exec(db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
        close(db);
        dlclose(held);
    };
    const std::lock_guard<std::mutex> lock(copyLock);
    if (copying.valid())
        copying.wait();
    try {
        copying = std::async(std::launch::async, copy);
    } catch (const std::system_error&) {
        copy(); // no thread to be had: copied here, as the commit would have
    }
}

} // namespace

LogCopiedApart::LogCopiedApart(Connection& c) : m_c(c), m_leftAlone(c, QStringLiteral("wal_autocheckpoint"), 0) {}

LogCopiedApart::~LogCopiedApart()
{
    if (m_leftAlone.was() > 0)
        copyLog(QFile::encodeName(m_c.settings().database));
}

void waitForLogCopy()
{
    const std::lock_guard<std::mutex> lock(copyLock);
    if (copying.valid())
        copying.wait();
}

} // namespace db
