/*
 * Builds the dated CSV names for both directions of the exchange; for one day, only the prefix
 * tells them apart.
 */
#include "partner/rules/PartnerFiles.h"

#include "platform/format/Dates.h"

using namespace Qt::StringLiterals;

namespace partner {

QString orderStatusFileName(const QDate& day) { return u"Vendor_to_zurove_"_s + format::date(day, u"dd-mmm-yyyy") + u".csv"_s; }

QString partnerOrderFileName(const QDate& day) { return u"Zurove_to_vendor_"_s + format::date(day, u"dd-mmm-yyyy") + u".csv"_s; }

} // namespace partner
