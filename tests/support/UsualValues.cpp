/*
 * Judges finished report pages against the layout they belong to and returns the faults as
 * readable lines, an empty list meaning none was found. The main path is usualValuesSetSmaller():
 * detailObjects() gives the object name for each field, those names pick the text items on every
 * page, and setSmaller() measures each usual value. crowdedListings() excuses some name fields of
 * some layouts, but only while detailFillsThePage() finds no room left on the first page.
 */
#include "UsualValues.h"

#include "platform/report/TextMetrics.h"
#include "reports/Layouts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace testing_support {

bool setSmaller(const report::TextItem& item)
{
    // Each line is fitted alone against the item's whole width, so one long line is enough; an
    // item without lines gives false.
    for (int l = 0; l < item.lineCount(); ++l) {
        const report::TextMetrics::Fitted f = report::TextMetrics::fit(item.font(), item.line(l), item.rect.width());
        if (f.cut || f.size < item.font().size)
            return true;
    }
    return false;
}

QStringList offThePage(const report::Document& doc)
{
    QStringList faults;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        // With a page 612 wide and a right margin of 36 this is 576: the half point of tolerance
        // lets an item end at 576.4 but reports one ending at 576.6.
        const double right = doc.pages[p].size.width() - doc.margins.right();
        for (const report::PageItem& item : doc.pages[p].items)
            if (const auto* t = std::get_if<report::TextItem>(&item);
                t && (t->rect.left() < doc.margins.left() - 0.5 || t->rect.right() > right + 0.5))
                faults << u"page %1: %2 from %3 to %4, the page's right edge %5"_s.arg(p + 1)
                              .arg(t->object())
                              .arg(t->rect.left())
                              .arg(t->rect.right())
                              .arg(right);
    }
    // Rows of one object share their left and right edges, so a page full of them leaves a single
    // line.
    faults.removeDuplicates();
    return faults;
}

QStringList listingLayouts()
{
    reports::registerLayouts();
    QStringList names;
    // A file counts only if its top-level object has a "listing" key; one that cannot be opened or
    // parsed is left out silently. Dropping five characters turns "crptReorderReport.json" into
    // "crptReorderReport".
    for (const QString& file : QDir(u":/layouts"_s).entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile f(u":/layouts/"_s + file);
        if (f.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(f.readAll()).object().contains(u"listing"_s))
            names << file.chopped(5);
    }
    return names;
}

QMap<QString, QString> detailObjects(const report::Layout& layout)
{
    // A value "{Name}" is stored under the key "Name". When two objects show the same field, the
    // later one replaces the earlier.
    QMap<QString, QString> objects;
    for (const report::SectionDef& s : layout.sections)
        if (s.kind == report::SectionKind::Detail)
            for (const report::ObjectDef& o : s.objects)
                if (o.type == report::ObjectType::Field && o.value.startsWith(u'{') && o.value.endsWith(u'}'))
                    objects.insert(o.value.mid(1, o.value.size() - 2), o.name);
    return objects;
}

bool isNameField(const QString& field)
{
    // Matched whole and by case, so "name" is not a name field.
    static const QStringList names{u"Name"_s,     u"CustomerName"_s, u"VendorName"_s,  u"ItemName"_s,
                                   u"Customer"_s, u"Vendor"_s,       u"Description"_s, u"ItemDescription"_s};
    return names.contains(field);
}

const QMap<QString, QStringList>& crowdedListings()
{
    // These sets are shared between layouts; a field that a layout does not show has no effect
    // there.
    static const QStringList item{u"Name"_s, u"Description"_s, u"Vendor"_s};
    static const QStringList line{u"ItemName"_s, u"Description"_s, u"Vendor"_s, u"Customer"_s, u"ItemDescription"_s};
    static const QMap<QString, QStringList> layouts{
        // The longest values shown whole leave the sales rep's name (a
        // contact listing's) and the partner's constant vendor name what
        // room is left.
        {u"crptCustomerContact"_s, {u"Name"_s}},     {u"crptZuroveOrderStatus"_s, {u"VendorName"_s}},
        {u"crptAvailableInventoryReport"_s, item},   {u"crptInventoryAndOrderStatusReport"_s, line},
        {u"crptItemDetailReport"_s, item},           {u"crptItemDetailReport2"_s, item},
        {u"crptItemVendorReport"_s, item},
        {u"crptPromiseDateReport"_s, line},          {u"crptReorderReport"_s, item},
        {u"crptSalesByCategoryAndCustomer"_s, line}, {u"crptSalesByItemOnly"_s, item},
        {u"crptSalesByState"_s, line},               {u"crptShipmentDetailReport"_s, line},
    };
    return layouts;
}

bool detailFillsThePage(const report::Document& doc, const report::Layout& layout)
{
    // Stays 0 when the first page has no detail text, which then reads as room left. The caller
    // must make sure there is a page.
    double right = 0;
    for (const report::SectionDef& s : layout.sections)
        if (s.kind == report::SectionKind::Detail)
            for (const report::ObjectDef& o : s.objects)
                for (const report::TextItem* t : doc.pages.front().textItems(o.name))
                    right = std::max(right, t->rect.right());
    // On a page 612 wide with a right margin of 36, the detail line must reach 567.5.
    return right >= doc.pages.front().size.width() - doc.margins.right() - 8.5;
}

QStringList usualValuesSetSmaller(const report::Document& doc, const report::Layout& layout)
{
    // Anchored at both ends and without leading zeros: 1/5/2024 matches, 01/05/2024 does not.
    static const QRegularExpression date(u"^([1-9]|1[0-2])/([1-9]|[12][0-9]|3[01])/[0-9]{4}$"_s);
    static const QRegularExpression phone(u"^\\([0-9]{3}\\) [0-9]{3}-[0-9]{4}$"_s);
    if (doc.pages.empty())
        return {};
    const QStringList crowded = crowdedListings().value(layout.name);
    // An excuse that no longer holds is itself the fault, and the values are then not checked one
    // by one.
    if (!crowded.isEmpty() && !detailFillsThePage(doc, layout))
        return {u"a crowded page with room left"_s};
    QStringList faults;
    const QMap<QString, QString> objects = detailObjects(layout);
    for (auto o = objects.begin(); o != objects.end(); ++o) {
        // An excused name field is still checked when its text reads as a date or phone number.
        const bool name = isNameField(o.key()) && !crowded.contains(o.key());
        for (const report::Page& page : doc.pages)
            for (const report::TextItem* t : page.textItems(o.value())) {
                // Wrapped lines are judged as one text, the joining spaces counting toward the
                // twenty characters.
                const QString text = t->lines().join(u' ');
                const bool usual = date.match(text).hasMatch() || phone.match(text).hasMatch() || (name && text.size() <= 20);
                if (usual && setSmaller(*t))
                    faults << u"%1 \"%2\" set smaller in %3 points"_s.arg(o.key(), text).arg(t->rect.width());
            }
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace testing_support
