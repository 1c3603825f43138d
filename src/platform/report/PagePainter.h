#pragma once

#include "platform/report/PageModel.h"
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

// The document as a job of the print service: pages of the layout's size and
// margins, each painted from the model (the job keeps the document alive).
ui::PrintDocument printDocument(std::shared_ptr<const Document> document);

// Writes the document as a PDF file through the print service's renderer.
// Throws report::Error when the file cannot be written.
void writePdf(const Document& document, const QString& path);

} // namespace report
