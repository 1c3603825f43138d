#pragma once

#include "platform/db/RowVersion.h"
#include "platform/ui/Form.h"
#include "rolls/rules/RollSearch.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace grid {
class Grid;
}
namespace ui {
class ComboBox;
}

namespace rolls {

// The columns of the navigator's roll list (vsfgItems).
namespace rollcol {
enum Col : int {
    SN,
    Item,
    Description,
    Category,
    Yards,
    Received,
    Shipped,
    WhseLocation,
    ReceiverNumber,
    POLine,
    Printed,
    Count
};
}

// "Roll Navigator": finds rolls by their fields, shows one roll's fields
// above the list, and saves it (and copies of it), deletes it or prints the
// labels of the rolls selected in the list. The item list carries each
// item's ID as its key.
class frmRollNavigator : public ui::Form {
    Q_OBJECT
public:
    explicit frmRollNavigator(QWidget* parent = nullptr);

    // The roll's fields
    QLineEdit* txtSN = nullptr;  // the serial of the roll loaded; empty for a new roll
    QLineEdit* txtALU = nullptr;
    ui::ComboBox* cmbItem = nullptr;
    QLineEdit* txtDescription = nullptr;
    ui::ComboBox* cmbCategory = nullptr;
    QCheckBox* chkCategory = nullptr;
    QLineEdit* txtYards = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    QLineEdit* txtReceiverNumber = nullptr;
    QLineEdit* txtPO = nullptr;
    QLineEdit* txtLine = nullptr;
    QCheckBox* chkShipped = nullptr;
    QCheckBox* chkReceived = nullptr;
    QLineEdit* txtShipmentID = nullptr;
    QLineEdit* txtPrintedDate = nullptr;
    QLineEdit* txtPrintedBy = nullptr;
    QLineEdit* txtReceivedDate = nullptr;
    QLineEdit* txtReceivedBy = nullptr;
    QLineEdit* txtWarehouseLocation = nullptr;
    QLineEdit* txtScannedDate = nullptr;
    QLineEdit* txtScannedBy = nullptr;

    // The search and the buttons
    QLineEdit* txtSNSearch = nullptr;
    QCheckBox* chkHasQty = nullptr;
    QCheckBox* chkDontAdjust = nullptr;
    QLineEdit* txtMultipleRolls = nullptr;
    QPushButton* btnClipboard = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPrintSmall = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    grid::Grid* vsfgItems = nullptr;

    void Form_Load() override;

    void LoadRollLists();
    void SearchRolls();
    // F5: the last search run again as it was asked (whatever the fields
    // hold now), the clerk keeping the place in the list.
    void Refresh();
    // The roll at the moving end of the list's selection into the fields.
    void LoadSelectedRoll();
    void ClearRollFields();
    // The shown roll saved ("Create Multiple Rolls" times), each saved roll
    // then labelled, small or large.
    void SaveRoll(bool smallLabel);

    void cmbItem_Click();
    void vsfgItems_Click() { LoadSelectedRoll(); }
    void btnSearch_Click() { SearchRolls(); }
    void btnClear_Click();
    void btnClipboard_Click();
    void btnSave_Click() { SaveRoll(false); }
    void btnNew_Click();
    void btnDelete_Click();
    void btnPrint_Click() { printSelected(false); }
    void btnPrintSmall_Click() { printSelected(true); }
    void btnExit_Click();

    // The stored roll the fields show, as it was loaded from the list: what a
    // save writes over and a delete removes (none for a new roll).
    const std::optional<db::LoadedRow>& loadedRoll() const { return m_loaded; }

private:
    void buildLayout();
    void connectHandlers();
    void printSelected(bool smallLabel);
    void chooseDefaultLocation();
    // The list's row showing roll `id` (-1 when none does).
    int rowOf(qint64 id) const;
    // The rolls the filter finds, listed; how many the list shows at once
    // (0: none found), -1 when the search was refused.
    int showRolls(const RollFilter& filter);

    std::optional<db::LoadedRow> m_loaded;
    std::optional<RollFilter> m_lastFilter;
};

} // namespace rolls
