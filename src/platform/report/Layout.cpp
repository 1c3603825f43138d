/*
 * Looks up the named parts of a report layout and checks a whole layout before use. The name
 * lookups share one case-insensitive search that gives the first match. checkLayout makes sure
 * that formulas, groups, sections and named objects are unique, tests references with those same
 * lookups, goes down into each sub-report, and ends by building a Program over the layout. The
 * first problem found is thrown, so a normal return means that all of this passed.
 */
#include "platform/report/Layout.h"

#include "platform/report/Program.h"
#include "platform/report/ReportError.h"

#include <QSet>

namespace report {

QSizeF PageSetup::sizePoints() const
{
    // QPageSize gives the upright size, so landscape swaps the sides: Letter is 612 x 792 points,
    // 792 x 612 in landscape, and printableWidth is then 720 with the default margins of 36.
    const QSizeF s = QPageSize(size).size(QPageSize::Point);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

namespace {

// Works on any list whose elements have a name. With duplicates the first wins, and callers must
// test for -1 before they index.
template <typename List>
int indexByName(const List& list, const QString& name)
{
    for (int i = 0; i < int(list.size()); ++i)
        if (list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

int Layout::fieldIndex(const QString& n) const { return indexByName(fields, n); }
int Layout::formulaIndex(const QString& n) const { return indexByName(formulas, n); }
int Layout::groupIndex(const QString& n) const { return indexByName(groups, n); }
int Layout::sectionIndex(const QString& n) const { return indexByName(sections, n); }

const SubreportDef* Layout::subreportDef(const QString& n) const
{
    // The pointer goes into the subreports vector, so it holds only while that vector is neither
    // changed nor destroyed.
    const int i = indexByName(subreports, n);
    return i < 0 ? nullptr : &subreports[i];
}

std::vector<std::pair<int, int>> Layout::findObjects(const QString& n) const
{
    std::vector<std::pair<int, int>> found;
    // The pairs come out ordered by section, then by object. Unnamed objects are passed over, or
    // an empty name would find every one of them.
    for (int s = 0; s < int(sections.size()); ++s)
        for (int o = 0; o < int(sections[s].objects.size()); ++o)
            if (!n.isEmpty() && sections[s].objects[o].name.compare(n, Qt::CaseInsensitive) == 0)
                found.emplace_back(s, o);
    return found;
}

void checkLayout(const Layout& layout)
{
    const QString where = QStringLiteral("Layout %1").arg(layout.name);
    auto fail = [&](const QString& what) { throw Error(where + QStringLiteral(": ") + what); };
    if (layout.name.isEmpty())
        throw Error(QStringLiteral("A report layout has no name."));

    // Lower case agrees with the case-insensitive lookups: "Total" and "TOTAL" clash, since a
    // lookup could reach only the first.
    auto unique = [&](const QString& kind, const QStringList& names) {
        QSet<QString> seen;
        for (const QString& n : names) {
            if (n.isEmpty())
                fail(QStringLiteral("a %1 has no name.").arg(kind));
            if (seen.contains(n.toLower()))
                fail(QStringLiteral("two %1s are named \"%2\".").arg(kind, n));
            seen.insert(n.toLower());
        }
    };
    QStringList names;
    for (const auto& f : layout.fields)
        if (f.name.isEmpty())
            fail(QStringLiteral("a field has no name."));
    for (const auto& f : layout.formulas)
        names << f.name;
    unique(QStringLiteral("formula"), names);
    names.clear();
    for (const auto& g : layout.groups) {
        names << g.name;
        if (g.key.trimmed().isEmpty())
            fail(QStringLiteral("group \"%1\" has no key.").arg(g.name));
    }
    unique(QStringLiteral("group"), names);
    names.clear();
    QStringList objectNames;
    for (const auto& s : layout.sections) {
        names << s.name;
        const bool grouped = s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter;
        if (grouped && layout.groupIndex(s.group) < 0)
            fail(QStringLiteral("section \"%1\" belongs to no group of the layout (\"%2\").").arg(s.name, s.group));
        if (s.repeatOnEachPage && s.kind != SectionKind::GroupHeader)
            fail(QStringLiteral("section \"%1\" repeats on each page, which only a group header can.").arg(s.name));
        for (const auto& o : s.objects) {
            if (!o.name.isEmpty())
                objectNames << o.name;
            if (o.type == ObjectType::Subreport && !layout.subreportDef(o.subreport))
                fail(QStringLiteral("object \"%1\" shows the sub-report \"%2\", which the layout lacks.").arg(o.name, o.subreport));
            if (o.type == ObjectType::Barcode && o.symbology != QStringLiteral("code39") && o.symbology != QStringLiteral("code128"))
                fail(QStringLiteral("bar code \"%1\" has the symbology \"%2\"; use code39 or code128.").arg(o.name, o.symbology));
        }
    }
    unique(QStringLiteral("section"), names);
    unique(QStringLiteral("object"), objectNames);

    // Object names are known to be unique by now, so found[0] is the sole match. Without a header
    // the count is 0 and nothing is asked; with three lines the fourth name is not required.
    for (int i = 0; i < companyHeaderLines(layout.header); ++i) {
        const auto found = layout.findObjects(companyHeaderObjects().at(i));
        if (found.empty() || layout.sections[found[0].first].objects[found[0].second].type != ObjectType::Text)
            fail(QStringLiteral("its company header needs the text object \"%1\".").arg(companyHeaderObjects().at(i)));
    }

    for (const auto& sub : layout.subreports) {
        if (!sub.layout)
            fail(QStringLiteral("sub-report \"%1\" has no layout.").arg(sub.name));
        // The pointer is followed here, so the null test must come first. An error inside is
        // reported under the sub-report's own layout name.
        checkLayout(*sub.layout);
        for (const auto& link : sub.links) {
            if (layout.fieldIndex(link.mainField) < 0)
                fail(QStringLiteral("sub-report \"%1\" is linked on \"%2\", which is not a field.").arg(sub.name, link.mainField));
            if (sub.layout->fieldIndex(link.subField) < 0)
                fail(QStringLiteral("sub-report \"%1\" is linked to \"%2\", which is not one of its fields.").arg(sub.name, link.subField));
        }
    }

    // Every expression parses and names what exists.
    Program program(layout, {});
}

} // namespace report
