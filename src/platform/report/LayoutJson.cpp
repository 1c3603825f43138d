/*
 * Turns the JSON text of a report layout into a Layout and checks it. parseLayout parses the text,
 * readLayout walks the document through small readers for fonts, fields, sections and objects, and
 * checkLayout then tests names, references and expressions. Each JSON object is wrapped in an Obj,
 * which records the keys asked for and complains about the rest when it goes out of scope, so a
 * reader must ask for its keys before it returns. A "listing" is handled last, because the builder
 * starts from the layout read so far and its result replaces that layout. Sub-reports recurse,
 * either in place or through loadLayout.
 */
#include "platform/report/LayoutJson.h"

#include "platform/report/ListingBuilder.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace report {

namespace {

// Reads one JSON object; every key must be read, so a misspelt key is found.
class Obj {
public:
    // The place text is set before the body runs, so fail can already use it. When this throws,
    // the object was never complete and the destructor's key check does not run.
    Obj(const QJsonValue& v, const QString& where) : m_where(where)
    {
        if (!v.isObject())
            fail(QStringLiteral("expected an object"));
        m_o = v.toObject();
    }
    // Destructors are noexcept unless told otherwise, and an Error thrown from one would then end
    // the program; noexcept(false) lets it reach the caller.
    ~Obj() noexcept(false)
    {
        // While another exception is unwinding, a second throw from here would terminate the
        // program. Stepping aside also keeps the first error, since keys not reached yet would be
        // reported as unknown.
        if (std::uncaught_exceptions())
            return;
        for (auto it = m_o.begin(); it != m_o.end(); ++it)
            if (!m_read.contains(it.key()))
                fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }
    [[noreturn]] void fail(const QString& what) const { throw Error(QStringLiteral("%1: %2.").arg(m_where, what)); }
    const QString& where() const { return m_where; }

    // Does not mark the key as read: a key that is only tested here still counts as unknown at the
    // end, so a get must follow.
    bool has(const QString& k) const { return m_o.contains(k); }
    // Marks the key even when it is absent, which does no harm as the final check walks only the
    // keys present. An absent key gives an undefined value, by which the typed readers below know
    // to use their default.
    QJsonValue get(const QString& k)
    {
        m_read.insert(k);
        return m_o.value(k);
    }
    QString str(const QString& k, const QString& def = {})
    {
        const QJsonValue v = get(k);
        // Null counts as absent for texts only; a number, flag or list written as null fails on
        // its type. An empty text is a given value and replaces the default.
        if (v.isUndefined() || v.isNull())
            return def;
        if (!v.isString())
            fail(QStringLiteral("\"%1\" must be text").arg(k));
        return v.toString();
    }
    double num(const QString& k, double def = 0)
    {
        const QJsonValue v = get(k);
        if (v.isUndefined())
            return def;
        if (!v.isDouble())
            fail(QStringLiteral("\"%1\" must be a number").arg(k));
        return v.toDouble();
    }
    bool flag(const QString& k, bool def = false)
    {
        const QJsonValue v = get(k);
        if (v.isUndefined())
            return def;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(k));
        return v.toBool();
    }
    QJsonArray arr(const QString& k)
    {
        const QJsonValue v = get(k);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" must be a list").arg(k));
        return v.toArray();
    }
    QStringList strings(const QString& k)
    {
        QStringList out;
        // A missing key gives an empty list through arr, so no entry is required.
        for (const QJsonValue& v : arr(k)) {
            if (!v.isString())
                fail(QStringLiteral("\"%1\" must be a list of texts").arg(k));
            out << v.toString();
        }
        return out;
    }
    // The table's length N is deduced from the array passed in. An absent key and an empty text
    // both give the default, and the match is case-sensitive: "landscape" is accepted, "Landscape"
    // is an error.
    template <typename E, size_t N>
    E choice(const QString& k, const std::pair<const char*, E> (&options)[N], E def)
    {
        const QString s = str(k);
        if (s.isEmpty())
            return def;
        for (const auto& [name, value] : options)
            if (s == QLatin1String(name))
                return value;
        // No return is needed after this, because fail is declared noreturn.
        fail(QStringLiteral("\"%1\" cannot be \"%2\"").arg(k, s));
    }

private:
    QJsonObject m_o;
    QSet<QString> m_read;
    QString m_where;
};

// The tables pair each spelling allowed in the JSON with its enum value. Renaming a text here
// makes the documents that use the old one fail to load.
const std::pair<const char*, HeaderKind> headerKinds[] = {
    {"none", HeaderKind::None}, {"three", HeaderKind::ThreeLines}, {"four", HeaderKind::FourLines}};
const std::pair<const char*, SectionKind> sectionKinds[] = {
    {"reportHeader", SectionKind::ReportHeader}, {"pageHeader", SectionKind::PageHeader},
    {"groupHeader", SectionKind::GroupHeader},   {"detail", SectionKind::Detail},
    {"groupFooter", SectionKind::GroupFooter},   {"pageFooter", SectionKind::PageFooter},
    {"reportFooter", SectionKind::ReportFooter}};
const std::pair<const char*, ObjectType> objectTypes[] = {
    {"text", ObjectType::Text},       {"field", ObjectType::Field},   {"line", ObjectType::Line},
    {"box", ObjectType::Box},         {"image", ObjectType::Image},   {"barcode", ObjectType::Barcode},
    {"pageNumber", ObjectType::PageNumber}, {"subreport", ObjectType::Subreport}};
const std::pair<const char*, Align> aligns[] = {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}};
const std::pair<const char*, QPageSize::PageSizeId> pageSizes[] = {
    {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}, {"A4", QPageSize::A4}};
const std::pair<const char*, QPageLayout::Orientation> orientations[] = {
    {"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}};

// Keys left out keep what the caller passed as `font`. For {"size": 8} the layout's own font
// becomes DejaVu Sans 8, while an object's font gets size 8 and an empty family, which stands for
// the layout's.
FontStyle readFont(const QJsonValue& v, const QString& where, FontStyle font = {})
{
    // Must come before the Obj, which rejects an undefined value as not being an object.
    if (v.isUndefined())
        return font;
    Obj o(v, where + QStringLiteral(" font"));
    font.family = o.str(QStringLiteral("family"), font.family);
    font.size = o.num(QStringLiteral("size"), font.size);
    font.bold = o.flag(QStringLiteral("bold"), font.bold);
    font.italic = o.flag(QStringLiteral("italic"), font.italic);
    return font;
}

FieldDef readField(const QJsonValue& v, const QString& where)
{
    // A field may be written as one text instead of an object; parseFieldText then makes the whole
    // definition.
    if (v.isString())
        return parseFieldText(v.toString());
    Obj o(v, where);
    FieldDef f;
    f.name = o.str(QStringLiteral("name"));
    bool ok = true;
    const QString type = o.str(QStringLiteral("type"), QStringLiteral("string"));
    f.type = parseFieldType(type, &ok);
    // The parser reports an unknown type through `ok` and does not know the place, so the error is
    // raised here, where it can be named.
    if (!ok)
        o.fail(QStringLiteral("unknown field type \"%1\"").arg(type));
    f.format = o.str(QStringLiteral("format"));
    f.column = o.str(QStringLiteral("column"));
    return f;
}

ObjectDef readObject(const QJsonValue& v, const QString& where)
{
    Obj o(v, where);
    ObjectDef d;
    d.name = o.str(QStringLiteral("name"));
    // Once the name is known, errors in the object's font can carry it; errors from `o` itself
    // keep the plain place.
    const QString at = where + (d.name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(d.name));
    d.type = o.choice(QStringLiteral("type"), objectTypes, ObjectType::Text);
    d.x = o.num(QStringLiteral("x"));
    d.y = o.num(QStringLiteral("y"));
    d.w = o.num(QStringLiteral("w"));
    d.h = o.num(QStringLiteral("h"));
    // The end point falls back to the start point, so x and y must be read first. A line with x
    // 36, y 10 and x2 540 but no y2 runs level at y 10.
    d.x2 = o.num(QStringLiteral("x2"), d.x);
    d.y2 = o.num(QStringLiteral("y2"), d.y);
    d.lineWidth = o.num(QStringLiteral("lineWidth"), d.lineWidth);
    d.font = readFont(o.get(QStringLiteral("font")), at);
    d.align = o.choice(QStringLiteral("align"), aligns, Align::Left);
    d.canGrow = o.flag(QStringLiteral("canGrow"));
    d.text = o.str(QStringLiteral("text"));
    d.value = o.str(QStringLiteral("value"));
    d.format = o.str(QStringLiteral("format"));
    // Only bar codes get a default, and it is one of the two symbologies checkLayout accepts. The
    // key is read for other types too, so it is not reported as unknown there.
    d.symbology = o.str(QStringLiteral("symbology"), d.type == ObjectType::Barcode ? QStringLiteral("code128") : QString());
    d.showText = o.flag(QStringLiteral("showText"), true);
    d.ofTotal = o.flag(QStringLiteral("ofTotal"), true);
    d.subreport = o.str(QStringLiteral("subreport"));
    d.tags = o.strings(QStringLiteral("tags"));
    d.suppress = o.flag(QStringLiteral("suppress"));
    d.suppressIf = o.str(QStringLiteral("suppressIf"));
    return d;
}

SectionDef readSection(const QJsonValue& v, const QString& where)
{
    Obj o(v, where);
    SectionDef s;
    s.name = o.str(QStringLiteral("name"));
    // Objects get the section's name in their place text, so an error can be found in a layout
    // with many sections.
    const QString at = QStringLiteral("%1 \"%2\"").arg(where, s.name);
    s.kind = o.choice(QStringLiteral("kind"), sectionKinds, SectionKind::Detail);
    s.group = o.str(QStringLiteral("group"));
    s.height = o.num(QStringLiteral("height"));
    s.suppress = o.flag(QStringLiteral("suppress"));
    s.suppressIf = o.str(QStringLiteral("suppressIf"));
    s.repeatOnEachPage = o.flag(QStringLiteral("repeatOnEachPage"));
    for (const QJsonValue& ov : o.arr(QStringLiteral("objects")))
        s.objects.push_back(readObject(ov, at + QStringLiteral(", object")));
    return s;
}

ListingColumn readColumn(const QJsonValue& v, const QString& where)
{
    ListingColumn c;
    // A bare text is shorthand for a column with just its field; the other members keep
    // ListingColumn's own defaults.
    if (v.isString()) {
        c.field = v.toString();
        return c;
    }
    Obj o(v, where);
    c.field = o.str(QStringLiteral("field"));
    c.value = o.str(QStringLiteral("value"));
    c.name = o.str(QStringLiteral("name"));
    c.caption = o.str(QStringLiteral("caption"));
    c.width = o.num(QStringLiteral("width"));
    c.format = o.str(QStringLiteral("format"));
    // Needed because `align` reads Left both when it was asked for and when the key is missing;
    // this flag tells the two apart.
    c.alignSet = o.has(QStringLiteral("align"));
    c.align = o.choice(QStringLiteral("align"), aligns, Align::Left);
    c.sum = o.flag(QStringLiteral("sum"));
    c.count = o.flag(QStringLiteral("count"));
    c.canGrow = o.flag(QStringLiteral("canGrow"));
    c.holds = o.str(QStringLiteral("holds"));
    c.longest = o.str(QStringLiteral("longest"));
    c.tags = o.strings(QStringLiteral("tags"));
    return c;
}

Layout readLayout(const QJsonValue& v, const QString& source);

// Takes the outer reader by reference so that "listing" is marked as read there; otherwise the
// layout's own key check would reject it.
void readListing(Obj& top, Layout& base, const QString& where)
{
    Obj o(top.get(QStringLiteral("listing")), where + QStringLiteral(" listing"));
    // Groups come from the listing or from the layout's "groups" list, not from both.
    if (!base.groups.empty())
        o.fail(QStringLiteral("a listing keeps its groups in the listing"));
    ListingBuilder b(base, o.str(QStringLiteral("title")));
    for (const QJsonValue& cv : o.arr(QStringLiteral("criteria"))) {
        Obj c(cv, where + QStringLiteral(" criterion"));
        b.criterion(c.str(QStringLiteral("name")), c.str(QStringLiteral("label")));
    }
    for (const QJsonValue& cv : o.arr(QStringLiteral("columns")))
        b.column(readColumn(cv, where + QStringLiteral(" column")));
    for (const QJsonValue& gv : o.arr(QStringLiteral("groups"))) {
        // A group given as a text goes straight to the builder; the object form fills a
        // ListingGroup first.
        if (gv.isString()) {
            b.group(gv.toString());
            continue;
        }
        Obj g(gv, where + QStringLiteral(" group"));
        ListingGroup lg;
        lg.key = g.str(QStringLiteral("key"));
        lg.caption = g.str(QStringLiteral("caption"));
        lg.header = g.str(QStringLiteral("header"));
        lg.footer = g.str(QStringLiteral("footer"));
        lg.newPage = g.flag(QStringLiteral("newPage"));
        lg.suppressIf = g.str(QStringLiteral("suppressIf"));
        b.group(lg);
    }
    b.grandTotal(o.str(QStringLiteral("grandTotal")));
    b.summary(o.flag(QStringLiteral("summary")));
    // The keys of this object are section names and not a fixed set, so it is walked directly; an
    // Obj would reject each key it was not asked for.
    const QJsonValue names = o.get(QStringLiteral("sectionNames"));
    if (!names.isUndefined()) {
        if (!names.isObject())
            o.fail(QStringLiteral("\"sectionNames\" must be an object"));
        const QJsonObject m = names.toObject();
        for (auto it = m.begin(); it != m.end(); ++it)
            b.sectionName(it.key(), it.value().toString());
    }
    // Comes after every builder call, since the result takes the place of the layout passed in.
    base = b.build();
}

Layout readLayout(const QJsonValue& v, const QString& source)
{
    // The layout's name is not known yet, so errors raised through this reader name the source;
    // the nested readers use `where`, with the name if there is one.
    Obj o(v, source);
    Layout l;
    l.name = o.str(QStringLiteral("name"));
    const QString where = QStringLiteral("Layout %1").arg(l.name.isEmpty() ? source : l.name);
    l.caption = o.str(QStringLiteral("caption"));
    // Without a "table" the layout's name serves, so formulas in a layout named crptOrders may
    // write {crptOrders.Field}. The name must therefore be read first.
    l.table = o.str(QStringLiteral("table"), l.name);
    l.fieldDefFile = o.str(QStringLiteral("fieldDefFile"));
    l.header = o.choice(QStringLiteral("header"), headerKinds, HeaderKind::None);
    l.font = readFont(o.get(QStringLiteral("font")), where, l.font);
    // The test is needed because an Obj cannot be made from a missing value. Without a "page" the
    // defaults stand: Letter, portrait, margins of 36 points.
    if (o.has(QStringLiteral("page"))) {
        Obj p(o.get(QStringLiteral("page")), where + QStringLiteral(" page"));
        l.page.size = p.choice(QStringLiteral("size"), pageSizes, QPageSize::Letter);
        l.page.orientation = p.choice(QStringLiteral("orientation"), orientations, QPageLayout::Portrait);
        const QJsonArray m = p.arr(QStringLiteral("margins"));
        // A missing or empty list keeps the default margins; any other count than four is an
        // error, so the indices below are in range.
        if (!m.isEmpty()) {
            if (m.size() != 4)
                p.fail(QStringLiteral("\"margins\" must hold four numbers: left, top, right, bottom"));
            l.page.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
        }
    }
    for (const QJsonValue& f : o.arr(QStringLiteral("fields")))
        l.fields.push_back(readField(f, where + QStringLiteral(" field")));
    for (const QJsonValue& fv : o.arr(QStringLiteral("formulas"))) {
        Obj f(fv, where + QStringLiteral(" formula"));
        l.formulas.push_back({f.str(QStringLiteral("name")), f.str(QStringLiteral("text"))});
    }
    for (const QJsonValue& gv : o.arr(QStringLiteral("groups"))) {
        Obj g(gv, where + QStringLiteral(" group"));
        GroupDef gd;
        gd.name = g.str(QStringLiteral("name"));
        gd.key = g.str(QStringLiteral("key"));
        gd.suppressIf = g.str(QStringLiteral("suppressIf"));
        gd.newPageAfter = g.flag(QStringLiteral("newPageAfter"));
        l.groups.push_back(gd);
    }
    l.recordSuppressIf = o.str(QStringLiteral("recordSuppressIf"));
    for (const QJsonValue& sv : o.arr(QStringLiteral("sections")))
        l.sections.push_back(readSection(sv, where + QStringLiteral(", section")));
    for (const QJsonValue& sv : o.arr(QStringLiteral("subreports"))) {
        Obj s(sv, where + QStringLiteral(" sub-report"));
        SubreportDef sd;
        sd.name = s.str(QStringLiteral("name"));
        const QJsonValue lv = s.get(QStringLiteral("layout"));
        // A text names a layout of the program, which loadLayout parses and checks by itself. An
        // object is read in place and gets its check when checkLayout goes down from the enclosing
        // layout.
        sd.layout = std::make_shared<const Layout>(lv.isString() ? loadLayout(lv.toString())
                                                                 : readLayout(lv, where + QStringLiteral(" sub-report ") + sd.name));
        for (const QJsonValue& kv : s.arr(QStringLiteral("links"))) {
            Obj k(kv, where + QStringLiteral(" sub-report link"));
            sd.links.push_back({k.str(QStringLiteral("main")), k.str(QStringLiteral("sub"))});
        }
        l.subreports.push_back(sd);
    }
    // Last, because the builder is given the layout with its fields, formulas, sections and
    // sub-reports already filled in.
    if (o.has(QStringLiteral("listing")))
        readListing(o, l, where);
    return l;
}

} // namespace

Layout parseLayout(const QByteArray& json, const QString& source)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // A syntax error is reported with the source and the offset in the text, as no layout name can
    // be read yet.
    if (err.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("%1: %2 at offset %3.").arg(source, err.errorString()).arg(err.offset));
    Layout l = readLayout(doc.object(), source);
    // Reading covers only the shape and types of the JSON. A reference to a missing group, for
    // example, passes readLayout and is thrown here.
    checkLayout(l);
    return l;
}

Layout loadLayout(const QString& name)
{
    // The ":/" prefix is Qt's resource system, so layouts come from the resources and not from a
    // folder on disk: crptOrders is looked for as :/layouts/crptOrders.json.
    const QString path = QStringLiteral(":/layouts/%1.json").arg(name);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The report layout %1 is not part of this program.").arg(name));
    return parseLayout(f.readAll(), name);
}

} // namespace report
