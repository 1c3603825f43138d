#pragma once

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}
namespace ui {
class ComboBox;
class DatePicker;
} // namespace ui

namespace purchasing {

struct PurchaseOrderHeader;
struct StoredPurchaseOrder;

// The first entry of the vendor list for users who may add one.
inline constexpr auto AddNewVendor = "(Add New Vendor)";

// The purchase order window's header: the vendor and the order's dates
// ("PO Details") and the receiving location with its ship-to address ("Ship
// Address"). It shows a stored order's header, reads what it shows, and
// puts itself back to a new order's values; the purchase order window
// (frmPurchaseOrderEntry) decides when.
class PurchaseOrderHeaderPanel {
public:
    // The two frames with their controls laid out in them, made under
    // `form`, which places the frames.
    explicit PurchaseOrderHeaderPanel(QWidget* form);

    // The vendor list afresh, "(Add New Vendor)" first for users who may
    // create one.
    void BindVendors();
    // The locations and states afresh, nothing chosen.
    void fillHeaderLists(db::Connection& c);

    // A new order's header: no number, tracking number or ship-to, today's
    // date, the default ship date and ETA, no sales order asked for.
    void clearHeader();
    // Ship date in six weeks, arrival (txtETA) in ten.
    void setDefaultDates();
    void ClearShipToAddress();
    // The ship-to from the location chosen.
    void FillShipToFromLocation();
    // The stored order's number, dates, location and ship-to: an inactive
    // or deleted location is added to its list; choosing it fills the
    // ship-to from the location, and the stored ship-to replaces what is
    // not empty. A copy (`asCopy`) is dated today with no number, ETA or
    // tracking number; an opened order keeps its dates fixed. The vendor
    // stays as it is (the window shows it first).
    void showStoredHeader(const StoredPurchaseOrder& stored, bool asCopy);
    // The header's fields of the order as shown (the charges, memo and
    // totals are the window's).
    void readHeader(PurchaseOrderHeader& h) const;
    // A void order's header is shown, not changed.
    void disableHeader();

    // "PO Details"
    QGroupBox* fraPODetails = nullptr;
    ui::ComboBox* cmbVendor = nullptr;
    ui::DatePicker* dtPODate = nullptr;
    ui::DatePicker* dtShipDate = nullptr;
    ui::DatePicker* txtETA = nullptr; // a date held as text
    QLineEdit* txtTrackNumber = nullptr;
    QLineEdit* txtPONumber = nullptr; // shows the number only: always disabled
    QLabel* lblStatus = nullptr;
    QCheckBox* chkSalesOrder = nullptr;
    QPushButton* btnUpdateItemETA = nullptr;

    // "Ship Address"
    QGroupBox* fraShipAddress = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    QLineEdit* txtShipto = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    ui::ComboBox* cmbState = nullptr;
    QLineEdit* txtZip = nullptr;
};

} // namespace purchasing
