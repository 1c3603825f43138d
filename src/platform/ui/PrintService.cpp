/*
 * Turns a document into a PDF in a temporary folder, by its own writer or by painting its pages,
 * and submits the bytes to the print queue; an installed sink receives the job instead. The
 * outcome of a job passes through answered(), which reports a reason to the watches and turns it
 * into false. The sink, the innermost watch and the innermost batch are held in file-level
 * pointers. Watches and batches link themselves into stacks on construction and unlink on
 * destruction, so they must end in the reverse order of their creation, as local variables do.
 */
#include "platform/ui/PrintService.h"

#include "platform/ui/FreshInput.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PrintQueue.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// Not owned: setSink only swaps the pointer, so a sink has to outlive its installation.
PrintSink* g_sink = nullptr;
PrintWatch* g_watch = nullptr;
PreviewBatch* g_batch = nullptr;

// Dots per inch of the PDF a document is painted into.
constexpr int PdfResolution = 1200;

bool answered(const PrintDocument& doc, const QString& failure)
{
    if (failure.isEmpty())
        return true;
    PrintWatch::report(doc.name, failure);
    return false;
}

// The job of a document: written as a PDF file of our own, handed to the queue whole.
QString submitPdf(const PrintDocument& doc, printqueue::Job job)
{
    // The folder and the PDF in it are removed when this function returns, on the early returns
    // too. The job does not depend on the file, because submit gets its bytes from memory and has
    // the server's answer before returning.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return u"no temporary folder can be written (%1)."_s.arg(folder.errorString());
    const QString path = folder.filePath(u"document.pdf"_s);
    if (const QString why = PrintService::writePdf(doc, path); !why.isEmpty())
        return why;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"%1 cannot be read (%2)."_s.arg(QDir::toNativeSeparators(path), file.errorString());
    // Title and format are set here whatever the caller put in; queue, copies and options pass
    // through as given.
    job.title = doc.name;
    job.format = u"application/pdf"_s;
    return printqueue::submit(job, file.readAll());
}

// What the print dialog chose besides the printer and the copies.
QList<QPair<QString, QString>> dialogOptions(const QPrinter& printer)
{
    QList<QPair<QString, QString>> options;
    // The PDF holds all the pages and the print server picks the range: pages 2 to 4 become
    // "page-ranges" with "2-4".
    if (printer.printRange() == QPrinter::PageRange)
        options.append({u"page-ranges"_s, u"%1-%2"_s.arg(printer.fromPage()).arg(printer.toPage())});
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.append({u"sides"_s, u"one-sided"_s});
        break;
    case QPrinter::DuplexLongSide:
        options.append({u"sides"_s, u"two-sided-long-edge"_s});
        break;
    case QPrinter::DuplexShortSide:
        options.append({u"sides"_s, u"two-sided-short-edge"_s});
        break;
    // No "sides" option is sent, which leaves the choice to the queue's own setting.
    case QPrinter::DuplexAuto:
        break;
    }
    // Collation matters only from two copies on, the same limit from which submit sends the
    // "copies" option.
    if (printer.copyCount() > 1)
        options.append({u"multiple-document-handling"_s, printer.collateCopies() ? u"separate-documents-collated-copies"_s
                                                                                  : u"separate-documents-uncollated-copies"_s});
    return options;
}

} // namespace

bool PrintService::render(QPagedPaintDevice& device, const PrintDocument& doc)
{
    if (!doc.paintPage || doc.pageCount < 1)
        return false;
    // The first page's layout has to be set before the painter begins, since a layout set later
    // takes effect only with the next new page.
    device.setPageLayout(doc.layoutOf(0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dpi = device.logicalDpiX();
    for (int i = 0; i < doc.pageCount; ++i) {
        if (i > 0) {
            // Set before newPage() so that it applies to the page about to start. Documents with a
            // single layout keep the one set at the beginning.
            if (doc.pageLayout)
                device.setPageLayout(doc.layoutOf(i));
            if (!device.newPage()) {
                painter.end();
                return false;
            }
        }
        // The layout's printable area without its offset: a Letter page with half-inch margins at
        // 1200 dots per inch gives 9000 by 12000.
        const QRectF rect(QPointF(0, 0), QSizeF(device.pageLayout().paintRectPixels(int(dpi)).size()));
        // Saving and restoring keeps a pen, font or transform set on one page from carrying over
        // to the next.
        painter.save();
        doc.paintPage(PrintPage{painter, i, rect, dpi});
        painter.restore();
    }
    return painter.end();
}

QString PrintService::writePdf(const PrintDocument& doc, const QString& path)
{
    // A document's own writer takes precedence, and its answer is passed on unchanged; paintPage
    // is then not used.
    if (doc.writePdf)
        return doc.writePdf(path);
    {
        QPdfWriter writer(path);
        writer.setResolution(PdfResolution);
        writer.setCreator(u"Selvage"_s);
        writer.setTitle(doc.name);
        if (render(writer, doc))
            return QString();
    }
    return u"%1 could not be written."_s.arg(QDir::toNativeSeparators(path));
}

bool PrintService::print(const PrintDocument& doc, int copies)
{
    if (copies < 1)
        return true;
    // The sink is asked before any queue is looked up, so printing into a sink needs no print
    // server.
    if (g_sink)
        return answered(doc, g_sink->printJob(doc, copies, false));
    QString failure;
    const std::optional<QString> queue = printqueue::defaultQueue(&failure);
    if (!queue)
        return answered(doc, failure);
    return answered(doc, submitPdf(doc, {.queue = *queue, .copies = copies}));
}

bool PrintService::printWithDialog(const PrintDocument& doc)
{
    if (g_sink) {
        if (!g_sink->confirmPrintDialog(doc))
            return false;
        return answered(doc, g_sink->printJob(doc, 1, true));
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.name);
    printer.setPageLayout(doc.layout);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    new FreshInputOnly(&dialog);
    dialog.setWindowTitle(doc.name);
    dialog.setMinMax(1, doc.pageCount);
    // A page range is offered only where there is more than one page to choose from.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, doc.pageCount > 1);
    // A cancelled dialog is not a failure: it answers false like one, but nothing is reported, so
    // a PrintWatch tells the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A document painted here follows the orientation and paper chosen in
    // the dialog; one with a writer of its own keeps its pages.
    PrintDocument chosen = doc;
    // Pages with layouts of their own keep them as well, because layoutOf does not look at
    // `layout` for such a document.
    if (!doc.writePdf && !doc.pageLayout)
        chosen.layout = printer.pageLayout();
    // A print to a file writes the PDF straight to the chosen path and does not involve the print
    // queue.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        if (!answered(doc, writePdf(chosen, path)))
            return false;
        Workspace::showStatus(u"%1 written to %2"_s.arg(doc.name, QDir::toNativeSeparators(path)));
        return true;
    }
    return answered(doc, submitPdf(chosen, {.queue = printer.printerName(), .copies = printer.copyCount(),
                                            .options = dialogOptions(printer)}));
}

PrintSink* PrintService::setSink(PrintSink* sink)
{
    PrintSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

PrintSink* PrintService::sink() { return g_sink; }

PrintWatch::PrintWatch(Boxes boxes) : m_outer(g_watch), m_boxes(boxes) { g_watch = this; }

PrintWatch::~PrintWatch() { g_watch = m_outer; }

void PrintWatch::report(const QString& document, const QString& reason)
{
    bool held = false;
    // The walk goes on to the outermost watch even after one that holds its box, so that each
    // notes the failure. One Held watch anywhere in the chain is enough to suppress the box, also
    // for a Shown watch nested inside it.
    for (PrintWatch* w = g_watch; w; w = w->m_outer) {
        w->m_failures.append({document, reason});
        held = held || w->m_boxes == Boxes::Held;
    }
    if (!held)
        Messages::exclamation(u"%1 could not be printed: %2"_s.arg(document, reason), u"Printing"_s);
}

QString PrintWatch::notPrinted(const QString& previewWith) const
{
    if (m_failures.isEmpty())
        return QString();
    QStringList documents;
    // A document that failed twice is listed twice and counts as two.
    for (const Failure& f : m_failures)
        documents << f.document;
    const bool one = documents.size() == 1;
    // The leading full stop ends the status line this is appended to, and the reason brings its
    // own. Only the last reason is given: "Invoice 1" and "Invoice 2" failing for want of a
    // printer read ". Invoice 1, Invoice 2 were not printed: no printer is installed. Preview them
    // with …". Passing the five texts in one arg call keeps a "%1" inside a document's name from
    // being replaced.
    return u". %1 %2 not printed: %3 Preview %4 with %5."_s.arg(documents.join(u", "_s), one ? u"was"_s : u"were"_s,
                                                            m_failures.constLast().reason, one ? u"it"_s : u"them"_s,
                                                            previewWith);
}

// A nested batch begins with its own m_started at false; the outer one keeps its state and is in
// force again afterwards.
PreviewBatch::PreviewBatch() : m_outer(g_batch) { g_batch = this; }

PreviewBatch::~PreviewBatch() { g_batch = m_outer; }

PreviewBatch* PreviewBatch::current() { return g_batch; }

} // namespace ui
