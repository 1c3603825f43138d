#pragma once

#include "masterdata/PartNumbers.h"
#include "platform/ui/Form.h"

#include <optional>

class QPushButton;

namespace grid {
class Grid;
}
namespace ui {
class ComboBox;
}

namespace masterdata {

// "Customer Part Number Cross Reference": every active item with the chosen
// customer's own three part numbers for it. The customer list carries each
// customer's ID as its entry's key. The lines are loaded when the customer
// list is left; Save stores the lines of the customer they were loaded for.
class frmCustomerPartNumber : public ui::Form {
    Q_OBJECT
public:
    enum Col { ColID, ColItemID, ColItemName, ColCategory, ColDescription, ColPart1, ColPart2, ColPart3, ColCount };

    explicit frmCustomerPartNumber(QWidget* parent = nullptr);

    void FillForm();
    void SetupGrid();
    void FinishGrid();
    void BindCustomers();

    void Form_Load() override;
    void cmbCustomer_LostFocus();
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    void btnSave_Click();
    void btnExit_Click();

    ui::ComboBox* cmbCustomer = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    grid::Grid* vsfgItems = nullptr;

private:
    std::optional<qint64> m_shownCustomer; // whose lines the grid holds
    QList<PartNumberLine> m_loadedLines;   // the lines as loaded: what the save writes over
};

} // namespace masterdata
