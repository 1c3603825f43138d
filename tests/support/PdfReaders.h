#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Readers of PDF files that none of us wrote, to hold our files to: qpdf
// (Debian's qpdf) and pypdf in strict mode (Debian's python3-pypdf, through
// tests/support/pdf_strict_read.py). A reader that is missing or cannot
// start is a fault that names its package.
namespace testing_support {

// What `qpdf --check` finds wrong with the file, errors and warnings alike;
// empty when it finds nothing.
QString qpdfFaults(const QString& pdf);

// What pypdf in strict mode finds wrong with the files (the index, every
// object and stream, every page's text), one line per fault.
QStringList strictReaderFaults(const QStringList& pdfs);

// The file's objects as qpdf reads them ("obj:5 0 R" → {"value": …} or
// {"stream": {"dict": …, "data": base64 of the decoded data}}), as
// `qpdf --json=2` writes them; empty with a test failure when qpdf cannot
// read the file.
QJsonObject qpdfObjects(const QString& pdf);

} // namespace testing_support
