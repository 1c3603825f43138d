#pragma once

#include <QList>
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
    // The document as its reader knows it ("Invoice 2130", "Acknowledgement
    // for order 10002"): the job's name in the printer queue and in messages.
    QString name;
    QPageLayout layout{QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch};
    int pageCount = 1;
    std::function<void(const PrintPage&)> paintPage;
    // A page's own layout, where the pages differ (documents shown together);
    // none: `layout` for every page.
    std::function<QPageLayout(int index)> pageLayout;
    // Writes the document as a PDF file with a writer of its own (the
    // reports'), answering why it could not ("" when written); none: the
    // pages are painted onto Qt's PDF writer.
    std::function<QString(const QString& path)> writePdf;

    QPageLayout layoutOf(int index) const { return pageLayout ? pageLayout(index) : layout; }
};

// Where print jobs go instead of a printer: tests install one so that each
// job becomes a file they can read, and so that they answer the print dialog.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // The answer to the print dialog shown before a grid prints (true = Print).
    virtual bool confirmPrintDialog(const PrintDocument& doc) = 0;
    // One job; answers why it was not printed ("no printer is installed."),
    // "" when it was.
    virtual QString printJob(const PrintDocument& doc, int copies, bool afterDialog) = 0;
};

// The document printer of the program. Documents print to the default
// printer without a dialog; grids print after the print dialog. Either way
// the program writes the document as a PDF file and hands it to the print
// server itself, so that the server's answer is known: a failure (no
// printer, a queue that refuses the job, a server that cannot be reached)
// says "Invoice 2130 could not be printed: …" in a box, or is held by a
// PrintWatch, and is answered false, so a caller never marks as printed
// what did not print.
class PrintService {
public:
    // Prints `copies` copies on the default printer, no dialog. Fewer than one
    // copy prints nothing and answers true.
    static bool print(const PrintDocument& doc, int copies);
    // Shows the print dialog first (printer, copies, pages, orientation as
    // given); answers false, printing nothing, when the user cancels it. A
    // print to a file writes that file and names it on the status bar.
    static bool printWithDialog(const PrintDocument& doc);
    // Paints every page of the document onto a device that is already set up
    // (a QPrinter or a QPdfWriter); the sinks use it too.
    static bool render(QPagedPaintDevice& device, const PrintDocument& doc);
    // Writes the document as a PDF file (its own writer, else the painter's);
    // answers why it could not, "" when written.
    static QString writePdf(const PrintDocument& doc, const QString& path);

    // Installs a sink (nullptr restores the printers); returns the previous one.
    static PrintSink* setSink(PrintSink* sink);
    static PrintSink* sink();
};

// Notes the documents that could not be printed while it lives, for a
// caller that goes on by it: a Print Selection stays open, a save that
// printed afterwards says on the status bar what did not print. Held, the
// failures show no box of their own. Watches nest: each in force notes a
// failure, which shows its box unless one of them holds it.
class PrintWatch {
public:
    enum class Boxes { Shown, Held };
    struct Failure {
        QString document;
        QString reason;
    };

    explicit PrintWatch(Boxes boxes = Boxes::Shown);
    ~PrintWatch();
    PrintWatch(const PrintWatch&) = delete;
    PrintWatch& operator=(const PrintWatch&) = delete;

    bool failed() const { return !m_failures.isEmpty(); }
    const QList<Failure>& failures() const { return m_failures; }
    // What follows the status line of a save that printed: "" when
    // everything printed, else ". Invoice 2130 was not printed: no printer
    // is installed. Preview it with Reports > Accounts Receivable > Invoice."
    // (`previewWith` names where the document can be shown, and from there
    // printed or exported).
    QString notPrinted(const QString& previewWith) const;

    // Says that a document did not print: to every watch in force, and in a
    // box unless one of them holds it.
    static void report(const QString& document, const QString& reason);

private:
    PrintWatch* m_outer;
    Boxes m_boxes;
    QList<Failure> m_failures;
};

// Documents shown while it lives go to the one report viewer together, one
// after another, instead of each replacing the one before (a Print
// Selection's Preview of several documents and rows). The viewer asks it.
class PreviewBatch {
public:
    PreviewBatch();
    ~PreviewBatch();
    PreviewBatch(const PreviewBatch&) = delete;
    PreviewBatch& operator=(const PreviewBatch&) = delete;

    // The batch in force (nullptr when none).
    static PreviewBatch* current();
    // Whether a document of this batch is shown already: the next one is added to it.
    bool started() const { return m_started; }
    void start() { m_started = true; }

private:
    PreviewBatch* m_outer;
    bool m_started = false;
};

} // namespace ui
