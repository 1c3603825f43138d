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
    const QStringList ownText = pdfPageTexts(own), paintedText = pdfPageTexts(painted);
    QStringList differences;
    if (ownText.size() != paged->pageCount() || paintedText.size() != paged->pageCount())
        differences << QStringLiteral("%1 pages own, %2 painted, %3 laid out").arg(ownText.size()).arg(paintedText.size()).arg(paged->pageCount());
    for (int p = 0; p < std::min(ownText.size(), paintedText.size()); ++p) {
        if (ownText[p] == paintedText[p])
            continue;
        const QStringList a = ownText[p].split(u'\n'), b = paintedText[p].split(u'\n');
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
