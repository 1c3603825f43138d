#include "platform/report/PagePainter.h"

#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {

Qt::Alignment alignment(Align a)
{
    switch (a) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

void paintText(QPainter& p, const TextItem& t, double dpi)
{
    p.setFont(TextMetrics::qfont(t.font, dpi));
    for (int i = 0; i < t.lines.size(); ++i) {
        const QRectF line(t.rect.left(), t.rect.top() + i * t.lineHeight, t.rect.width(), t.lineHeight);
        p.drawText(line, int(alignment(t.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), t.lines.at(i));
    }
}

void paintBarcode(QPainter& p, const BarcodeItem& b, double dpi)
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
        p.setFont(TextMetrics::qfont(b.font, dpi));
        p.drawText(QRectF(b.rect.left(), bars.bottom(), b.rect.width(), textHeight),
                   int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip), b.text);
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
    const double dpi = p.device()->logicalDpiY();
    p.setPen(Qt::black);
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            paintText(p, *t, dpi);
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
            paintBarcode(p, *bc, dpi);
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

ui::PrintDocument printDocument(std::shared_ptr<const PagedReport> report)
{
    ui::PrintDocument job;
    job.name = report->name();
    job.layout = pageLayoutOf(*report);
    job.pageCount = report->pageCount();
    job.paintPage = [report](const ui::PrintPage& page) {
        // The painter's origin is the printable area inside the margins; the model counts from the paper's corner.
        const double scale = page.dotsPerInch / 72.0;
        page.painter.translate(-report->margins().left() * scale, -report->margins().top() * scale);
        paintPage(page.painter, report->page(page.index), scale);
    };
    return job;
}

void writePdf(std::shared_ptr<const PagedReport> report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Selvage"));
    writer.setTitle(report->name());
    writer.setPageLayout(pageLayoutOf(*report));
    if (!ui::PrintService::render(writer, printDocument(std::move(report))))
        throw Error(QStringLiteral("The report could not be written to %1.").arg(path));
}

} // namespace report
