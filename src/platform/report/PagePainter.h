#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/PagedReport.h"
#include "platform/ui/PrintService.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

namespace report {

// Paints a page of the model at `scale` device units per point, on top of the
// painter's current transform; fonts keep their point sizes on any device.
void paintPage(QPainter& painter, const Page& page, double scale);

// The page as an image of `dpi` dots per inch on white.
QImage pageImage(const Page& page, double dpi = 100);

// Reports shown, printed or saved together, one after another.
using PagedReports = std::vector<std::shared_ptr<const PagedReport>>;

// What reports together are called: the caption of one, "Invoice 2130 and
// 2 more" of several.
QString captionOf(const PagedReports& reports);

// The reports as one job of the print service, named by their caption:
// pages of each report's size and margins, each laid out when it is
// painted and dropped after (the job keeps the reports alive), written as
// PDF by writePdf.
ui::PrintDocument printDocument(PagedReports reports);
ui::PrintDocument printDocument(std::shared_ptr<const PagedReport> report);

// Writes the reports as one PDF file, a page at a time (PdfWriter.h; through
// the painter only when a font's program cannot be reduced to the glyphs
// used). Throws report::Error when the file cannot be written.
void writePdf(const PagedReports& reports, const QString& path);
// The same through the painter and Qt's PDF writer, as a printer gets it.
void writePdfThroughPainter(const PagedReports& reports, const QString& path);
inline void writePdf(std::shared_ptr<const PagedReport> report, const QString& path) { writePdf(PagedReports{std::move(report)}, path); }
inline void writePdfThroughPainter(std::shared_ptr<const PagedReport> report, const QString& path)
{
    writePdfThroughPainter(PagedReports{std::move(report)}, path);
}

} // namespace report
