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

struct Engine::Run {
    const Report* report;
    const Program* program;
    std::unique_ptr<DataPass> pass;
};

namespace {

// The key a sub-report row is linked by: equal values give equal keys, with
// names compared as the database compares them (case and trailing blanks aside).
QString linkKey(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null: return QStringLiteral("\x01");
    case Value::Type::String: {
        QString s = v.toString();
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s.toLower();
    }
    case Value::Type::Number:
    case Value::Type::Money: return format::generalNumber(v.toDouble());
    case Value::Type::Date:
    case Value::Type::DateTime: return v.toDateTime().toString(Qt::ISODate);
    default: return v.toString();
    }
}

bool isGroupSection(SectionKind k) { return k == SectionKind::GroupHeader || k == SectionKind::GroupFooter; }

ResolvedFont resolveFont(const Layout& layout, const FontStyle& f)
{
    ResolvedFont r;
    r.family = f.family.isEmpty() ? layout.font.family : f.family;
    r.size = f.size > 0 ? f.size : layout.font.size;
    r.bold = f.bold;
    r.italic = f.italic;
    return r;
}

void translate(PageItem& item, double dx, double dy)
{
    std::visit(
        [&](auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>) {
                i.from += QPointF(dx, dy);
                i.to += QPointF(dx, dy);
            } else {
                i.rect.translate(dx, dy);
            }
        },
        item);
}

} // namespace

Engine::Engine(const Report& report) : m_report(report), m_printDate(core::Clock::today()) {}
Engine::~Engine() = default;

const Program& Engine::programFor(const Report& report)
{
    auto& p = m_programs[&report];
    if (!p)
        p = std::make_unique<Program>(report.layout(), report.formulaTexts());
    return *p;
}

Document Engine::render()
{
    const Program& program = programFor(m_report);
    std::vector<int> rows(m_report.data().rows.size());
    std::iota(rows.begin(), rows.end(), 0);
    auto main = std::make_unique<Run>();
    main->report = &m_report;
    main->program = &program;
    main->pass = std::make_unique<DataPass>(program, m_report.data(), std::move(rows), m_printDate);
    const Run& run = *main;
    m_runs.push_back(std::move(main));

    std::vector<Band> bands;
    collect(run, -1, 0, bands);
    const int pages = int(paginate(bands, 0).pages.size());
    return paginate(bands, pages);
}

void Engine::emitSection(const Run& run, int section, int pos, int mainPos, double x, std::vector<Band>& out)
{
    if (run.report->sectionSuppressed(section))
        return;
    const PageInfo page{0, 0, m_printDate};
    if (run.pass->evaluate(run.program->sectionSuppress[section], pos, page).toBool())
        return;
    const int bandMainPos = run.report == &m_report ? pos : mainPos;
    out.push_back({&run, section, pos, bandMainPos, x});

    const SectionDef& s = run.report->layout().sections[section];
    for (int o = 0; o < int(s.objects.size()); ++o) {
        const ObjectDef& obj = s.objects[o];
        if (obj.type != ObjectType::Subreport || run.report->objectSuppressed(section, o))
            continue;
        if (run.pass->evaluate(run.program->objects[section][o].suppressIf, pos, page).toBool())
            continue;
        collect(subRun(*run.report, run, pos, obj.subreport), bandMainPos, x + obj.x, out);
    }
}

void Engine::collect(const Run& run, int mainPos, double x, std::vector<Band>& out)
{
    const Layout& layout = run.report->layout();
    const DataPass& pass = *run.pass;
    const int levels = int(layout.groups.size());
    auto sections = [&](SectionKind kind, int level) {
        std::vector<int> found;
        for (int s = 0; s < int(layout.sections.size()); ++s) {
            const SectionDef& sd = layout.sections[s];
            if (sd.kind == kind && (!isGroupSection(kind) || layout.groupIndex(sd.group) == level))
                found.push_back(s);
        }
        return found;
    };
    const bool isMain = run.report == &m_report;
    const int last = pass.size() - 1;

    for (int s : sections(SectionKind::ReportHeader, -1))
        emitSection(run, s, pass.size() ? 0 : -1, mainPos, x, out);
    for (int pos = 0; pos <= last; ++pos) {
        for (int level = 0; level < levels; ++level)
            if (pass.startsGroup(level, pos))
                for (int s : sections(SectionKind::GroupHeader, level))
                    emitSection(run, s, pos, mainPos, x, out);
        for (int s : sections(SectionKind::Detail, -1))
            emitSection(run, s, pos, mainPos, x, out);
        for (int level = levels - 1; level >= 0; --level) {
            if (!pass.endsGroup(level, pos))
                continue;
            for (int s : sections(SectionKind::GroupFooter, level))
                emitSection(run, s, pos, mainPos, x, out);
            if (isMain && layout.groups[level].newPageAfter && pos != last && !out.empty())
                out.back().pageBreakAfter = true;
        }
    }
    for (int s : sections(SectionKind::ReportFooter, -1))
        emitSection(run, s, last, mainPos, x, out);
}

const Engine::Run& Engine::subRun(const Report& parent, const Run& parentRun, int pos, const QString& subName)
{
    const SubreportDef* def = parent.layout().subreportDef(subName);
    const Report& sub = *parent.findSubreport(subName);
    const Program& program = programFor(sub);

    auto& index = m_linkIndex[&sub];
    if (index.empty() && !def->links.empty()) {
        std::vector<int> subFields;
        for (const SubreportLink& l : def->links)
            subFields.push_back(sub.layout().fieldIndex(l.subField));
        for (int r = 0; r < int(sub.data().rows.size()); ++r) {
            QString key;
            for (int f : subFields)
                key += linkKey(sub.data().rows[r][f]) + QChar(0x1f);
            index[key].push_back(r);
        }
    }
    std::vector<int> rows;
    if (def->links.empty()) {
        rows.resize(sub.data().rows.size());
        std::iota(rows.begin(), rows.end(), 0);
    } else {
        QString key;
        const PageInfo noPage{};
        RecordContext ctx(*parentRun.pass, pos, noPage);
        for (const SubreportLink& l : def->links)
            key += linkKey(ctx.field(parent.layout().fieldIndex(l.mainField))) + QChar(0x1f);
        auto it = index.find(key);
        if (it != index.end())
            rows = it->second;
    }
    auto run = std::make_unique<Run>();
    run->report = &sub;
    run->program = &program;
    run->pass = std::make_unique<DataPass>(program, sub.data(), std::move(rows), m_printDate);
    m_runs.push_back(std::move(run));
    return *m_runs.back();
}

Engine::Block Engine::renderSection(const Run& run, int section, int pos, const PageInfo& page) const
{
    const Layout& layout = run.report->layout();
    const SectionDef& s = layout.sections[section];
    Block block;
    block.height = s.height;

    for (int k = 0; k < int(s.objects.size()); ++k) {
        const ObjectDef& o = s.objects[k];
        const ObjectExprs& exprs = run.program->objects[section][k];
        if (o.type == ObjectType::Subreport || run.report->objectSuppressed(section, k))
            continue;
        if (run.pass->evaluate(exprs.suppressIf, pos, page).toBool())
            continue;
        const ResolvedFont font = resolveFont(layout, o.font);

        auto addText = [&](const QString& text) {
            TextItem t;
            t.object = o.name;
            t.font = font;
            t.align = o.align;
            t.lineHeight = TextMetrics::lineHeight(font);
            t.lines = TextMetrics::lines(font, text, o.w, o.canGrow);
            double h = o.h > 0 ? o.h : t.lineHeight;
            if (o.canGrow)
                h = std::max(h, t.lines.size() * t.lineHeight);
            t.rect = QRectF(o.x, o.y, o.w, h);
            block.height = std::max(block.height, t.rect.bottom());
            block.items.emplace_back(std::move(t));
        };

        switch (o.type) {
        case ObjectType::Text:
            addText(o.text);
            break;
        case ObjectType::Field:
            addText(formatValue(run.pass->evaluate(exprs.value, pos, page), o.format));
            break;
        case ObjectType::PageNumber:
            addText(o.ofTotal ? QStringLiteral("Page %1 of %2").arg(page.pageNumber).arg(page.totalPages)
                              : QStringLiteral("Page %1").arg(page.pageNumber));
            break;
        case ObjectType::Line:
            block.items.emplace_back(LineItem{QPointF(o.x, o.y), QPointF(o.x2, o.y2), o.lineWidth});
            break;
        case ObjectType::Box:
            block.items.emplace_back(BoxItem{QRectF(o.x, o.y, o.w, o.h), o.lineWidth});
            block.height = std::max(block.height, o.y + o.h);
            break;
        case ObjectType::Image: {
            const Value v = run.pass->evaluate(exprs.value, pos, page);
            QImage img;
            if (v.type() == Value::Type::Bytes)
                img = QImage::fromData(v.toBytes());
            else if (v.type() == Value::Type::String && !v.toString().isEmpty())
                img = QImage(v.toString());
            if (!img.isNull())
                block.items.emplace_back(ImageItem{o.name, QRectF(o.x, o.y, o.w, o.h), img});
            break;
        }
        case ObjectType::Barcode: {
            const QString data = run.pass->evaluate(exprs.value, pos, page).toString();
            if (data.isEmpty())
                break;
            BarcodePattern pattern;
            try {
                pattern = encodeBarcode(o.symbology == QStringLiteral("code39") ? Symbology::Code39 : Symbology::Code128, data);
            } catch (const Error& e) {
                throw Error(QStringLiteral("%1: %2").arg(exprs.value.owner, e.message()));
            }
            BarcodeItem b;
            b.object = o.name;
            b.rect = QRectF(o.x, o.y, o.w, o.h);
            b.bars = std::move(pattern.bars);
            b.data = data;
            b.text = o.showText ? pattern.text : QString();
            b.font = font;
            block.height = std::max(block.height, b.rect.bottom());
            block.items.emplace_back(std::move(b));
            break;
        }
        case ObjectType::Subreport:
            break;
        }
    }
    return block;
}

Document Engine::paginate(const std::vector<Band>& bands, int totalPages)
{
    const Layout& layout = m_report.layout();
    const Run& main = *m_runs.front();
    const QSizeF size = layout.page.sizePoints();
    const QMarginsF& margins = layout.page.margins;
    auto sectionsOf = [&](SectionKind kind) {
        std::vector<int> found;
        for (int s = 0; s < int(layout.sections.size()); ++s)
            if (layout.sections[s].kind == kind)
                found.push_back(s);
        return found;
    };
    const std::vector<int> headers = sectionsOf(SectionKind::PageHeader);
    const std::vector<int> footers = sectionsOf(SectionKind::PageFooter);

    Document doc;
    doc.name = layout.name;
    doc.margins = margins;
    PageInfo info{0, totalPages, m_printDate};
    Page* page = nullptr;
    double y = 0;
    double bodyBottom = 0;
    bool bodyOnPage = false;
    int lastPos = -1;

    auto shown = [&](int s, int pos) {
        return !m_report.sectionSuppressed(s) && !main.pass->evaluate(main.program->sectionSuppress[s], pos, info).toBool();
    };
    auto place = [&](Block&& block, double x, double top) {
        for (PageItem& item : block.items) {
            translate(item, margins.left() + x, top);
            page->items.push_back(std::move(item));
        }
    };
    auto openPage = [&](int pos) {
        doc.pages.push_back(Page{size, {}});
        page = &doc.pages.back();
        info.pageNumber = int(doc.pages.size());
        y = margins.top();
        for (int s : headers) {
            if (!shown(s, pos))
                continue;
            Block b = renderSection(main, s, pos, info);
            const double h = b.height;
            place(std::move(b), 0, y);
            y += h;
        }
        double footerHeight = 0;
        for (int s : footers)
            if (shown(s, pos))
                footerHeight += layout.sections[s].height;
        bodyBottom = size.height() - margins.bottom() - footerHeight;
        bodyOnPage = false;
        lastPos = pos;
    };
    auto closePage = [&] {
        double fy = bodyBottom;
        for (int s : footers) {
            if (!shown(s, lastPos))
                continue;
            Block b = renderSection(main, s, lastPos, info);
            place(std::move(b), 0, fy);
            fy += layout.sections[s].height;
        }
        page = nullptr;
    };

    // The group headers that print again below the page header when a page
    // starts with this band: those of every group the band lies inside (a
    // group's own header band starts its group and is not repeated).
    auto repeatHeaders = [&](const Band& band) {
        if (band.mainPos < 0)
            return;
        int levels = int(layout.groups.size());
        if (band.run == &main) {
            const SectionDef& own = layout.sections[band.section];
            switch (own.kind) {
            case SectionKind::GroupHeader: levels = layout.groupIndex(own.group); break;
            case SectionKind::GroupFooter: levels = layout.groupIndex(own.group) + 1; break;
            case SectionKind::Detail: break;
            default: return;
            }
        }
        for (int level = 0; level < levels; ++level) {
            for (int s = 0; s < int(layout.sections.size()); ++s) {
                const SectionDef& sd = layout.sections[s];
                if (sd.kind != SectionKind::GroupHeader || !sd.repeatOnEachPage || layout.groupIndex(sd.group) != level
                    || !shown(s, band.mainPos))
                    continue;
                Block b = renderSection(main, s, band.mainPos, info);
                const double h = b.height;
                place(std::move(b), 0, y);
                y += h;
            }
        }
    };

    for (const Band& band : bands) {
        if (!page) {
            openPage(band.mainPos);
            repeatHeaders(band);
        }
        Block block = renderSection(*band.run, band.section, band.pos, info);
        if (bodyOnPage && y + block.height > bodyBottom + 0.01) {
            closePage();
            openPage(band.mainPos);
            repeatHeaders(band);
            block = renderSection(*band.run, band.section, band.pos, info);
        }
        const double h = block.height;
        place(std::move(block), band.x, y);
        y += h;
        bodyOnPage = true;
        lastPos = band.mainPos;
        if (band.pageBreakAfter)
            closePage();
    }
    if (!page && doc.pages.empty())
        openPage(-1);
    if (page)
        closePage();
    return doc;
}

} // namespace report
