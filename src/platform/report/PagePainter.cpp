#include "platform/report/PagePainter.h"

#include "platform/report/PdfWriter.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <QPainter>
#include <QGlyphRun>
#include <QHash>
#include <QPdfWriter>
#include <QRawFont>
#include <deque>

namespace report {

namespace {

// The fonts of the items in a painter's units: looked up once per font and
// device resolution, and set on the painter only when the next item's differs.
class Fonts {
public:
    explicit Fonts(double dpi) : m_dpi(dpi) {}

    void use(QPainter& p, const ResolvedFont& font)
    {
        if (m_current && same(m_current->font, font))
            return;
        m_current = &lookUp(font);
        p.setFont(m_current->qfont);
    }
    // The glyphs of the font in use, sized in points (the painter's units).
    const QRawFont& raw() const { return m_current->raw; }
    // Their advances, each asked of the font once.
    double advance(quint32 glyph)
    {
        auto it = m_current->advances.constFind(glyph);
        if (it == m_current->advances.constEnd())
            it = m_current->advances.insert(glyph, m_current->raw.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x());
        return *it;
    }

private:
    struct Known {
        ResolvedFont font;
        QFont qfont;
        QRawFont raw;
        QHash<quint32, double> advances;
    };
    static bool same(const ResolvedFont& a, const ResolvedFont& b)
    {
        return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
    }
    Known& lookUp(const ResolvedFont& font)
    {
        for (Known& k : m_known)
            if (same(k.font, font))
                return k;
        QRawFont raw = QRawFont::fromFont(TextMetrics::qfont(font));
        raw.setPixelSize(font.size);
        m_known.push_back({font, TextMetrics::qfont(font, m_dpi), raw, {}});
        return m_known.back();
    }

    double m_dpi;
    std::deque<Known> m_known;
    Known* m_current = nullptr;
};

Qt::Alignment alignment(Align a)
{
    switch (a) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// The x of a line `width` wide in its box.
double alignedX(const TextItem& t, const QRectF& line, double width)
{
    if (t.align() == Align::Left)
        return line.left();
    return line.left() + (t.align() == Align::Right ? line.width() - width : (line.width() - width) / 2);
}

// Each line as the PDF writer sets it (TextMetrics): a line of simple
// scripts as the font's glyphs side by side on its baseline, the cheapest
// way; any other as the text layout shapes it, in its runs' fonts. A
// character the font lacks in a simple line takes Qt's text path, which
// finds it in another font.
void paintText(QPainter& p, const TextItem& t, Fonts& fonts)
{
    for (int i = 0; i < t.lineCount(); ++i) {
        if (t.line(i).isEmpty())
            continue;
        // A line wider than its box is set smaller or cut (TextMetrics::fit).
        const TextMetrics::Fitted fitted = TextMetrics::fit(t.font(), t.line(i), t.rect.width());
        const QString& text = fitted.text;
        // A line set smaller keeps the baseline of its box's font.
        fonts.use(p, t.font());
        const double ascent = fonts.raw().ascent();
        ResolvedFont font = t.font();
        font.size = fitted.size;
        fonts.use(p, font);
        const QRawFont& raw = fonts.raw();
        const QRectF line(t.rect.left(), t.rect.top() + i * t.lineHeight(), t.rect.width(), t.lineHeight());
        if (TextMetrics::needsShaping(text)) {
            const TextMetrics::Shaped shaped = TextMetrics::shape(font, text);
            const QPointF origin(alignedX(t, line, shaped.width), line.top() + ascent);
            for (const TextMetrics::ShapedRun& r : shaped.runs) {
                QGlyphRun run;
                run.setRawFont(r.font);
                run.setGlyphIndexes(r.glyphs);
                run.setPositions(r.positions);
                p.drawGlyphRun(origin, run);
            }
            continue;
        }
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        if (glyphs.contains(0u)) {
            p.drawText(line, int(alignment(t.align()) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), text);
            continue;
        }
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        double width = 0;
        for (quint32 g : glyphs) {
            positions.append(QPointF(width, 0));
            width += fonts.advance(g);
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(alignedX(t, line, width), line.top() + ascent), run);
    }
}

void paintBarcode(QPainter& p, const BarcodeItem& b, Fonts& fonts)
{
    const double textHeight = b.text.isEmpty() ? 0 : TextMetrics::lineHeight(b.font);
    const QRectF bars(b.rect.left(), b.rect.top(), b.rect.width(), std::max(1.0, b.rect.height() - textHeight));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const auto& [from, to] : b.bars)
        p.drawRect(QRectF(bars.left() + from * bars.width(), bars.top(), (to - from) * bars.width(), bars.height()));
    p.restore();
    if (!b.text.isEmpty()) {
        // Fitted to the bars' width as every line is (TextMetrics::fit).
        const TextMetrics::Fitted fitted = TextMetrics::fit(b.font, b.text, b.rect.width());
        ResolvedFont font = b.font;
        font.size = fitted.size;
        fonts.use(p, font);
        p.drawText(QRectF(b.rect.left(), bars.bottom(), b.rect.width(), textHeight),
                   int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip), fitted.text);
    }
}

QPageLayout pageLayoutOf(const PagedReport& report)
{
    const QSizeF size = report.pageSize();
    const bool landscape = size.width() > size.height();
    return QPageLayout(QPageSize(landscape ? size.transposed() : size, QPageSize::Point),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, report.margins(), QPageLayout::Point);
}

} // namespace

void paintPage(QPainter& p, const Page& page, double scale)
{
    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Fonts are sized for the device's resolution; the transform then scales points to device units.
    Fonts fonts(p.device()->logicalDpiY());
    p.setPen(Qt::black);
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            paintText(p, *t, fonts);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            p.setPen(QPen(Qt::black, l->width));
            p.drawLine(l->from, l->to);
            p.setPen(Qt::black);
        } else if (const auto* b = std::get_if<BoxItem>(&item)) {
            p.setPen(QPen(Qt::black, b->width));
            p.setBrush(Qt::NoBrush);
            p.drawRect(b->rect);
            p.setPen(Qt::black);
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            QSizeF s = i->image.size();
            s.scale(i->rect.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(i->rect.topLeft(), s), i->image);
        } else if (const auto* bc = std::get_if<BarcodeItem>(&item)) {
            paintBarcode(p, *bc, fonts);
        }
    }
    p.restore();
}

QImage pageImage(const Page& page, double dpi)
{
    const double scale = dpi / 72.0;
    QImage img(qCeil(page.size.width() * scale), qCeil(page.size.height() * scale), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, scale);
    return img;
}

namespace {

// Page `index` of the reports read one after another: its report and its index there.
std::pair<const PagedReport*, int> pageOf(const PagedReports& reports, int index)
{
    for (const auto& r : reports) {
        if (index < r->pageCount())
            return {r.get(), index};
        index -= r->pageCount();
    }
    return {nullptr, 0};
}

int pageCountOf(const PagedReports& reports)
{
    int pages = 0;
    for (const auto& r : reports)
        pages += r->pageCount();
    return pages;
}

// The job as the painter prints it.
ui::PrintDocument paintedDocument(PagedReports reports)
{
    ui::PrintDocument job;
    job.name = captionOf(reports);
    job.layout = reports.empty() ? job.layout : pageLayoutOf(*reports.front());
    job.pageCount = pageCountOf(reports);
    if (reports.size() > 1)
        job.pageLayout = [reports](int index) { return pageLayoutOf(*pageOf(reports, index).first); };
    job.paintPage = [reports](const ui::PrintPage& page) {
        const auto [report, index] = pageOf(reports, page.index);
        // The painter's origin is the printable area inside the margins; the model counts from the paper's corner.
        const double scale = page.dotsPerInch / 72.0;
        page.painter.translate(-report->margins().left() * scale, -report->margins().top() * scale);
        paintPage(page.painter, report->page(index), scale);
    };
    return job;
}

} // namespace

QString captionOf(const PagedReports& reports)
{
    if (reports.empty())
        return QString();
    if (reports.size() == 1)
        return reports.front()->caption();
    return QStringLiteral("%1 and %2 more").arg(reports.front()->caption()).arg(reports.size() - 1);
}

ui::PrintDocument printDocument(PagedReports reports)
{
    ui::PrintDocument job = paintedDocument(reports);
    job.writePdf = [reports](const QString& path) {
        try {
            writePdf(reports, path);
            return QString();
        } catch (const Error& e) {
            return e.message();
        }
    };
    return job;
}

ui::PrintDocument printDocument(std::shared_ptr<const PagedReport> report)
{
    return printDocument(PagedReports{std::move(report)});
}

void writePdfThroughPainter(const PagedReports& reports, const QString& path)
{
    const ui::PrintDocument job = paintedDocument(reports);
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Selvage"));
    writer.setTitle(job.name);
    if (!ui::PrintService::render(writer, job))
        throw Error(QStringLiteral("The report could not be written to %1.").arg(path));
}

void writePdf(const PagedReports& reports, const QString& path)
{
    try {
        PdfWriter writer(path, captionOf(reports));
        for (const auto& report : reports)
            for (int i = 0; i < report->pageCount(); ++i)
                writer.addPage(report->page(i, writer.spareItems()));
        writer.finish();
        return;
    } catch (const PdfWriter::FontNotEmbeddable&) {
        // A font program HarfBuzz cannot reduce: the painter's writer embeds it.
    }
    writePdfThroughPainter(reports, path);
}

} // namespace report
