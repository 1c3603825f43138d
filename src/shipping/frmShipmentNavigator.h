#pragma once

#include "platform/ui/Form.h"
#include "shipping/rules/ShipmentLists.h"

#include <QList>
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

namespace shipping {

// The columns of the navigator's shipment list (vsfgShipments).
namespace shipmentcol {
enum Col : int {
    Customer,
    OrderNumber,
    ShipmentID, // every action takes its shipment from here
    ShipDate,
    OrderID,
    FreightTerms,
    ShipTo,
    TrackNumber,
    InvoiceID, // "Invoice #": empty when the shipment has no invoice
    Invoiced,
    Count
};
}
// The columns of its line list (vsfgItems).
namespace shipmentlinecol {
enum Col : int {
    ItemNumber,
    Ordered,
    Shipped,
    Item,
    Description,
    PriceEach,
    PriceExt,
    Roll,
    PO,
    WeightEach,
    WeightExt,
    Count
};
}

// "Shipment Navigator": finds saved shipments by customer, ship date, order,
// tracking number, vendor PO, pattern and number, shows the lines and rolls
// of the one the user rests on, and starts what is done to saved shipments:
// opening one in shipment entry, a new shipment, a packing slip, one bill of
// lading for several shipments, the result lists, the clipboard, and Print
// Selection for the shipments selected. It writes nothing. While it is open
// AppState.ShipmentNavigatorOpen is set.
class frmShipmentNavigator : public ui::Form {
    Q_OBJECT
public:
    explicit frmShipmentNavigator(QWidget* parent = nullptr);

    // "Search Criteria"
    QGroupBox* Frame1 = nullptr;
    ui::ComboBox* cmbCustomer = nullptr;
    QLineEdit* txtOrderNumber = nullptr;
    QLineEdit* txtOrderID = nullptr;
    QLineEdit* txtTrackingNo = nullptr;
    QLineEdit* txtVendorPO = nullptr;
    QLineEdit* txtPattern = nullptr;
    QLineEdit* txtID = nullptr;
    QCheckBox* chkShipDate = nullptr;
    ui::DatePicker* dtStartDate = nullptr;
    ui::DatePicker* dtEndDate = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnNewShipment = nullptr;
    QPushButton* btnPrintSearch = nullptr;
    QPushButton* btnPrintShort = nullptr;
    QPushButton* btnPackingSlip = nullptr;
    QPushButton* btnBOL = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClipboard = nullptr;

    // "Shipments" (several rows can be selected) and "Line Items"
    QGroupBox* Frame2 = nullptr;
    grid::Grid* vsfgShipments = nullptr;
    QGroupBox* Frame3 = nullptr;
    grid::Grid* vsfgItems = nullptr;

    void Form_Load() override;
    void Form_Unload() override;

    void FillNavigatorFilters();
    // The search with the filters as they stand. A search that finds nothing
    // leaves both lists as they were; a Shipment ID or Order ID that is not
    // a whole number is refused with a message and searches nothing.
    void UpdateGrids();
    // F5: the last search run again as it was asked (whatever the filters
    // hold now), the clerk keeping the place in the list.
    void Refresh();
    // The lines and rolls of the shipment on row `newRow` (any move of the
    // current cell, to another column too, reads them again).
    void ShowShipmentLines(int oldRow, int oldCol, int newRow, int newCol);

    void btnFind_Click();
    void btnClear_Click();
    void btnExit_Click();
    void btnNewShipment_Click();
    void vsfgShipments_DblClick();
    void btnBOL_Click();
    void btnPackingSlip_Click();
    void btnPrintSearch_Click();
    void btnPrintShort_Click();
    void btnClipboard_Click();
    void btnPrint_Click();

private:
    void buildLayout();
    std::optional<ShipmentFilter> filter();
    // The shipment on data row `row` (its "Shipment ID" cell); none for the header or no row.
    std::optional<int> shipmentAt(int row) const;
    void printResults(bool shortList);
    void showShipments(const ShipmentFilter& filter);

    std::optional<ShipmentFilter> m_lastFilter;
};

} // namespace shipping
