#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace grid {
class Grid;
}
namespace ui {
class ComboBox;
class DatePicker;
}

namespace rolls {

// The columns of the count by roll's list (vsfgItems).
namespace rollcountcol {
enum Col : int { Scanned, SN, ALU, SKU, Yards, PORow, ReceivedDate, ScannedDate, SKUID, Count };
}

// "Inventory Adjustment" by roll serial number: a location's rolls on hand
// (narrowed by an item name), ticked where the count's scans found them or
// by hand, and the save that removes the unticked ones, their yards taken
// off on hand at once ("<description> SN: <serial>").
// Choosing another location empties the list, so a save removes only rolls
// of the location listed, and only after the user agreed to the number of
// rolls it removes. The count line shows the ticks as they stand.
class frmInventoryAdjustmentNew : public ui::Form {
    Q_OBJECT
public:
    explicit frmInventoryAdjustmentNew(QWidget* parent = nullptr);

    ui::DatePicker* dtDate = nullptr;
    QLineEdit* txtSKU = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    QPlainTextEdit* txtAdjDesc = nullptr;
    QCheckBox* chkPrint = nullptr;
    QPushButton* btnLoad = nullptr;                 // "Load Items"
    QPushButton* btnLoadBCInventoryCount = nullptr; // "Load Scans"
    QPushButton* btnClipboard = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QGroupBox* Frame2 = nullptr; // "Items"
    QLineEdit* txtSearch = nullptr;
    QLabel* lblCount = nullptr;
    grid::Grid* vsfgItems = nullptr;

    void Form_Load() override;

    // The rolls of the location and filter shown (the header alone without a location).
    void LoadLocationRolls();
    void ResetRollCountForm();
    void cmbLocation_Click();
    void btnLoad_Click();
    void btnLoadBCInventoryCount_Click();
    void btnClipboard_Click();
    void btnSave_Click();
    void btnExit_Click();
    void txtSearch_Change();
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    // A roll ticked or unticked by hand.
    void vsfgItems_AfterEdit(int row, int col);

    // The location of the rolls listed ("" while none are).
    const QString& listedLocation() const { return m_listed; }

private:
    void buildLayout();
    void emptyList();
    void showCount();

    QString m_listed;
    bool m_ticksShown = false; // scans loaded or a roll ticked by hand
};

} // namespace rolls
