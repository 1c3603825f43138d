// Every stored layout written as PDF by our writer and read by readers we
// did not write: qpdf --check and pypdf in strict mode accept each file, and
// each embedded font, read back through qpdf, draws every character of its
// text map with the outline the installed font has for it (the fonts are
// reduced to the glyphs used and numbered anew). The files' sizes beside
// Qt's PDF writer on the same pages are printed, and a one-page invoice is
// no larger than Qt's writer makes it, nor than the README says, also with
// a Chinese name, whose font of 65,535 glyphs is reduced to those used.
#include "platform/report/PagePainter.h"
#include "platform/report/PagedReport.h"
#include "platform/report/PdfFont.h"
#include "platform/report/Report.h"
#include "reports/Layouts.h"

#include "PdfReaders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <iostream>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// Names as a business holds them: accents, "Ł", "€", and the brackets and
// backslash that PDF strings escape.
const QStringList Names{u"Crème Brûlée (Łódź) € 5\\8"_s, u"Müller & Söhne ~ Velvet ^Blue"_s, u"Apple Linen"_s};

// Row `row`'s value of a field, its texts from `names`. The same row of a
// main report and its sub-report hold the same values, so the linked
// fields match.
QVariant valueOf(const report::FieldDef& f, int row, const QStringList& names)
{
    switch (f.type) {
    case report::FieldType::String:
        return names[row % names.size()];
    case report::FieldType::Integer:
        return 100 + row;
    case report::FieldType::Number:
        return 12.5 * (row + 1);
    case report::FieldType::Money:
        return row == 1 ? u"-42.10"_s : u"1234.56"_s;
    case report::FieldType::Date:
    case report::FieldType::DateTime:
        return QDate(2026, 3, 1 + row);
    case report::FieldType::Bool:
        return row % 2 == 0;
    case report::FieldType::Bytes:
        return QVariant();
    }
    return QVariant();
}

report::DataTable rowsOf(const report::Layout& layout, const QStringList& names)
{
    report::DataTable t;
    for (const report::FieldDef& f : layout.fields)
        t.columns << f.columnName();
    for (int row = 0; row < names.size(); ++row) {
        QVariantList values;
        for (const report::FieldDef& f : layout.fields)
            values << valueOf(f, row, names);
        t.rows.push_back(values);
    }
    return t;
}

std::shared_ptr<const report::PagedReport> filled(const QString& layout, const QStringList& names = Names)
{
    std::shared_ptr<report::Report> r = reports::loadReport(layout);
    r->setData(rowsOf(r->layout(), names));
    for (const QString& header : report::companyHeaderObjects())
        if (!r->layout().findObjects(header).empty())
            r->setText(header, names[0]);
    for (const report::SubreportDef& s : r->layout().subreports)
        r->subreport(s.name).setData(rowsOf(*s.layout, names));
    return std::make_shared<const report::PagedReport>(r);
}

// The installed font a file's font was reduced from, by its PostScript name.
QRawFont installedFont(const QString& postScriptName)
{
    for (const bool bold : {false, true})
        for (const bool italic : {false, true}) {
            QFont f(u"DejaVu Sans"_s);
            f.setBold(bold);
            f.setItalic(italic);
            f.setHintingPreference(QFont::PreferNoHinting);
            QRawFont raw = QRawFont::fromFont(f);
            if (QString::fromLatin1(report::PdfFont(raw).postScriptName()) == postScriptName) {
                raw.setPixelSize(100);
                return raw;
            }
        }
    return {};
}

// Where each embedded font's CID map sends the CIDs of its text map, the
// reduced program must hold the installed font's outline of that text.
QStringList glyphFaults(const QString& pdf)
{
    const QJsonObject objects = qpdfObjects(pdf);
    auto object = [&](const QJsonValue& reference) { return objects.value(u"obj:"_s + reference.toString()).toObject(); };
    auto dictionary = [&](const QJsonValue& reference) { return object(reference).value(u"value"_s).toObject(); };
    auto data = [&](const QJsonValue& reference) {
        return QByteArray::fromBase64(object(reference).value(u"stream"_s).toObject().value(u"data"_s).toString().toLatin1());
    };
    static const QRegularExpression entry(u"<([0-9A-F]{4})> <([0-9A-F]+)>"_s);
    QStringList faults;
    int fonts = 0;
    for (const QJsonValue& o : objects) {
        const QJsonObject font = o.toObject().value(u"value"_s).toObject();
        if (font.value(u"/Subtype"_s).toString() != u"/Type0"_s)
            continue;
        ++fonts;
        const QString name = font.value(u"/BaseFont"_s).toString().section(u'+', 1);
        const QJsonObject cidFont = dictionary(font.value(u"/DescendantFonts"_s).toArray().first());
        const QByteArray program = data(dictionary(cidFont.value(u"/FontDescriptor"_s)).value(u"/FontFile2"_s));
        const bool identity = cidFont.value(u"/CIDToGIDMap"_s).toString() == u"/Identity"_s;
        const QByteArray cidToGid = identity ? QByteArray() : data(cidFont.value(u"/CIDToGIDMap"_s));
        const QRawFont reduced(program, 100, QFont::PreferNoHinting);
        const QRawFont whole = installedFont(name);
        if (!reduced.isValid() || !whole.isValid()) {
            faults << u"%1: the embedded program (%2 bytes) or the installed font cannot be read"_s.arg(name).arg(program.size());
            continue;
        }
        const QString map = QString::fromLatin1(data(font.value(u"/ToUnicode"_s)));
        int mapped = 0;
        for (const QString& block : map.split(u"beginbfchar"_s).mid(1))
            for (const QRegularExpressionMatch& m : entry.globalMatch(block.section(u"endbfchar"_s, 0, 0))) {
                const uint cid = m.captured(1).toUInt(nullptr, 16);
                QString text;
                for (qsizetype i = 0; i + 4 <= m.captured(2).size(); i += 4)
                    text += QChar(char16_t(m.captured(2).mid(i, 4).toUInt(nullptr, 16)));
                const quint32 gid = identity                                 ? cid
                                    : 2 * cid + 2 <= uint(cidToGid.size()) ? qFromBigEndian<quint16>(cidToGid.constData() + 2 * cid)
                                                                           : 0;
                const QList<quint32> glyph = whole.glyphIndexesForString(text);
                ++mapped;
                if (glyph.size() != 1 || gid == 0 || reduced.pathForGlyph(gid) != whole.pathForGlyph(glyph.front()))
                    faults << u"%1: CID %2 (\"%3\") draws glyph %4 of %5, not the font's \"%3\""_s.arg(name).arg(cid).arg(text).arg(gid).arg(
                        QFileInfo(pdf).fileName());
            }
        if (mapped == 0)
            faults << u"%1: no character in its text map"_s.arg(name);
    }
    if (fonts == 0)
        faults << u"no font in %1"_s.arg(pdf);
    return faults;
}

TEST(PdfReaders, EveryLayoutsPdfIsReadByQpdfAndStrictPypdfAndDrawsItsTextsGlyphs)
{
    reports::registerLayouts();
    const QStringList layouts = QDir(u":/layouts"_s).entryList({u"*.json"_s}, QDir::Files, QDir::Name);
    ASSERT_GT(layouts.size(), 60);
    QTemporaryDir dir;
    QStringList written;
    std::cout << "layout: pages, bytes written by ours and by Qt's writer\n";
    for (const QString& file : layouts) {
        const QString name = file.chopped(5);
        SCOPED_TRACE(name.toStdString());
        const auto paged = filled(name);
        const QString ours = dir.filePath(name + u".pdf"_s), qts = dir.filePath(name + u"-qt.pdf"_s);
        report::writePdf(paged, ours);
        report::writePdfThroughPainter(paged, qts);
        written << ours;
        const qint64 size = QFileInfo(ours).size(), qtSize = QFileInfo(qts).size();
        std::cout << qPrintable(u"%1: %2, %3 and %4\n"_s.arg(name).arg(paged->pageCount()).arg(size).arg(qtSize));
        if (name == u"crptInvoiceReport"_s) {
            EXPECT_EQ(paged->pageCount(), 1);
            EXPECT_LE(size, qtSize) << "a one-page invoice no larger than Qt's writer makes it";
            EXPECT_LE(size, 18 * 1024) << "a one-page invoice no larger than the README says";
        }
        EXPECT_EQ(qpdfFaults(ours), QString());
        const QStringList faults = glyphFaults(ours);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    const QStringList faults = strictReaderFaults(written);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Whether two outlines at 100 pixels an em are one, but for the hundredth
// of a pixel that PostScript outlines gain when they are written anew.
bool samePath(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule() || a.isEmpty())
        return false;
    for (int e = 0; e < a.elementCount(); ++e)
        if (a.elementAt(e).type != b.elementAt(e).type || QLineF(a.elementAt(e), b.elementAt(e)).length() > 0.1)
            return false;
    return true;
}

// A one-page invoice to a customer with a Chinese name: the Noto font that
// has its letters (PostScript outlines, 65,535 glyphs) is embedded reduced
// to the few glyphs used, each drawing the installed font's glyph of its
// letter, and the file stays within what the README says of a one-page
// document.
TEST(PdfReaders, AOnePageInvoiceWithAChineseNameEmbedsOnlyItsGlyphs)
{
    reports::registerLayouts();
    const QString chinese = u"東京 Silk Co"_s;
    const auto paged = filled(u"crptInvoiceReport"_s, {chinese, u"Apple Linen"_s});
    ASSERT_EQ(paged->pageCount(), 1);
    QTemporaryDir dir;
    const QString ours = dir.filePath(u"invoice.pdf"_s), qts = dir.filePath(u"invoice-qt.pdf"_s);
    report::writePdf(paged, ours);
    report::writePdfThroughPainter(paged, qts);
    const qint64 size = QFileInfo(ours).size();
    std::cout << qPrintable(u"a one-page invoice with a Chinese name: %1 bytes, Qt's writer %2\n"_s.arg(size).arg(QFileInfo(qts).size()));
    EXPECT_LE(size, 18 * 1024) << "no larger than the README says of a one-page document";
    EXPECT_LE(size, QFileInfo(qts).size()) << "no larger than Qt's writer makes it";
    EXPECT_EQ(qpdfFaults(ours), QString());
    EXPECT_TRUE(mutoolText(ours).contains(chinese));

    QFont noto(u"Noto Sans CJK JP"_s);
    noto.setHintingPreference(QFont::PreferNoHinting);
    QRawFont installed = QRawFont::fromFont(noto);
    ASSERT_TRUE(installed.isValid() && installed.familyName() == u"Noto Sans CJK JP"_s)
        << "install the Debian package fonts-noto-cjk (tools/install-deps.sh)";
    installed.setPixelSize(100);
    int drawn = 0;
    for (const PdfGlyph& g : pdfGlyphs(ours)) {
        if (!g.font.startsWith(u"NotoSansCJK"_s))
            continue;
        SCOPED_TRACE(g.text.toStdString());
        ++drawn;
        ASSERT_TRUE(g.program.isValid());
        const QList<quint32> own = installed.glyphIndexesForString(g.text);
        ASSERT_EQ(own.size(), 1);
        EXPECT_TRUE(samePath(g.program.pathForGlyph(g.glyph), installed.pathForGlyph(own.front()))) << "the installed font's glyph of its letter";
    }
    EXPECT_GE(drawn, 2);
}

} // namespace
