#pragma once

#include "platform/ui/Form.h"
#include "purchasing/rules/PurchaseOrderLists.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace grid {
class Grid;
}
namespace ui {
class ComboBox;
class DatePicker;
}

namespace purchasing {

// The columns of the navigator's purchase order list (vsfgOrders).
namespace ordercol {
enum Col : int { PONumber, Vendor, PODate, ShipDate, ETA, TrackNumber, Status, Total, Location, Cubes, Weight, Count };
}
// The columns of its line list (vsfgItems).
namespace orderitemcol {
enum Col : int {
    Number,
    Item, // the item's ID
    VendorPartNo,
    Quantity,
    Received,
    PriceEach,
    PriceExt,
    WeightEach,
    WeightExt,
    DueDate,
    Notes,
    ETA,
    Count
};
}

// "Purchase Order Navigator": finds purchase orders by vendor, status, PO
// date and part of the number, lists them with the lines of the current
// one, and hands an order to purchase order entry (opened, copied into a new
// order, or a new one) or to the purchase order document. It writes nothing.
// While it is open, AppState.PurchaseOrderNavigatorOpen is set and purchase
// order entry runs its search again when it closes.
class frmPurchaseOrderNavigator : public ui::Form {
    Q_OBJECT
public:
    explicit frmPurchaseOrderNavigator(QWidget* parent = nullptr);

    // "Search Criteria"
    QGroupBox* fraSearchCriteria = nullptr;
    ui::ComboBox* cmbVendor = nullptr;
    QLineEdit* txtPONumber = nullptr;
    ui::ComboBox* cmbStatus = nullptr;
    QCheckBox* chkPODate = nullptr;
    ui::DatePicker* dtStartDate = nullptr;
    ui::DatePicker* dtEndDate = nullptr;
    QPushButton* cmdPrintRed = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnNewPO = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnExit = nullptr;

    // "Purchase Orders", and the lines of the current one
    QGroupBox* fraPurchaseOrders = nullptr;
    grid::Grid* vsfgOrders = nullptr;
    QGroupBox* Frame3 = nullptr; // "Line Items", then "PO <n> Line Items"
    grid::Grid* vsfgItems = nullptr;

    void Form_Load() override;
    void Form_Unload() override;
    void Form_UserChanged() override;

    void FillNavigatorLists();
    // The search with the filters as they stand: the purchase order list
    // filled again, the line list emptied (the lower frame keeps its caption).
    void UpdateGrids();
    // F5: the last search run again as it was asked (whatever the filters
    // hold now), the clerk keeping the place in the list.
    void Refresh();

    void vsfgOrders_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void vsfgOrders_DblClick();
    void btnFind_Click();
    void btnClear_Click();
    void btnCopy_Click();
    void btnNewPO_Click();
    void btnPrint_Click();
    void cmdPrintRed_Click();
    void btnExit_Click();

private:
    void buildLayout();
    void orderTabs();
    // The order listed on data row `row`, read from its "PO Number" cell
    // whatever the order of the rows; none for the header or no row.
    std::optional<int> orderAt(int row) const;
    void showLines(int po);
    // Double-click and "Copy": the order at the end of the selection in purchase order entry.
    void openInEntry();
    // "Print" and "Print Red.": the order of the current row.
    void printOrder(bool hidePrices);
    void showOrders(const PurchaseOrderFilter& filter);

    std::optional<PurchaseOrderFilter> m_lastFilter;
};

} // namespace purchasing
