#include "masterdata/VendorRecord.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

bool isOtherVendor(const QString& name)
{
    return db::nameKey(records::storedName(name)).compare(QLatin1String(OtherVendor), Qt::CaseInsensitive) == 0;
}

std::optional<StoredVendor> loadVendor(db::Connection& c, const QString& name)
{
    const QString key = db::nameKey(records::storedName(name));
    if (key.isEmpty())
        return std::nullopt;
    db::Query q(c, u"SELECT * FROM Vendor WHERE Name = ?"_s);
    q.exec({key});
    if (!q.next())
        return std::nullopt;
    StoredVendor v;
    v.id = q.toInt64(u"ID"_s);
    VendorFields& f = v.fields;
    f.name = q.text(u"Name"_s);
    f.phone = q.text(u"Phone"_s);
    f.fax = q.text(u"Fax"_s);
    f.email = q.text(u"Email"_s);
    f.website = q.text(u"Website"_s);
    f.address1 = q.text(u"Address1"_s);
    f.address2 = q.text(u"Address2"_s);
    f.city = q.text(u"City"_s);
    f.state = q.text(u"State"_s);
    f.zip = q.text(u"Zip"_s);
    f.country = q.text(u"Country"_s);
    return v;
}

SavedVendor saveVendor(db::Connection& c, const VendorFields& f)
{
    db::ColumnValues cols;
    db::putWhenFilled(cols, u"Address1"_s, f.address1);
    db::putWhenFilled(cols, u"Address2"_s, f.address2);
    db::putWhenFilled(cols, u"City"_s, f.city);
    db::putWhenFilled(cols, u"State"_s, f.state);
    db::putWhenFilled(cols, u"Zip"_s, f.zip);
    db::putWhenFilled(cols, u"Phone"_s, f.phone);
    db::putWhenFilled(cols, u"Fax"_s, f.fax);
    db::putWhenFilled(cols, u"Email"_s, f.email);
    db::putWhenFilled(cols, u"Website"_s, f.website);
    db::putWhenFilled(cols, u"Country"_s, f.country);
    const records::SavedRow row = records::saveByName(c, u"Vendor"_s, f.name, cols);
    return {row.id, row.name, row.added};
}

} // namespace masterdata
