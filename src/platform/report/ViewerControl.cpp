/*
 * Shows one or more reports as a single run of pages under a toolbar that turns pages, zooms,
 * prints and exports. Report sources are only collected until viewReport() makes paged reports of
 * them; showPage() then settles a page number, and painting the canvas asks shownPage() for the
 * page itself. Page numbers are 1-based across the reports joined together, and 0 means that
 * nothing is shown. Fit modes, percentages and resizes of the page area end in one zoom factor,
 * from which the canvas takes both its size and its painting scale.
 */
#include "platform/report/ViewerControl.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PagedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PrintService.h"
#include "platform/ui/Workspace.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

class ViewerControl::Canvas : public QWidget {
public:
    explicit Canvas(ViewerControl* owner) : QWidget(owner), m_owner(owner) { setObjectName(QStringLiteral("pageCanvas")); }

    // Device pixels per point at the owner's zoom.
    double scale() const { return m_owner->m_zoom * logicalDpiX() / 72.0; }

    void refreshSize()
    {
        if (m_owner->pageCount() == 0) {
            resize(0, 0);
            return;
        }
        // At 96 dpi and zoom 1.0 the scale is 96 / 72 = 1.333, so a page of 595 by 842 points
        // becomes 793 by 1122 pixels, and 817 by 1146 with a border on both sides.
        const QSizeF s = m_owner->pageSize(m_owner->m_page) * scale();
        resize(int(s.width()) + 2 * Border, int(s.height()) + 2 * Border);
        // A resize to the same size does not repaint, so a changed page of equal size needs this.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const Page* shown = nullptr;
        try {
            // The first paint of a page lays it out here. A layout that throws leaves nothing
            // cached, so the next paint tries again.
            shown = m_owner->shownPage();
        } catch (const Error& e) {
            // A page is laid out when it is shown: one that cannot be says
            // why in its place instead of ending the program in a paint.
            p.setPen(palette().color(QPalette::BrightText));
            p.drawText(rect().adjusted(Border, Border, -Border, -Border), int(Qt::AlignTop | Qt::TextWordWrap), e.message());
            return;
        }
        if (!shown)
            return;
        const Page& page = *shown;
        const QRectF paper(Border, Border, page.size.width() * scale(), page.size.height() * scale());
        // The shadow goes first: the paper drawn over it leaves only a strip of 3 pixels at the
        // right and bottom.
        p.fillRect(paper.translated(3, 3), Qt::black);
        p.fillRect(paper, Qt::white);
        p.translate(Border, Border);
        paintPage(p, page, scale());
    }

public:
    // Public because refit() must subtract the same border that refreshSize() adds.
    static constexpr int Border = 12;

private:
    ViewerControl* m_owner;
};

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ViewerControl::ViewerControl(QWidget* parent) : QWidget(parent)
{
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_first = toolButton(this, "btnFirstPage", QStringLiteral("|<"), tr("First page"));
    m_previous = toolButton(this, "btnPreviousPage", QStringLiteral("<"), tr("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(70);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_next = toolButton(this, "btnNextPage", QStringLiteral(">"), tr("Next page"));
    m_last = toolButton(this, "btnLastPage", QStringLiteral(">|"), tr("Last page"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    // The order matters: entries 0 and 1 are the fit modes, and the text of the others is read
    // back as a percentage.
    m_zoomBox->addItems({tr("Fit Width"), tr("Whole Page"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                         QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("400%")});
    m_print = toolButton(this, "btnPrint", tr("Print..."), tr("Print the report"));
    m_export = toolButton(this, "btnExport", tr("Export..."), tr("Save the report as PDF or comma-separated values"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_first, m_previous, m_pageLabel, m_next, m_last, m_zoomBox})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(m_print);
    bar->addWidget(m_export);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new Canvas(this);
    m_scroll->setWidget(m_canvas);
    // The page area's own size, whatever changed it (the window resized,
    // maximised, the toolbar wrapping), refits the page.
    m_scroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    ui::on(m_first, &QToolButton::clicked, this, [this] { firstPage(); });
    ui::on(m_previous, &QToolButton::clicked, this, [this] { previousPage(); });
    ui::on(m_next, &QToolButton::clicked, this, [this] { nextPage(); });
    ui::on(m_last, &QToolButton::clicked, this, [this] { lastPage(); });
    ui::on(m_print, &QToolButton::clicked, this, [this] { btnPrint_Click(); });
    ui::shortcut(m_print, QKeySequence::Print);
    ui::on(m_export, &QToolButton::clicked, this, [this] { btnExport_Click(); });
    // activated comes only from the user's choice, not from setCurrentIndex(), so setFit() and
    // setZoomPercent() can move the box without being called again. For a percentage the last
    // character is cut off: "150%" gives 150.
    ui::on(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            setFit(Fit::Width);
        else if (index == 1)
            setFit(Fit::WholePage);
        else
            setZoomPercent(m_zoomBox->itemText(index).chopped(1).toInt());
    });
    updatePage();
}

ViewerControl::~ViewerControl() = default;

// Drops the earlier reports and their pages together, since m_pages must stay in step with
// m_reports. Call viewReport() afterwards: only there are the page number and the cached page
// renewed. A null report leaves the viewer empty.
void ViewerControl::setReportSource(std::shared_ptr<const Report> report)
{
    m_reports.clear();
    m_pages.clear();
    if (report)
        m_reports.push_back(std::move(report));
}

void ViewerControl::addReportSource(std::shared_ptr<const Report> report)
{
    if (report)
        m_reports.push_back(std::move(report));
}

void ViewerControl::viewReport()
{
    // Cleared before the layout, so that if it throws no page counts as shown.
    m_shown.reset();
    m_page = 0;
    // Reports added to those shown are laid out alone.
    for (std::size_t i = m_pages.size(); i < m_reports.size(); ++i)
        m_pages.push_back(std::make_shared<const PagedReport>(m_reports[i]));
    m_page = pageCount() > 0 ? 1 : 0;
    refit();
    updatePage();
}

int ViewerControl::pageCount() const
{
    int pages = 0;
    for (const auto& p : m_pages)
        pages += p->pageCount();
    return pages;
}

QSizeF ViewerControl::pageSize(int page) const
{
    // Each report's page count is taken off until the number falls within one. With reports of 3
    // and 5 pages, page 5 becomes 2 and takes the second report's size.
    for (const auto& p : m_pages) {
        if (page <= p->pageCount())
            return p->pageSize();
        page -= p->pageCount();
    }
    return m_pages.empty() ? QSizeF() : m_pages.back()->pageSize();
}

// Fills the cache m_shown on the first call for a page, which is why that member is mutable. The
// pointer points into the cache and must not be kept once another page is shown or viewReport()
// runs.
const Page* ViewerControl::shownPage() const
{
    if (m_page < 1)
        return nullptr;
    if (!m_shown) {
        // page() counts from 0 within its own report, unlike m_page.
        int index = m_page - 1;
        for (const auto& p : m_pages) {
            if (index < p->pageCount()) {
                m_shown = p->page(index);
                break;
            }
            index -= p->pageCount();
        }
    }
    return m_shown ? &*m_shown : nullptr;
}

void ViewerControl::showPage(int page)
{
    if (pageCount() == 0)
        return;
    // Clamping lets previousPage() and nextPage() step past either end without a check of their
    // own. The return above keeps the bounds valid, as a count of 0 would put the upper one below
    // the lower.
    const int wanted = std::clamp(page, 1, pageCount());
    // Showing the same page again keeps its layout.
    if (wanted != m_page)
        m_shown.reset();
    m_page = wanted;
    updatePage();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ViewerControl::setFit(Fit fit)
{
    m_fit = fit;
    m_zoomBox->setCurrentIndex(fit == Fit::Width ? 0 : 1);
    refit();
}

void ViewerControl::setZoomPercent(int percent)
{
    // Without a fit mode, later resizes leave the chosen zoom alone.
    m_fit = Fit::None;
    m_zoom = std::clamp(percent, 10, 800) / 100.0;
    const int index = m_zoomBox->findText(QStringLiteral("%1%").arg(percent));
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    m_canvas->refreshSize();
}

void ViewerControl::refit()
{
    if (m_fit != Fit::None && pageCount() > 0) {
        // The page in pixels at zoom 1.0, so dividing the room by it gives the zoom directly. With
        // 872 pixels of room, a page 793.3 pixels wide is zoomed to about 1.10.
        const QSizeF page = pageSize(m_page) * (logicalDpiX() / 72.0);
        QSize room = m_scroll->viewport()->size() - QSize(2 * Canvas::Border + 4, 2 * Canvas::Border + 4);
        // Fitted to the width, the page is measured as if the vertical scroll
        // bar were shown: showing or hiding it then never refits it again.
        QScrollBar* bar = m_scroll->verticalScrollBar();
        if (m_fit == Fit::Width && !bar->isVisible())
            room.rwidth() -= bar->sizeHint().width();
        const double byWidth = room.width() / page.width();
        const double byHeight = room.height() / page.height();
        // A whole page takes the smaller ratio so that both sides fit. The floor of 0.1 also
        // covers an area so small that the room turns negative.
        m_zoom = std::max(0.1, m_fit == Fit::Width ? byWidth : std::min(byWidth, byHeight));
    }
    // Needed without a fit mode or pages too: the canvas must still follow a new page, a new zoom
    // or an emptied viewer.
    m_canvas->refreshSize();
}

bool ViewerControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        refit();
    // The event is only watched, so it goes on to its usual handling.
    return QWidget::eventFilter(watched, event);
}

void ViewerControl::updatePage()
{
    // With no pages both numbers are 0, which disables all the buttons set here and empties the
    // label.
    const int n = pageCount();
    m_pageLabel->setText(n ? tr("%1 of %2").arg(m_page).arg(n) : QString());
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < n);
    m_last->setEnabled(m_page < n);
    m_print->setEnabled(n > 0);
    m_export->setEnabled(n > 0);
    m_canvas->update();
}

bool ViewerControl::printReport()
{
    if (m_pages.empty())
        return false;
    return ui::PrintService::printWithDialog(printDocument(m_pages));
}

bool ViewerControl::exportReport(const QString& path)
{
    return exportReports(m_reports, m_pages, path);
}

QString ViewerControl::exportStartFile() const
{
    // The namespace must be named, because this method hides the free function of the same name.
    return report::exportStartFile(m_pages);
}

void ViewerControl::btnPrint_Click()
{
    printReport();
}

void ViewerControl::btnExport_Click()
{
    askAndExport(m_reports, m_pages);
}

} // namespace report
