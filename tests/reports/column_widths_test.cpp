// A listing's columns are as wide as their usual values where the page has
// room: a full date, a phone number and a name of twenty letters print at
// the report's own size, not set smaller to fit, and no column runs off
// the page. Whether a value was set smaller is asked of the measure the
// painter and the PDF writer draw every line by (TextMetrics::fit).
#include "platform/report/LayoutJson.h"
#include "platform/report/Report.h"
#include "reports/Layouts.h"

#include "UsualValues.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// The layout laid out with one row: the given values, nothing in the other
// fields (0 in a figure, "" in a text).
report::Document laidOut(const QString& layoutName, const QMap<QString, QVariant>& values, report::Layout* layout = nullptr)
{
    const std::unique_ptr<report::Report> r = reports::loadReport(layoutName);
    report::DataTable t;
    QVariantList row;
    for (const report::FieldDef& f : r->layout().fields) {
        t.columns << f.columnName();
        const bool figure = f.type == report::FieldType::Integer || f.type == report::FieldType::Number
            || f.type == report::FieldType::Money || f.type == report::FieldType::Bool;
        const bool date = f.type == report::FieldType::Date || f.type == report::FieldType::DateTime;
        row << values.value(f.name, figure ? QVariant(0) : date ? QVariant() : QVariant(QString()));
    }
    t.rows = {row};
    r->setData(t);
    if (layout)
        *layout = r->layout();
    return r->render();
}

// The items on the first page showing the given fields that are set
// smaller, as "field "text""; a field the page does not show is named too.
QStringList smallerOnes(const report::Document& doc, const report::Layout& layout, const QStringList& fields)
{
    QStringList faults;
    const QMap<QString, QString> objects = detailObjects(layout);
    for (const QString& field : fields) {
        const std::vector<const report::TextItem*> items = doc.pages.front().textItems(objects.value(field));
        if (items.empty() || items.front()->lines().join(u' ').trimmed().isEmpty())
            faults << u"%1 not shown"_s.arg(field);
        for (const report::TextItem* t : items)
            if (setSmaller(*t))
                faults << u"%1 \"%2\" set smaller in %3 points"_s.arg(field, t->lines().join(u' ')).arg(t->rect.width());
    }
    return faults;
}

// The values the issue found set smaller, each in the report it was found in.
TEST(ColumnWidths, TheDatesPhonesAndNamesOnceSetSmallerPrintAtTheirSize)
{
    const QDate day(2025, 10, 27);
    const struct {
        const char* layout;
        QMap<QString, QVariant> values;
    } cases[] = {
        {"crptSalesOrderNavShortReport",
         {{u"OrderDate"_s, day}, {u"RequestedShipDate"_s, day}, {u"RequestedDeliveryDate"_s, u"10/27/2025"_s},
          {u"ETA"_s, u"10/27/2025"_s}, {u"ShipDate"_s, day}, {u"Customer"_s, u"Łódź Textiles"_s}}},
        {"crptCustomerListing", {{u"Phone"_s, u"(336) 555-1234"_s}, {u"Name"_s, u"MONTGOMERY DRAPERIES"_s}}},
        {"crptItemVendorReport",
         {{u"Description"_s, u"Charcoal drapery"_s}, {u"Vendor"_s, u"Magnolia Mills 11"_s}, {u"Name"_s, u"Ωμέγα Velvet"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        report::Layout layout;
        const report::Document doc = laidOut(QString::fromLatin1(c.layout), c.values, &layout);
        QStringList fields = c.values.keys();
        fields.removeAll(u"Customer"_s); // the short list's group header
        const QStringList faults = smallerOnes(doc, layout, fields);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u"\n"_s).toStdString();
        const QStringList off = offThePage(doc);
        EXPECT_TRUE(off.isEmpty()) << off.join(u"\n"_s).toStdString();
    }
}

// A field's usual value at its widest, by what the business keeps in it:
// a date (a date field, or a date kept as text), a phone or fax number, a
// name of twenty letters in capitals; nothing for another field.
QVariant usualValue(const report::FieldDef& f)
{
    const QString& n = f.name;
    if (f.type == report::FieldType::Date || f.type == report::FieldType::DateTime)
        return QDate(2025, 12, 28);
    if (f.type != report::FieldType::String)
        return {};
    if (n.endsWith(u"Date"_s) || n == u"ETA"_s)
        return u"12/28/2025"_s;
    if (n.contains(u"Phone"_s) || n.contains(u"Fax"_s))
        return u"(919) 555-0188"_s;
    if (isNameField(n))
        return u"MONTGOMERY DRAPERIES"_s;
    return {};
}

// Values and headings once set smaller or cut, each in the report it was
// found in, shown whole at the report's size: a ship-to made of its name,
// city and state (a column of an expression), an order's longest status, a
// contact of sixteen letters and the terms with a discount beside a city,
// a vendor of twenty letters and the headings of figure columns.
TEST(ColumnWidths, ShipTosContactsTermsAndHeadingsPrintWholeAtTheirSize)
{
    const QDate day(2025, 10, 27);
    const struct {
        const char* layout;
        QMap<QString, QVariant> values;
        QMap<QString, QStringList> shown; // object, its lines
    } cases[] = {
        {"crptSalesOrderNavShortReport",
         {{u"OrderDate"_s, day}, {u"RequestedShipDate"_s, day}, {u"RequestedDeliveryDate"_s, u"10/27/2025"_s},
          {u"ETA"_s, u"10/27/2025"_s}, {u"ShipDate"_s, day}, {u"Status"_s, u"Partially Shipped"_s},
          {u"ShipTo"_s, u"MONTGOMERY DRAPERIES"_s}, {u"ShipToCity"_s, u"Winston-Salem"_s}, {u"ShipToState"_s, u"NC"_s},
          {u"TrackNumber"_s, u"1Z999AA1012345678"_s}},
         {{u"fldShipTo"_s, {u"MONTGOMERY DRAPERIES Winston-Salem NC"_s}},
          {u"fldStatus"_s, {u"Partially Shipped"_s}},
          {u"fldShipDate"_s, {u"10/27/2025"_s}},
          {u"hdrShipTo"_s, {u"Ship To"_s}}}},
        {"crptCustomerListing",
         {{u"Name"_s, u"MONTGOMERY DRAPERIES"_s}, {u"Contact"_s, u"Margaret Thompson"_s}, {u"Terms"_s, u"2% 10 Net 30"_s},
          {u"City"_s, u"Los Angeles"_s}, {u"Phone"_s, u"(336) 555-1234"_s}, {u"RepName"_s, u"Sales Rep 12"_s}},
         {{u"fldContact"_s, {u"Margaret Thompson"_s}},
          {u"fldTerms"_s, {u"2% 10 Net 30"_s}},
          {u"fldCity"_s, {u"Los Angeles"_s}},
          {u"fldPhone"_s, {u"(336) 555-1234"_s}},
          {u"fldName"_s, {u"MONTGOMERY DRAPERIES"_s}}}},
        {"crptItemVendorReport",
         {{u"Vendor"_s, u"Tissage d'Été \"Lyon\""_s}, {u"Name"_s, u"Ωμέγα Velvet"_s}, {u"Description"_s, u"Charcoal drapery"_s}},
         {{u"fldVendor"_s, {u"Tissage d'Été \"Lyon\""_s}},
          {u"fldName"_s, {u"Ωμέγα Velvet"_s}},
          {u"hdrWarehousePrice"_s, {u"Warehouse"_s}},
          {u"hdrYardsPerRoll"_s, {u"Yds/Roll"_s}},
          {u"hdrReorderPoint"_s, {u"Reorder"_s}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const report::Document doc = laidOut(QString::fromLatin1(c.layout), c.values);
        for (auto o = c.shown.begin(); o != c.shown.end(); ++o) {
            SCOPED_TRACE(o.key().toStdString());
            const std::vector<const report::TextItem*> items = doc.pages.front().textItems(o.key());
            ASSERT_EQ(items.size(), 1u);
            // A ship-to of a long name wraps between its words where the page has no room.
            EXPECT_EQ(QStringList{items.front()->lines().join(u' ')}, o.value());
            EXPECT_FALSE(setSmaller(*items.front())) << "in " << items.front()->rect.width() << " points";
        }
        const QStringList off = offThePage(doc);
        EXPECT_TRUE(off.isEmpty()) << off.join(u"\n"_s).toStdString();
    }
}

TEST(ColumnWidths, EveryListingHoldsItsUsualValuesWhereThePageHasRoom)
{
    const QStringList layouts = listingLayouts();
    ASSERT_GT(layouts.size(), 50);
    for (const QString& name : layouts) {
        SCOPED_TRACE(name.toStdString());
        const report::Layout stored = report::loadLayout(name);
        const QMap<QString, QString> shown = detailObjects(stored);
        QMap<QString, QVariant> values;
        for (const report::FieldDef& f : stored.fields)
            if (const QVariant v = usualValue(f); v.isValid() && shown.contains(f.name))
                values.insert(f.name, v);
        report::Layout layout;
        const report::Document doc = laidOut(name, values, &layout);
        const QStringList faults = usualValuesSetSmaller(doc, layout);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u"\n"_s).toStdString();
        const QStringList off = offThePage(doc);
        EXPECT_TRUE(off.isEmpty()) << off.join(u"\n"_s).toStdString();
    }
}

} // namespace

// A description the business keeps, a colour and a cloth, prints on one
// line at the report's size in the crowded listings too: there the
// description's column was left the narrowest and wrapped it, so that
// every row took two lines.
TEST(ColumnWidths, AUsualDescriptionTakesOneLineInTheCrowdedListings)
{
    const QString description = u"Charcoal drapery"_s;
    int shown = 0;
    for (const QString& name : crowdedListings().keys()) {
        const QMap<QString, QString> objects = detailObjects(report::loadLayout(name));
        for (const QString& field : {u"Description"_s, u"ItemDescription"_s}) {
            if (!objects.contains(field))
                continue;
            SCOPED_TRACE(u"%1 %2"_s.arg(name, field).toStdString());
            const report::Document doc = laidOut(name, {{field, description}});
            const std::vector<const report::TextItem*> items = doc.pages.front().textItems(objects.value(field));
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items.front()->lines(), QStringList{description}) << "in " << items.front()->rect.width() << " points";
            EXPECT_FALSE(setSmaller(*items.front())) << "in " << items.front()->rect.width() << " points";
            ++shown;
        }
    }
    EXPECT_GE(shown, 10);
}
