#include "platform/report/ListingBuilder.h"

#include "platform/report/FieldFormat.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <QRegularExpression>
#include <cmath>

namespace report {

FieldType parseFieldType(const QString& name, bool* ok)
{
    static const std::pair<const char*, FieldType> types[] = {
        {"string", FieldType::String}, {"integer", FieldType::Integer}, {"number", FieldType::Number},
        {"money", FieldType::Money},   {"date", FieldType::Date},       {"datetime", FieldType::DateTime},
        {"bool", FieldType::Bool},     {"bytes", FieldType::Bytes},
    };
    *ok = true;
    for (const auto& [n, t] : types)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return t;
    *ok = false;
    return FieldType::String;
}

FieldDef parseFieldText(const QString& text)
{
    const QStringList parts = text.split(u':');
    FieldDef f;
    f.name = parts.value(0).trimmed();
    if (parts.size() > 1) {
        bool ok = false;
        f.type = parseFieldType(parts.at(1).trimmed(), &ok);
        if (!ok)
            throw Error(QStringLiteral("The field \"%1\" has the unknown type \"%2\".").arg(f.name, parts.at(1)));
    }
    if (parts.size() > 2)
        f.format = parts.mid(2).join(u':');
    return f;
}

ListingBuilder::ListingBuilder(const QString& layoutName, const QString& title) : m_title(title)
{
    m_layout.name = layoutName;
    m_layout.table = layoutName;
    m_layout.header = HeaderKind::FourLines;
}

ListingBuilder::ListingBuilder(Layout base, const QString& title) : m_layout(std::move(base)), m_title(title)
{
    if (!m_layout.groups.empty())
        throw Error(QStringLiteral("Layout %1: a listing keeps its groups in the listing.").arg(m_layout.name));
    m_extraSections = std::move(m_layout.sections);
    m_layout.sections.clear();
}

ListingBuilder& ListingBuilder::table(const QString& name) { m_layout.table = name; return *this; }
ListingBuilder& ListingBuilder::header(HeaderKind kind) { m_layout.header = kind; return *this; }
ListingBuilder& ListingBuilder::landscape(bool on)
{
    m_layout.page.orientation = on ? QPageLayout::Landscape : QPageLayout::Portrait;
    return *this;
}
ListingBuilder& ListingBuilder::field(const QString& text) { m_layout.fields.push_back(parseFieldText(text)); return *this; }
ListingBuilder& ListingBuilder::field(const FieldDef& f) { m_layout.fields.push_back(f); return *this; }
ListingBuilder& ListingBuilder::fields(const QStringList& texts)
{
    for (const QString& s : texts)
        field(s);
    return *this;
}
ListingBuilder& ListingBuilder::formula(const QString& name, const QString& text)
{
    m_layout.formulas.push_back({name, text});
    return *this;
}
ListingBuilder& ListingBuilder::criterion(const QString& objectName, const QString& label)
{
    m_criteria.emplace_back(objectName, label);
    return *this;
}
ListingBuilder& ListingBuilder::column(const ListingColumn& c) { m_columns.push_back(c); return *this; }
ListingBuilder& ListingBuilder::column(const QString& field, const QString& caption, double width)
{
    ListingColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    return column(c);
}
ListingBuilder& ListingBuilder::sumColumn(const QString& field, const QString& caption, double width)
{
    ListingColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.sum = true;
    return column(c);
}
ListingBuilder& ListingBuilder::group(const ListingGroup& g) { m_groups.push_back(g); return *this; }
ListingBuilder& ListingBuilder::group(const QString& keyField, const QString& caption)
{
    ListingGroup g;
    g.key = keyField;
    g.caption = caption;
    return group(g);
}
ListingBuilder& ListingBuilder::grandTotal(const QString& caption) { m_grandTotal = caption; return *this; }
ListingBuilder& ListingBuilder::recordSuppressIf(const QString& c) { m_layout.recordSuppressIf = c; return *this; }
ListingBuilder& ListingBuilder::summary(bool on) { m_summary = on; return *this; }
ListingBuilder& ListingBuilder::sectionName(const QString& builtName, const QString& name)
{
    m_sectionNames.insert(builtName, name);
    return *this;
}
ListingBuilder& ListingBuilder::section(const SectionDef& s) { m_extraSections.push_back(s); return *this; }

namespace {

constexpr double Gap = 8;       // between columns
constexpr double LineHeight = 12;

ObjectDef textObject(const QString& name, const QString& text, double x, double y, double w, double h)
{
    ObjectDef o;
    o.name = name;
    o.type = ObjectType::Text;
    o.text = text;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    return o;
}

ObjectDef fieldObject(const QString& name, const QString& value, double x, double y, double w, double h)
{
    ObjectDef o = textObject(name, {}, x, y, w, h);
    o.type = ObjectType::Field;
    o.value = value;
    return o;
}

ObjectDef lineObject(double x, double y, double x2)
{
    ObjectDef o;
    o.type = ObjectType::Line;
    o.x = x;
    o.y = y;
    o.x2 = x2;
    o.y2 = y;
    return o;
}

bool isNumeric(FieldType t) { return t == FieldType::Integer || t == FieldType::Number || t == FieldType::Money; }

QString defaultFormat(FieldType t)
{
    switch (t) {
    case FieldType::Money: return QStringLiteral("#,##0.00");
    case FieldType::Integer: return QStringLiteral("0");
    case FieldType::Date:
    case FieldType::DateTime: return QStringLiteral("m/d/yyyy");
    default: return {};
    }
}

// A column with its place on the line and everything defaulted.
struct PlacedColumn {
    ListingColumn c;
    QString base;
    double x = 0, w = 0;
    FieldType type = FieldType::String; // an expression's: Money
};

// The widest figures a column shows: an amount up to a report total of
// 999,999,999.99 (a credit one digit less, in parentheses), yards up to
// (99,999.99) a line, a number of seven digits; none for text or dates.
std::vector<Value> widestFigures(FieldType type)
{
    switch (type) {
    case FieldType::Money: return {Value::money(Money::fromUnits(9'999'999'999'900)), Value::money(Money::fromUnits(-999'999'999'900))};
    case FieldType::Number: return {Value::number(-99'999.99)};
    case FieldType::Integer: return {Value::number(9'999'999)};
    default: return {};
    }
}

// Widens each column that would cut what it must show whole, at the
// smallest size a line is set to (TextMetrics::fit): a figure column its
// widest figure, and every column the longest word of its heading (bold),
// which wraps between words but never inside one. The room is taken from
// the text columns beyond a narrowest width of their own, in proportion.
void widenColumns(std::vector<PlacedColumn>& cols, const Layout& layout, double gap)
{
    constexpr double NarrowestText = 36;
    const ResolvedFont headingFont{layout.font.family, TextMetrics::MinFitSize, true, false};
    double short_ = 0, spare = 0;
    std::vector<double> need(cols.size(), 0);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const PlacedColumn& p = cols[i];
        const bool bold = p.c.sum || p.c.count;
        const ResolvedFont font{layout.font.family, TextMetrics::MinFitSize, bold, false};
        for (const Value& figure : widestFigures(p.type))
            need[i] = std::max(need[i], std::ceil(TextMetrics::width(font, pageText(figure, p.c.format))));
        for (const QString& word : p.c.caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            need[i] = std::max(need[i], std::ceil(TextMetrics::width(headingFont, word)));
        short_ += std::max(0.0, need[i] - p.w);
        if (p.type == FieldType::String)
            spare += std::max(0.0, std::min(p.w - NarrowestText, p.w - need[i]));
    }
    if (short_ <= 0 || spare <= 0)
        return;
    const double taken = std::min(short_, spare);
    double x = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        PlacedColumn& p = cols[i];
        if (need[i] > p.w)
            p.w += (need[i] - p.w) * taken / short_;
        else if (p.type == FieldType::String)
            p.w -= std::max(0.0, std::min(p.w - NarrowestText, p.w - need[i])) * taken / spare;
        p.x = x;
        x += p.w + gap;
    }
}

} // namespace

Layout ListingBuilder::build() const
{
    Layout layout = m_layout;
    // A listing is called by its title unless its layout names itself.
    if (layout.caption.isEmpty())
        layout.caption = m_title;
    const double width = layout.page.printableWidth();

    // Columns: defaults from the field, then widths.
    std::vector<PlacedColumn> cols;
    double fixed = 0;
    int shared = 0;
    for (const ListingColumn& given : m_columns) {
        PlacedColumn p{given, {}, 0, 0};
        ListingColumn& c = p.c;
        const int f = layout.fieldIndex(c.field);
        if (!c.field.isEmpty() && f < 0)
            throw Error(QStringLiteral("Layout %1: the column \"%2\" is not a field of the layout.").arg(layout.name, c.field));
        const FieldType type = f >= 0 ? layout.fields[f].type : FieldType::Number;
        // An expression's figures are told by the pattern it is shown in.
        p.type = f >= 0                       ? type
            : c.format.contains(u'.')         ? FieldType::Money
            : c.format.isEmpty()              ? FieldType::String
                                              : FieldType::Integer;
        if (c.value.isEmpty())
            c.value = QStringLiteral("{%1}").arg(c.field);
        if (c.name.isEmpty())
            c.name = QStringLiteral("fld") + c.field;
        p.base = c.name.startsWith(QStringLiteral("fld")) ? c.name.mid(3) : c.name;
        if (c.caption.isEmpty())
            c.caption = c.field.isEmpty() ? p.base : c.field;
        if (c.format.isEmpty() && f >= 0)
            c.format = defaultFormat(type);
        if (!c.alignSet)
            c.align = (f < 0 || isNumeric(type)) ? Align::Right : Align::Left;
        if (c.width > 0)
            fixed += c.width;
        else
            ++shared;
        cols.push_back(p);
    }
    const double share = shared ? std::max(24.0, (width - fixed) / shared) : 0;
    double x = 0;
    for (PlacedColumn& p : cols) {
        p.x = x;
        p.w = (p.c.width > 0 ? p.c.width : share) - Gap;
        x += p.w + Gap;
    }
    widenColumns(cols, layout, Gap);
    const bool anyTotals = std::any_of(cols.begin(), cols.end(), [](const PlacedColumn& p) { return p.c.sum || p.c.count; });
    const double firstTotalX = [&] {
        for (const PlacedColumn& p : cols)
            if (p.c.sum || p.c.count)
                return p.x;
        return width;
    }();

    // The totals of a group footer (`group` named) or of the report footer:
    // under each summed or counted column its rules and its bold figure.
    auto addTotals = [&](SectionDef& section, std::initializer_list<double> rules, double y, const QString& group) {
        for (const PlacedColumn& p : cols) {
            if (!p.c.sum && !p.c.count)
                continue;
            for (double ly : rules) {
                ObjectDef rule = lineObject(p.x, ly, p.x + p.w);
                rule.tags = p.c.tags;
                section.objects.push_back(rule);
            }
            const char* fn = p.c.sum ? "Sum" : "Count";
            ObjectDef t = group.isEmpty()
                ? fieldObject(QStringLiteral("sum") + p.base, QStringLiteral("%1(%2)").arg(fn, p.c.value), p.x, y, p.w, LineHeight)
                : fieldObject(QStringLiteral("sum%1_%2").arg(p.base, group), QStringLiteral("%1(%2, \"%3\")").arg(fn, p.c.value, group),
                              p.x, y, p.w, LineHeight);
            t.format = p.c.sum ? p.c.format : QStringLiteral("0");
            t.align = Align::Right;
            t.font.bold = true;
            t.tags = p.c.tags;
            section.objects.push_back(t);
        }
    };

    // Page header: print date, company header, title, criteria, column headings.
    SectionDef ph;
    ph.name = QStringLiteral("PageHeader");
    ph.kind = SectionKind::PageHeader;
    {
        ObjectDef date = fieldObject(QStringLiteral("fldPrintDate"), QStringLiteral("PrintDate"), width - 100, 0, 100, LineHeight);
        date.format = QStringLiteral("m/d/yyyy");
        date.align = Align::Right;
        date.font.size = 8;
        ph.objects.push_back(date);
        double y = 0;
        for (int i = 0; i < companyHeaderLines(layout.header); ++i) {
            ObjectDef line = textObject(companyHeaderObjects().at(i), {}, 110, y, width - 220, i == 0 ? 15 : LineHeight);
            line.align = Align::Center;
            if (i == 0) {
                line.font.size = 12;
                line.font.bold = true;
            }
            ph.objects.push_back(line);
            y += line.h;
        }
        // Without a company header the title goes below the print date.
        if (companyHeaderLines(layout.header) == 0)
            y = LineHeight;
        ObjectDef title = textObject(QStringLiteral("txtTitle"), m_title, 0, y + 4, width, 16);
        title.align = Align::Center;
        title.font.size = 11;
        title.font.bold = true;
        ph.objects.push_back(title);
        y += 24;
        for (const auto& [name, label] : m_criteria) {
            ObjectDef l = textObject(QStringLiteral("lbl") + name.mid(name.startsWith(QStringLiteral("txt")) ? 3 : 0), label, 0, y, 100, LineHeight);
            l.font.bold = true;
            ph.objects.push_back(l);
            ObjectDef v = textObject(name, {}, 104, y, width - 104, LineHeight);
            v.canGrow = true;
            ph.objects.push_back(v);
            y += LineHeight;
        }
        y += 6;
        // A caption wider than its column wraps; the rule goes below the tallest.
        const ResolvedFont headingFont{layout.font.family, layout.font.size, true, false};
        double headingHeight = LineHeight;
        for (const PlacedColumn& p : cols)
            headingHeight = std::max(headingHeight, TextMetrics::lines(headingFont, p.c.caption, p.w, true).size()
                                                        * TextMetrics::lineHeight(headingFont));
        for (const PlacedColumn& p : cols) {
            ObjectDef h = textObject(QStringLiteral("hdr") + p.base, p.c.caption, p.x, y, p.w, LineHeight);
            h.font.bold = true;
            h.align = p.c.align;
            h.canGrow = true;
            h.tags = p.c.tags;
            ph.objects.push_back(h);
        }
        y += headingHeight + 1;
        ph.objects.push_back(lineObject(0, y, width));
        ph.height = y + 3;
    }

    std::vector<SectionDef> headers, footers;
    for (int g = 0; g < int(m_groups.size()); ++g) {
        const ListingGroup& lg = m_groups[g];
        GroupDef gd;
        gd.name = QStringLiteral("grp") + lg.key;
        gd.key = QStringLiteral("{%1}").arg(lg.key);
        gd.newPageAfter = lg.newPage;
        gd.suppressIf = lg.suppressIf;
        layout.groups.push_back(gd);
        const double indent = 8.0 * g;

        const bool summaryLine = m_summary && g == int(m_groups.size()) - 1;
        SectionDef gh;
        gh.name = QStringLiteral("GroupHeader%1").arg(g + 1);
        gh.kind = SectionKind::GroupHeader;
        gh.group = gd.name;
        gh.height = 16;
        gh.suppress = summaryLine;
        QString value = lg.caption.isEmpty() ? gd.key : QStringLiteral("\"%1 \" & %2").arg(QString(lg.caption).replace(u'"', QStringLiteral("\"\"")), gd.key);
        if (!lg.header.isEmpty())
            value = lg.header;
        ObjectDef key = fieldObject(QStringLiteral("grp") + lg.key, value, indent, 2, width - indent, LineHeight);
        key.font.bold = true;
        gh.objects.push_back(key);
        headers.push_back(gh);

        if (!anyTotals)
            continue;
        SectionDef gf;
        gf.name = QStringLiteral("GroupFooter%1").arg(g + 1);
        gf.kind = SectionKind::GroupFooter;
        gf.group = gd.name;
        gf.height = 18;
        ObjectDef caption = fieldObject(QStringLiteral("ttl") + lg.key, summaryLine ? value : !lg.footer.isEmpty() ? lg.footer : QStringLiteral("\"Total \" & %1").arg(gd.key),
                                        indent, 3, std::max(24.0, firstTotalX - indent - Gap), LineHeight);
        caption.font.bold = !summaryLine;
        gf.objects.push_back(caption);
        addTotals(gf, {1.0}, 3, gd.name);
        footers.insert(footers.begin(), gf);
    }

    SectionDef detail;
    detail.name = QStringLiteral("Detail");
    detail.kind = SectionKind::Detail;
    detail.height = LineHeight + 1;
    detail.suppress = m_summary;
    for (const PlacedColumn& p : cols) {
        ObjectDef o = fieldObject(p.c.name, p.c.value, p.x, 0, p.w, LineHeight);
        o.format = p.c.format;
        o.align = p.c.align;
        o.canGrow = p.c.canGrow;
        o.tags = p.c.tags;
        detail.objects.push_back(o);
    }

    SectionDef rf;
    rf.name = QStringLiteral("ReportFooter");
    rf.kind = SectionKind::ReportFooter;
    rf.height = 22;
    if (!m_grandTotal.isEmpty() || anyTotals) {
        ObjectDef caption = textObject(QStringLiteral("txtGrandTotal"), m_grandTotal, 0, 6, std::max(24.0, firstTotalX - Gap), LineHeight);
        caption.font.bold = true;
        rf.objects.push_back(caption);
        addTotals(rf, {2.0, 4.0}, 6, {});
    }

    SectionDef pf;
    pf.name = QStringLiteral("PageFooter");
    pf.kind = SectionKind::PageFooter;
    pf.height = 18;
    pf.objects.push_back(lineObject(0, 2, width));
    ObjectDef page;
    page.name = QStringLiteral("fldPage");
    page.type = ObjectType::PageNumber;
    page.x = width - 150;
    page.y = 5;
    page.w = 150;
    page.h = LineHeight;
    page.align = Align::Right;
    page.font.size = 8;
    pf.objects.push_back(page);

    layout.sections.push_back(ph);
    for (auto& s : headers)
        layout.sections.push_back(s);
    layout.sections.push_back(detail);
    for (auto& s : footers)
        layout.sections.push_back(s);
    if (!rf.objects.empty())
        layout.sections.push_back(rf);
    layout.sections.push_back(pf);
    for (const SectionDef& s : m_extraSections)
        layout.sections.push_back(s);
    for (SectionDef& s : layout.sections) {
        auto it = m_sectionNames.find(s.name);
        if (it != m_sectionNames.end())
            s.name = it.value();
    }
    checkLayout(layout);
    return layout;
}

} // namespace report
