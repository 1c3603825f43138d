#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace ui {

// One page as the painter callback sees it. The painter is open on the
// device (a printer or a PDF writer) without a transform: its origin is the
// top-left corner of the printable area inside the layout's margins and its
// unit is one device dot; `dotsPerInch` converts (a twip is dotsPerInch/1440).
struct PrintPage {
    QPainter& painter;
    int index;          // 0-based
    QRectF rect;        // the printable area in dots, origin (0, 0)
    double dotsPerInch;
};

// A document to print: its pages are painted one by one by `paintPage`.
struct PrintDocument {
    QString name; // the job's name in the printer queue
    QPageLayout layout{QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch};
    int pageCount = 1;
    std::function<void(const PrintPage&)> paintPage;
};

// Where print jobs go instead of a printer: tests install one so that each
// job becomes a file they can read, and so that they answer the print dialog.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // The answer to the print dialog shown before a grid prints (true = Print).
    virtual bool confirmPrintDialog(const PrintDocument& doc) = 0;
    // One job; returns false when it could not be written.
    virtual bool printJob(const PrintDocument& doc, int copies, bool afterDialog) = 0;
};

// The document printer of the program. Documents print to the default
// printer without a dialog; grids print after the print dialog. A failure
// (no printer, the job refused) is reported in a message box and answered
// false, so a caller never marks as printed what did not print.
class PrintService {
public:
    // Prints `copies` copies on the default printer, no dialog. Fewer than one
    // copy prints nothing and answers true.
    static bool print(const PrintDocument& doc, int copies);
    // Shows the print dialog first (printer, copies, orientation as given);
    // answers false, printing nothing, when the user cancels it.
    static bool printWithDialog(const PrintDocument& doc);
    // Paints every page of the document onto a device that is already set up
    // (a QPrinter or a QPdfWriter); the PDF export and the sinks use it too.
    static bool render(QPagedPaintDevice& device, const PrintDocument& doc);

    // Installs a sink (nullptr restores the printers); returns the previous one.
    static PrintSink* setSink(PrintSink* sink);
    static PrintSink* sink();
};

} // namespace ui
