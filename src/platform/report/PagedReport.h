#pragma once

#include "platform/report/PageModel.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <memory>

namespace report {

class Engine;
class Report;

// A report laid out a page at a time, for the viewer, the printer and PDF
// files. Made, it has found where each page begins (and so how many there
// are); page(n) lays that page out when it is asked for and keeps nothing of
// it, so a long report holds its rows and not its pages. Report::render()
// gives every page at once, for tests.
class PagedReport {
public:
    // The report must outlive this object; the second form keeps it alive.
    // Both throw report::Error when the report cannot be laid out.
    explicit PagedReport(const Report& report);
    explicit PagedReport(std::shared_ptr<const Report> report);
    ~PagedReport();
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    const QString& name() const { return m_name; }        // the layout's
    const QString& caption() const { return m_caption; }  // the report's (Report::caption)
    const QMarginsF& margins() const { return m_margins; } // in points
    QSizeF pageSize() const { return m_pageSize; }         // in points
    int pageCount() const { return m_pageCount; }
    // Page `index` (0-based) laid out afresh. Throws report::Error as render() does.
    // `room`: storage for its items that a page written before left (PdfWriter::spareItems).
    Page page(int index, std::vector<PageItem> room = {}) const;

private:
    std::shared_ptr<const Report> m_owned;
    std::unique_ptr<Engine> m_engine;
    QString m_name;
    QString m_caption;
    QMarginsF m_margins;
    QSizeF m_pageSize;
    int m_pageCount = 0;
};

} // namespace report
