#pragma once

#include <QString>

namespace db {

class Connection;
class Error;

// The functions of libpq the program calls on a connection's own handle
// (driverHandle's "pg_conn*"), from the library PostgreSQL's driver loaded
// (see driverFunction): where Qt's driver has no call for what is needed.
struct LibPq {
    // libpq's result states (ExecStatusType) and the error field of the SQLSTATE.
    static constexpr int CommandOk = 1;
    static constexpr int CopyInState = 4;
    static constexpr int SqlStateField = 'C';

    void* (*exec)(void*, const char*) = nullptr;
    int (*sendQuery)(void*, const char*) = nullptr;
    void* (*getResult)(void*) = nullptr;
    int (*resultStatus)(const void*) = nullptr;
    char* (*resultErrorMessage)(const void*) = nullptr;
    char* (*resultErrorField)(const void*, int) = nullptr;
    void (*clear)(void*) = nullptr;
    int (*putCopyData)(void*, const char*, int) = nullptr;
    int (*putCopyEnd)(void*, const char*) = nullptr;
    char* (*errorMessage)(const void*) = nullptr;

    // Whether every one was found: libpq is loaded.
    bool complete() const;
};

const LibPq& libpq();

// libpq's refusal of `statement` on `c`'s own handle `conn`: `result`'s
// where there is one (which is cleared), else the connection's last. In the
// words and with the code the driver gives a statement it refuses (`what`
// where the server gives no words), so that it reads as every other refusal.
Error libpqFailure(Connection& c, void* conn, void* result, const QString& statement,
                   const QString& what = QStringLiteral("QPSQL: Unable to create query"));

} // namespace db
