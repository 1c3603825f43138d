/*
 * Moves a location between its database row and the editor's fields. Loading also returns the
 * row's ID and version; the editor hands these back when saving, so that a change made in between
 * is noticed.
 */
#include "masterdata/LocationRecord.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

std::optional<StoredLocation> loadLocation(db::Connection& c, const QString& name)
{
    const QString key = db::nameKey(records::storedName(name));
    // A name that leaves no key finds nothing, and no query is run.
    if (key.isEmpty())
        return std::nullopt;
    db::Query q(c, u"SELECT * FROM Location WHERE Name = ?"_s);
    q.exec({key});
    if (!q.next())
        return std::nullopt;
    StoredLocation l;
    l.ID = q.toInt64(u"ID"_s);
    l.Version = q.toInt64(QLatin1String(db::VersionColumn));
    LocationFields& f = l.fields;
    f.Name = q.text(u"Name"_s);
    f.Description = q.text(u"Description"_s);
    f.Address1 = q.text(u"Address1"_s);
    f.Address2 = q.text(u"Address2"_s);
    f.City = q.text(u"City"_s);
    f.State = q.text(u"State"_s);
    f.Zip = q.text(u"Zip"_s);
    f.InActive = q.flag(u"InActive"_s);
    return l;
}

qint64 saveLocation(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const LocationFields& f)
{
    // Because empty boxes are skipped, clearing Address2 in the editor leaves the stored Address2
    // as it was.
    db::ColumnValues cols;
    db::putWhenFilled(cols, u"Description"_s, f.Description);
    db::putWhenFilled(cols, u"Address1"_s, f.Address1);
    db::putWhenFilled(cols, u"Address2"_s, f.Address2);
    db::putWhenFilled(cols, u"City"_s, f.City);
    db::putWhenFilled(cols, u"State"_s, f.State);
    db::putWhenFilled(cols, u"Zip"_s, f.Zip);
    // Appended without a test, so that clearing the tick is stored as 0 as well.
    cols.append({u"InActive"_s, f.InActive ? 1 : 0});
    return records::saveNamedRow(c, u"Location"_s, loaded, f.Name, cols).ID;
}

} // namespace masterdata
