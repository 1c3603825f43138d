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
#include <QScopedValueRollback>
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
    : ui::Form(parent), m_scans(
                            [this](JournaledScan& scanned, bool) {
                                scan(scanned);
                                if (m_journal)
                                    m_journal->done(scanned.id, m_orderId);
                            },
                            [this](const JournaledScan& scanned, const QString& why) {
                                refuse(scanned, why);
                                if (m_journal)
                                    m_journal->done(scanned.id, m_orderId);
                            })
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
    const auto note = [this](const QString& name) {
        auto* l = new QLabel(waitingScans);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    lblWaiting = note(u"lblWaiting"_s);
    lblLeftOver = note(u"lblLeftOver"_s);
    lblJournal = note(u"lblJournal"_s);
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
    waiting->addWidget(lblLeftOver);
    waiting->addWidget(lblJournal);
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
    // Off and the end of the program ask before they go; the scanner types
    // on into the scan box while they ask.
    heldWork()
        .hold([this] {
            QStringList texts;
            for (const JournaledScan& s : m_scans.waiting())
                if (!m_entrusted.contains(s.id))
                    texts << s.text;
            return texts.join(u'\n');
        })
        .saveWith([this] { saveWaitingScans(); })
        .scannedInto(txtScan);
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

    // What a program that ended left waits first, for the order it showed.
    m_journal = ScanJournal::forDatabase(AppState.db().settings());
    if (m_journal) {
        const ScanJournal::LeftOver left = m_journal->takeLeftOver();
        if (!left.scans.isEmpty()) {
            m_orderId = left.order;
            txtOrderID->setText(left.order ? QString::number(*left.order) : QString());
            m_gridBehind = true;
            for (const JournaledScan& s : left.scans)
                m_scans.addWaiting(s);
        }
    }
    showScansWorked();
}

void frmShipScan::Form_Unload()
{
    tmrWaiting->stop();
    // Scans let go with the window are never recorded after it, by it or by
    // the next Ship Scan; those a Save left to the journal are.
    if (m_journal) {
        QList<qint64> letGo;
        for (const JournaledScan& s : m_scans.waiting())
            if (!m_entrusted.contains(s.id))
                letGo << s.id;
        m_journal->drop(letGo);
    }
    m_scans.clear();
}

void frmShipScan::closeEvent(QCloseEvent* event)
{
    // A Save answered now closes the window once the database took the
    // scans; answered before the program ends, it leaves them to the
    // journal. The answer to this question stands for any before it.
    const QScopedValueRollback closing(m_closing, true);
    m_closeOnceSaved.reset();
    ui::Form::closeEvent(event);
}

void frmShipScan::txtScan_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString text = txtScan->text();
    if (text.trimmed().isEmpty()) {
        txtScan->clear();
        txtScan->setFocus();
        return;
    }
    // Its time is when its Enter came, whenever the database takes it; it
    // is on the disk before the box lets it go.
    JournaledScan scanned{.text = text, .at = core::Clock::now(), .user = AppState.CurrentUserName};
    if (m_journal) {
        scanned.id = m_journal->add(text, scanned.at, scanned.user, orderAfterWaiting());
        if (!m_journal->holds(scanned.id))
            m_journalFailure = m_journal->failure();
    }
    txtScan->clear();
    txtScan->setFocus();
    // Tried at once unless others wait before it, or the server is gone.
    if (m_scans.isEmpty() && m_server.answers()) {
        ui::guarded([&] { m_scans.add(AppState.db(), scanned); });
        probeWhenServerGone();
    } else {
        m_scans.addWaiting(scanned);
    }
    showScansWorked();
}

void frmShipScan::tmrWaiting_Timer()
{
    retryBriefly();
    showScansWorked();
}

void frmShipScan::retryBriefly()
{
    // Against a server gone, only once a probe found it answering again.
    if (!m_server.answers())
        return;
    ui::guarded([this] { m_scans.retry(AppState.db()); });
    probeWhenServerGone();
}

void frmShipScan::probeWhenServerGone()
{
    if (!m_scans.isEmpty() && m_scans.waitsForServer())
        m_server.lost(AppState.db().settings());
}

void frmShipScan::saveWaitingScans()
{
    // A brief try first: a database that answers again takes them at once.
    retryBriefly();
    if (!m_scans.isEmpty()) {
        m_stillWaitAfterSave = false;
        if (m_closing) {
            m_closeOnceSaved = QDeadlineTimer(AppState.db().busyTimeout());
        } else {
            // The program ends or its user logs off: the journal keeps them.
            for (const JournaledScan& s : m_scans.waiting())
                if (m_journal && m_journal->holds(s.id))
                    m_entrusted.insert(s.id);
        }
    }
    showScansWorked();
}

// Runs again for a scan the database was busy for, or lost with its
// connection: each way through it stores all of the scan or nothing, and
// what it noted before a commit it did not see made goes with the label.
void frmShipScan::scan(JournaledScan& scanned)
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
    // Worked up to its commit before (by this window, the connection lost
    // with the commit's answer, or by a program that ended first): done
    // when that commit was made, or the label would take off the roll it
    // recorded.
    const RollScan done = scanRoll(
        AppState.db(), m_orderId, m_lines, read.id, scanned.user, scanned.at,
        [&](const RollScan& wrote) {
            scanned.write = ScanWrite{wrote.result, m_orderId.value_or(0), wrote.line};
            if (m_journal)
                m_journal->noteWrite(scanned.id, *scanned.write);
        },
        scanned.write);
    if (done.result != RollScan::Result::Recorded && done.result != RollScan::Result::Removed)
        refuse(scanned, rollScanText(done));
    // A roll refused for a line the order no longer has shows that the grid
    // is behind the stored order: it shows the order as it is now.
    if (done.result == RollScan::Result::Recorded || done.result == RollScan::Result::Removed ||
        done.result == RollScan::Result::NoOpenLine)
        m_gridBehind = true;
}

void frmShipScan::refuse(const JournaledScan& scanned, const QString& reason)
{
    refusedScans->refuse(scanned.text.trimmed(), reason, scanned.at);
}

std::optional<qint64> frmShipScan::orderAfterWaiting() const
{
    std::optional<qint64> order = m_orderId;
    for (const JournaledScan& s : m_scans.waiting())
        if (const ledger::Scan read = ledger::readScan(s.text); read.kind == ledger::Scan::Kind::Order)
            order = read.id;
    return order;
}

void frmShipScan::showScansWorked()
{
    const QList<JournaledScan> waiting = m_scans.waiting();
    if (m_closeOnceSaved) {
        if (waiting.isEmpty()) {
            m_closeOnceSaved.reset();
            unload();
            return;
        }
        if (m_closeOnceSaved->hasExpired()) {
            m_closeOnceSaved.reset();
            m_stillWaitAfterSave = true;
        }
    }
    if (waiting.isEmpty())
        m_stillWaitAfterSave = false;

    lstWaiting->clear();
    int leftOver = 0, unkept = 0;
    for (const JournaledScan& s : waiting) {
        lstWaiting->addTopLevelItem(new QTreeWidgetItem(QStringList{format::shortTime(s.at.time()), s.text.trimmed()}));
        leftOver += s.leftOver ? 1 : 0;
        unkept += m_journal && !m_journal->holds(s.id) ? 1 : 0;
    }
    const QString count = waiting.size() == 1 ? u"1 scan"_s : u"%1 scans"_s.arg(waiting.size());
    // Labels typed while the server is gone wait for it untried.
    const bool serverGone = m_scans.waitsForServer() || m_server.gone();
    const QString why = serverGone ? u"the connection to the database server is lost"_s
                                   : u"the database is busy (another workstation is saving)"_s;
    if (m_stillWaitAfterSave)
        lblWaiting->setText(count + u" still waiting: "_s + why
                            + u". Kept on this workstation, they are recorded as soon as it answers (by the next "
                              "Ship Scan, should the program end first)."_s);
    else
        lblWaiting->setText(count + u" waiting: "_s + why + u". Recorded in order as soon as it answers."_s
                            + (m_closeOnceSaved ? u" The window closes once they are recorded."_s : QString()));
    // The database's own words, for whoever looks into it.
    lblWaiting->setToolTip(m_scans.waitReason());
    lblLeftOver->setText(leftOver == 1 ? u"The first scan listed was scanned before the program ended; it is "
                                          "checked again as it is recorded."_s
                                        : u"The first %1 scans listed were scanned before the program ended; each "
                                          "is checked again as it is recorded."_s.arg(leftOver));
    lblLeftOver->setVisible(leftOver > 0);
    lblJournal->setText((unkept == 1 ? u"1 of them is"_s : u"%1 of them are"_s.arg(unkept))
                        + u" kept in this window only, lost should the program end first: the journal on this "
                          "workstation cannot be written (%1)."_s.arg(m_journalFailure));
    lblJournal->setVisible(unkept > 0);
    waitingScans->setVisible(!waiting.isEmpty());
    if (m_gridBehind && m_server.answers())
        ui::guarded([this] {
            if (refreshGridBriefly())
                m_gridBehind = false;
        });
    if (waiting.isEmpty() && !m_gridBehind)
        tmrWaiting->stop();
    else if (!tmrWaiting->isActive())
        tmrWaiting->start();
}

bool frmShipScan::refreshGridBriefly()
{
    try {
        const db::BusyWait brief(AppState.db(), db::BusyTryWaitMs);
        RefreshScanGrid();
        return true;
    } catch (const db::Error& e) {
        if (!db::isPassing(e))
            throw;
        if (e.connectionLost())
            m_server.lost(AppState.db().settings());
        return false;
    }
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
