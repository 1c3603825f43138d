#include "masterdata/MasterDataSchema.h"

#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "shell/ShellSchema.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

void declareCustomers(db::Schema& s)
{
    auto customer = s.table(u"Customer"_s);
    customer.id().text(u"Name"_s);
    shell::addressColumns(customer, {}, true)
        .text(u"Email"_s, 50)
        .text(u"TaxID"_s, 50)
        .quantity(u"TaxRate"_s)   // percent
        .quantity(u"Discounts"_s) // percent
        .text(u"Terms"_s)
        .integer(u"SalesRep"_s)
        .money(u"CreditLimit"_s)
        .text(u"Zone"_s)
        .text(u"CustomerType"_s)
        .money(u"OceanFreightRate"_s)
        .text(u"FreightAcct"_s)
        .memo(u"Memo"_s)
        .memo(u"Memo2"_s)
        .flag(u"RetainItemPrice"_s)
        .flag(u"Inactive"_s)
        .text(u"BillTo"_s, 50);
    shell::addressColumns(customer, u"Bill"_s, true).text(u"ShipTo"_s, 50);
    shell::addressColumns(customer, u"Ship"_s, true)
        .memo(u"Notes"_s)
        .dateTime(u"DateEntered"_s)
        .text(u"EnteredBy"_s)
        .version()
        .uniqueName(u"Name"_s)
        // Documents join their customer by the name as stored, which the
        // index above (of the name folded) cannot serve: without this each
        // row of a list read every customer.
        .index(u"ix_customer_name"_s, {u"Name"_s})
        // The report dialogs' list of every customer, read a screen at a time.
        .index(u"ix_customer_list"_s, {u"Name"_s, u"ID"_s})
        .nullsFirst()
        .index(u"ix_customer_customertype"_s, {u"CustomerType"_s})
        .index(u"ix_customer_salesrep"_s, {u"SalesRep"_s})
        .index(u"ix_customer_shipstate"_s, {u"ShipState"_s});

    // One retained price pair per customer (by the name it had when the price
    // was kept) and item.
    s.table(u"CustomerPriceHistory"_s)
        .text(u"Customer"_s)
        .integer(u"ItemID"_s)
        .money(u"WarehousePrice"_s)
        .money(u"FOBPrice"_s)
        .dateTime(u"Modified"_s)
        .primaryKey({u"Customer"_s, u"ItemID"_s});

    // Refers to the customer by ID, so a rename keeps the part numbers; one
    // row per customer and item.
    s.table(u"ItemCustomerPartNumber"_s)
        .id()
        .integer(u"ItemID"_s)
        .integer(u"CustomerID"_s)
        .text(u"CustomerPartNumber1"_s, 250)
        .text(u"CustomerPartNumber2"_s, 250)
        .text(u"CustomerPartNumber3"_s, 250)
        .text(u"EnteredBy"_s)
        .dateTime(u"EnteredDate"_s)
        .text(u"EditedBy"_s)
        .dateTime(u"EditedDate"_s)
        .unique(u"ux_itemcustomerpartnumber_customer_item"_s, {u"CustomerID"_s, u"ItemID"_s})
        .index(u"ix_itemcustomerpartnumber_itemid"_s, {u"ItemID"_s});

    // The partner's accounts. Contract and residential orders come in through
    // the partner import; customer 645 carries the partner's part numbers.
    // Created in this order so their IDs are the same on every engine.
    for (const QString& name : {u"ZUROVE CONTRACT"_s, u"ZUROVE RESIDENTIAL"_s})
        s.seed(u"Customer"_s, {u"Name"_s},
               {{u"Name"_s, name},
                {u"Terms"_s, u"Net 60"_s},
                {u"SalesRep"_s, 98},
                {u"RetainItemPrice"_s, 0},
                {u"Inactive"_s, 0}});
    s.seed(u"Customer"_s, {u"ID"_s},
           {{u"ID"_s, 645},
            {u"Name"_s, u"ZUROVE CROSS REFERENCE"_s},
            {u"Terms"_s, u"Net 60"_s},
            {u"SalesRep"_s, 98},
            {u"RetainItemPrice"_s, 0},
            {u"Inactive"_s, 0}});
}

void declareVendorsAndLocations(db::Schema& s)
{
    auto vendor = s.table(u"Vendor"_s);
    vendor.id().text(u"Name"_s);
    shell::addressColumns(vendor, {}, false)
        .text(u"Country"_s, 50)
        .text(u"Phone"_s)
        .text(u"Fax"_s)
        .text(u"Email"_s, 50)
        .text(u"Website"_s, 50)
        .version()
        .uniqueName(u"Name"_s)
        // The report dialogs' list of every vendor, read a screen at a time.
        .index(u"ix_vendor_list"_s, {u"Name"_s, u"ID"_s})
        .nullsFirst();

    // Deleting a vendor moves its items and purchase orders here.
    s.seed(u"Vendor"_s, {u"Name"_s}, {{u"Name"_s, u"Other"_s}});

    // "DELETED" is a location name with no row: what a location delete leaves
    // on documents and stock movements.
    auto location = s.table(u"Location"_s);
    location.id().text(u"Name"_s, 50).text(u"Description"_s, 255);
    shell::addressColumns(location, {}, false)
        .flag(u"InActive"_s)
        .version()
        .uniqueName(u"Name"_s);

    // The partner's stock: its available-inventory file counts here and its
    // imported orders are committed here.
    s.seed(u"Location"_s, {u"Name"_s}, {{u"Name"_s, u"VQP - MS"_s}, {u"InActive"_s, 0}});
}

// A list of names edited by one of the small lookup editors. The key compares
// without regard to case (the column's collation); the unique name index also
// ignores trailing blanks, as the editors' "exists" checks do.
void nameList(db::Schema& s, const QString& table, const QString& column, int length = 0)
{
    s.table(table).text(column, length).primaryKey({column}).uniqueName(column);
}

void declareLookupLists(db::Schema& s)
{
    s.table(u"Term"_s)
        .text(u"Name"_s)
        .text(u"Description"_s, 255)
        .integer(u"DueDays"_s)
        .integer(u"DiscountDays"_s)
        .quantity(u"Discount"_s) // percent
        .version()
        .primaryKey({u"Name"_s})
        .uniqueName(u"Name"_s);

    // Renamed in place by its editor, so a rename waits for the version it loaded.
    s.table(u"ShipMethod"_s).text(u"Name"_s).version().primaryKey({u"Name"_s}).uniqueName(u"Name"_s);
    nameList(s, u"Category"_s, u"Name"_s);
    nameList(s, u"Zone"_s, u"Name"_s);
    nameList(s, u"Territory"_s, u"Name"_s);
    nameList(s, u"State"_s, u"State"_s, 20);
    nameList(s, u"CustomerType"_s, u"Name"_s);
    nameList(s, u"OrderType"_s, u"Name"_s);
    nameList(s, u"PaymentType"_s, u"PaymentType"_s);
    nameList(s, u"ProductCategoryForContainer"_s, u"ProductCategory"_s);

    // The receipt windows offer the methods of this list, so a new database
    // holds the usual ones; one deleted in the editor stays deleted. A
    // database of an earlier version whose list is empty (the receipt
    // windows could not be saved from) takes them once, at its upgrade.
    for (const QString& method : UsualPaymentMethods)
        s.startWith(u"PaymentType"_s, {{u"PaymentType"_s, method}});
    s.upgrade(29, [](db::Connection& c) {
        if (db::exists(c, u"SELECT 1 FROM PaymentType"_s))
            return;
        for (const QString& method : UsualPaymentMethods)
            db::exec(c, u"INSERT INTO PaymentType (PaymentType) VALUES (?)"_s, {method});
    });

    // Imported partner orders carry these terms; shipping one looks them up
    // for the invoice's due days.
    s.seed(u"Term"_s, {u"Name"_s},
           {{u"Name"_s, u"Net 60"_s}, {u"DueDays"_s, 60}, {u"DiscountDays"_s, 0}, {u"Discount"_s, 0}});

    // A new order starts as "REGULAR"; the partner's customers take "ZUROVE - DROP SHIP".
    for (const QString& type : {u"REGULAR"_s, u"ZUROVE - DROP SHIP"_s})
        s.seed(u"OrderType"_s, {u"Name"_s}, {{u"Name"_s, type}});

    // The category of the placeholder item and of unmatched imported lines.
    s.seed(u"Category"_s, {u"Name"_s}, {{u"Name"_s, u"OTHER"_s}});

    // The company, users and customers take their state from this list, and
    // the company settings cannot be saved without one, so a new database
    // holds the postal abbreviations of the states, the District of Columbia
    // and Puerto Rico.
    for (const char* state : {"AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID",
                              "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC",
                              "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA", "PR", "RI", "SC",
                              "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"})
        s.seed(u"State"_s, {u"State"_s}, {{u"State"_s, QString::fromLatin1(state)}});
}

} // namespace

void declareSchema(db::Schema& s)
{
    declareCustomers(s);
    declareVendorsAndLocations(s);
    declareLookupLists(s);
}

} // namespace masterdata
