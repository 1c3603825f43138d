// Listings of the item master and of the items' continuity periods.
#include "platform/db/Dialect.h"
#include "platform/ui/Messages.h"
#include "reports/InventoryReports.h"
#include "reports/ReportFrame.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The item columns every item listing starts with, up to the reorder point.
const char* const ItemColumns = "ID, Name, Category, Description, Image, Vendor, VendorPartNumber, FactoryCost, LandedCost, "
                                "FOBPrice, WarehousePrice, Weight, YardsPerRoll, ReorderPoint, ";
// Ends the column list that ItemColumns leaves open with a comma, and names the table. The closing
// space lets a WHERE clause follow directly.
const char* const ItemTrailer = "Inactive, DateEntered, EnteredBy, ImageBlob FROM Item ";

// Places `where` in the SQL as it stands, keyword included and with no values bound, so callers
// must pass fixed text and never user input.
void showItemDetail(const char* procedure, const QString& where)
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
        f.output(f.open(u"SELECT "_s + QLatin1String(ItemColumns) + QLatin1String(ItemTrailer) + where + u" ORDER BY Name"_s));
    });
}

// Builds the query for both continuity listings, which differ in `order` alone. That text must
// start with a space and the ORDER BY keyword, because it is joined straight to the last
// condition.
void showContinuity(const char* procedure, const ItemContinuityOptions& o, const QString& order)
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
        // A period whose item no longer exists has no Item row: only the
        // listing that includes inactive items shows it.
        QString sql = u"SELECT Item.ID, Item.Name, Item.Category, ItemContinuity.Customer, ItemContinuity.StartDate, "
                      "ItemContinuity.EndDate, ItemContinuity.Notes, ItemContinuity.EnteredBy, ItemContinuity.EnteredDate, "
                      "ItemContinuity.EditedBy, ItemContinuity.EditedDate "
                      "FROM ItemContinuity LEFT JOIN Item ON ItemContinuity.ItemID = Item.ID "_s
                      + (o.includeInactive ? u"WHERE 0 = 0"_s : u"WHERE Item.InActive = 0"_s);
        // Values bind by position, so each one is added together with its placeholder. Item A and
        // customer B with all categories give "Item.Name = ? AND ItemContinuity.Customer = ?" and
        // the values A, B. The WHERE is already there in both cases, so each filter can begin with
        // AND.
        QVariantList values;
        if (o.item != sentinel::AllItems) {
            sql += u" AND Item.Name = ?"_s;
            values << db::nameKey(o.item);
        }
        // A period without an Item row has a null category and fails this test, so choosing a
        // category drops it even when inactive items are included. The item filter above has the
        // same effect.
        if (o.category != sentinel::AllCategories) {
            sql += u" AND Item.Category = ?"_s;
            values << db::nameKey(o.category);
        }
        if (o.customer != sentinel::AllCustomers) {
            sql += u" AND ItemContinuity.Customer = ?"_s;
            values << db::nameKey(o.customer);
        }
        // The period's ID comes last in the sort, so several periods of one item and customer keep
        // a fixed order.
        f.output(f.open(sql + order + u", ItemContinuity.ID"_s, values));
    });
}

} // namespace

void ShowItemPriceListReport(const QList<int>& itemIds)
{
    // Must come before the query is built, since an IN list needs at least one entry.
    if (itemIds.isEmpty()) {
        ui::Messages::exclamation(u"You must select an Item."_s, u"Invalid Selection"_s);
        return;
    }
    // The placeholders and the bound values both come from itemIds, so their counts match. An ID
    // given twice still lists its item once, and a chosen item is listed even if it is inactive.
    ReportFrame(u"ShowItemPriceListReport"_s).run([&](ReportFrame& f) {
        // The constant column stands where the layout was made with one; nothing binds it.
        f.output(f.open(u"SELECT "_s + QLatin1String(ItemColumns) + u"'0', "_s + QLatin1String(ItemTrailer)
                            + u"WHERE Item.ID IN (%1) ORDER BY Name"_s.arg(placeholders(itemIds.size())),
                        boundList(itemIds)));
    });
}

void ShowItemVendorReport(const QString& vendor, bool activeOnly, bool sortByVendor)
{
    ReportFrame(u"ShowItemVendorReport"_s).run([&](ReportFrame& f) {
        QString sql = u"SELECT ID, Name, Category, Description, Vendor, VendorPartNumber, FactoryCost, LandedCost, FOBPrice, "
                      "WarehousePrice, Weight, YardsPerRoll, ReorderPoint, Inactive, Notes FROM Item WHERE 1 = 1"_s;
        QVariantList values;
        // An item with a null Vendor matches no vendor name, so it appears only when all vendors
        // are listed; there NULLS FIRST puts it ahead of the others with the same leading sort
        // key.
        if (vendor != sentinel::AllVendorsWide) {
            sql += u" AND Vendor = ?"_s;
            values << db::nameKey(vendor);
        }
        if (activeOnly)
            sql += u" AND Inactive = 0"_s;
        sql += sortByVendor ? u" ORDER BY Vendor NULLS FIRST, Name"_s : u" ORDER BY Name, Vendor NULLS FIRST"_s;
        f.output(f.open(sql, values));
    });
}

void ShowItemDetailReport()
{
    showItemDetail("ShowItemDetailReport", u"WHERE Inactive = 0"_s);
}

// Runs the same query as ShowItemDetailReport; only the procedure name given to the frame differs.
void ShowItemDetailReport2()
{
    showItemDetail("ShowItemDetailReport2", u"WHERE Inactive = 0"_s);
}

void ShowDiscontinuedItemDetailReport()
{
    showItemDetail("ShowDiscontinuedItemDetailReport", u"WHERE Discontinued = 1"_s);
}

void ShowItemContinuityByCustomerReport(const ItemContinuityOptions& options)
{
    showContinuity("ShowItemContinuityByCustomerReport", options,
                   u" ORDER BY ItemContinuity.Customer NULLS FIRST, Item.Name NULLS FIRST"_s);
}

// Periods without an Item row have a null name and so come first; they are present only when
// includeInactive is set.
void ShowItemContinuityByItemReport(const ItemContinuityOptions& options)
{
    showContinuity("ShowItemContinuityByItemReport", options, u" ORDER BY Item.Name NULLS FIRST, ItemContinuity.Customer NULLS FIRST"_s);
}

} // namespace reports
