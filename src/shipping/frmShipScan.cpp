#include "shipping/frmShipScan.h"

#include "ledger/Barcodes.h"
#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/RefusedScans.h"
#include "platform/ui/WaitCursor.h"
#include "shell/AppState.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace shipping {

namespace {

constexpr int ScanWidthTwips = 9600;
constexpr int ScanHeightTwips = 6000;

// Each figure under its own heading: the yards still to pick under "Open",
// those scanned so far under "Scanned".
const QStringList scanHeaders = {u"#"_s, u"Item"_s, u"Open"_s, u"Scanned"_s, u"Item ID"_s, u"Desc"_s, u"Desc2"_s};

const grid::RecordColumns<ScanLine>& scanColumns()
{
    static const auto c = grid::RecordColumns<ScanLine>()
                              .field(scancol::Number, &ScanLine::ItemNumber)
                              .field(scancol::Item, &ScanLine::ItemName)
                              .field(scancol::Open, &ScanLine::open)
                              .field(scancol::Scanned, &ScanLine::scanned)
                              .field(scancol::ItemID, &ScanLine::Item)
                              .field(scancol::Description, &ScanLine::ItemDescription)
                              .field(scancol::Catalogue, &ScanLine::Description);
    return c;
}

} // namespace

frmShipScan::frmShipScan(QWidget* parent)
    : ui::Form(parent), m_scans([this](const Scanned& scanned, bool) { scan(scanned); },
                                [this](const Scanned& scanned, const QString& why) { refuse(scanned, why); })
{
    setObjectName(u"frmShipScan"_s);
    setWindowTitle(u"Ship Scan"_s);
    txtOrderID = ui::textBox(this, u"txtOrderID"_s, 20);
    // The grid shows the order of the last "PT" scan: nothing else may change it.
    txtOrderID->setReadOnly(true);
    txtOrderID->setFocusPolicy(Qt::NoFocus);
    txtScan = ui::textBox(this, u"txtScan"_s, 40);
    vsfgItems = new grid::Grid(this);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Row);
    vsfgItems->setEditable(false);
    vsfgItems->setFocusPolicy(Qt::NoFocus);
    refusedScans = new ui::RefusedScans(this);

    waitingScans = new QWidget(this);
    waitingScans->setObjectName(u"WaitingScans"_s);
    waitingScans->setFocusPolicy(Qt::NoFocus);
    lblWaiting = new QLabel(waitingScans);
    lblWaiting->setObjectName(u"lblWaiting"_s);
    lblWaiting->setWordWrap(true);
    lstWaiting = new QTreeWidget(waitingScans);
    lstWaiting->setObjectName(u"lstWaiting"_s);
    lstWaiting->setColumnCount(2);
    lstWaiting->setHeaderLabels({u"Time"_s, u"Scan"_s});
    lstWaiting->setRootIsDecorated(false);
    lstWaiting->setUniformRowHeights(true);
    lstWaiting->setSelectionMode(QAbstractItemView::NoSelection);
    lstWaiting->setFocusPolicy(Qt::NoFocus);
    lstWaiting->header()->setSectionResizeMode(WaitingTime, QHeaderView::ResizeToContents);
    auto* waiting = new QVBoxLayout(waitingScans);
    waiting->setContentsMargins(0, 0, 0, 0);
    waiting->addWidget(lblWaiting);
    waiting->addWidget(lstWaiting, 1);
    waitingScans->hide();
    tmrWaiting = new QTimer(this);
    tmrWaiting->setObjectName(u"tmrWaiting"_s);
    tmrWaiting->setSingleShot(true);
    tmrWaiting->setInterval(db::BusyRetryEveryMs);

    auto* boxes = new QGridLayout;
    boxes->addWidget(ui::caption(u"Order ID:"_s, this), 0, 0);
    boxes->addWidget(txtOrderID, 0, 1);
    boxes->addWidget(ui::caption(u"Scan:"_s, this), 1, 0);
    boxes->addWidget(txtScan, 1, 1);
    boxes->setColumnStretch(2, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(boxes);
    page->addWidget(waitingScans, 1);
    page->addWidget(refusedScans, 1);
    page->addWidget(vsfgItems, 2);

    ui::on(txtScan, &QLineEdit::returnPressed, this, [this] { txtScan_KeyPress(Qt::Key_Return); });
    ui::on(tmrWaiting, &QTimer::timeout, this, &frmShipScan::tmrWaiting_Timer);
    setEscapeCloses();
    // The scans that wait are the window's work: Escape, the close box, Log
    // Off and the end of the program ask before they go.
    heldWork()
        .hold([this] {
            QStringList texts;
            for (const Scanned& s : m_scans.waiting())
                texts << s.text;
            return texts.join(u'\n');
        })
        .saveWith([this] { saveWaitingScans(); });
}

void frmShipScan::Form_Load()
{
    setSizeTwips(ScanWidthTwips, ScanHeightTwips);
    // Nothing is shown until an order is scanned; the columns show all the same.
    scanColumns().refill(*vsfgItems, scanHeaders, {});
    vsfgItems->autoSizeCols();
    vsfgItems->clear();
    txtScan->setFocus();
    heldWork().blank(u"the scans waiting for the database"_s);
}

void frmShipScan::Form_Unload()
{
    // Scans discarded with the window are never recorded after it.
    tmrWaiting->stop();
    m_scans.clear();
}

void frmShipScan::txtScan_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString text = txtScan->text();
    txtScan->clear();
    txtScan->setFocus();
    if (text.trimmed().isEmpty())
        return;
    ui::guarded([&] { m_scans.add(AppState.db(), {text, core::Clock::now(), AppState.CurrentUserName}); });
    showScansWorked();
}

void frmShipScan::tmrWaiting_Timer()
{
    ui::guarded([this] { m_scans.retry(AppState.db()); });
    showScansWorked();
}

void frmShipScan::saveWaitingScans()
{
    const ui::WaitCursor wait;
    m_scans.retry(AppState.db(), std::nullopt);
    showScansWorked();
}

// Runs again for a scan the database was busy for: each way through it
// stores all of the scan or nothing.
void frmShipScan::scan(const Scanned& scanned)
{
    const ledger::Scan read = ledger::readScan(scanned.text);
    switch (read.kind) {
    case ledger::Scan::Kind::Order: {
        // The scans after it are of this order: its lines are read before them.
        QList<ScanLine> lines = loadScanLines(AppState.db(), read.id);
        m_orderId = read.id;
        m_lines = std::move(lines);
        txtOrderID->setText(QString::number(read.id));
        m_gridBehind = true;
        return;
    }
    case ledger::Scan::Kind::Roll:
        break;
    case ledger::Scan::Kind::Invalid:
        // A roll label that is no serial names no roll; anything else is passed over.
        if (scanned.text.trimmed().startsWith(u"SN"_s, Qt::CaseInsensitive))
            refuse(scanned, rollScanText({RollScan::Result::Invalid}));
        return;
    case ledger::Scan::Kind::Other:
        return;
    }
    const RollScan done = scanRoll(AppState.db(), m_orderId, m_lines, read.id, scanned.user, scanned.at);
    if (done.result != RollScan::Result::Recorded && done.result != RollScan::Result::Removed)
        refuse(scanned, rollScanText(done));
    // A roll refused for a line the order no longer has shows that the grid
    // is behind the stored order: it shows the order as it is now.
    if (done.result == RollScan::Result::Recorded || done.result == RollScan::Result::Removed ||
        done.result == RollScan::Result::NoOpenLine)
        m_gridBehind = true;
}

void frmShipScan::refuse(const Scanned& scanned, const QString& reason)
{
    refusedScans->refuse(scanned.text.trimmed(), reason, scanned.at);
}

void frmShipScan::showScansWorked()
{
    const QList<Scanned> waiting = m_scans.waiting();
    lstWaiting->clear();
    for (const Scanned& s : waiting)
        lstWaiting->addTopLevelItem(new QTreeWidgetItem(QStringList{format::shortTime(s.at.time()), s.text.trimmed()}));
    const QString count = waiting.size() == 1 ? u"1 scan"_s : u"%1 scans"_s.arg(waiting.size());
    lblWaiting->setText(count + u" waiting: the database is busy (another workstation is saving). "
                                 "Recorded in order as soon as it answers."_s);
    waitingScans->setVisible(!waiting.isEmpty());
    if (m_gridBehind && ui::guarded([this] { RefreshScanGrid(); }))
        m_gridBehind = false;
    if (waiting.isEmpty())
        tmrWaiting->stop();
    else if (!tmrWaiting->isActive())
        tmrWaiting->start();
}

void frmShipScan::RefreshScanGrid()
{
    const ui::WaitCursor wait;
    m_lines = m_orderId ? loadScanLines(AppState.db(), *m_orderId) : QList<ScanLine>();
    vsfgItems->setRedraw(false);
    scanColumns().refill(*vsfgItems, scanHeaders, m_lines);
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
}

} // namespace shipping
