#include "platform/ui/PrintService.h"

#include "platform/ui/Messages.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

namespace {

PrintSink* g_sink = nullptr;

void reportFailure(const PrintDocument& doc, const QString& why)
{
    Messages::exclamation(QStringLiteral("\"%1\" could not be printed: %2").arg(doc.name, why), QStringLiteral("Printing"));
}

void setUp(QPrinter& printer, const PrintDocument& doc)
{
    printer.setDocName(doc.name);
    printer.setPageLayout(doc.layout);
}

} // namespace

bool PrintService::render(QPagedPaintDevice& device, const PrintDocument& doc)
{
    if (!doc.paintPage || doc.pageCount < 1)
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dpi = device.logicalDpiX();
    const QRectF rect(QPointF(0, 0), QSizeF(device.pageLayout().paintRectPixels(int(dpi)).size()));
    for (int i = 0; i < doc.pageCount; ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        doc.paintPage(PrintPage{painter, i, rect, dpi});
        painter.restore();
    }
    return painter.end();
}

bool PrintService::print(const PrintDocument& doc, int copies)
{
    if (copies < 1)
        return true;
    if (g_sink)
        return g_sink->printJob(doc, copies, false);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        reportFailure(doc, QStringLiteral("no printer is installed."));
        return false;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    setUp(printer, doc);
    printer.setCopyCount(copies);
    if (!render(printer, doc)) {
        reportFailure(doc, QStringLiteral("the printer \"%1\" refused the job.").arg(printer.printerName()));
        return false;
    }
    return true;
}

bool PrintService::printWithDialog(const PrintDocument& doc)
{
    if (g_sink) {
        if (!g_sink->confirmPrintDialog(doc))
            return false;
        return g_sink->printJob(doc, 1, true);
    }
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, doc);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(doc.name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!render(printer, doc)) {
        reportFailure(doc, QStringLiteral("the printer \"%1\" refused the job.").arg(printer.printerName()));
        return false;
    }
    return true;
}

PrintSink* PrintService::setSink(PrintSink* sink)
{
    PrintSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

PrintSink* PrintService::sink() { return g_sink; }

} // namespace ui
