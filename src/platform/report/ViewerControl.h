#pragma once

#include "platform/report/PageModel.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class PagedReport;
class Report;

// The report runtime's viewer control: a toolbar (first, previous, next and
// last page, "n of m", zoom, print, export) over the current page. It keeps
// its report alive until another replaces it or the control goes, and lays
// out only the page it shows (PagedReport), so a long report shows at once.
// It may show several reports one after another (documents previewed
// together), which then print and export as one.
class ViewerControl : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Width, WholePage, None };

    explicit ViewerControl(QWidget* parent = nullptr);
    ~ViewerControl() override;

    // The report to show; viewReport() finds its pages and shows the first.
    void setReportSource(std::shared_ptr<const Report> report);
    // One more report after those set, shown with them.
    void addReportSource(std::shared_ptr<const Report> report);
    // The (first) report shown.
    std::shared_ptr<const Report> reportSource() const { return m_reports.empty() ? nullptr : m_reports.front(); }
    const std::vector<std::shared_ptr<const Report>>& reportSources() const { return m_reports; }
    // Throws report::Error when a report cannot be laid out.
    void viewReport();

    // The pages of the (first) report shown (nullptr when none).
    const PagedReport* pages() const { return m_pages.empty() ? nullptr : m_pages.front().get(); }
    // The page shown, laid out when it is first painted or asked for and
    // dropped when another page is shown (nullptr when none).
    const Page* shownPage() const;
    int pageCount() const;
    int currentPage() const { return m_page; } // 1-based; 0 when nothing is shown
    void showPage(int page);
    void firstPage() { showPage(1); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount()); }

    // Zoom: a fit mode, or a percentage of the page's real size.
    void setFit(Fit fit);
    void setZoomPercent(int percent);
    double zoomFactor() const { return m_zoom; }
    // Re-applies the fit mode to the page area's current size; runs by itself
    // whenever the page area changes size.
    void refit();

    // Print through the print dialog; export as PDF or comma-separated values
    // by the file's extension (.csv, one report only; else PDF), naming the
    // file written on the status bar. Both answer false when nothing was written.
    bool printReport();
    bool exportReport(const QString& path);
    // The file the export offers: "<caption> yyyy-MM-dd.pdf" in the user's
    // documents folder (the home folder when there is none).
    QString exportStartFile() const;

    // The toolbar's handlers.
    void btnPrint_Click();
    void btnExport_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePage();
    // The size of page `page` (1-based) in points.
    QSizeF pageSize(int page) const;

    class Canvas;
    std::vector<std::shared_ptr<const Report>> m_reports;
    std::vector<std::shared_ptr<const PagedReport>> m_pages; // of m_reports, as far as laid out
    int m_page = 0;
    mutable std::optional<Page> m_shown; // page m_page, once laid out
    Fit m_fit = Fit::Width;
    double m_zoom = 1.0;

    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_pageLabel;
    QComboBox* m_zoomBox;
    QToolButton* m_print;
    QToolButton* m_export;
    QScrollArea* m_scroll;
    Canvas* m_canvas;
};

} // namespace report
