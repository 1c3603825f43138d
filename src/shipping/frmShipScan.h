#pragma once

#include "platform/db/BusyQueue.h"
#include "platform/db/ServerProbe.h"
#include "platform/ui/Form.h"
#include "shipping/rules/ScanJournal.h"
#include "shipping/rules/ScanStation.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QSet>
#include <optional>

class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;

namespace grid {
class Grid;
}
namespace ui {
class RefusedScans;
}

namespace shipping {

// The columns of the scan station's grid (vsfgItems).
namespace scancol {
enum Col : int {
    Number,      // "#"
    Item,        // "Item"
    Open,        // "Open": the line's open yards (ordered less shipped)
    Scanned,     // "Scanned": the yards scanned for it so far
    ItemID,      // "Item ID"
    Description, // "Desc"
    Catalogue,   // "Desc2"
    Count
};
}

// "Ship Scan": the scan station, worked with a keyboard-wedge scanner. A
// scan is typed text followed by Enter in txtScan: "PT" and an order ID
// shows that order's lines, "SN" and a roll's serial records the roll
// against the line of its item (or takes it off again); anything else is
// passed over. The window has no default button, so Enter only scans.
// A refused scan is listed in the window (refusedScans), never put in a
// message box: the scanner types on, and the scan box keeps the keyboard.
// Nor does a busy database take the keyboard or a scan, or a server that
// went away: scans that come while another workstation holds what they need,
// or while the connection is lost, wait in the window (lstWaiting, which
// says which), in the order they came, and are recorded as soon as the
// database answers, each as of the time its label was typed; one that then
// cannot be recorded is listed with its reason. The window never waits for
// the database longer than a brief try: the timer tries again, and against a
// server gone only once a probe beside the window found it answering. A
// label whose commit lost its answer with the connection is recorded once.
//
// Every label is written to the station's journal (ScanJournal) before the
// scan box lets it go, and taken off once recorded or refused: labels that
// wait outlive the program. The window finds what a program that ended
// left when it opens, lists it first (lblLeftOver says so) and records it,
// each label checked again as it is worked; what was recorded before the
// end is not recorded twice.
//
// Closing the window while scans wait asks first, and a label typed then
// does not answer: the question hands the scanner's typing on to the scan
// box (HeldWork::scannedInto). Save closes the window once the database
// took them, the window taking labels meanwhile, or, past the busy time-out
// of a save, keeps it open saying that they still wait; asked before the
// program ends or its user logs off, Save leaves them to the journal (this
// window records them while it stays open, else the next Ship Scan).
// Discard lets them go.
class frmShipScan : public ui::Form {
    Q_OBJECT
public:
    explicit frmShipScan(QWidget* parent = nullptr);

    QLineEdit* txtOrderID = nullptr; // the order shown; only a scan changes it
    QLineEdit* txtScan = nullptr;
    grid::Grid* vsfgItems = nullptr;
    ui::RefusedScans* refusedScans = nullptr; // "RefusedScans"
    QWidget* waitingScans = nullptr;          // "WaitingScans": shown while scans wait
    QLabel* lblWaiting = nullptr;             // how many wait, and why
    QLabel* lblLeftOver = nullptr;            // shown while scans a program that ended left wait
    QLabel* lblJournal = nullptr;             // shown while the journal cannot be written
    QTreeWidget* lstWaiting = nullptr;        // time and scan, the next to be recorded first

    // The columns of lstWaiting.
    enum WaitingCol : int { WaitingTime, WaitingScan };

    void Form_Load() override;
    void Form_Unload() override;
    // A key in the scan box: Enter reads the scan, then the box is emptied
    // and keeps the focus for the next one.
    void txtScan_KeyPress(int key);
    // The waiting scans tried again (every so often while they wait).
    void tmrWaiting_Timer();

    // The order shown, as the last "PT" scan named it.
    std::optional<qint64> orderId() const { return m_orderId; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void scan(JournaledScan& scanned);
    void refuse(const JournaledScan& scanned, const QString& reason);
    // The order the window shows once the scans that wait are worked.
    std::optional<qint64> orderAfterWaiting() const;
    // After scans were worked: the waiting list and the grid as they are now.
    void showScansWorked();
    void saveWaitingScans();
    // The waiting scans tried, each try waiting briefly for a lock, unless
    // the server is gone: then only once a probe found it answering again.
    void retryBriefly();
    // After a try: a server found gone is probed beside the window.
    void probeWhenServerGone();
    // The grid again, unless the database is busy or its server gone (then
    // the timer tries again).
    bool refreshGridBriefly();
    void RefreshScanGrid();

    std::optional<qint64> m_orderId;
    QList<ScanLine> m_lines;
    db::BusyQueue<JournaledScan> m_scans;
    // Whether the server of a connection found lost answers again, learnt
    // beside the window: until it does, the window does not try the
    // connection, whose connect time-out would hold every key.
    db::ServerProbe m_server;
    std::optional<ScanJournal> m_journal;
    // Left to the journal by a Save asked before the program ends or its
    // user logs off: no longer work the window holds.
    QSet<qint64> m_entrusted;
    // Save asked as the window closes: it closes once nothing waits, unless
    // the busy time-out of a save passes first.
    std::optional<QDeadlineTimer> m_closeOnceSaved;
    bool m_stillWaitAfterSave = false;
    QString m_journalFailure; // why the last label the journal did not take was not written
    bool m_closing = false;
    bool m_gridBehind = false;
    QTimer* tmrWaiting = nullptr;
};

} // namespace shipping
