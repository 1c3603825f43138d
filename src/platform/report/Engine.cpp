/*
 * Lays a report out as pages in two passes over the same steps: the report header, one step a
 * record, the report footer. A step gathers bands, each a section at a record's position, and a
 * sub-report's bands are gathered into the step of the record that holds it. The first pass
 * measures bands and notes the step and band each page begins with; making a page then replays
 * just its steps and keeps the items. Both passes go through renderSection, so a section must
 * measure as high as it draws. Bands point to runs that the engine or the step owns, so a step
 * must outlive the use of its bands.
 */
#include "platform/report/Engine.h"

#include "platform/core/Clock.h"
#include "platform/format/NumberFormat.h"
#include "platform/report/Barcode.h"
#include "platform/report/DataPass.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/Program.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <numeric>

namespace report {

// One report, main or sub, over a chosen set of its rows. The program and the plans are borrowed
// from the engine's compiled entry, which must stay in place as long as the run; the pass is the
// run's own.
struct Engine::Run {
    const Report* report;
    const Program* program;
    const std::vector<SectionPlan>* plans;
    std::unique_ptr<DataPass> pass;
    // The layout's sections by kind (group sections by level), in layout order.
    std::vector<int> reportHeaders, details, reportFooters;
    // The outer index is the group's level, 0 being the outermost; the inner lists hold section
    // numbers.
    std::vector<std::vector<int>> groupHeaders, groupFooters;
};

namespace {

// The key a sub-report row is linked by: equal values give equal keys, with
// names compared as the database compares them (case and trailing blanks aside).
QString linkKey(const Value& v)
{
    // A Null links to another Null but not to an empty text, whose key is empty.
    switch (v.type()) {
    case Value::Type::Null: return QStringLiteral("\x01");
    case Value::Type::String: {
        QString s = v.toString();
        // "Acme  " and "ACME" both end as "acme" and so link to each other.
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s.toLower();
    }
    // Both go through a double, so a money field can link to a plain number field.
    case Value::Type::Number:
    case Value::Type::Money: return format::generalNumber(v.toDouble());
    // Dates and times are written in one form to be comparable. Qt::ISODate leaves milliseconds
    // out, so times that differ in nothing else give the same key.
    case Value::Type::Date:
    case Value::Type::DateTime: return v.toDateTime().toString(Qt::ISODate);
    default: return v.toString();
    }
}

// A text of several lines (a stored value holding a line break) in a box
// that does not grow: the lines its height holds, the last of them ending
// in an ellipsis when more were left out, so that nothing is drawn over the
// row below and nothing is dropped unseen.
void keepToBox(TextItem& t, double height)
{
    // The 0.01 absorbs rounding, so that a box made for exactly two lines does not come out at
    // 1.999 and lose one. A height of 30 with lines of 12 gives 2; a box lower than one line still
    // gets one.
    const int room = std::max(1, int((height + 0.01) / t.lineHeight()));
    // Blank lines at the end go first, or a text that fits but for them would get an ellipsis.
    while (!t.more.isEmpty() && t.more.back().trimmed().isEmpty())
        t.more.removeLast();
    if (t.lineCount() <= room)
        return;
    // The first line is held apart from `more`, hence one less: five lines in a room of three
    // leave two in `more`. With room for one, `more` ends empty and the ellipsis goes on the first
    // line.
    t.more.resize(room - 1);
    QString& last = t.more.isEmpty() ? t.firstToSet() : t.more.back();
    while (!last.isEmpty() && last.back().isSpace())
        last.chop(1);
    last += QChar(0x2026);
}

// Family and size each fall back to the layout's font on their own. Bold and italic are taken from
// the object as they are, so a bold layout font does not make its objects bold.
ResolvedFont resolveFont(const Layout& layout, const FontStyle& f)
{
    ResolvedFont r;
    r.family = f.family.isEmpty() ? layout.font.family : f.family;
    r.size = f.size > 0 ? f.size : layout.font.size;
    r.bold = f.bold;
    r.italic = f.italic;
    return r;
}

} // namespace

namespace {

// A run of a layout over some of its rows, with its sections sorted by kind.
template <typename RunT, typename CompiledT>
std::unique_ptr<RunT> makeRun(const Report& report, const CompiledT& compiled, std::vector<int> rows, const QDate& printDate)
{
    auto run = std::make_unique<RunT>();
    run->report = &report;
    run->program = compiled.program.get();
    run->plans = &compiled.sections;
    // The rows are indexes into the report's data. From here on a position counts within the pass:
    // a sub-report run over rows 4 and 9 has positions 0 and 1.
    run->pass = std::make_unique<DataPass>(*compiled.program, report.data(), std::move(rows), printDate);
    const Layout& layout = report.layout();
    // Sized before the loop, which indexes them by level; a group without header or footer
    // sections keeps an empty list.
    run->groupHeaders.resize(layout.groups.size());
    run->groupFooters.resize(layout.groups.size());
    for (int s = 0; s < int(layout.sections.size()); ++s) {
        const SectionDef& sd = layout.sections[s];
        switch (sd.kind) {
        case SectionKind::ReportHeader: run->reportHeaders.push_back(s); break;
        case SectionKind::Detail: run->details.push_back(s); break;
        case SectionKind::ReportFooter: run->reportFooters.push_back(s); break;
        case SectionKind::GroupHeader: run->groupHeaders[std::size_t(layout.groupIndex(sd.group))].push_back(s); break;
        case SectionKind::GroupFooter: run->groupFooters[std::size_t(layout.groupIndex(sd.group))].push_back(s); break;
        // Page headers and footers are no bands: the Pager takes them from the main layout, so
        // those of a sub-report do not print.
        default: break;
        }
    }
    return run;
}

} // namespace

// The main run covers every row in the data's order. The print date is read once here and shared
// by the sub-report runs and all pages, so a report made across midnight bears one date.
Engine::Engine(const Report& report)
    : m_report(report), m_printDate(core::Clock::today()), m_pageSize(report.layout().page.sizePoints())
{
    std::vector<int> rows(m_report.data().size());
    std::iota(rows.begin(), rows.end(), 0);
    m_main = makeRun<Run>(m_report, compiledFor(m_report), std::move(rows), m_printDate);
}

// Defined here, where Run is a complete type, as deleting one through its unique_ptr requires.
Engine::~Engine() = default;

// Compiles a report on its first use and answers the same entry afterwards, since subRun asks for
// it again for each record that shows the sub-report. Runs keep pointers into the entry, so its
// program and plans must not be replaced while a run lives.
const Engine::Compiled& Engine::compiledFor(const Report& report)
{
    Compiled& c = m_compiled[&report];
    // A program in place marks an entry already built.
    if (c.program)
        return c;
    const Layout& layout = report.layout();
    c.program = std::make_unique<Program>(layout, report.formulaTexts());
    for (int si = 0; si < int(layout.sections.size()); ++si) {
        const SectionDef& s = layout.sections[std::size_t(si)];
        SectionPlan& plan = c.sections.emplace_back();
        double height = s.height;
        // Stays true while nothing in the section can change its height from one record to the
        // next.
        bool fixed = true;
        for (int oi = 0; oi < int(s.objects.size()); ++oi) {
            const ObjectDef& o = s.objects[std::size_t(oi)];
            const bool hidden = report.objectSuppressed(si, oi);
            // The plan's lists run parallel to the section's objects, so every object adds one
            // entry to each, hidden ones and sub-reports included; renderSection indexes them by
            // object number.
            plan.hidden.push_back(hidden);
            plan.subreports = plan.subreports || o.type == ObjectType::Subreport;
            const bool text = o.type == ObjectType::Text || o.type == ObjectType::Field || o.type == ObjectType::PageNumber;
            const CompiledExpr& value = c.program->objects[std::size_t(si)][std::size_t(oi)].value;
            // A number or date in such a field is sure to take one line, so renderSection can
            // place it without formatting it.
            plan.oneLine.push_back(o.type == ObjectType::Field && !o.canGrow && value && !o.format.contains(u'\n') && !o.format.contains(u'\r'));
            plan.plainField.push_back(plan.oneLine.back() && value.root->kind == NodeKind::Field);
            if (!text) {
                plan.styles.push_back(nullptr);
            } else {
                const ResolvedFont font = resolveFont(layout, o.font);
                // Plans and text items keep this address, so the styles must not move when more
                // are added for another report.
                plan.styles.push_back(&m_styles->emplace_back(TextStyle{o.name, font, TextMetrics::lineHeight(font), o.align, o.format}));
            }
            // Neither adds to the height. This must stay below the lines that fill the lists, or
            // their indexes would slip.
            if (hidden || o.type == ObjectType::Subreport)
                continue;
            // A condition or a growing text makes the height depend on the record. A bar code does
            // so when its data is empty, and it must also be encoded while measuring for its
            // errors to show.
            if (c.program->objects[std::size_t(si)][std::size_t(oi)].suppressIf || (text && o.canGrow) || o.type == ObjectType::Barcode)
                fixed = false;
            else if (text)
                height = std::max(height, o.y + (o.h > 0 ? o.h : plan.styles.back()->lineHeight));
            else if (o.type == ObjectType::Box)
                height = std::max(height, o.y + o.h);
        }
        // A section 20 high with a text at y 14 and 12 high is fixed at 26, and measuring it then
        // costs nothing per record.
        if (fixed)
            plan.fixedHeight = height;
    }
    return c;
}

QSizeF Engine::pageSize() const
{
    return m_pageSize;
}

// Steps: the report header, each record, the report footer.
int Engine::stepCount() const
{
    // Three records make five steps: 0 the header, 1 to 3 the records, 4 the footer. Without
    // records the header and footer steps remain.
    return m_main->pass->size() + 2;
}

// Gathers the bands of one step, replacing what `out` held; clearing the runs destroys the last
// step's sub-report runs, so its bands must be done with. The same index must give the same bands
// each time, because page starts are kept as a step and a band number.
void Engine::step(int index, Step& out)
{
    out.bands.clear();
    out.runs.clear();
    out.breakAfter = false;
    const int records = m_main->pass->size();
    if (index == 0)
        collectHeader(*m_main, -1, 0, out);
    else if (index <= records)
        collectRecord(*m_main, index - 1, -1, 0, out);
    else
        collectFooter(*m_main, -1, 0, out);
}

// Adds the section's band, unless suppressed, then the bands of the sub-reports it holds. A
// suppressed section takes its sub-reports with it.
void Engine::emitSection(const Run& run, int section, int pos, int mainPos, double x, Step& out)
{
    if (run.report->sectionSuppressed(section))
        return;
    // The page a band will land on is not known yet, so a section's condition sees page number 0
    // here.
    const PageInfo page{0, 0, m_printDate};
    const CompiledExpr& condition = run.program->sectionSuppress[section];
    if (condition && run.pass->evaluate(condition, pos, page).toBool())
        return;
    // A sub-report's band keeps the main record's position beside its own, since page headers,
    // page footers and repeated group headers are worked out for the main record. Three rows under
    // main record 7 have positions 0, 1 and 2, all with main position 7.
    const int bandMainPos = run.report == &m_report ? pos : mainPos;
    // Added before the sub-reports' bands, so these print below the whole section; of a
    // sub-report's place only its x counts.
    out.bands.push_back({&run, section, pos, bandMainPos, x});

    if (!(*run.plans)[std::size_t(section)].subreports)
        return;
    const SectionDef& s = run.report->layout().sections[section];
    for (int o = 0; o < int(s.objects.size()); ++o) {
        const ObjectDef& obj = s.objects[o];
        if (obj.type != ObjectType::Subreport || (*run.plans)[std::size_t(section)].hidden[std::size_t(o)])
            continue;
        if (run.pass->evaluate(run.program->objects[section][o].suppressIf, pos, page).toBool())
            continue;
        collect(subRun(*run.report, run, pos, obj.subreport, out), bandMainPos, x + obj.x, out);
    }
}

// Gathers a whole sub-report into the step of its parent's record, where the main report takes a
// step for each record. The pages can still break between its bands.
void Engine::collect(const Run& run, int mainPos, double x, Step& out)
{
    collectHeader(run, mainPos, x, out);
    for (int pos = 0; pos < run.pass->size(); ++pos)
        collectRecord(run, pos, mainPos, x, out);
    collectFooter(run, mainPos, x, out);
}

// The header is worked out at the first record, or at -1 when the run has none.
void Engine::collectHeader(const Run& run, int mainPos, double x, Step& out)
{
    for (int s : run.reportHeaders)
        emitSection(run, s, run.pass->size() ? 0 : -1, mainPos, x, out);
}

// Group headers open from the outermost level inward and footers close from the innermost outward,
// so groups nest around the details.
void Engine::collectRecord(const Run& run, int pos, int mainPos, double x, Step& out)
{
    const DataPass& pass = *run.pass;
    const Layout& layout = run.report->layout();
    const int levels = int(layout.groups.size());
    for (int level = 0; level < levels; ++level)
        if (pass.startsGroup(level, pos))
            for (int s : run.groupHeaders[std::size_t(level)])
                emitSection(run, s, pos, mainPos, x, out);
    for (int s : run.details)
        emitSection(run, s, pos, mainPos, x, out);
    for (int level = levels - 1; level >= 0; --level) {
        if (!pass.endsGroup(level, pos))
            continue;
        for (int s : run.groupFooters[std::size_t(level)])
            emitSection(run, s, pos, mainPos, x, out);
        // Just the main report's groups start new pages, and not after the last record, so the
        // report footer can follow the last group. The break goes on the last band so far: when an
        // inner group asks for it, the outer group's footer begins the next page. With no band to
        // carry it, the step does.
        if (&run == m_main.get() && layout.groups[level].newPageAfter && pos != pass.size() - 1) {
            if (out.bands.empty())
                out.breakAfter = true;
            else
                out.bands.back().pageBreakAfter = true;
        }
    }
}

// The footer is worked out at the last record; with no records the position comes to -1, as for
// the header.
void Engine::collectFooter(const Run& run, int mainPos, double x, Step& out)
{
    for (int s : run.reportFooters)
        emitSection(run, s, run.pass->size() - 1, mainPos, x, out);
}

// Makes a run of a sub-report over the rows linked to the parent's record. The name must be one
// the parent's layout defines and the parent report holds. The run belongs to `out` and lasts
// until the step is next filled.
const Engine::Run& Engine::subRun(const Report& parent, const Run& parentRun, int pos, const QString& subName, Step& out)
{
    const SubreportDef* def = parent.layout().subreportDef(subName);
    const Report& sub = *parent.findSubreport(subName);
    const Compiled& compiled = compiledFor(sub);

    // Built on the first use and kept: from a key to the rows bearing it, in the data's order, so
    // that later records look their rows up instead of searching them all.
    auto& index = m_linkIndex[&sub];
    if (index.empty() && !def->links.empty()) {
        std::vector<int> subFields;
        for (const SubreportLink& l : def->links)
            subFields.push_back(sub.layout().fieldIndex(l.subField));
        for (int r = 0; r < int(sub.data().size()); ++r) {
            QString key;
            // The separator closes each part, so that "ab" with "c" and "a" with "bc" give
            // different keys.
            for (int f : subFields)
                key += linkKey(sub.data().row(std::size_t(r))[f]) + QChar(0x1f);
            index[key].push_back(r);
        }
    }
    std::vector<int> rows;
    // Without links the sub-report shows all its rows under each record.
    if (def->links.empty()) {
        rows.resize(sub.data().size());
        std::iota(rows.begin(), rows.end(), 0);
    } else {
        QString key;
        const PageInfo noPage{};
        // Reads the parent's fields at this record. The parts must be joined in the order of the
        // links, as in the index, or no key would match.
        RecordContext ctx(*parentRun.pass, pos, noPage);
        for (const SubreportLink& l : def->links)
            key += linkKey(ctx.field(parent.layout().fieldIndex(l.mainField))) + QChar(0x1f);
        auto it = index.find(key);
        // No match leaves the rows empty; the sub-report's own header and footer are then still
        // gathered, at position -1.
        if (it != index.end())
            rows = it->second;
    }
    // The runs are held by pointer, so the reference given back stays good when a nested
    // sub-report adds another run to the list.
    out.runs.push_back(makeRun<Run>(sub, compiled, std::move(rows), m_printDate));
    return *out.runs.back();
}

// Answers a section's height and, when `out` is given, adds its items with `at` as the section's
// top left corner. The height starts at the section's own and is raised by objects reaching lower.
// A change to how an object takes up height must be made in the measuring branch, in the drawing
// branch and in compiledFor alike, or bands will overlap or run over the footer.
double Engine::renderSection(const Run& run, int section, int pos, const PageInfo& page, std::vector<PageItem>* out,
                             QPointF at) const
{
    const Layout& layout = run.report->layout();
    const SectionDef& s = layout.sections[section];
    const SectionPlan& plan = (*run.plans)[std::size_t(section)];
    const bool measure = !out;
    if (measure && plan.fixedHeight >= 0)
        return plan.fixedHeight;
    double height = s.height;
    const double x0 = at.x(), y0 = at.y();

    for (int k = 0; k < int(s.objects.size()); ++k) {
        const ObjectDef& o = s.objects[k];
        const ObjectExprs& exprs = run.program->objects[section][k];
        if (o.type == ObjectType::Subreport || plan.hidden[std::size_t(k)])
            continue;
        if (exprs.suppressIf && run.pass->evaluate(exprs.suppressIf, pos, page).toBool())
            continue;
        const TextStyle* style = plan.styles[std::size_t(k)];

        auto textOf = [&] {
            switch (o.type) {
            case ObjectType::Field:
                // Most fields show a bound field as it stands: read in place.
                if (exprs.value && exprs.value.root->kind == NodeKind::Field)
                    return pageText(run.pass->field(pos, exprs.value.root->index), o.format);
                return pageText(run.pass->evaluate(exprs.value, pos, page), o.format);
            case ObjectType::PageNumber:
                // While pages are being found the total is still 0, as in "Page 3 of 0"; that text
                // is measured but not drawn.
                return o.ofTotal ? QStringLiteral("Page %1 of %2").arg(page.pageNumber).arg(page.totalPages)
                                 : QStringLiteral("Page %1").arg(page.pageNumber);
            default: return o.text;
            }
        };

        // Measuring, only what decides the height is worked out: the text of
        // an object that grows, the data of a bar code (which may not encode).
        if (measure) {
            switch (o.type) {
            case ObjectType::Text:
            case ObjectType::Field:
            case ObjectType::PageNumber: {
                double h = o.h > 0 ? o.h : style->lineHeight;
                if (o.canGrow) {
                    QString first;
                    QStringList more;
                    TextMetrics::breakLines(style->font, textOf(), o.w, true, first, more);
                    // The first line is counted apart from `more`: three lines of 12 raise a box
                    // of 20 to 36, while a single line leaves it at 20.
                    h = std::max(h, (1 + more.size()) * style->lineHeight);
                }
                height = std::max(height, o.y + h);
                continue;
            }
            case ObjectType::Box:
                height = std::max(height, o.y + o.h);
                continue;
            case ObjectType::Barcode:
                break; // laid out below, for its errors
            // Lines and images do not extend the section, nor do they when drawn.
            default:
                continue;
            }
        }

        // Items are made where they stay: a page holds hundreds, and a
        // text item moved in and its emptied original destroyed cost more
        // than filling it in place.
        auto newText = [&]() -> TextItem& {
            // The reference holds until the next item is added, as the vector may then move its
            // items; each text must be finished before another is begun.
            TextItem& t = std::get<TextItem>(out->emplace_back(std::in_place_type<TextItem>));
            t.style = style;
            return t;
        };
        // A growing box is raised to hold its lines; a fixed one keeps its height and has its
        // lines cut to fit.
        auto addText = [&](QString text) {
            TextItem& t = newText();
            TextMetrics::breakLines(style->font, std::move(text), o.w, o.canGrow, t.firstToSet(), t.more);
            double h = o.h > 0 ? o.h : style->lineHeight;
            if (o.canGrow)
                h = std::max(h, t.lineCount() * style->lineHeight);
            else if (!t.more.isEmpty())
                keepToBox(t, h);
            t.rect = QRectF(x0 + o.x, y0 + o.y, o.w, h);
            height = std::max(height, o.y + h);
        };

        switch (o.type) {
        case ObjectType::Field:
            // A number or a date on one line, read as it stands: formatted
            // where the page is shown or written (TextItem::setPending).
            if (plan.oneLine[std::size_t(k)]) {
                // A total or another expression likewise, once worked out.
                const bool inPlace = plan.plainField[std::size_t(k)];
                const Value v = inPlace ? run.pass->field(pos, exprs.value.root->index) : run.pass->evaluate(exprs.value, pos, page);
                if (v.isNumeric() || v.type() == Value::Type::Date || v.type() == Value::Type::DateTime) {
                    TextItem& t = newText();
                    t.setPending(v);
                    const double h = o.h > 0 ? o.h : style->lineHeight;
                    t.rect = QRectF(x0 + o.x, y0 + o.y, o.w, h);
                    height = std::max(height, o.y + h);
                    break;
                }
                // Not a number or date after all. An expression's value is used as already worked
                // out, so that it is not evaluated twice; a plain field goes on to textOf below.
                if (!inPlace) {
                    addText(pageText(v, o.format));
                    break;
                }
            }
            addText(textOf());
            break;
        case ObjectType::Text:
        case ObjectType::PageNumber:
            addText(textOf());
            break;
        case ObjectType::Line:
            // Both ends are measured from the section's corner; x2 and y2 are not lengths.
            out->emplace_back(LineItem{QPointF(x0 + o.x, y0 + o.y), QPointF(x0 + o.x2, y0 + o.y2), o.lineWidth});
            break;
        case ObjectType::Box:
            out->emplace_back(BoxItem{QRectF(x0 + o.x, y0 + o.y, o.w, o.h), o.lineWidth});
            height = std::max(height, o.y + o.h);
            break;
        // Bytes are decoded as a picture and a text is taken as a file to load; when neither gives
        // an image, nothing is added and the place stays blank.
        case ObjectType::Image: {
            const Value v = run.pass->evaluate(exprs.value, pos, page);
            QImage img;
            if (v.type() == Value::Type::Bytes)
                img = QImage::fromData(v.toBytes());
            else if (v.type() == Value::Type::String && !v.toString().isEmpty())
                img = QImage(v.toString());
            if (!img.isNull())
                out->emplace_back(ImageItem{o.name, QRectF(x0 + o.x, y0 + o.y, o.w, o.h), img});
            break;
        }
        case ObjectType::Barcode: {
            // Done when measuring too, so data that cannot be encoded stops the report while its
            // pages are being found. Empty data gives no bar code and no height in either pass.
            const QString data = run.pass->evaluate(exprs.value, pos, page).toString();
            if (data.isEmpty())
                break;
            BarcodePattern pattern;
            try {
                pattern = encodeBarcode(o.symbology == QStringLiteral("code39") ? Symbology::Code39 : Symbology::Code128, data);
            } catch (const Error& e) {
                // The owner is put in front so that the message tells which object's data failed.
                throw Error(QStringLiteral("%1: %2").arg(exprs.value.owner, e.message()));
            }
            BarcodeItem b;
            b.object = o.name;
            b.rect = QRectF(x0 + o.x, y0 + o.y, o.w, o.h);
            b.bars = std::move(pattern.bars);
            b.data = data;
            b.text = o.showText ? pattern.text : QString();
            b.font = resolveFont(layout, o.font);
            height = std::max(height, o.y + o.h);
            if (out)
                out->emplace_back(std::move(b));
            break;
        }
        case ObjectType::Subreport:
            break;
        }
    }
    return height;
}


// Places bands on one page at a time: the page header, the group headers a
// continued group repeats, the bands, the page footer. While finding where
// pages begin it only measures; laying out a page it keeps the items.
class Engine::Pager {
public:
    // The total is 0 while pages are being found, as it is not known until then. Page headers and
    // footers are looked up once, in layout order.
    Pager(Engine& engine, bool keep, int totalPages)
        : m_engine(engine), m_main(*engine.m_main), m_layout(engine.m_report.layout()), m_keep(keep),
          m_size(engine.m_pageSize), m_margins(m_layout.page.margins)
    {
        info = PageInfo{0, totalPages, engine.m_printDate};
        for (int s = 0; s < int(m_layout.sections.size()); ++s) {
            if (m_layout.sections[s].kind == SectionKind::PageHeader)
                m_headers.push_back(s);
            else if (m_layout.sections[s].kind == SectionKind::PageFooter)
                m_footers.push_back(s);
        }
    }

    bool isOpen() const { return m_open; }
    // The first band of a page is accepted whatever its height: one taller than the body would
    // otherwise leave an empty page behind and fit no better on the next. The 0.01 forgives
    // rounding.
    bool fits(double height) const { return !m_bodyOnPage || m_y + height <= m_bodyBottom + 0.01; }
    // The band's height alone (finding pages).
    double measure(const Band& band) const { return m_engine.renderSection(*band.run, band.section, band.pos, info, nullptr, {}); }

    // Opens page `index` (0-based) for `first`, the band it begins with (none: an empty report).
    void open(int index, const Band* first, std::vector<PageItem> room = {})
    {
        // The vector handed in gives its memory, not its items.
        room.clear();
        m_page = Page{m_size, std::move(room), m_engine.m_styles};
        // The fullest page taken so far sets the room, which spares regrowing on pages alike.
        if (m_keep)
            m_page.items.reserve(m_engine.m_itemsOnPage);
        m_open = true;
        // Set before the headers, whose conditions and texts read it.
        info.pageNumber = index + 1;
        const int pos = first ? first->mainPos : -1;
        m_y = m_margins.top();
        for (int s : m_headers) {
            if (!shown(s, pos))
                continue;
            m_y += section(m_main, s, pos, 0, m_y);
        }
        double footerHeight = 0;
        // Room is set aside by the footers' designed heights, and close() steps down by the same.
        for (int s : m_footers)
            if (shown(s, pos))
                footerHeight += m_layout.sections[s].height;
        // A page 842 high with a bottom margin of 36 and footers of 30 ends its body at 776.
        m_bodyBottom = m_size.height() - m_margins.bottom() - footerHeight;
        // Headers do not count as body, so the first band after them is still accepted by fits().
        m_bodyOnPage = false;
        m_lastPos = pos;
        if (first)
            repeatHeaders(*first);
    }

    // The band next on the page: laid out (keeping) or its measured height.
    void place(const Band& band, double measuredHeight = 0)
    {
        m_y += m_keep ? section(*band.run, band.section, band.pos, band.x, m_y) : measuredHeight;
        m_bodyOnPage = true;
        m_lastPos = band.mainPos;
    }

    // Footers are drawn from the body's bottom down, however little the page holds, and for the
    // record of the last band placed.
    void close()
    {
        if (m_keep) {
            double fy = m_bodyBottom;
            for (int s : m_footers) {
                if (!shown(s, m_lastPos))
                    continue;
                section(m_main, s, m_lastPos, 0, fy);
                fy += m_layout.sections[s].height;
            }
        }
        m_open = false;
    }

    Page take()
    {
        // Counted before the move, which leaves the pager's page without its items.
        m_engine.m_itemsOnPage = std::max(m_engine.m_itemsOnPage, m_page.items.size());
        return std::move(m_page);
    }

    PageInfo info;

private:
    // Judged with the number of the open page, unlike the conditions of bands in emitSection.
    bool shown(int s, int pos) const
    {
        return !m_engine.m_report.sectionSuppressed(s)
            && !m_main.pass->evaluate(m_main.program->sectionSuppress[s], pos, info).toBool();
    }

    // A section at `top` (and `x` right of the left margin), its items kept
    // when laying out; answers its height.
    double section(const Run& run, int s, int pos, double x, double top)
    {
        return m_engine.renderSection(run, s, pos, info, m_keep ? &m_page.items : nullptr, QPointF(m_margins.left() + x, top));
    }

    // The group headers that print again below the page header when a page
    // starts with this band: those of every group the band lies inside (a
    // group's own header band starts its group and is not repeated).
    void repeatHeaders(const Band& band)
    {
        if (band.mainPos < 0)
            return;
        // With three groups, a detail repeats all three headers, the footer of level 1 those of
        // levels 0 and 1, the header of level 1 that of level 0, and a report header or footer
        // none. A sub-report's band lies inside every group of its main record.
        int levels = int(m_layout.groups.size());
        if (band.run == &m_main) {
            const SectionDef& own = m_layout.sections[band.section];
            switch (own.kind) {
            case SectionKind::GroupHeader: levels = m_layout.groupIndex(own.group); break;
            case SectionKind::GroupFooter: levels = m_layout.groupIndex(own.group) + 1; break;
            case SectionKind::Detail: break;
            default: return;
            }
        }
        for (int level = 0; level < levels; ++level) {
            for (int s : m_main.groupHeaders[std::size_t(level)]) {
                if (!m_layout.sections[s].repeatOnEachPage || !shown(s, band.mainPos))
                    continue;
                m_y += section(m_main, s, band.mainPos, 0, m_y);
            }
        }
    }

    Engine& m_engine;
    const Run& m_main;
    const Layout& m_layout;
    bool m_keep;
    QSizeF m_size;
    QMarginsF m_margins;
    std::vector<int> m_headers, m_footers;
    Page m_page;
    bool m_open = false;
    double m_y = 0;
    double m_bodyBottom = 0;
    bool m_bodyOnPage = false;
    int m_lastPos = -1;
};

// Walks all the steps, measuring, and notes for each page the step and band it begins with.
void Engine::findPages()
{
    Pager pager(*this, false, 0);
    const int steps = stepCount();
    Step st; // one for every step, so that its room is made once
    for (int s = 0; s < steps; ++s) {
        step(s, st);
        for (int b = 0; b < int(st.bands.size()); ++b) {
            const Band& band = st.bands[std::size_t(b)];
            if (!pager.isOpen()) {
                // A page is opened when a band needs it, not when the last one closes, so a break
                // after the final band leaves no blank page.
                pager.open(int(m_pageStarts.size()), &band);
                m_pageStarts.push_back({s, b});
            }
            double height = pager.measure(band);
            if (!pager.fits(height)) {
                pager.close();
                pager.open(int(m_pageStarts.size()), &band);
                m_pageStarts.push_back({s, b});
                // Measured again because the page number has changed, and a text or condition that
                // uses it may change the height.
                height = pager.measure(band);
            }
            pager.place(band, height);
            if (band.pageBreakAfter)
                pager.close();
        }
        if (st.breakAfter && pager.isOpen())
            pager.close();
    }
    if (m_pageStarts.empty())
        m_pageStarts.push_back({steps, 0}); // an empty report still prints its page
}

// The first call finds the pages and later ones reuse them. At least one start is noted even for
// an empty report, so an empty list means not yet done.
int Engine::pageCount()
{
    if (m_pageStarts.empty())
        findPages();
    return int(m_pageStarts.size());
}

// Pages can be asked for in any order, each replayed from its own start. The index counts from 0,
// and one out of range throws from at().
Page Engine::page(int index, std::vector<PageItem> room)
{
    const int pages = pageCount();
    const int steps = stepCount();
    const Cursor from = m_pageStarts.at(std::size_t(index));
    const Cursor to = index + 1 < pages ? m_pageStarts[std::size_t(index) + 1] : Cursor{steps, 0};
    Pager pager(*this, true, pages);
    // The bands the first pass put on this page, in order: they fitted then
    // and fit now, whatever the page number's text.
    Step st;
    // From step 4, band 2 to step 6, band 0, the page takes step 4 from its third band and all of
    // step 5; step 6 is not gathered, since none of its bands belong here.
    for (int s = from.step; s < steps && (s < to.step || (s == to.step && to.band > 0)); ++s) {
        step(s, st);
        const int first = s == from.step ? from.band : 0;
        const int end = s == to.step ? to.band : int(st.bands.size());
        for (int b = first; b < end; ++b) {
            const Band& band = st.bands[std::size_t(b)];
            if (!pager.isOpen())
                pager.open(index, &band, std::move(room));
            pager.place(band);
        }
    }
    // No band was placed: the page has just its headers and footers, worked out without a record.
    if (!pager.isOpen())
        pager.open(index, nullptr, std::move(room));
    pager.close();
    return pager.take();
}

} // namespace report
