#include "platform/db/LibPq.h"

#include "platform/db/DriverLibrary.h"

namespace db {

bool LibPq::complete() const
{
    return exec && sendQuery && getResult && resultStatus && resultErrorMessage && resultErrorField && clear
        && putCopyData && putCopyEnd && errorMessage;
}

const LibPq& libpq()
{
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

} // namespace db
