#pragma once

#include "masterdata/RetainedPrices.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace grid {
class Grid;
}
namespace ui {
class ComboBox;
}

namespace masterdata {

// "Customer Price History": the retained prices of one customer beside the
// item's own prices. Added items, edited prices and removed rows stay in the
// grid until Save, which replaces the customer's stored prices with the grid
// while they are as they were when the grid was filled.
class frmCustomerPriceHistory : public ui::Form {
    Q_OBJECT
public:
    // The grid's columns.
    enum Col {
        ColItemID,
        ColName,
        ColDescription,
        ColCustomerFOB,      // CustomerPriceHistory.WarehousePrice
        ColCustomerFactory,  // CustomerPriceHistory.FOBPrice
        ColFOB,              // Item.WarehousePrice
        ColFactory,          // Item.FOBPrice
        ColModified,
        ColCount
    };

    explicit frmCustomerPriceHistory(QWidget* parent = nullptr);

    void Form_Load() override;
    void cmbCustomer_Click();
    void btnAdd_Click();
    void btnDelete_Click();
    void btnSave_Click();
    void btnExit_Click();
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    void vsfgItems_AfterEdit(int row, int col);

    void FillPriceGrid();
    void ClearPriceForm();

    ui::ComboBox* cmbCustomer = nullptr;
    grid::Grid* vsfgItems = nullptr;
    ui::ComboBox* cmbItem = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

private:
    QList<RetainedPrice> m_loaded; // the customer's prices as the grid was filled: what Save replaces
    void startGrid();
    void finishGrid();
};

} // namespace masterdata
