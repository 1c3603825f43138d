/*
 * Looks up the libpq functions called on a raw connection handle, and turns a call the server
 * refused into the program's own Error. The pointers are kept in one table, filled on first use
 * and shared by every caller. Building a failure reads its words through that same table, so the
 * pointers must have been found before a refusal can be reported.
 */
#include "platform/db/LibPq.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverLibrary.h"

#include <QSqlError>

namespace db {

bool LibPq::complete() const
{
    return exec && sendQuery && getResult && resultStatus && resultErrorMessage && resultErrorField && clear
        && putCopyData && putCopyEnd && errorMessage;
}

const LibPq& libpq()
{
    // Initialised once, on the first call, and never again: a pointer not found then stays null
    // for the program's life, so the driver has to have loaded the library before anyone asks.
    static const LibPq f = [] {
        constexpr const char* lib = "libpq.so.5";
        LibPq p;
        p.exec = driverFunction<decltype(p.exec)>(lib, "PQexec");
        p.sendQuery = driverFunction<decltype(p.sendQuery)>(lib, "PQsendQuery");
        p.getResult = driverFunction<decltype(p.getResult)>(lib, "PQgetResult");
        p.resultStatus = driverFunction<decltype(p.resultStatus)>(lib, "PQresultStatus");
        p.resultErrorMessage = driverFunction<decltype(p.resultErrorMessage)>(lib, "PQresultErrorMessage");
        p.resultErrorField = driverFunction<decltype(p.resultErrorField)>(lib, "PQresultErrorField");
        p.clear = driverFunction<decltype(p.clear)>(lib, "PQclear");
        p.putCopyData = driverFunction<decltype(p.putCopyData)>(lib, "PQputCopyData");
        p.putCopyEnd = driverFunction<decltype(p.putCopyEnd)>(lib, "PQputCopyEnd");
        p.errorMessage = driverFunction<decltype(p.errorMessage)>(lib, "PQerrorMessage");
        return p;
    }();
    return f;
}

Error libpqFailure(Connection& c, void* conn, void* result, const QString& statement, const QString& what)
{
    QString text, code;
    if (result) {
        // Words and code are copied into QStrings before the result is cleared, as libpq frees the
        // memory they point into with it. The caller must not use the result afterwards.
        text = QString::fromUtf8(libpq().resultErrorMessage(result));
        code = QString::fromLatin1(libpq().resultErrorField(result, LibPq::SqlStateField));
        libpq().clear(result);
    }
    if (text.trimmed().isEmpty())
        text = QString::fromUtf8(libpq().errorMessage(conn));
    if (!code.isEmpty())
        text += QStringLiteral("(%1)").arg(code);
    return c.failure(QSqlError(what, text, QSqlError::StatementError, code), statement);
}

} // namespace db
