#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report {

class Report;
struct Layout;

// Whether a file starts with a line naming its columns: a report exported for
// a person does, so a spreadsheet shows what each column is; a file another
// program reads in a fixed form (the partner's) does not.
enum class CsvHeading { None, Columns };

// The heading of each of the layout's fields, in field order: the text the
// pages print above the field's column (the column heading that overlaps it
// most, the lowest where two overlap alike), or the field's own name where
// its column has no heading or it is not printed as a column.
QStringList csvHeadings(const Layout& layout);

// The records a report prints (after its record and group conditions), as
// comma-separated values: one line per record, the columns in the layout's
// field order, after the heading line when asked for. A value is quoted only when it holds a comma,
// a double quote, CR or LF, a quote doubled inside. Text as it is, numbers in
// general form ("70", "85.5"), dates and date-times as short dates
// ("3/16/2023", the same from either database), a field with an export
// format in that format ("mm/dd/yyyy"), Null as nothing. Lines end in CR LF; UTF-8 without a byte-order mark.
QByteArray csvText(const Report& report, CsvHeading heading);

// Writes csvText to `path`, replacing the file. Throws report::Error naming the file.
void writeCsv(const Report& report, const QString& path, CsvHeading heading);

} // namespace report
