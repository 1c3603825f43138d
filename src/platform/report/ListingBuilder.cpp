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
constexpr double MinGap = 3;    // between columns on a full page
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
// page has room, in this order: a full date or a phone number; a word the
// business uses (an order's status, terms, a city, a zip); a description's
// twenty letters; a name of twenty letters; what an expression makes of
// the usual values of the fields it reads; a person's name (a contact's, a
// sales rep's).
enum class Usual { Other, Date, Phone, Word, Description, Name, Expression, Person };

// What a field holds, told by its name; a column may say it where the name
// does not tell (a "Name" that is a customer's, an item's or a sales rep's).
enum class Holds {
    Other, Date, Phone, Status, Terms, City, Zip, OrderNumber, Lookup, Customer, Name, Item, Description, Person, Address
};

// A column with its place on the line and everything defaulted.
struct PlacedColumn {
    ListingColumn c;
    QString base;
    double x = 0, w = 0;
    FieldType type = FieldType::String; // an expression's: Money
    Holds holds = Holds::Other;
    Usual usual = Usual::Other;
    QString usualText; // its usual value as the column shows it (NameLetter for a letter of a name)
    QString longest;   // the longest value it shows whole, at the smallest size if need be; empty: none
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

// Told by the field: its type, or for a text the name the business gives
// it. Dates kept as text (a ship date, an ETA) are "M/d/yyyy" as dates are.
Holds holdsOf(const QString& field, FieldType type)
{
    if (field.isEmpty())
        return Holds::Other;
    if (type == FieldType::Date || type == FieldType::DateTime)
        return Holds::Date;
    if (type != FieldType::String)
        return Holds::Other;
    if (field.endsWith(QLatin1String("Date"), Qt::CaseInsensitive) || named(field, {"ETA"}))
        return Holds::Date;
    if (nameContains(field, {"Phone", "Fax"}))
        return Holds::Phone;
    if (named(field, {"Status", "OrderStatus"}))
        return Holds::Status;
    if (named(field, {"Terms", "TermName"}))
        return Holds::Terms;
    if (field.endsWith(QLatin1String("City"), Qt::CaseInsensitive))
        return Holds::City;
    if (field.endsWith(QLatin1String("Zip"), Qt::CaseInsensitive))
        return Holds::Zip;
    if (named(field, {"OrderNumber"}))
        return Holds::OrderNumber;
    if (named(field, {"Category", "CategoryName", "CustomerType"}))
        return Holds::Lookup;
    if (named(field, {"Customer", "CustomerName", "ShipTo", "BillTo"}))
        return Holds::Customer;
    if (named(field, {"Name", "VendorName", "Vendor"}))
        return Holds::Name;
    if (named(field, {"ItemName"}))
        return Holds::Item;
    if (named(field, {"Description", "ItemDescription"}))
        return Holds::Description;
    if (field.endsWith(QLatin1String("Contact"), Qt::CaseInsensitive) || named(field, {"RepName", "Rep"}))
        return Holds::Person;
    if (nameContains(field, {"Address1", "Address2"}))
        return Holds::Address;
    return Holds::Other;
}

// What a column says it holds ("holds" of a listing's column), or its field's.
Holds holdsOf(const ListingColumn& c, FieldType type, const QString& layoutName)
{
    static const std::pair<const char*, Holds> told[] = {
        {"customer", Holds::Customer}, {"name", Holds::Name},     {"item", Holds::Item},
        {"person", Holds::Person},     {"lookup", Holds::Lookup}, {"text", Holds::Other},
    };
    if (c.holds.isEmpty())
        return holdsOf(c.field, type);
    for (const auto& [name, holds] : told)
        if (c.holds == QLatin1String(name))
            return holds;
    throw Error(QStringLiteral("Layout %1: the column \"%2\" holds the unknown kind \"%3\".").arg(layoutName, c.name, c.holds));
}

// The round a column of the kind is widened to its usual value in; a kind
// without a usual value (a PO number, a category, an address) is only
// made wide enough for its longest.
Usual usualOf(Holds h)
{
    switch (h) {
    case Holds::Other:
    case Holds::OrderNumber:
    case Holds::Lookup:
    case Holds::Address: return Usual::Other;
    case Holds::Date: return Usual::Date;
    case Holds::Phone: return Usual::Phone;
    case Holds::Status:
    case Holds::Terms:
    case Holds::City:
    case Holds::Zip: return Usual::Word;
    case Holds::Customer:
    case Holds::Name:
    case Holds::Item: return Usual::Name;
    case Holds::Description: return Usual::Description;
    case Holds::Person: return Usual::Person;
    }
    return Usual::Other;
}

// A letter of a name in a usual value: it stands for a capital of the
// alphabet's average width. Capitals are wider than small letters, so a
// name of twenty letters typed in either case fits, but for one of mostly
// the widest capitals (M, W).
constexpr char16_t NameLetter = u'\uE000';

// A letter of Chinese or Japanese, as wide as the font's size: the widest
// letters a customer's name is written in.
constexpr char16_t WideLetter = u'\u6771';

// A name of so many letters (NameLetter) in words of up to twelve, as a
// column whose values wrap may break it.
QString lettersInWords(int letters)
{
    QString text;
    for (; letters > 12; letters -= 12)
        text += QString(12, QChar(NameLetter)) + u' ';
    return text + QString(letters, QChar(NameLetter));
}

// The longest value the business keeps in a field of the kind, as a record
// holds it (docs/LIMITS.md): a phone number at its widest, an order's
// "Partially Shipped", the terms with a discount, a zip with its four more
// digits, a customer's PO number of fifteen characters; a customer's name
// of twenty letters in any script (Chinese or Japanese ones, the widest,
// without a blank to wrap at), an item's of twenty-five; any other name, a
// person's and a city of twenty letters, the name of a category, a
// customer type or a location of twenty-five, a line of an address, each
// in words of up to twelve letters. A description is free text: twenty
// letters are what it usually shows, and it shows thirty whole, in words
// of up to twelve.
QString longestText(Holds h)
{
    switch (h) {
    case Holds::Date: return pageText(Value::date(QDate(2025, 12, 31)), QStringLiteral("m/d/yyyy"));
    case Holds::Phone: return format::widestPhone();
    case Holds::Status: return QStringLiteral("Partially Shipped");
    case Holds::Terms: return QStringLiteral("2% 10 Net 30");
    case Holds::Zip: return QStringLiteral("99999-9999");
    case Holds::OrderNumber: return QStringLiteral("PO-2026-0012345");
    case Holds::City:
    case Holds::Name:
    case Holds::Person: return lettersInWords(20);
    case Holds::Description: return lettersInWords(30);
    case Holds::Lookup: return lettersInWords(25);
    case Holds::Address: return lettersInWords(24);
    case Holds::Customer: return QString(20, QChar(WideLetter));
    case Holds::Item: return QString(25, QChar(NameLetter));
    case Holds::Other: break;
    }
    return {};
}

// The value a field of the kind usually holds, which a column shows at the
// report's size where the page has room: the longest for a date, a phone,
// a status and the terms; a city of two words with a hyphen, a zip of five
// digits, a name of twenty capitals, a person's too; none for a kind
// without a usual value (usualOf).
QString usualTextOf(Holds h)
{
    switch (h) {
    case Holds::City: return QStringLiteral("Winston-Salem");
    case Holds::Zip: return QStringLiteral("99999");
    case Holds::Customer:
    case Holds::Name:
    case Holds::Item:
    case Holds::Description:
    case Holds::Person: return QString(20, QChar(NameLetter));
    case Holds::OrderNumber:
    case Holds::Lookup:
    case Holds::Address:
    case Holds::Other: return {};
    default: return longestText(h);
    }
}

// Whether the business's values of the kind are never longer than the
// longest above, which a column then shows whole (a description as long).
bool hasLongest(Holds h) { return h != Holds::Other; }

// The usual value of a field as a record holds it, or with `longest` the
// longest of its kind: the last day of a year, a text of its kind; nothing
// (an empty text, a zero) where the business has none for it.
Value usualValue(const QString& field, FieldType type, bool longest)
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
    const Holds h = holdsOf(field, type);
    return Value::string(longest ? longestText(h) : usualTextOf(h));
}

// The values an expression reads in a record of usual values (or of the
// longest); a total reads as nothing.
class UsualRecord : public EvalContext {
public:
    UsualRecord(const Program& program, bool longest) : m_program(program)
    {
        for (const FieldDef& f : program.layout().fields)
            m_fields.push_back(usualValue(f.name, f.type, longest));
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
QString usualExpressionText(const Layout& layout, const ListingColumn& c, bool longest)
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
        UsualRecord record(program, longest);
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
        return usualExpressionText(layout, p.c, false);
    if (p.usual == Usual::Date && p.type != FieldType::String)
        return pageText(Value::date(QDate(2025, 12, 31)), p.c.format);
    return usualTextOf(p.holds);
}

// The longest value the column shows whole: an expression's is made of the
// longest values of its fields.
QString longestShown(const Layout& layout, const PlacedColumn& p)
{
    if (p.usual == Usual::Expression)
        return usualExpressionText(layout, p.c, true);
    return hasLongest(p.holds) ? longestText(p.holds) : QString();
}

// The width of a usual value at its widest line, as a column shows it;
// with `byWord`, at its widest word (where the column's values wrap).
double textWidth(const QString& text, const ResolvedFont& font, bool byWord)
{
    const double nameLetter = TextMetrics::width(font, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26;
    double widest = 0;
    const QStringList lines = byWord ? text.split(QRegularExpression(QStringLiteral("\\s+"))) : text.split(u'\n');
    for (QString line : lines) {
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
    case FieldType::Number:
        // A percent is at most 100 (docs/LIMITS.md).
        if (nameContains(p.c.field, {"Discount", "Tax", "Percent"}))
            return {Value::number(-100)};
        return {Value::number(-99'999.99)};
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
    double short_ = 0, spare = 0;
    // The gaps between the columns; none after the last.
    double used = -gap;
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

// Widens the columns in rounds, each taking only what the rounds before
// left over, and places them side by side. First what a column must show
// whole at the smallest size a line is set to: its widest figure, the
// longest word of its heading (bold), which wraps between words but never
// inside one, and the longest value the business keeps in it
// (docs/LIMITS.md; its longest word where the column's values wrap); the
// room comes from the other columns beyond those, a text column beyond a
// narrowest width of its own. Then, at the report's own size, a full date
// or phone number, from the room every column has beyond what it shows
// whole; every heading's longest word and a usual word; a description's
// twenty letters, before a name's, since a description too wide wraps and
// its row grows where a name is only set smaller; a name of twenty
// letters; an expression's usual value; last a person's name. These take
// the page's spare width, then what the other columns have beyond their
// own usual width: a text column beyond its narrowest, a figure column
// beyond its widest figure at the smallest size (a usual amount still
// prints at its size), never a column whose values wrap (an address). The
// gap between columns narrows, down to MinGap, where the page has not the
// room for the first three rounds and a description's usual value.
void widenColumns(std::vector<PlacedColumn>& cols, const Layout& layout, double width)
{
    constexpr double NarrowestText = 36;
    const ResolvedFont headingFont{layout.font.family, TextMetrics::MinFitSize, true, false};
    const ResolvedFont fullHeadingFont{layout.font.family, layout.font.size, true, false};
    const ResolvedFont valueFont{layout.font.family, layout.font.size, false, false};
    const ResolvedFont smallestValueFont{layout.font.family, TextMetrics::MinFitSize, false, false};
    const std::size_t n = cols.size();
    std::vector<double> hard(n, 0), heading(n, 0), usual(n, 0), keep(n, 0), need(n, 0);
    double wanted = 0; // the widths of the first three rounds
    auto datesAndPhones = [&](std::size_t i) { return cols[i].usual == Usual::Date || cols[i].usual == Usual::Phone; };
    for (std::size_t i = 0; i < n; ++i) {
        const PlacedColumn& p = cols[i];
        const bool bold = p.c.sum || p.c.count;
        const ResolvedFont font{layout.font.family, TextMetrics::MinFitSize, bold, false};
        for (const Value& figure : widestFigures(p))
            hard[i] = std::max(hard[i], std::ceil(TextMetrics::width(font, pageText(figure, p.c.format))));
        hard[i] = std::max(hard[i], std::ceil(textWidth(p.longest, smallestValueFont, p.c.canGrow)));
        for (const QString& word : p.c.caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            hard[i] = std::max(hard[i], std::ceil(TextMetrics::width(headingFont, word)));
            heading[i] = std::max(heading[i], std::ceil(TextMetrics::width(fullHeadingFont, word)));
        }
        heading[i] = std::max(heading[i], hard[i]);
        usual[i] = std::max(heading[i], std::ceil(textWidth(p.usualText, valueFont, false)));
    }
    auto isText = [&](std::size_t i) { return cols[i].type == FieldType::String; };
    // What a column keeps while the others are made wide enough to show
    // theirs whole: its whole values, a text column a narrowest width.
    auto whole = [&](std::size_t i) { return isText(i) ? std::max(NarrowestText, hard[i]) : hard[i]; };
    for (std::size_t i = 0; i < n; ++i)
        wanted += std::max({datesAndPhones(i) ? usual[i] : whole(i), heading[i],
                            cols[i].usual == Usual::Word || cols[i].usual == Usual::Description ? usual[i] : 0.0});
    const double gap = n > 1 ? std::clamp((width - wanted) / double(n - 1), MinGap, Gap) : Gap;
    auto widenTo = [&](auto needOf, auto keepOf) {
        for (std::size_t i = 0; i < n; ++i) {
            need[i] = needOf(i);
            keep[i] = keepOf(i);
        }
        widen(cols, need, keep, width, gap);
    };
    auto wraps = [&](std::size_t i) { return cols[i].c.canGrow && cols[i].usual == Usual::Other; };
    // What a column keeps of its width while another widens: its whole
    // values, a text column a narrowest width, a column whose values wrap
    // all it has.
    auto leastOf = [&](std::size_t i, double whole) {
        return wraps(i) ? std::max(cols[i].w, whole) : isText(i) ? std::max(NarrowestText, whole) : whole;
    };
    widenTo([&](std::size_t i) { return hard[i]; }, whole);
    widenTo([&](std::size_t i) { return datesAndPhones(i) ? usual[i] : 0.0; },
            [&](std::size_t i) { return datesAndPhones(i) ? usual[i] : whole(i); });
    // The rounds after them, in order: what each widens, and whether from
    // it on every heading is to be whole at the report's size. In a round, a
    // column of usual values keeps its usual width (a description's, an
    // expression's and a person's only once their round has come: before
    // it, they give way as a text does), a figure column the room for its
    // widest figure at the smallest size, a text column a narrowest width,
    // each with its heading once the headings have had their round, and a
    // column whose values wrap all it has, which would be more lines.
    struct Round {
        Usual widens;
        bool headings;
    };
    const Round rounds[] = {
        {Usual::Word, true},
        {Usual::Description, true},
        {Usual::Name, true},
        {Usual::Expression, true},
        {Usual::Person, true},
    };
    std::vector<bool> served(n, false);
    for (std::size_t i = 0; i < n; ++i)
        served[i] = datesAndPhones(i);
    for (const Round& r : rounds) {
        auto widens = [&](std::size_t i) { return cols[i].usual == r.widens; };
        for (std::size_t i = 0; i < n; ++i)
            served[i] = served[i] || widens(i);
        widenTo([&](std::size_t i) { return widens(i) ? usual[i] : r.headings ? heading[i] : 0.0; },
                [&](std::size_t i) {
                    const Usual u = cols[i].usual;
                    if (u != Usual::Other && (served[i] || u == Usual::Word || u == Usual::Name))
                        return usual[i];
                    return leastOf(i, r.headings ? heading[i] : hard[i]);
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
        p.holds = holdsOf(c, p.type, layout.name);
        // A description wraps between its words: the row grows rather than cut it.
        c.canGrow = c.canGrow || p.holds == Holds::Description;
        p.usual = c.field.isEmpty() && p.type == FieldType::String && c.holds.isEmpty() ? Usual::Expression : usualOf(p.holds);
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
        p.longest = longestShown(layout, p);
        if (!c.longest.isEmpty()) {
            p.longest = c.longest;
            if (p.usual == Usual::Other) {
                p.usual = Usual::Word;
                p.usualText = c.longest;
            }
        }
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
    widenColumns(cols, layout, width);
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
        // A header of many values goes on in a line below rather than lose its last.
        key.canGrow = true;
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
