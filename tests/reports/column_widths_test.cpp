// A listing's columns are as wide as their usual values where the page has
// room: a full date, a phone number and a name of twenty letters print at
// the report's own size, not set smaller to fit, and no column runs off
// the page. Whether a value was set smaller is asked of the measure the
// painter and the PDF writer draw every line by (TextMetrics::fit).
#include "platform/report/LayoutJson.h"
#include "platform/report/Report.h"
#include "platform/report/TextMetrics.h"
#include "reports/Layouts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Whether a text item is drawn smaller than its font, or cut, anywhere.
bool setSmaller(const report::TextItem& t)
{
    for (int l = 0; l < t.lineCount(); ++l) {
        const report::TextMetrics::Fitted f = report::TextMetrics::fit(t.font(), t.line(l), t.rect.width());
        if (f.cut || f.size < t.font().size)
            return true;
    }
    return false;
}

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

// The detail objects that show a field as it is ("{Field}"), by field.
QMap<QString, QString> detailObjects(const report::Layout& layout)
{
    QMap<QString, QString> objects;
    for (const report::SectionDef& s : layout.sections)
        if (s.kind == report::SectionKind::Detail)
            for (const report::ObjectDef& o : s.objects)
                if (o.type == report::ObjectType::Field && o.value.startsWith(u'{') && o.value.endsWith(u'}'))
                    objects.insert(o.value.mid(1, o.value.size() - 2), o.name);
    return objects;
}

// The items on the first page showing the given fields that are set
// smaller, as "field "text""; a field the page does not show is named too.
QStringList smallerOnes(const report::Document& doc, const report::Layout& layout, const QStringList& fields, bool mustShow = true)
{
    QStringList faults;
    const QMap<QString, QString> objects = detailObjects(layout);
    for (const QString& field : fields) {
        const std::vector<const report::TextItem*> items = doc.pages.front().textItems(objects.value(field));
        if (mustShow && (items.empty() || items.front()->lines().join(u' ').trimmed().isEmpty()))
            faults << u"%1 not shown"_s.arg(field);
        for (const report::TextItem* t : items)
            if (setSmaller(*t))
                faults << u"%1 \"%2\" set smaller in %3 points"_s.arg(field, t->lines().join(u' ')).arg(t->rect.width());
    }
    return faults;
}

// The text items of the document that run past the page's printable width.
QStringList offThePage(const report::Document& doc)
{
    QStringList faults;
    for (const report::Page& page : doc.pages) {
        const double right = page.size.width() - doc.margins.right();
        for (const report::PageItem& item : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&item); t && (t->rect.left() < doc.margins.left() - 0.5 || t->rect.right() > right + 0.5))
                faults << u"%1 from %2 to %3, the page's right edge %4"_s.arg(t->object()).arg(t->rect.left()).arg(t->rect.right()).arg(right);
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

// The stored layouts built as listings (by their columns).
QStringList listingLayouts()
{
    reports::registerLayouts();
    QStringList names;
    for (const QString& file : QDir(u":/layouts"_s).entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile f(u":/layouts/"_s + file);
        if (f.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(f.readAll()).object().contains(u"listing"_s))
            names << file.chopped(5);
    }
    return names;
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
    static const QStringList names{u"Name"_s,   u"CustomerName"_s, u"VendorName"_s,  u"ItemName"_s,
                                   u"Customer"_s, u"Vendor"_s,     u"Description"_s, u"ItemDescription"_s};
    if (names.contains(n))
        return u"MONTGOMERY DRAPERIES"_s;
    return {};
}

// Listings whose page cannot hold two or three names of twenty letters
// beside their figures: the names share what room is left, and one in
// capitals is set smaller (dates and phones still fit).
const QMap<QString, QStringList>& crowded()
{
    static const QStringList item{u"Name"_s, u"Description"_s, u"Vendor"_s};
    static const QStringList line{u"ItemName"_s, u"Description"_s, u"Vendor"_s, u"Customer"_s, u"ItemDescription"_s};
    static const QMap<QString, QStringList> layouts{
        {u"crptAvailableInventoryReport"_s, item}, {u"crptInventoryAndOrderStatusReport"_s, line},
        {u"crptItemDetailReport2"_s, item},        {u"crptItemVendorReport"_s, item},
        {u"crptPromiseDateReport"_s, line},        {u"crptReorderReport"_s, item},
        {u"crptSalesByCategoryAndCustomer"_s, line}, {u"crptSalesByItemOnly"_s, item},
        {u"crptSalesByState"_s, line},             {u"crptShipmentDetailReport"_s, line},
    };
    return layouts;
}

// Whether the detail line reaches across the page, leaving no more than a
// column's gap at its right: a page that has no room left.
bool detailFillsThePage(const report::Document& doc, const report::Layout& layout)
{
    double right = 0;
    for (const report::SectionDef& s : layout.sections)
        if (s.kind == report::SectionKind::Detail)
            for (const report::ObjectDef& o : s.objects)
                for (const report::TextItem* t : doc.pages.front().textItems(o.name))
                    right = std::max(right, t->rect.right());
    return right >= doc.pages.front().size.width() - doc.margins.right() - 8.5;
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
        QStringList fields = values.keys();
        if (crowded().contains(name)) {
            EXPECT_TRUE(detailFillsThePage(doc, layout)) << "a crowded page with room left";
            for (const QString& allowed : crowded().value(name))
                fields.removeAll(allowed);
        }
        // A summary's detail lines are not printed.
        const QStringList faults = smallerOnes(doc, layout, fields, false);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u"\n"_s).toStdString();
        const QStringList off = offThePage(doc);
        EXPECT_TRUE(off.isEmpty()) << off.join(u"\n"_s).toStdString();
    }
}

} // namespace
