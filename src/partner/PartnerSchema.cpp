#include "partner/PartnerSchema.h"

#include "platform/db/Schema.h"

using namespace Qt::StringLiterals;

namespace partner {

void declareSchema(db::Schema& s)
{
    // One row per partner order file imported, written in the import's
    // transaction. The unique content hash keeps a file from being imported
    // twice, also by two workstations at once; the name warns of a file of
    // the day imported before with other content. Added in version 5.
    s.table(u"PartnerImport"_s)
        .id()
        .text(u"FileHash"_s, 64) // SHA-256 of the file's bytes, hexadecimal
        .text(u"FileName"_s, 100)
        .dateTime(u"ImportDate"_s)
        .text(u"ImportedBy"_s, 50)
        .integer(u"OrderCount"_s)
        .integer(u"LineCount"_s)
        .unique(u"ux_partnerimport_filehash"_s, {u"FileHash"_s})
        .index(u"ix_partnerimport_filename"_s, {u"FileName"_s});
}

} // namespace partner
