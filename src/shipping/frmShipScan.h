#pragma once

#include "platform/ui/Form.h"
#include "shipping/rules/ScanStation.h"

#include <optional>

class QLineEdit;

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
class frmShipScan : public ui::Form {
    Q_OBJECT
public:
    explicit frmShipScan(QWidget* parent = nullptr);

    QLineEdit* txtOrderID = nullptr; // the order shown; only a scan changes it
    QLineEdit* txtScan = nullptr;
    grid::Grid* vsfgItems = nullptr;
    ui::RefusedScans* refusedScans = nullptr; // "RefusedScans"

    void Form_Load() override;
    // A key in the scan box: Enter reads the scan, then the box is emptied
    // and keeps the focus for the next one.
    void txtScan_KeyPress(int key);

    // The order shown, as the last "PT" scan named it.
    std::optional<qint64> orderId() const { return m_orderId; }

private:
    void scan(const QString& text);
    void refuse(const QString& text, const RollScan& refused);
    void RefreshScanGrid();

    std::optional<qint64> m_orderId;
    QList<ScanLine> m_lines;
};

} // namespace shipping
