#include "platform/format/CsvReader.h"

#include <QStringDecoder>
#include <csv.h>

namespace format {

namespace {

// Fields keep their blanks: the caller decides what to trim.
int noSpace(unsigned char) { return 0; }

struct Reading {
    bool utf8 = true;
    CsvFile file;
    QStringList fields;     // of the record under way
    bool inRecord = false;  // a record has begun and not yet ended
    int recordLine = 0;     // where it began

    QString decode(const char* data, size_t size) const
    {
        return utf8 ? QString::fromUtf8(data, qsizetype(size)) : QString::fromLatin1(data, qsizetype(size));
    }
    void endRecord()
    {
        file.records.push_back({recordLine, fields});
        fields.clear();
        inRecord = false;
    }
};

void onField(void* data, size_t size, void* reading)
{
    auto* r = static_cast<Reading*>(reading);
    r->fields << r->decode(static_cast<const char*>(data), size);
}

void onRecordEnd(int, void* reading) { static_cast<Reading*>(reading)->endRecord(); }

// The length of the line starting at `from`, its line end included (CR LF,
// LF or CR), or what is left of the text.
qsizetype lineLength(const QByteArray& text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '\n')
            return i + 1 - from;
        if (text[i] == '\r')
            return (i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1) - from;
    }
    return text.size() - from;
}

bool isLineEnd(const QByteArray& text, qsizetype from, qsizetype length)
{
    for (qsizetype i = from; i < from + length; ++i)
        if (text[i] != '\r' && text[i] != '\n')
            return false;
    return true;
}

// The text of a file with a byte-order mark in UTF-8 bytes: UTF-16 (little
// or big end first) decoded, the mark of UTF-8 dropped. Other text as it is.
QByteArray withoutByteOrderMark(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    const bool littleEnd = bytes.startsWith("\xFF\xFE");
    if (!littleEnd && !bytes.startsWith("\xFE\xFF"))
        return bytes;
    QStringDecoder utf16(littleEnd ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = utf16.decode(bytes.mid(2));
    return text.toUtf8();
}

// The line (from 1) of the first NUL byte, 0 when there is none: a file
// holding one is not text (UTF-16 without a byte-order mark, a spreadsheet
// saved in its own format).
int firstNulLine(const QByteArray& text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul < 0)
        return 0;
    int line = 0;
    for (qsizetype at = 0; at <= nul; at += lineLength(text, at))
        ++line;
    return line;
}

} // namespace

CsvFile CsvReader::read(const QByteArray& bytes)
{
    const QByteArray text = withoutByteOrderMark(bytes);

    Reading r;
    if (const int line = firstNulLine(text)) {
        r.file.faultLine = line;
        r.file.fault = QStringLiteral("the file is not text");
        return r.file;
    }
    QStringDecoder probe(QStringDecoder::Utf8);
    const QString decoded = probe.decode(text);
    r.utf8 = !probe.hasError();

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        r.file.faultLine = 1;
        r.file.fault = QStringLiteral("the file cannot be read");
        return r.file;
    }
    csv_set_space_func(&parser, noSpace);

    // Fed a line at a time, so every record knows the line it starts on and
    // a fault the line it stands on. A blank line between records is a
    // record of its own (libcsv passes over it).
    int line = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = lineLength(text, at);
        ++line;
        if (!r.inRecord) {
            if (isLineEnd(text, at, length)) {
                r.recordLine = line;
                r.endRecord();
                at += length;
                continue;
            }
            r.inRecord = true;
            r.recordLine = line;
        }
        const size_t parsed = csv_parse(&parser, text.constData() + at, size_t(length), onField, onRecordEnd, &r);
        if (parsed < size_t(length)) {
            r.file.faultLine = line;
            // The character libcsv stopped at: a quote inside an unquoted
            // field, or anything but a comma or line end after a closing quote.
            r.file.fault = text[at + qsizetype(parsed)] == '"' ? QStringLiteral("a quote stands inside an unquoted field")
                                                               : QStringLiteral("text follows a closing quote");
            csv_free(&parser);
            return r.file;
        }
        at += length;
    }
    if (csv_fini(&parser, onField, onRecordEnd, &r) != 0 || csv_error(&parser) == CSV_EPARSE) {
        r.file.faultLine = r.recordLine;
        r.file.fault = QStringLiteral("a quoted field is not closed");
    }
    csv_free(&parser);
    return r.file;
}

} // namespace format
