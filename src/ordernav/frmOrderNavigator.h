#pragma once

#include "ordernav/NavigatorForm.h"
#include "ordernav/rules/OrderSearch.h"
#include "platform/db/ChangedRows.h"
#include "reports/NavigatorLists.h"

#include <QSet>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace grid {
class PageSource;
}
namespace ui {
class ComboBox;
class DatePicker;
class ListBox;
}

namespace ordernav {

// The columns of the order list (vsfgOrders) as a search without the paid
// amount lays them out; with it, "Amount Paid" stands right after "Total"
// and the later columns move one to the right (orderColumn).
namespace ordercol {
enum Col : int {
    OrderNumber,
    Customer,
    OrderDate,
    ShipDate,
    ReqShipDate,
    ShipMethod,
    Status,
    Total,
    Memo,
    ShipTo,
    ShipToPhone,
    ShipToFax,
    DateAdded,
    OrderID,
    PickTicketPrinted,
    Count
};
inline constexpr int AmountPaid = Total + 1;
}
// Where `col` stands in the layout with or without the paid amount.
constexpr int orderColumn(ordercol::Col col, bool withPaid) { return withPaid && col > ordercol::Total ? col + 1 : col; }

// The columns of the line list (vsfgItems).
namespace orderlinecol {
enum Col : int {
    ItemNumber,
    Item,
    PartNo, // hidden
    Description,
    Category, // hidden
    Quantity,
    Shipped,
    PriceEach,
    PriceExt,
    WeightEach,
    WeightExt,
    PromiseDate,
    Status,
    Count
};
}

// "Sales Order Navigator": finds sales orders by the filters of its search
// frame and lists them coloured by the warnings of their customers' accounts
// (flagged light red; past due or at the credit limit yellow; a negative
// limit red), shows the lines of the current one against the stock of its
// location, and acts on the orders listed: opens, copies or ships one in its
// entry window, starts a purchase order from it, flags it. While it is open,
// AppState.OrderNavigatorOpen is set.
//
// The list keeps the layout of its last search: every action reads the
// order ID from that layout, whatever "Show Paid Amount (Slow)" shows now,
// and reads it from the row's value, whatever the order of the rows.
class frmOrderNavigator : public NavigatorForm {
    Q_OBJECT
public:
    explicit frmOrderNavigator(QWidget* parent = nullptr);

    // "Search Criteria"
    ui::ComboBox* cmbCustomer = nullptr; // each entry keyed by its Inactive value
    QCheckBox* chkOrderDate = nullptr;
    ui::DatePicker* dtStartDate = nullptr;
    ui::DatePicker* dtEndDate = nullptr;
    QLineEdit* txtOrderNumber = nullptr;
    QLineEdit* txtID = nullptr;
    ui::ComboBox* cmbState = nullptr;
    ui::ComboBox* cmbSalesRep = nullptr; // keyed by the rep's user ID
    ui::ComboBox* cmbLocation = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    ui::ListBox* cmbStatus = nullptr;
    QCheckBox* chkPickTicket = nullptr;
    QCheckBox* chkShowPaid = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnClear = nullptr;

    // The actions
    QPushButton* btnCopy = nullptr;
    QPushButton* btnCreatePO = nullptr;
    QPushButton* btnFlag = nullptr;
    QPushButton* btnNewShipment = nullptr;
    QPushButton* btnNewOrder = nullptr;
    QPushButton* btnExit = nullptr;

    // The printouts
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPrintPT = nullptr;
    QPushButton* btnPrintSearch = nullptr;
    QPushButton* btnPrintSearchShort = nullptr; // hidden
    QPushButton* Command1 = nullptr;

    void Form_Load() override;
    void Form_Unload() override;

    void LoadNavigatorLists();
    // The search with the filters as they stand: the order list filled again
    // (its rows made as they are shown), the line list emptied. An order ID
    // that is no whole number is refused and nothing is searched.
    void UpdateGrids();
    // The lines of the order on data row `newRow`; nothing below row 1.
    void ShowOrderLineItems(int newRow);
    // A save stored changes to these orders (shipped, paid, voided …): their
    // rows are read again where they stand, and so are the lines shown.
    void ShowChangedOrders(const QSet<qint64>& orders);
    // F5: the last search run again as it was asked (whatever the filters
    // hold now), the clerk keeping the place in the list.
    void Refresh();

    void btnFind_Click();
    void btnClear_Click();
    void cmbCustomer_LostFocus();

    // The actions on the order of the current row (double-click, Copy,
    // Flag) or of the row where the selection ends (Create PO, Ship Order).
    void OpenSelectedOrder();
    void btnCopy_Click();
    void btnCreatePO_Click();
    void btnFlag_Click();
    void btnNewShipment_Click();
    void btnNewOrder_Click();
    void btnExit_Click();

    // The printouts: the print selection of the selected orders; the pick
    // ticket dialog on the order where the selection ends; the long and the
    // short listing of the filters as they stand (not of the rows listed);
    // the list itself, landscape, after the print dialog.
    void btnPrint_Click();
    void btnPrintPT_Click();
    void btnPrintSearch_Click();
    void btnPrintSearchShort_Click();
    void Command1_Click();

    // Whether the list was laid out with "Amount Paid" by its last search.
    bool listedWithPaid() const { return m_withPaid; }
    // The order ID of data row `row`; none for the header or no row.
    std::optional<int> orderAt(int row) const;
    // The text of the list's `col` on data row `row`, in the last search's layout.
    QString listedText(int row, ordercol::Col col) const;
    // The order IDs of the selected rows, in the list's order as it stands
    // (sorted or not); none while the selection ends on no data row.
    QList<int> selectedOrders() const;

private:
    void buildLayout();
    void connectHandlers();
    // The filters as the controls hold them; none when the ID box holds no whole number.
    std::optional<OrderSearch> search() const;
    std::shared_ptr<grid::PageSource> orderPages(const OrderSearch& search) const;
    void fillOrders(const OrderSearch& search);
    // The listings' criteria from the filters as they stand.
    reports::OrderNavigatorCriteria listingCriteria(bool withLocationAndType) const;
    void printListing(bool longList);

    bool m_withPaid = false;
    std::optional<OrderSearch> m_lastSearch;
    std::unique_ptr<db::ChangeListener> m_changes;
};

} // namespace ordernav
