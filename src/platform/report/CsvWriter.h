#pragma once

#include <QByteArray>
#include <QString>

namespace report {

class Report;

// The records a report prints (after its record and group conditions), as
// comma-separated values: one line per record, the columns in the layout's
// field order, no heading line. A value is quoted only when it holds a comma,
// a double quote, CR or LF, a quote doubled inside. Text as it is, numbers in
// general form ("70", "85.5"), dates and date-times as short dates
// ("3/16/2023", the same from either database), a field with an export
// format in that format ("mm/dd/yyyy"), Null as nothing. Lines end in CR LF; UTF-8 without a byte-order mark.
QByteArray csvText(const Report& report);

// Writes csvText to `path`, replacing the file. Throws report::Error naming the file.
void writeCsv(const Report& report, const QString& path);

} // namespace report
