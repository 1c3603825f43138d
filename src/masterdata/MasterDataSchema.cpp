#include "masterdata/MasterDataSchema.h"

#include "platform/db/Schema.h"

namespace masterdata {

void declareSchema(db::Schema& s)
{
    s.table(QStringLiteral("Location"))
        .id()
        .text(QStringLiteral("Name"), 50)
        .uniqueName(QStringLiteral("Name"));
}

} // namespace masterdata
