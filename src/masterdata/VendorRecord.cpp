/*
 * Reads and writes a vendor row as the texts of an editor's boxes and recognises the vendor name
 * held in OtherVendor. loadVendor returns the row's ID and version with the texts; saveVendor
 * takes a LoadedRow and leaves finding, adding or updating the row to records::saveNamedRow.
 */
#include "masterdata/VendorRecord.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

bool isOtherVendor(const QString& name)
{
    // Surrounding blanks and letter case are ignored, so "  OTHER " matches as well.
    return db::nameKey(records::storedName(name)).compare(QLatin1String(OtherVendor), Qt::CaseInsensitive) == 0;
}

std::optional<StoredVendor> loadVendor(db::Connection& c, const QString& name)
{
    const QString key = db::nameKey(records::storedName(name));
    // A blank name ends here without a query.
    if (key.isEmpty())
        return std::nullopt;
    db::Query q(c, u"SELECT * FROM Vendor WHERE Name = ?"_s);
    q.exec({key});
    if (!q.next())
        return std::nullopt;
    StoredVendor v;
    v.ID = q.toInt64(u"ID"_s);
    v.Version = q.toInt64(QLatin1String(db::VersionColumn));
    VendorFields& f = v.fields;
    f.Name = q.text(u"Name"_s);
    f.Phone = q.text(u"Phone"_s);
    f.Fax = q.text(u"Fax"_s);
    f.Email = q.text(u"Email"_s);
    f.Website = q.text(u"Website"_s);
    f.Address1 = q.text(u"Address1"_s);
    f.Address2 = q.text(u"Address2"_s);
    f.City = q.text(u"City"_s);
    f.State = q.text(u"State"_s);
    f.Zip = q.text(u"Zip"_s);
    f.Country = q.text(u"Country"_s);
    return v;
}

SavedVendor saveVendor(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const VendorFields& f)
{
    // An empty box adds no column, so the stored value stays; with only the City filled, `cols`
    // holds one pair.
    db::ColumnValues cols;
    db::putWhenFilled(cols, u"Address1"_s, f.Address1);
    db::putWhenFilled(cols, u"Address2"_s, f.Address2);
    db::putWhenFilled(cols, u"City"_s, f.City);
    db::putWhenFilled(cols, u"State"_s, f.State);
    db::putWhenFilled(cols, u"Zip"_s, f.Zip);
    db::putWhenFilled(cols, u"Phone"_s, f.Phone);
    db::putWhenFilled(cols, u"Fax"_s, f.Fax);
    db::putWhenFilled(cols, u"Email"_s, f.Email);
    db::putWhenFilled(cols, u"Website"_s, f.Website);
    db::putWhenFilled(cols, u"Country"_s, f.Country);
    const records::SavedRow row = records::saveNamedRow(c, u"Vendor"_s, loaded, f.Name, cols);
    // Callers get the name saveNamedRow reports, not the typed f.Name.
    return {row.ID, row.Name, row.added};
}

} // namespace masterdata
