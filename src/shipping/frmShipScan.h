#pragma once

#include "platform/db/BusyQueue.h"
#include "platform/ui/Form.h"
#include "shipping/rules/ScanStation.h"

#include <QDateTime>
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
// Nor does a busy database take the keyboard or a scan: scans that come
// while another workstation holds what they need wait in the window
// (lstWaiting), in the order they came, and are recorded as soon as the
// database answers, each as of the time it was scanned; one that then
// cannot be recorded is listed with its reason. Closing the window while
// scans wait asks first: Save records them, waiting as a save waits;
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

private:
    // A scan as it came: its text, when and by whom.
    struct Scanned {
        QString text;
        QDateTime at;
        QString user;
    };
    void scan(const Scanned& scanned);
    void refuse(const Scanned& scanned, const QString& reason);
    // After scans were worked: the waiting list and the grid as they are now.
    void showScansWorked();
    void saveWaitingScans();
    void RefreshScanGrid();

    std::optional<qint64> m_orderId;
    QList<ScanLine> m_lines;
    db::BusyQueue<Scanned> m_scans;
    bool m_gridBehind = false;
    QTimer* tmrWaiting = nullptr;
};

} // namespace shipping
