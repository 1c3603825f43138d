#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/ReportError.h"

#include <QString>
#include <memory>

namespace report {

// Writes pages of the page model into a PDF file as they come, keeping
// nothing of a page once it is written: text as the fonts' glyphs (each font
// embedded once, reduced to the glyphs used, with the text each glyph stands
// for so that the file's text can be searched and copied; a glyph of
// coloured pictures, an emoji, drawn as its picture with its text unseen),
// lines, boxes, bar codes and pictures. It places text exactly where the page model and the
// painter do (PagePainter.h), so a file written here shows what a printer
// shows; it exists because a long report is written many times faster this
// way than through a painter. A page's content is made and compressed on
// threads of the writer's own while the caller lays out the next page.
class PdfWriter {
public:
    // What finish throws when a font the pages use cannot be reduced to
    // their glyphs (HarfBuzz refuses its program).
    class FontNotEmbeddable : public Error {
    public:
        FontNotEmbeddable() : Error(QStringLiteral("A font of the report cannot be embedded.")) {}
    };

    // Throws report::Error when the file cannot be opened for writing.
    PdfWriter(const QString& path, const QString& title);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Throws what writing an earlier page threw (FontNotEmbeddable, Error).
    void addPage(Page page);
    // Storage for a page's items that a written page left, empty when none
    // has yet: laying the next page out in it spares making and freeing
    // a page's worth of memory on two threads for every page.
    std::vector<PageItem> spareItems();
    // Writes the fonts and the file's index and closes it. Throws
    // report::Error when the file could not be written.
    void finish();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace report
