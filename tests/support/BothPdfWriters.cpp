#include "BothPdfWriters.h"

#include "CapturedPrints.h"
#include "platform/report/PagePainter.h"

#include <QTemporaryDir>

namespace testing_support {

QStringList pdfPageTexts(const QString& pdf)
{
    QStringList pages = CapturedPrints::pdfText(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& p : pages) {
        QStringList lines = p.split(u'\n');
        for (QString& l : lines)
            l = l.simplified();
        lines.removeAll(QString());
        p = lines.join(u'\n');
    }
    return pages;
}

QStringList pdfWritersDiffer(const std::shared_ptr<const report::PagedReport>& paged, QStringList* ownPages)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.pdf")), painted = dir.filePath(QStringLiteral("painted.pdf"));
    report::writePdf(paged, own);
    report::writePdfThroughPainter(paged, painted);
    // Compared as a reader takes them: the painter's file gives Arabic
    // letters as the joined forms drawn and a composed letter as one, where
    // ours gives the letters stored (the same under compatibility
    // normalization), and it gives no text for a glyph of a colour emoji font.
    const auto asRead = [](QStringList pages) {
        for (QString& page : pages) {
            QStringList lines = page.normalized(QString::NormalizationForm_KC).split(u'\n');
            for (QString& line : lines) {
                QString kept;
                for (const char32_t c : line.toUcs4())
                    if (c < 0x10000 || QChar::category(c) != QChar::Symbol_Other)
                        kept += QString::fromUcs4(&c, 1);
                line = kept.simplified();
            }
            page = lines.join(u'\n');
        }
        return pages;
    };
    const QStringList ownText = pdfPageTexts(own), paintedText = asRead(pdfPageTexts(painted));
    QStringList differences;
    if (ownText.size() != paged->pageCount() || paintedText.size() != paged->pageCount())
        differences << QStringLiteral("%1 pages own, %2 painted, %3 laid out").arg(ownText.size()).arg(paintedText.size()).arg(paged->pageCount());
    for (int p = 0; p < std::min(ownText.size(), paintedText.size()); ++p) {
        const QString ownRead = asRead({ownText[p]}).constFirst();
        if (ownRead == paintedText[p])
            continue;
        const QStringList a = ownRead.split(u'\n'), b = paintedText[p].split(u'\n');
        int l = 0;
        while (l < a.size() && l < b.size() && a[l] == b[l])
            ++l;
        differences << QStringLiteral("page %1: %2 | %3").arg(p + 1).arg(a.value(l), b.value(l));
    }
    if (ownPages)
        *ownPages = ownText;
    return differences;
}

} // namespace testing_support
