#pragma once

#include "items/ItemInquiryForm.h"

class QCheckBox;

namespace items {

// The item navigator ("Item Navigator"): stock per item and location with
// the roll yards on hand, and for the stock grid's current item its open
// sales order lines, open purchase order lines and rolls on hand. It only
// reads; it prints pick tickets, the item's open orders and its lists.
class frmItemNavigator : public ItemInquiryForm {
    Q_OBJECT
public:
    explicit frmItemNavigator(QWidget* parent = nullptr);

    QCheckBox* chkHidePrice = nullptr;
    QPushButton* btnPrintPickTicket = nullptr;
    QPushButton* btnPrintSO = nullptr;
    QPushButton* Command1 = nullptr; // "Print SO Grid"
    QPushButton* btnPrintRollGrid = nullptr;

    grid::Grid* vsfgSalesOrders = nullptr;
    grid::Grid* vsfgPurchaseOrders = nullptr;
    grid::Grid* vsfgRolls = nullptr;

    // The lists of one item.
    void UpdateSalesOrderGrid(int itemId);
    void UpdatePurchaseOrderGrid(int itemId);
    void UpdateRollGrid(int itemId);

    void btnPrintPickTicket_Click();
    void btnPrintSO_Click();
    void Command1_Click();
    void btnPrintRollGrid_Click();
    void vsfgItems_DblClick();
    void vsfgSalesOrders_DblClick();
    void vsfgPurchaseOrders_DblClick();

protected:
    StockGridView stockView() const override;
    void fillListsFor(int itemId) override;
    void clearWindow() override { ClearItemNavigator(); }

private:
    void ClearItemNavigator();
    // Prints one of the lists after the print dialog.
    void printList(grid::Grid* list);
};

} // namespace items
