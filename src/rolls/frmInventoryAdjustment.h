#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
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

// The columns of the count by quantity's item list (vsfgItems).
namespace countcol {
enum Col : int { Item, OnHand, Adjustment, NewOnHand, ID, Description, Category, Vendor, Count };
}

// "Inventory Adjustment" by item quantity: a location's stock items with
// their yards on hand, the difference a count found typed per item, and
// the save that moves each changed item's on hand ("INV. ADJ: " and the
// description), optionally printing the changed lines.
class frmInventoryAdjustment : public ui::Form {
    Q_OBJECT
public:
    explicit frmInventoryAdjustment(QWidget* parent = nullptr);

    ui::DatePicker* dtDate = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    QPlainTextEdit* txtAdjDesc = nullptr;
    QCheckBox* chkPrint = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QGroupBox* Frame2 = nullptr; // "Items"
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtOriginalTotalYards = nullptr;
    QLineEdit* txtTotalYards = nullptr;
    QLineEdit* txtNewTotalYards = nullptr;
    grid::Grid* vsfgItems = nullptr;

    void Form_Load() override;

    // The items of the location chosen (the header alone without one);
    // adjustments typed before are dropped.
    void LoadLocationItems();
    void ResetAdjustmentForm();
    void cmbLocation_Click() { LoadLocationItems(); }
    void txtSearch_Change();
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    void vsfgItems_AfterEdit(int row, int col);
    void btnSave_Click();
    void btnExit_Click();

private:
    void buildLayout();
    void showTotals();
    // The location the list shows ("" for none).
    QString m_listed;
};

} // namespace rolls
