#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/PagedReport.h"
#include "platform/ui/PrintService.h"

#include <QImage>
#include <QString>
#include <memory>

class QPainter;

namespace report {

// Paints a page of the model at `scale` device units per point, on top of the
// painter's current transform; fonts keep their point sizes on any device.
void paintPage(QPainter& painter, const Page& page, double scale);

// The page as an image of `dpi` dots per inch on white.
QImage pageImage(const Page& page, double dpi = 100);

// The report as a job of the print service: pages of the layout's size and
// margins, each laid out when it is painted and dropped after (the job keeps
// the report alive).
ui::PrintDocument printDocument(std::shared_ptr<const PagedReport> report);

// Writes the report as a PDF file, a page at a time (PdfWriter.h; through
// the painter when a font cannot be embedded otherwise). Throws
// report::Error when the file cannot be written.
void writePdf(std::shared_ptr<const PagedReport> report, const QString& path);
// The same through the painter and Qt's PDF writer, as a printer gets it.
void writePdfThroughPainter(std::shared_ptr<const PagedReport> report, const QString& path);

} // namespace report
