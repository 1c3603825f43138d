#pragma once

#include "items/ItemInquiryForm.h"

namespace items {

// The item history navigator ("Item History Navigator"): stock per item and
// location, and for the stock grid's current item its shipments, purchase
// order receipts and manual stock adjustments. It only reads.
class frmItemHistoryNavigator : public ItemInquiryForm {
    Q_OBJECT
public:
    explicit frmItemHistoryNavigator(QWidget* parent = nullptr);

    grid::Grid* vsfgShipments = nullptr;
    grid::Grid* vsfgPurchaseOrders = nullptr;
    grid::Grid* vsfgAdjustments = nullptr;

    // The lists of one item.
    void UpdateShipmentGrid(int itemId);
    void UpdatePurchaseOrderGrid(int itemId);
    void UpdateAdjustmentsGrid(int itemId);

    void vsfgShipments_DblClick();
    void vsfgPurchaseOrders_DblClick();

protected:
    void fillListsFor(int itemId) override;
    void clearWindow() override { ClearItemHistoryNavigator(); }

private:
    void ClearItemHistoryNavigator();
};

} // namespace items
