#include "masterdata/CustomerRecord.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Conversions.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// A text that is written even when empty goes in as the empty text, not NULL.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(u""_s) : QVariant(text);
}

// Tax % and Disc. % are read exactly, as the NUMERIC columns keep them.
std::optional<Money> percent(const QString& text)
{
    return format::toMoney(text);
}

// A box of blanks holds no value (Tax %, Disc. %).
bool blank(const QString& text) { return text.trimmed().isEmpty(); }

QVariant amountOrZero(const QString& text)
{
    return QVariant::fromValue(format::toMoney(text).value_or(Money{}));
}

void readBlock(const db::Query& q, const QString& prefix, const QString& toColumn, AddressBlock& b)
{
    b.to = q.text(toColumn);
    b.address1 = q.text(prefix + u"Address1"_s);
    b.address2 = q.text(prefix + u"Address2"_s);
    b.city = q.text(prefix + u"City"_s);
    b.state = q.text(prefix + u"State"_s);
    b.zip = q.text(prefix + u"Zip"_s);
    b.contact = q.text(prefix + u"Contact"_s);
    b.phone = q.text(prefix + u"Phone"_s);
    b.fax = q.text(prefix + u"Fax"_s);
}

// The billing or shipping columns: from the main fields while "Same as
// Above" is ticked, else from the block's own boxes; each only when its
// source is not empty.
void putBlock(db::ColumnValues& cols, const QString& prefix, const QString& toColumn, bool sameAsAbove,
              const CustomerFields& f, const AddressBlock& own)
{
    AddressBlock src = own;
    if (sameAsAbove)
        src = AddressBlock{f.name, f.address1, f.address2, f.city, f.state, f.zip, f.contact, f.phone, f.fax};
    db::putWhenFilled(cols, toColumn, src.to.trimmed());
    db::putWhenFilled(cols, prefix + u"Address1"_s, src.address1);
    db::putWhenFilled(cols, prefix + u"Address2"_s, src.address2);
    db::putWhenFilled(cols, prefix + u"City"_s, src.city);
    db::putWhenFilled(cols, prefix + u"Zip"_s, src.zip);
    db::putWhenFilled(cols, prefix + u"State"_s, src.state);
    db::putWhenFilled(cols, prefix + u"Contact"_s, src.contact);
    db::putWhenFilled(cols, prefix + u"Phone"_s, src.phone);
    db::putWhenFilled(cols, prefix + u"Fax"_s, src.fax);
}

} // namespace

std::optional<StoredCustomer> loadCustomer(db::Connection& c, const QString& name)
{
    const QString key = db::nameKey(records::storedName(name));
    if (key.isEmpty())
        return std::nullopt;
    db::Query q(c, u"SELECT Customer.*, \"user\".Name AS RepName FROM Customer "
                   "LEFT JOIN \"user\" ON Customer.SalesRep = \"user\".ID WHERE Customer.Name = ?"_s);
    q.exec({key});
    if (!q.next())
        return std::nullopt;
    StoredCustomer s;
    s.id = q.toInt64(u"ID"_s);
    CustomerFields& f = s.fields;
    f.name = q.text(u"Name"_s);
    f.address1 = q.text(u"Address1"_s);
    f.address2 = q.text(u"Address2"_s);
    f.city = q.text(u"City"_s);
    f.state = q.text(u"State"_s);
    f.zip = q.text(u"Zip"_s);
    f.contact = q.text(u"Contact"_s);
    f.phone = q.text(u"Phone"_s);
    f.fax = q.text(u"Fax"_s);
    f.email = q.text(u"Email"_s);
    f.taxId = q.text(u"TaxID"_s);
    f.taxRate = q.money(u"TaxRate"_s).toString();
    f.discount = q.money(u"Discounts"_s).toString();
    f.terms = q.text(u"Terms"_s);
    f.zone = q.text(u"Zone"_s);
    f.customerType = q.text(u"CustomerType"_s);
    f.salesRep = q.optionalInt(u"SalesRep"_s);
    f.creditLimit = q.money(u"CreditLimit"_s).toString();
    f.oceanFreightRate = q.money(u"OceanFreightRate"_s).toString();
    f.freightAcct = q.text(u"FreightAcct"_s);
    f.memo = q.text(u"Memo"_s);
    f.memo2 = q.text(u"Memo2"_s);
    f.notes = q.text(u"Notes"_s);
    f.retainItemPrice = q.flag(u"RetainItemPrice"_s);
    f.inactive = q.flag(u"Inactive"_s);
    readBlock(q, u"Bill"_s, u"BillTo"_s, f.bill);
    readBlock(q, u"Ship"_s, u"ShipTo"_s, f.ship);
    s.salesRepId = f.salesRep;
    s.salesRepName = q.text(u"RepName"_s);
    return s;
}

CustomerCheck checkCustomer(const CustomerFields& f)
{
    if (records::storedName(f.name).isEmpty() || f.customerType.isEmpty() || f.state.isEmpty() || f.terms.isEmpty()
        || !f.salesRep || f.zone.isEmpty())
        return CustomerCheck::Required;
    if (!blank(f.taxRate) && !percent(f.taxRate))
        return CustomerCheck::TaxRateNotNumber;
    if (!blank(f.discount) && !percent(f.discount))
        return CustomerCheck::DiscountNotNumber;
    return CustomerCheck::Ok;
}

SavedCustomer saveCustomer(db::Connection& c, const CustomerFields& f, const QString& enteredBy, const QDateTime& now)
{
    db::ColumnValues cols;
    db::putWhenFilled(cols, u"Address1"_s, f.address1);
    db::putWhenFilled(cols, u"Address2"_s, f.address2);
    db::putWhenFilled(cols, u"City"_s, f.city);
    db::putWhenFilled(cols, u"Zip"_s, f.zip);
    db::putWhenFilled(cols, u"Contact"_s, f.contact);
    db::putWhenFilled(cols, u"Phone"_s, f.phone);
    db::putWhenFilled(cols, u"Fax"_s, f.fax);
    db::putWhenFilled(cols, u"Email"_s, f.email);
    db::putWhenFilled(cols, u"TaxID"_s, f.taxId);
    db::putWhenFilled(cols, u"State"_s, f.state);
    if (!blank(f.taxRate))
        cols.append({u"TaxRate"_s, QVariant::fromValue(*percent(f.taxRate))});
    if (!blank(f.discount))
        cols.append({u"Discounts"_s, QVariant::fromValue(*percent(f.discount))});
    cols.append({u"Terms"_s, f.terms});
    cols.append({u"Zone"_s, f.zone});
    cols.append({u"CustomerType"_s, f.customerType});
    cols.append({u"SalesRep"_s, f.salesRep ? QVariant(*f.salesRep) : QVariant()});
    cols.append({u"Inactive"_s, f.inactive ? 1 : 0});
    cols.append({u"OceanFreightRate"_s, amountOrZero(f.oceanFreightRate)});
    cols.append({u"FreightAcct"_s, textValue(f.freightAcct)});
    cols.append({u"Memo"_s, textValue(f.memo)});
    cols.append({u"Memo2"_s, textValue(f.memo2)});
    cols.append({u"Notes"_s, textValue(f.notes)});
    cols.append({u"EnteredBy"_s, textValue(enteredBy)});
    cols.append({u"RetainItemPrice"_s, f.retainItemPrice ? 1 : 0});
    putBlock(cols, u"Bill"_s, u"BillTo"_s, f.sameBill, f, f.bill);
    putBlock(cols, u"Ship"_s, u"ShipTo"_s, f.sameShip, f, f.ship);
    cols.append({u"CreditLimit"_s, amountOrZero(f.creditLimit)});

    const records::SavedRow row = records::saveByName(c, u"Customer"_s, f.name, cols, {{u"DateEntered"_s, now}});
    return {row.id, row.name, row.added};
}

} // namespace masterdata
