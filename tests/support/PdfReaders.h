#pragma once

#include <QJsonObject>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>

// Readers of PDF files that none of us wrote, to hold our files to: qpdf
// (Debian's qpdf), pypdf in strict mode (Debian's python3-pypdf, through
// tests/support/pdf_strict_read.py) and MuPDF. A reader that is missing or cannot
// start is a fault that names its package.
namespace testing_support {

// What `qpdf --check` finds wrong with the file, errors and warnings alike;
// empty when it finds nothing.
QString qpdfFaults(const QString& pdf);

// What pypdf in strict mode finds wrong with the files (the index, every
// object and stream, every page's text), one line per fault.
QStringList strictReaderFaults(const QStringList& pdfs);

// The text of the file's pages as pypdf reads it (strict), pages apart by
// form feeds.
QString pypdfText(const QString& pdf);

// The file's objects as qpdf reads them ("obj:5 0 R" → {"value": …} or
// {"stream": {"dict": …, "data": base64 of the decoded data}}), as
// `qpdf --json=2` writes them; empty with a test failure when qpdf cannot
// read the file.
QJsonObject qpdfObjects(const QString& pdf);

// The text of the file as MuPDF reads it (`mutool draw -F text`, Debian's
// mupdf-tools): a reader that takes each line's glyphs in the order the page
// draws them.
QString mutoolText(const QString& pdf);

// A glyph drawn on a page of a PDF file, as a reader finds it: the code the
// page's text names it by, the text the font's text map says it stands for,
// where it stands, and the glyph that code draws in the embedded program.
struct PdfGlyph {
    int page = 0;
    QString font; // the font's name, without the tag of its reduced program
    uint code = 0;
    QString text;
    double x = 0, y = 0; // its origin, in points from the page's bottom left
    quint32 glyph = 0;
    QRawFont program; // the embedded program, at 100 pixels
};
// Every glyph of the file's composite fonts (Type0, Identity-H), page by
// page in the order the pages' text draws them, read through qpdf.
QList<PdfGlyph> pdfGlyphs(const QString& pdf);

// The letters of a text, without its blanks and direction marks: pdftotext
// wraps a right-to-left run in embedding marks and moves the blank beside
// it inside them, which says nothing of the letters' order.
QString lettersOf(const QString& text);

} // namespace testing_support
