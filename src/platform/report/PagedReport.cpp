/*
 * Takes the report's name, caption and page measures once, then passes each page request to its
 * engine.
 */
#include "platform/report/PagedReport.h"

#include "platform/report/Engine.h"
#include "platform/report/Report.h"

namespace report {

PagedReport::PagedReport(const Report& report)
    : m_engine(std::make_unique<Engine>(report)), m_name(report.layout().name), m_caption(report.caption()), m_margins(report.layout().page.margins),
      m_pageSize(report.layout().page.sizePoints())
{
    m_pageCount = m_engine->pageCount();
}

PagedReport::PagedReport(std::shared_ptr<const Report> report) : PagedReport(*report)
{
    // Members are destroyed in reverse order, so m_engine goes before the report it was built on.
    m_owned = std::move(report);
}

// Defaulted here, where Engine is complete, as unique_ptr needs.
PagedReport::~PagedReport() = default;

Page PagedReport::page(int index, std::vector<PageItem> room) const
{
    return m_engine->page(index, std::move(room));
}

} // namespace report
