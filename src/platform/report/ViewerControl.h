#pragma once

#include "platform/report/PageModel.h"

#include <QWidget>
#include <memory>
#include <optional>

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
class ViewerControl : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Width, WholePage, None };

    explicit ViewerControl(QWidget* parent = nullptr);
    ~ViewerControl() override;

    // The report to show; viewReport() finds its pages and shows the first.
    void setReportSource(std::shared_ptr<const Report> report);
    std::shared_ptr<const Report> reportSource() const { return m_report; }
    // Throws report::Error when the report cannot be laid out.
    void viewReport();

    // The pages of the report shown (nullptr when none).
    const PagedReport* pages() const { return m_pages.get(); }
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
    // by the file's extension (.csv, else PDF). Both answer false when nothing was written.
    bool printReport();
    bool exportReport(const QString& path);

    // The toolbar's handlers.
    void btnPrint_Click();
    void btnExport_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePage();

    class Canvas;
    std::shared_ptr<const Report> m_report;
    std::shared_ptr<const PagedReport> m_pages;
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
