/*
 * Carries a customer between its database row and the texts of an editor's boxes. loadCustomer
 * turns one row into CustomerFields, with amounts as number text; checkCustomer judges those
 * texts; saveCustomer turns them back into column values and hands them to records::saveNamedRow.
 * The check has to pass before the save, because saveCustomer takes the percentages out of their
 * optionals without testing them again. Blank boxes follow two rules: some columns are left out
 * and keep what is stored, others are overwritten with 0 or the empty text.
 */
#include "masterdata/CustomerRecord.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Conversions.h"
#include "platform/format/Limits.h"
#include "platform/format/RequiredFields.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// A text that is written even when empty goes in as the empty text, not NULL.
QVariant textValue(const QString& text)
{
    // A default-constructed QString is null as well as empty; just that case is swapped, other
    // texts pass through unchanged.
    return text.isNull() ? QVariant(u""_s) : QVariant(text);
}

// Tax % and Disc. % are read exactly, as the NUMERIC columns keep them.
std::optional<Money> percent(const QString& text)
{
    // Yields no value for text that is no number, so callers test blank() first to tell an empty
    // box from a wrong one.
    return format::toMoney(text);
}

// A box of blanks holds no value (Tax %, Disc. %).
bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// Blank and unreadable text both give 0. After checkCustomer has passed, a 0 made here comes from
// a blank box, since unreadable text was refused there.
QVariant amountOrZero(const QString& text)
{
    return QVariant::fromValue(format::toMoney(text).value_or(Money{}));
}

// With the prefix "Ship" this reads ShipAddress1 to ShipFax. The values land in the block's own
// boxes, so a customer loaded and saved unchanged writes its blocks from there and not from the
// main fields.
void readBlock(const db::Query& q, const QString& prefix, const QString& toColumn, AddressBlock& b)
{
    b.To = q.text(toColumn);
    b.Address1 = q.text(prefix + u"Address1"_s);
    b.Address2 = q.text(prefix + u"Address2"_s);
    b.City = q.text(prefix + u"City"_s);
    b.State = q.text(prefix + u"State"_s);
    b.Zip = q.text(prefix + u"Zip"_s);
    b.Contact = q.text(prefix + u"Contact"_s);
    b.Phone = q.text(prefix + u"Phone"_s);
    b.Fax = q.text(prefix + u"Fax"_s);
}

// The billing or shipping columns: from the main fields while "Same as
// Above" is ticked, else from the block's own boxes; each only when its
// source is not empty.
void putBlock(db::ColumnValues& cols, const QString& prefix, const QString& toColumn, bool sameAsAbove,
              const CustomerFields& f, const AddressBlock& own)
{
    AddressBlock src = own;
    // The initializers are matched by position to AddressBlock's members. All are QString, so the
    // compiler would not notice two swapped ones; keep both orders alike.
    if (sameAsAbove)
        src = AddressBlock{f.Name, f.Address1, f.Address2, f.City, f.State, f.Zip, f.Contact, f.Phone, f.Fax};
    // A name of nothing but blanks counts as empty after trimming and leaves the column alone; the
    // other texts go in untrimmed. With "Same as Above" ticked and the main Fax empty, a BillFax
    // stored earlier therefore stays.
    db::putWhenFilled(cols, toColumn, src.To.trimmed());
    db::putWhenFilled(cols, prefix + u"Address1"_s, src.Address1);
    db::putWhenFilled(cols, prefix + u"Address2"_s, src.Address2);
    db::putWhenFilled(cols, prefix + u"City"_s, src.City);
    db::putWhenFilled(cols, prefix + u"Zip"_s, src.Zip);
    db::putWhenFilled(cols, prefix + u"State"_s, src.State);
    db::putWhenFilled(cols, prefix + u"Contact"_s, src.Contact);
    db::putWhenFilled(cols, prefix + u"Phone"_s, src.Phone);
    db::putWhenFilled(cols, prefix + u"Fax"_s, src.Fax);
}

} // namespace

std::optional<StoredCustomer> loadCustomer(db::Connection& c, const QString& name)
{
    // The name passes through storedName, as missingCustomerFields does with it, so a name of
    // blanks ends here without a query.
    const QString key = db::nameKey(records::storedName(name));
    if (key.isEmpty())
        return std::nullopt;
    // The LEFT JOIN keeps a customer whose rep is unset or gone; an inner join would make it look
    // as if it did not exist. RepName is an alias because Customer.* already brings a Name column,
    // and "user" is quoted because it is a reserved word in SQL.
    db::Query q(c, u"SELECT Customer.*, \"user\".Name AS RepName FROM Customer "
                   "LEFT JOIN \"user\" ON Customer.SalesRep = \"user\".ID WHERE Customer.Name = ?"_s);
    q.exec({key});
    if (!q.next())
        return std::nullopt;
    StoredCustomer s;
    s.ID = q.toInt64(u"ID"_s);
    s.Version = q.toInt64(QLatin1String(db::VersionColumn));
    CustomerFields& f = s.fields;
    f.Name = q.text(u"Name"_s);
    f.Address1 = q.text(u"Address1"_s);
    f.Address2 = q.text(u"Address2"_s);
    f.City = q.text(u"City"_s);
    f.State = q.text(u"State"_s);
    f.Zip = q.text(u"Zip"_s);
    f.Contact = q.text(u"Contact"_s);
    f.Phone = q.text(u"Phone"_s);
    f.Fax = q.text(u"Fax"_s);
    f.Email = q.text(u"Email"_s);
    f.TaxID = q.text(u"TaxID"_s);
    // An empty column arrives as "0", which is not blank, so saving the loaded customer unchanged
    // stores 0 in it.
    f.TaxRate = q.money(u"TaxRate"_s).toString();
    f.Discounts = q.money(u"Discounts"_s).toString();
    f.Terms = q.text(u"Terms"_s);
    f.Zone = q.text(u"Zone"_s);
    f.CustomerType = q.text(u"CustomerType"_s);
    // Stays without a value when the customer has no rep; missingCustomerFields then reports
    // "Sales Rep" until one is chosen.
    f.SalesRep = q.optionalInt(u"SalesRep"_s);
    f.CreditLimit = q.money(u"CreditLimit"_s).toString();
    f.OceanFreightRate = q.money(u"OceanFreightRate"_s).toString();
    f.FreightAcct = q.text(u"FreightAcct"_s);
    f.Memo = q.text(u"Memo"_s);
    f.Memo2 = q.text(u"Memo2"_s);
    f.Notes = q.text(u"Notes"_s);
    f.RetainItemPrice = q.flag(u"RetainItemPrice"_s);
    f.Inactive = q.flag(u"Inactive"_s);
    readBlock(q, u"Bill"_s, u"BillTo"_s, f.bill);
    readBlock(q, u"Ship"_s, u"ShipTo"_s, f.ship);
    s.RepName = q.text(u"RepName"_s);
    return s;
}

QStringList missingCustomerFields(const CustomerFields& f)
{
    // Each flag says whether the box is filled. Just the name is stripped of blanks first; a State
    // of one blank counts as filled.
    return format::missingFields({{u"Customer"_s, !records::storedName(f.Name).isEmpty()},
                                  {u"State"_s, !f.State.isEmpty()},
                                  {u"Terms"_s, !f.Terms.isEmpty()},
                                  {u"Sales Rep"_s, f.SalesRep.has_value()},
                                  {u"Ship Zone"_s, !f.Zone.isEmpty()},
                                  {u"Type"_s, !f.CustomerType.isEmpty()}});
}

// The first failure found is the one returned, so the order matters: both percentages are proved
// to be numbers before the later tests dereference them.
CustomerCheck checkCustomer(const CustomerFields& f)
{
    if (!missingCustomerFields(f).isEmpty())
        return CustomerCheck::Required;
    if (!blank(f.TaxRate) && !percent(f.TaxRate))
        return CustomerCheck::TaxRateNotNumber;
    if (!blank(f.Discounts) && !percent(f.Discounts))
        return CustomerCheck::DiscountNotNumber;
    // Order entry copies these into every new order of the customer.
    if (!blank(f.TaxRate) && percent(f.TaxRate)->isNegative())
        return CustomerCheck::TaxRateNegative;
    // Both ends are allowed: 0 and 100 pass, 100.01 and -1 do not.
    if (!blank(f.Discounts) && (percent(f.Discounts)->isNegative() || *percent(f.Discounts) > Money::fromWhole(100)))
        return CustomerCheck::DiscountOutOfRange;
    // Text that is no number has no value here and falls through to the checkTyped test below,
    // which refuses it. A limit of -5 stops here and gets its own result.
    if (const std::optional<Money> limit = format::toMoney(f.CreditLimit); limit && limit->isNegative())
        return CustomerCheck::CreditLimitNegative;
    // Negative rates have already returned above, so what this still catches is a rate that is too
    // high.
    if (!blank(f.TaxRate) && !format::accepts(format::fields::TaxPercent, *percent(f.TaxRate)))
        return CustomerCheck::TaxRateOutOfRange;
    // Stored as typed, never as 0 for a text that is no number.
    if (!blank(f.CreditLimit) && format::checkTyped(format::fields::CreditLimit, f.CreditLimit) != format::TypedCheck::Accepted)
        return CustomerCheck::CreditLimitOutOfRange;
    if (!blank(f.OceanFreightRate)
        && format::checkTyped(format::fields::FreightRate, f.OceanFreightRate) != format::TypedCheck::Accepted)
        return CustomerCheck::FreightRateOutOfRange;
    return CustomerCheck::Ok;
}

SavedCustomer saveCustomer(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const CustomerFields& f,
                           const QString& enteredBy, const QDateTime& now)
{
    // Name is not among these columns; it goes to saveNamedRow separately, which decides on it
    // together with `loaded`.
    db::ColumnValues cols;
    db::putWhenFilled(cols, u"Address1"_s, f.Address1);
    db::putWhenFilled(cols, u"Address2"_s, f.Address2);
    db::putWhenFilled(cols, u"City"_s, f.City);
    db::putWhenFilled(cols, u"Zip"_s, f.Zip);
    db::putWhenFilled(cols, u"Contact"_s, f.Contact);
    db::putWhenFilled(cols, u"Phone"_s, f.Phone);
    db::putWhenFilled(cols, u"Fax"_s, f.Fax);
    db::putWhenFilled(cols, u"Email"_s, f.Email);
    db::putWhenFilled(cols, u"TaxID"_s, f.TaxID);
    db::putWhenFilled(cols, u"State"_s, f.State);
    // The dereference relies on checkCustomer having accepted the text. A blank box adds no
    // column, so the stored rate stays.
    if (!blank(f.TaxRate))
        cols.append({u"TaxRate"_s, QVariant::fromValue(*percent(f.TaxRate))});
    if (!blank(f.Discounts))
        cols.append({u"Discounts"_s, QVariant::fromValue(*percent(f.Discounts))});
    cols.append({u"Terms"_s, f.Terms});
    cols.append({u"Zone"_s, f.Zone});
    cols.append({u"CustomerType"_s, f.CustomerType});
    cols.append({u"SalesRep"_s, f.SalesRep ? QVariant(*f.SalesRep) : QVariant()});
    cols.append({u"Inactive"_s, f.Inactive ? 1 : 0});
    // Unlike the percentages, a blank freight rate or credit limit is written, as 0, and replaces
    // the stored amount.
    cols.append({u"OceanFreightRate"_s, amountOrZero(f.OceanFreightRate)});
    cols.append({u"FreightAcct"_s, textValue(f.FreightAcct)});
    cols.append({u"Memo"_s, textValue(f.Memo)});
    cols.append({u"Memo2"_s, textValue(f.Memo2)});
    cols.append({u"Notes"_s, textValue(f.Notes)});
    // Written on changes too, so it names whoever saved last, while DateEntered is set for a new
    // row alone.
    cols.append({u"EnteredBy"_s, textValue(enteredBy)});
    cols.append({u"RetainItemPrice"_s, f.RetainItemPrice ? 1 : 0});
    putBlock(cols, u"Bill"_s, u"BillTo"_s, f.sameBill, f, f.bill);
    putBlock(cols, u"Ship"_s, u"ShipTo"_s, f.sameShip, f, f.ship);
    cols.append({u"CreditLimit"_s, amountOrZero(f.CreditLimit)});

    const records::SavedRow row =
        records::saveNamedRow(c, u"Customer"_s, loaded, f.Name, cols, {{u"DateEntered"_s, now}});
    return {row.ID, row.Name, row.added};
}

} // namespace masterdata
