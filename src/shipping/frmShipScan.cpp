#include "shipping/frmShipScan.h"

#include "ledger/Barcodes.h"
#include "platform/core/Clock.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/RefusedScans.h"
#include "platform/ui/WaitCursor.h"
#include "shell/AppState.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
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

frmShipScan::frmShipScan(QWidget* parent) : ui::Form(parent)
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

    auto* boxes = new QGridLayout;
    boxes->addWidget(ui::caption(u"Order ID:"_s, this), 0, 0);
    boxes->addWidget(txtOrderID, 0, 1);
    boxes->addWidget(ui::caption(u"Scan:"_s, this), 1, 0);
    boxes->addWidget(txtScan, 1, 1);
    boxes->setColumnStretch(2, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(boxes);
    page->addWidget(refusedScans, 1);
    page->addWidget(vsfgItems, 2);

    ui::on(txtScan, &QLineEdit::returnPressed, this, [this] { txtScan_KeyPress(Qt::Key_Return); });
    setEscapeCloses();
}

void frmShipScan::Form_Load()
{
    setSizeTwips(ScanWidthTwips, ScanHeightTwips);
    // Nothing is shown until an order is scanned; the columns show all the same.
    scanColumns().refill(*vsfgItems, scanHeaders, {});
    vsfgItems->autoSizeCols();
    vsfgItems->clear();
    txtScan->setFocus();
}

void frmShipScan::txtScan_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString text = txtScan->text();
    ui::guarded([&] { scan(text); });
    txtScan->clear();
    txtScan->setFocus();
}

void frmShipScan::scan(const QString& text)
{
    const ledger::Scan read = ledger::readScan(text);
    switch (read.kind) {
    case ledger::Scan::Kind::Order:
        m_orderId = read.id;
        txtOrderID->setText(QString::number(read.id));
        RefreshScanGrid();
        return;
    case ledger::Scan::Kind::Roll:
        break;
    case ledger::Scan::Kind::Invalid:
        // A roll label that is no serial names no roll; anything else is passed over.
        if (text.trimmed().startsWith(u"SN"_s, Qt::CaseInsensitive))
            refuse(text, {RollScan::Result::Invalid});
        return;
    case ledger::Scan::Kind::Other:
        return;
    }
    const RollScan done =
        scanRoll(AppState.db(), m_orderId, m_lines, read.id, AppState.CurrentUserName, core::Clock::now());
    if (done.result != RollScan::Result::Recorded && done.result != RollScan::Result::Removed)
        refuse(text, done);
    // A roll refused for a line the order no longer has shows that the grid
    // is behind the stored order: it shows the order as it is now.
    if (done.result == RollScan::Result::Recorded || done.result == RollScan::Result::Removed ||
        done.result == RollScan::Result::NoOpenLine)
        RefreshScanGrid();
}

void frmShipScan::refuse(const QString& text, const RollScan& refused)
{
    refusedScans->refuse(text.trimmed(), rollScanText(refused), core::Clock::now());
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
