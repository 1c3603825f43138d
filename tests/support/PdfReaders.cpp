/*
 * Runs qpdf, pypdf and mutool on PDF files and hands back their findings, text or objects. The
 * readers go through run(), which keeps two kinds of trouble apart: why tells that the run itself
 * failed, exitCode what the reader made of the file. The fault functions return trouble as text,
 * while the others add a test failure and return something empty. pdfGlyphs builds on qpdfObjects:
 * it follows references from the trailer to the pages, splits their content into tokens and
 * replays the text operators.
 */
#include "PdfReaders.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtEndian>
#include "RunProgram.h"
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

constexpr int ReadMs = 120000;

// Runs a reader; `why` says what went wrong with the run itself (empty when it ran to its end).
QByteArray run(const QString& program, const QStringList& arguments, const QString& package, int& exitCode, QString& why)
{
    const ProgramRun p = runProgram(program, arguments, ReadMs, Channels::Merged);
    if (!p.ran()) {
        // Matches the wording StartedProgram gives a failed start; if that text changes, the
        // package hint is lost. A timeout or an end on a signal keeps its own text.
        why = p.failure.contains(QStringLiteral("could not be started"))
                  ? QStringLiteral("%1: install the Debian package %2 (tools/install-deps.sh)").arg(p.failure, package)
                  : p.failure;
        return {};
    }
    // Set only when the program ran to its end, so callers look at why before they rely on
    // exitCode.
    exitCode = p.exitCode;
    return p.output;
}

} // namespace

QString qpdfFaults(const QString& pdf)
{
    int exitCode = 0;
    QString why;
    const QByteArray said = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, QStringLiteral("qpdf"), exitCode, why);
    if (!why.isEmpty())
        return why;
    // 0: no fault; 2: errors; 3: warnings.
    return exitCode == 0 ? QString() : QString::fromUtf8(said).trimmed();
}

QStringList strictReaderFaults(const QStringList& pdfs)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        return {python + QStringLiteral(" is missing: install the Debian package python3-pypdf (tools/install-deps.sh)")};
    int exitCode = 0;
    QString why;
    const QByteArray said = run(python, QStringList{QStringLiteral(SELVAGE_SOURCE_DIR "/tests/support/pdf_strict_read.py")} + pdfs,
                                QStringLiteral("python3-pypdf"), exitCode, why);
    if (!why.isEmpty())
        return {why};
    QStringList faults = QString::fromUtf8(said).split(u'\n', Qt::SkipEmptyParts);
    // Without this a reader that ended badly in silence would count as having found nothing.
    if (exitCode != 0 && faults.isEmpty())
        faults << QStringLiteral("pypdf ended with %1 and said nothing").arg(exitCode);
    return faults;
}

QString pypdfText(const QString& pdf)
{
    int exitCode = 0;
    QString why;
    const QByteArray said = run(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral(SELVAGE_SOURCE_DIR "/tests/support/pdf_strict_read.py"), QStringLiteral("--text"), pdf},
                                QStringLiteral("python3-pypdf"), exitCode, why);
    if (!why.isEmpty() || exitCode != 0) {
        ADD_FAILURE() << "pypdf cannot read " << pdf.toStdString() << ": " << (why.isEmpty() ? QString::fromUtf8(said) : why).toStdString();
        return {};
    }
    return QString::fromUtf8(said);
}

QJsonObject qpdfObjects(const QString& pdf)
{
    int exitCode = 0;
    QString why;
    const QByteArray said = run(QStringLiteral("qpdf"),
                                {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), QStringLiteral("--json-stream-data=inline"),
                                 QStringLiteral("--decode-level=generalized"), pdf, QStringLiteral("-")},
                                QStringLiteral("qpdf"), exitCode, why);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(said, &error);
    // Version 2 of qpdf's JSON holds an array under "qpdf": the header first, the objects second.
    // A run that failed leaves said empty, which parses to no parts.
    const QJsonArray parts = json.object().value(QStringLiteral("qpdf")).toArray();
    if (!why.isEmpty() || exitCode != 0 || parts.size() < 2) {
        ADD_FAILURE() << "qpdf cannot read " << pdf.toStdString() << ": " << (why.isEmpty() ? QString::fromUtf8(said) : why).toStdString();
        return {};
    }
    return parts[1].toObject();
}

QString mutoolText(const QString& pdf)
{
    int exitCode = 0;
    QString why;
    const QByteArray said = run(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                                           QStringLiteral("text"), QStringLiteral("-o"), QStringLiteral("-"), pdf},
                                QStringLiteral("mupdf-tools"), exitCode, why);
    if (!why.isEmpty() || exitCode != 0) {
        ADD_FAILURE() << "mutool cannot read " << pdf.toStdString() << ": " << (why.isEmpty() ? QString::fromUtf8(said) : why).toStdString();
        return {};
    }
    return QString::fromUtf8(said);
}

namespace {

// A font of a page, as its glyphs are read.
struct ReadFont {
    QString name;
    QHash<uint, QString> text;
    QHash<uint, double> widths; // in thousandths
    QByteArray cidToGid;        // empty: the codes are the glyphs
    QRawFont program;

    // A CIDToGIDMap stream holds two bytes per code, high byte first: code 5 is read from bytes 10
    // and 11 and needs at least 12 bytes. A code past the end gives glyph 0.
    quint32 glyph(uint code) const
    {
        if (cidToGid.isEmpty())
            return code;
        return 2 * code + 2 <= uint(cidToGid.size()) ? qFromBigEndian<quint16>(cidToGid.constData() + 2 * code) : 0;
    }
};

// The tokens of a content stream: operators, names, numbers and literal strings.
struct Token {
    enum Kind { Operator, Name, Number, String } kind;
    QByteArray text;
};
// Splits "/F1 12 Tf" into the Name F1, the Number 12 and the Operator Tf. Array brackets are
// dropped, so the elements of an array come out as plain operands.
QList<Token> tokens(const QByteArray& content)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = content.size();
    auto delimiter = [](char c) { return QByteArray(" \t\r\n()[]<>/%").contains(c); };
    while (i < n) {
        const char c = content[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '[' || c == ']') {
            ++i;
        } else if (c == '(') {
            QByteArray s;
            int depth = 1;
            // Inner parentheses count towards depth and stay in the string; the one that brings
            // depth to 0 ends it and is left out. An escaped parenthesis is a plain byte of a code
            // and leaves depth alone.
            for (++i; i < n && depth > 0; ++i) {
                char d = content[i];
                if (d == '\\' && i + 1 < n) {
                    d = content[++i];
                    if (d == 'r')
                        d = '\r';
                    else if (d == 'n')
                        d = '\n';
                } else if (d == '(') {
                    ++depth;
                } else if (d == ')' && --depth == 0) {
                    continue;
                }
                s += d;
            }
            out.append({Token::String, s});
        } else {
            const qsizetype from = c == '/' ? i + 1 : i;
            for (i = from; i < n && !delimiter(content[i]); ++i) {
            }
            const QByteArray word = content.mid(from, i - from);
            const bool number = !word.isEmpty() && (QChar::isDigit(uchar(word[0])) || word[0] == '-' || word[0] == '.');
            out.append({c == '/' ? Token::Name : number ? Token::Number : Token::Operator, word});
            // A character such as < starts no word and would hold the loop at the same place for
            // ever.
            if (word.isEmpty())
                ++i;
        }
    }
    return out;
}

} // namespace

QList<PdfGlyph> pdfGlyphs(const QString& pdf)
{
    const QJsonObject objects = qpdfObjects(pdf);
    // "5 0 R" is looked up as "obj:5 0 R". A reference that leads nowhere gives an empty object,
    // and the lookups built on it come out empty too.
    auto object = [&](const QJsonValue& reference) { return objects.value(u"obj:"_s + reference.toString()).toObject(); };
    // A stream keeps its dictionary under stream/dict, any other object under value.
    auto dictionary = [&](const QJsonValue& reference) {
        const QJsonObject o = object(reference);
        return o.contains(u"stream"_s) ? o.value(u"stream"_s).toObject().value(u"dict"_s).toObject() : o.value(u"value"_s).toObject();
    };
    auto data = [&](const QJsonValue& reference) {
        return QByteArray::fromBase64(object(reference).value(u"stream"_s).toObject().value(u"data"_s).toString().toLatin1());
    };
    static const QRegularExpression entry(u"<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]*)>"_s);
    auto readFont = [&](const QJsonValue& reference) {
        ReadFont f;
        const QJsonObject type0 = dictionary(reference);
        f.name = type0.value(u"/BaseFont"_s).toString().section(u'+', 1);
        const QString map = QString::fromLatin1(data(type0.value(u"/ToUnicode"_s)));
        // mid(1) drops the text before the first block, and the cut at endbfchar keeps later pairs
        // of hex strings, such as ranges, from being taken for entries.
        for (const QString& block : map.split(u"beginbfchar"_s).mid(1))
            for (const QRegularExpressionMatch& m : entry.globalMatch(block.section(u"endbfchar"_s, 0, 0))) {
                QString text;
                // The text is UTF-16 in groups of four hex digits, so one code may stand for
                // several characters: 00660069 gives "fi".
                for (qsizetype k = 0; k + 4 <= m.captured(2).size(); k += 4)
                    text += QChar(char16_t(m.captured(2).mid(k, 4).toUInt(nullptr, 16)));
                f.text.insert(m.captured(1).toUInt(nullptr, 16), text);
            }
        const QJsonObject cid = dictionary(type0.value(u"/DescendantFonts"_s).toArray().first());
        const QJsonArray w = cid.value(u"/W"_s).toArray();
        // Widths come as a first code and an array of widths from there on: 3 [500 600] gives 500
        // to code 3 and 600 to code 4.
        for (qsizetype k = 0; k + 1 < w.size(); k += 2) {
            const QJsonArray run = w[k + 1].toArray();
            for (qsizetype g = 0; g < run.size(); ++g)
                f.widths.insert(uint(w[k].toInt() + g), run[g].toDouble());
        }
        // A reference means a map stream; the name /Identity leaves cidToGid empty, and glyph()
        // then returns the code itself.
        if (cid.value(u"/CIDToGIDMap"_s).toString().endsWith(u" R"_s))
            f.cidToGid = data(cid.value(u"/CIDToGIDMap"_s));
        const QJsonObject descriptor = dictionary(cid.value(u"/FontDescriptor"_s));
        for (const QString& file : {u"/FontFile2"_s, u"/FontFile3"_s})
            if (descriptor.contains(file)) {
                QByteArray program = data(descriptor.value(file));
                f.program = QRawFont(program, 100, QFont::PreferNoHinting);
            }
        return f;
    };

    QList<PdfGlyph> out;
    QHash<QString, ReadFont> fonts; // by reference
    const QJsonObject catalog = dictionary(objects.value(u"trailer"_s).toObject().value(u"value"_s).toObject().value(u"/Root"_s));
    const QJsonObject tree = dictionary(catalog.value(u"/Pages"_s));
    const QJsonArray kids = tree.value(u"/Kids"_s).toArray();
    for (qsizetype page = 0; page < kids.size(); ++page) {
        const QJsonObject p = dictionary(kids[page]);
        const QJsonObject resources = p.contains(u"/Resources"_s) ? p.value(u"/Resources"_s).toObject() : tree.value(u"/Resources"_s).toObject();
        const QJsonObject pageFonts = resources.value(u"/Font"_s).toObject();
        QByteArray content;
        const QJsonValue contents = p.value(u"/Contents"_s);
        // The line break keeps the last word of one stream from running into the first of the
        // next.
        for (const QJsonValue& c : contents.isArray() ? contents.toArray() : QJsonArray{contents})
            content += data(c) + '\n';
        const ReadFont* font = nullptr;
        double size = 0, lineX = 0, lineY = 0, x = 0, y = 0;
        QList<Token> operands;
        for (const Token& t : tokens(content)) {
            if (t.kind != Token::Operator) {
                operands.append(t);
                continue;
            }
            auto number = [&](qsizetype k) { return operands.value(operands.size() - k).text.toDouble(); };
            if (t.text == "BT") {
                lineX = lineY = x = y = 0;
            } else if (t.text == "Tf" && operands.size() >= 2) {
                const QString ref = pageFonts.value(u'/' + QString::fromLatin1(operands[operands.size() - 2].text)).toString();
                if (!fonts.contains(ref))
                    fonts.insert(ref, readFont(ref));
                // Taken after the insertion, which may move the entries of the hash; a pointer
                // from an earlier Tf must not be used past it.
                font = &fonts[ref];
                size = number(1);
            } else if (t.text == "Td" && operands.size() >= 2) {
                // Td moves from the start of the line, not from where the last glyph ended: after
                // a line begun at x 72, "0 -14 Td" is at 72 again, 14 points lower.
                lineX += number(2);
                lineY += number(1);
                x = lineX;
                y = lineY;
            } else if (t.text == "Tj" && font && !operands.isEmpty()) {
                const QByteArray codes = operands.last().text;
                // Identity-H codes take two bytes, high byte first: 0x01 0x2C is code 300.
                for (qsizetype k = 0; k + 1 < codes.size(); k += 2) {
                    const uint code = uint(uchar(codes[k])) << 8 | uchar(codes[k + 1]);
                    out.append({int(page), font->name, code, font->text.value(code), x, y, font->glyph(code), font->program});
                    // A width of 500 at size 12 moves the next glyph 6 points to the right.
                    x += font->widths.value(code) * size / 1000;
                }
            }
            operands.clear();
        }
    }
    return out;
}

// Drops the embedding and override marks U+202A to U+202E, the isolates U+2066 to U+2069 and the
// marks U+200E and U+200F; everything else that is no space stays, in its order.
QString lettersOf(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace() && !(c >= QChar(0x202A) && c <= QChar(0x202E)) && !(c >= QChar(0x2066) && c <= QChar(0x2069)) && c != QChar(0x200E)
            && c != QChar(0x200F))
            out += c;
    return out;
}

} // namespace testing_support
