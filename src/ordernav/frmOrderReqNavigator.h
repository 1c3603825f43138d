#pragma once

#include "ordernav/NavigatorForm.h"
#include "ordernav/rules/Requisitions.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class DatePicker;
}

namespace ordernav {

// The columns of the requisition list (vsfgOrders) and of its line list.
namespace reqcol {
enum Col : int { OrderNumber, Customer, ReqDate, ReqDelDate, Status, Total, SaleType, Terms, Memo, ReqID, User, Count };
}
namespace reqlinecol {
enum Col : int {
    ItemNumber,
    Item,
    PartNo,
    Description,
    Quantity,
    PriceEach,
    PriceExt,
    WeightEach,
    WeightExt,
    CubesEach,
    CubesExt,
    Count
};
}

// "Sales Order Requisition Navigator": finds the requisitions another
// program writes (every state, not limited by the access date), shows the
// lines of the current one, and decides it: "Deny Requisition", or "Convert
// to SO", which fills a new order in order entry and marks the requisition
// approved. A decision changes a requisition only while it is still stored
// as waiting; one that another workstation decided first is refused as the
// list's status would be, and the list is searched again.
class frmOrderReqNavigator : public NavigatorForm {
    Q_OBJECT
public:
    explicit frmOrderReqNavigator(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbSalesRep = nullptr; // keyed by the rep's user ID
    QCheckBox* chkOrderDate = nullptr;
    ui::DatePicker* dtStartDate = nullptr;
    ui::DatePicker* dtEndDate = nullptr;
    ui::ComboBox* cmbStatus = nullptr;
    QLineEdit* txtOrderNumber = nullptr;
    QPushButton* btnDeny = nullptr;
    QPushButton* cmbConvert = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnExit = nullptr;

    void Form_Load() override;

    void LoadRequisitionLists();
    // The search with the filters as they stand: the requisition list filled
    // again, the line list emptied.
    void UpdateGrids();
    // F5: the last search run again as it was asked (whatever the filters
    // hold now), the clerk keeping the place in the list.
    void Refresh();
    // The lines of the requisition on data row `newRow`; nothing below row 1.
    void ShowRequisitionLineItems(int newRow);

    void btnFind_Click();
    void btnClear_Click();
    void btnExit_Click();
    void btnDeny_Click();
    void cmbConvert_Click();

    // The requisition ID of data row `row`; none for the header or no row.
    std::optional<int> requisitionAt(int row) const;

private:
    void buildLayout();
    // Steps 1 and 2 of both decisions: the current row's requisition when
    // there is one and the list shows it waiting; else the message shown.
    std::optional<int> waitingRequisition(const QString& refusal, const QString& refusalTitle);
    void showRequisitions(const RequisitionSearch& search);

    std::optional<RequisitionSearch> m_lastSearch;
};

} // namespace ordernav
