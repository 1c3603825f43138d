#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace format {

// One record of a comma-separated file: its fields as written (quotes taken
// away, doubled quotes made single, nothing trimmed) and the line it starts
// on, counted from 1. A blank line is a record without fields.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

// A comma-separated file as read: every record, or the first fault and its line.
struct CsvFile {
    std::vector<CsvRecord> records;
    int faultLine = 0; // 0: the file was read whole
    QString fault;     // what is wrong on that line ("a quoted field is not closed")

    bool ok() const { return faultLine == 0; }
};

// Reads a comma-separated file strictly (libcsv's strict mode): fields may
// be quoted and then hold commas, doubled quotes and line breaks; lines end
// in CR LF, LF or CR; the last line needs no line end. A byte-order mark at
// the start says how the text is written: UTF-8, or UTF-16 with either end
// first; without one the text is UTF-8 when it is valid UTF-8, else
// Latin-1. A file holding a NUL byte otherwise is no text ("the file is not
// text", on the line of the first). Malformed quoting (a quote inside an unquoted field, text after a
// closing quote, a quoted field never closed) stops the reading with the line
// where it stands; the records read before it are kept.
class CsvReader {
public:
    static CsvFile read(const QByteArray& bytes);
};

} // namespace format
