#pragma once

#include "platform/ui/ReportDialog.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace ui {
class ComboBox;
class DatePicker;
class ListBox;
}

// The purchasing report dialogs ("Reports" > "Purchasing"): each collects
// its options and runs one report procedure through purchasingReports
// (HandOffs.h). The two documents are always shown, never printed here.
namespace purchasing {

// The first entries of the dialogs' lists that mean "no filter"; the
// reports read them as they are.
inline constexpr auto AllLocationsEntry = "**All Locations**";
inline constexpr auto AllVendorsEntry = "**All Vendors**";

// "Print Purchase Order Receipt": one receipt dated from the user's access
// date on; each entry keeps its order, day and receipt number.
class frmPurchaseOrderReceiptPrint : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmPurchaseOrderReceiptPrint(QWidget* parent = nullptr);
    ui::ComboBox* cmbOrder = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Purchase Order Report": the document of one order dated from the user's
// access date on, its prices hidden when "Redacted" is ticked.
class frmPurchaseOrderReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmPurchaseOrderReport(QWidget* parent = nullptr);
    ui::ComboBox* cmbPO = nullptr;
    QCheckBox* chkRedacted = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Open PO Report": the open lines of the ticked vendors (none: every
// vendor) at one location or all.
class frmOpenPOReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmOpenPOReport(QWidget* parent = nullptr);
    ui::ListBox* lstVendor = nullptr;
    QPushButton* btnSelectAllCustomer = nullptr;
    QPushButton* btnSelectNoneCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;

    void btnSelectAllCustomer_Click();
    void btnSelectNoneCustomer_Click();

protected:
    bool run() override;
};

// "Purchases By Vendor": the orders of a period, of one vendor or all;
// "Purchasing Reports" is tested at OK.
class frmVendorPurchaseReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmVendorPurchaseReport(QWidget* parent = nullptr);
    ui::ComboBox* cmbVendor = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkDetail = nullptr;

protected:
    bool run() override;
};

// "Purchasing Report": one vendor's receipts of a period, by receipt date or
// by order date; "Purchase Order Navigator" is tested at OK, then the
// vendor. It stays open after a report, for the next one.
class frmPurchasingReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmPurchasingReport(QWidget* parent = nullptr);
    ui::ComboBox* cmbVendor = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QRadioButton* optPODate = nullptr;
    QRadioButton* optReceiptDate = nullptr;
    QCheckBox* chkDetails = nullptr;

protected:
    bool check() override;
    bool run() override;
};

} // namespace purchasing
