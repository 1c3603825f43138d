#pragma once

#include "platform/report/PagedReport.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace testing_support {

// The text of each page of a PDF file (pdftotext -layout), each page's runs
// of blanks made one, so that two writers that place the same text alike
// compare equal.
QStringList pdfPageTexts(const QString& pdf);

// The report written by our own PDF writer and by the painter (as a printer
// and the screen get it), read back: where the two show a page's text
// differently, "page N: <own line> | <painted line>" for the first line that
// differs on the page; empty when both show the same text on every page.
// `ownPages` receives the own writer's pages.
QStringList pdfWritersDiffer(const std::shared_ptr<const report::PagedReport>& paged, QStringList* ownPages = nullptr);

} // namespace testing_support
