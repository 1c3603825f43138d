#pragma once

#include "platform/ui/Form.h"
#include "rolls/rules/RollRecord.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class NumberBox;
}

namespace rolls {

// "Roll Split": a roll in stock, scanned by its label, cut into itself and
// up to two new rolls, all at the roll's location; each roll stored gets
// its label (small where ticked).
// A keyboard-wedge scanner types the label and Enter into "Scan Roll",
// which scans the roll and never presses "Save".
class frmRollSplit : public ui::Form {
    Q_OBJECT
public:
    explicit frmRollSplit(QWidget* parent = nullptr);

    QLineEdit* txtSN = nullptr; // "Scan Roll"
    QLineEdit* txtItemName = nullptr;
    QLineEdit* txtPONumber = nullptr;
    QLineEdit* txtLine = nullptr;
    QLineEdit* txtBinLocationOrig = nullptr;
    QLineEdit* txtQtyOrig = nullptr;
    QLineEdit* txtQtyTotal = nullptr;
    QLineEdit* txtLocationOrig = nullptr;

    QGroupBox* fraExisting = nullptr;
    ui::NumberBox* txtQtyOrig2 = nullptr;
    QLineEdit* txtBinLocationOrig2 = nullptr;
    QCheckBox* chkSmallOrig2 = nullptr;
    QGroupBox* fraNew1 = nullptr;
    ui::NumberBox* txtQtyNew1 = nullptr;
    QLineEdit* txtBinLocationNew1 = nullptr;
    QCheckBox* chkSmallNew1 = nullptr;
    QGroupBox* fraNew2 = nullptr;
    ui::NumberBox* txtQtyNew2 = nullptr;
    QLineEdit* txtBinLocationNew2 = nullptr;
    QCheckBox* chkSmallNew2 = nullptr;

    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    // Enter in "Scan Roll": the roll scanned is loaded, or the scan refused
    // (the roll loaded before stays).
    void LoadScannedRoll();
    void txtQtyNew1_Change() { newPieceChanged(); }
    void txtQtyNew2_Change() { newPieceChanged(); }
    void txtQtyOrig2_Change();
    // "Save": the split stored, then the labels printed and the window emptied.
    void SaveRollSplit();
    void btnSave_Click() { SaveRollSplit(); }
    void btnExit_Click();
    void ClearSplitForm();

    // The roll loaded by the last scan; none while the window is empty.
    const std::optional<StoredRoll>& scannedRoll() const { return m_roll; }

private:
    void buildLayout();
    void newPieceChanged();

    std::optional<StoredRoll> m_roll;
};

} // namespace rolls
