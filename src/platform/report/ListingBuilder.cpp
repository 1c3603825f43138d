#include "platform/report/ListingBuilder.h"

#include "platform/format/Phone.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/Program.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <QRegularExpression>
#include <algorithm>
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

// What a column usually shows, which it is made wide enough for where the
// page has room: a full date, a phone number, a word the business uses
// (an order's status, terms, a city), a name of twenty letters (a
// contact's of sixteen), or what an expression makes of the usual values
// of the fields it reads.
enum class Usual { Other, Date, Phone, Word, Name, Expression, Person };

// A column with its place on the line and everything defaulted.
struct PlacedColumn {
    ListingColumn c;
    QString base;
    double x = 0, w = 0;
    FieldType type = FieldType::String; // an expression's: Money
    Usual usual = Usual::Other;
    QString usualText; // its usual value as the column shows it (NameLetter for a letter of a name)
    bool perYard = false; // a price or cost of one yard
};

bool named(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool nameContains(const QString& name, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        if (name.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    return false;
}

// The longest of the words the business keeps in a field of the name:
// an order's status, the terms with a discount, a city of two words with a
// hyphen; empty for another field.
QString usualWord(const QString& field)
{
    if (named(field, {"Status", "OrderStatus"}))
        return QStringLiteral("Partially Shipped");
    if (named(field, {"Terms", "TermName"}))
        return QStringLiteral("2% 10 Net 30");
    if (field.endsWith(QLatin1String("City"), Qt::CaseInsensitive))
        return QStringLiteral("Winston-Salem");
    return {};
}

// Told by the field: its type, or for a text the name the business gives
// it. Dates kept as text (a ship date, an ETA) are "M/d/yyyy" as dates are.
Usual usualOf(const QString& field, FieldType type)
{
    if (field.isEmpty())
        return Usual::Other;
    if (type == FieldType::Date || type == FieldType::DateTime)
        return Usual::Date;
    if (type != FieldType::String)
        return Usual::Other;
    if (field.endsWith(QLatin1String("Date"), Qt::CaseInsensitive) || named(field, {"ETA"}))
        return Usual::Date;
    if (nameContains(field, {"Phone", "Fax"}))
        return Usual::Phone;
    if (named(field, {"Name", "CustomerName", "VendorName", "ItemName", "Customer", "Vendor", "Description", "ItemDescription"}))
        return Usual::Name;
    if (field.endsWith(QLatin1String("Contact"), Qt::CaseInsensitive))
        return Usual::Person;
    if (!usualWord(field).isEmpty())
        return Usual::Word;
    return Usual::Other;
}

// A letter of a name in a usual value: it stands for a capital of the
// alphabet's average width. Capitals are wider than small letters, so a
// name of twenty letters typed in either case fits, but for one of mostly
// the widest capitals (M, W).
constexpr char16_t NameLetter = u'\uE000';

// The usual value of a field as a record holds it: the last day of a year,
// the widest phone number, a name of twenty letters; nothing (an empty
// text, a zero) where the business has no usual value for it.
Value usualValue(const QString& field, FieldType type)
{
    switch (type) {
    case FieldType::Date: return Value::date(QDate(2025, 12, 31));
    case FieldType::DateTime: return Value::dateTime(QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
    case FieldType::Integer:
    case FieldType::Number: return Value::number(0);
    case FieldType::Money: return Value::money(Money());
    case FieldType::Bool: return Value::boolean(false);
    case FieldType::Bytes: return {};
    case FieldType::String: break;
    }
    switch (usualOf(field, type)) {
    case Usual::Date: return Value::string(pageText(Value::date(QDate(2025, 12, 31)), QStringLiteral("m/d/yyyy")));
    case Usual::Phone: return Value::string(format::widestPhone());
    case Usual::Word: return Value::string(usualWord(field));
    case Usual::Name: return Value::string(QString(20, QChar(NameLetter)));
    case Usual::Person: return Value::string(QString(16, QChar(NameLetter)));
    case Usual::Other:
    case Usual::Expression: break;
    }
    return Value::string(QString());
}

// The values an expression reads in a record of usual values; a total
// reads as nothing.
class UsualRecord : public EvalContext {
public:
    explicit UsualRecord(const Program& program) : m_program(program)
    {
        for (const FieldDef& f : program.layout().fields)
            m_fields.push_back(usualValue(f.name, f.type));
    }
    Value field(int index) const override { return m_fields.at(std::size_t(index)); }
    Value formula(int index) override
    {
        const CompiledExpr& e = m_program.formulas.at(std::size_t(index));
        return e ? evaluate(*e.root, *this, e.owner) : Value();
    }
    Value aggregate(int) override { return {}; }
    Value special(Special s) const override
    {
        return s == Special::PrintDate ? Value::date(QDate(2025, 12, 31)) : Value::number(1);
    }

private:
    const Program& m_program;
    std::vector<Value> m_fields;
};

// What a column's expression shows in a record of usual values, as the
// column shows it; empty where it cannot be told without the rows.
QString usualExpressionText(const Layout& layout, const ListingColumn& c)
{
    Layout probe;
    probe.name = layout.name;
    probe.table = layout.table;
    probe.fields = layout.fields;
    probe.formulas = layout.formulas;
    SectionDef detail;
    detail.name = QStringLiteral("Detail");
    detail.kind = SectionKind::Detail;
    ObjectDef o;
    o.name = c.name;
    o.type = ObjectType::Field;
    o.value = c.value;
    detail.objects.push_back(o);
    probe.sections.push_back(detail);
    std::vector<QString> texts;
    for (const FormulaDef& f : layout.formulas)
        texts.push_back(f.text);
    try {
        const Program program(probe, texts);
        const CompiledExpr& e = program.objects.at(0).at(0).value;
        if (!e)
            return {};
        UsualRecord record(program);
        return pageText(evaluate(*e.root, record, e.owner), c.format);
    } catch (const Error&) {
        // A mistake in the expression is the layout check's to name.
        return {};
    }
}

// The usual value as the column shows it: an expression's, or its field's.
QString usualText(const Layout& layout, const PlacedColumn& p)
{
    if (p.usual == Usual::Expression)
        return usualExpressionText(layout, p.c);
    if (p.usual == Usual::Date && p.type != FieldType::String)
        return pageText(Value::date(QDate(2025, 12, 31)), p.c.format);
    return p.usual == Usual::Other ? QString() : usualValue(p.c.field, p.type).toString();
}

// The width of the usual value at its widest line, as the column shows it.
double usualWidth(const PlacedColumn& p, const ResolvedFont& font)
{
    const double nameLetter = TextMetrics::width(font, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26;
    double widest = 0;
    for (QString line : p.usualText.split(u'\n')) {
        const qsizetype letters = line.count(QChar(NameLetter));
        line.remove(QChar(NameLetter));
        widest = std::max(widest, TextMetrics::width(font, line) + double(letters) * nameLetter);
    }
    return widest;
}

// The widest figures a column shows: an amount up to a report total of
// 999,999,999.99 (a credit one digit less, in parentheses), a price or
// cost of a yard up to its limit of 10,000.00 (of either sign), yards up to
// (99,999.99) a line, a number of seven digits; none for text or dates.
std::vector<Value> widestFigures(const PlacedColumn& p)
{
    switch (p.type) {
    case FieldType::Money:
        if (p.perYard)
            return {Value::money(Money::fromWhole(10'000)), Value::money(Money::fromWhole(-10'000))};
        return {Value::money(Money::fromUnits(9'999'999'999'900)), Value::money(Money::fromUnits(-999'999'999'900))};
    case FieldType::Number: return {Value::number(-99'999.99)};
    case FieldType::Integer: return {Value::number(9'999'999)};
    default: return {};
    }
}

// Widens each column short of its `need`, with room taken first from the
// width the page leaves after the last column, then from the columns wider
// than they `keep`, in proportion to what each has beyond it. Where the
// page has not the room for all, each short column gets its share of what
// there is, in proportion to what it lacks, and its values are set smaller
// where they are drawn (TextMetrics::fit).
void widen(std::vector<PlacedColumn>& cols, const std::vector<double>& need, const std::vector<double>& keep, double width,
           double gap)
{
    double short_ = 0, spare = 0, used = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        short_ += std::max(0.0, need[i] - cols[i].w);
        spare += std::max(0.0, cols[i].w - std::max(keep[i], need[i]));
        used += cols[i].w + gap;
    }
    if (short_ <= 0)
        return;
    const double fromPage = std::clamp(width - used, 0.0, short_);
    const double fromColumns = std::min(short_ - fromPage, spare);
    const double taken = fromPage + fromColumns;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        PlacedColumn& p = cols[i];
        if (need[i] > p.w)
            p.w += (need[i] - p.w) * taken / short_;
        else if (spare > 0)
            p.w -= std::max(0.0, p.w - std::max(keep[i], need[i])) * fromColumns / spare;
    }
}

// Widens the columns in three rounds, each taking only what the rounds
// before left over. First what a column must show whole at the smallest
// size a line is set to: its widest figure, and the longest word of its
// heading (bold), which wraps between words but never inside one; the
// room comes from the text columns beyond a narrowest width of their own.
// Then, at the report's own size, a full date or phone number; every
// heading's longest word and a usual word; a name of twenty letters; an
// expression's usual value; last a contact's name of sixteen letters.
// These take the page's spare width, then what the other columns have
// beyond their own usual width: a text column beyond its narrowest, a
// figure column beyond its widest figure at the smallest size (a usual
// amount still prints at its size), never a column whose values wrap.
void widenColumns(std::vector<PlacedColumn>& cols, const Layout& layout, double width, double gap)
{
    constexpr double NarrowestText = 36;
    const ResolvedFont headingFont{layout.font.family, TextMetrics::MinFitSize, true, false};
    const ResolvedFont fullHeadingFont{layout.font.family, layout.font.size, true, false};
    const ResolvedFont valueFont{layout.font.family, layout.font.size, false, false};
    const std::size_t n = cols.size();
    std::vector<double> hard(n, 0), heading(n, 0), usual(n, 0), keep(n, 0), need(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const PlacedColumn& p = cols[i];
        const bool bold = p.c.sum || p.c.count;
        const ResolvedFont font{layout.font.family, TextMetrics::MinFitSize, bold, false};
        for (const Value& figure : widestFigures(p))
            hard[i] = std::max(hard[i], std::ceil(TextMetrics::width(font, pageText(figure, p.c.format))));
        for (const QString& word : p.c.caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            hard[i] = std::max(hard[i], std::ceil(TextMetrics::width(headingFont, word)));
            heading[i] = std::max(heading[i], std::ceil(TextMetrics::width(fullHeadingFont, word)));
        }
        heading[i] = std::max(heading[i], hard[i]);
        usual[i] = std::max(heading[i], std::ceil(usualWidth(p, valueFont)));
    }
    auto widenTo = [&](auto needOf, auto keepOf) {
        for (std::size_t i = 0; i < n; ++i) {
            need[i] = needOf(i);
            keep[i] = keepOf(i);
        }
        widen(cols, need, keep, width, gap);
    };
    auto isText = [&](std::size_t i) { return cols[i].type == FieldType::String; };
    widenTo([&](std::size_t i) { return hard[i]; },
            [&](std::size_t i) { return isText(i) ? std::max(NarrowestText, hard[i]) : cols[i].w; });
    // The rounds after it, in order: what each widens, and whether from it
    // on every heading is to be whole at the report's size. In a round, a
    // column of usual values keeps its usual width (an expression's and a
    // contact's only once their round has come: before it, they give way as
    // a text does), a figure column the room for its widest figure at the
    // smallest size, a text column a narrowest width, each with its heading
    // once the headings have had their round, and a column whose values
    // wrap (an address) all it has, which would be more lines.
    struct Round {
        Usual widens, also;
        bool headings;
    };
    const Round rounds[] = {
        {Usual::Date, Usual::Phone, false},
        {Usual::Word, Usual::Word, true},
        {Usual::Name, Usual::Name, true},
        {Usual::Expression, Usual::Expression, true},
        {Usual::Person, Usual::Person, true},
    };
    std::vector<bool> served(n, false);
    for (const Round& r : rounds) {
        auto widens = [&](std::size_t i) { return cols[i].usual == r.widens || cols[i].usual == r.also; };
        for (std::size_t i = 0; i < n; ++i)
            served[i] = served[i] || widens(i);
        widenTo([&](std::size_t i) { return widens(i) ? usual[i] : r.headings ? heading[i] : 0.0; },
                [&](std::size_t i) {
                    const Usual u = cols[i].usual;
                    if (u != Usual::Other && (served[i] || (u != Usual::Expression && u != Usual::Person)))
                        return usual[i];
                    const double least = r.headings ? heading[i] : hard[i];
                    return cols[i].c.canGrow ? std::max(cols[i].w, least)
                        : isText(i)          ? std::max(NarrowestText, least)
                                             : least;
                });
    }
    double x = 0;
    for (PlacedColumn& p : cols) {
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
        // A text made of fields is as wide as it is in a record of usual values.
        p.usual = c.field.isEmpty() && p.type == FieldType::String ? Usual::Expression : usualOf(c.field, p.type);
        // A price or cost of one yard, as the record names it; not an
        // extension, a total or a column that sums.
        const QString source = c.field.isEmpty() ? c.name : c.field;
        p.perYard = !c.sum && nameContains(source, {"Each", "PerYard", "Cost", "Price"})
            && !nameContains(source, {"Ext", "Total"});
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
        p.usualText = usualText(layout, p);
        if (p.usual == Usual::Expression && p.usualText.isEmpty())
            p.usual = Usual::Other;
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
    widenColumns(cols, layout, width, Gap);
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
