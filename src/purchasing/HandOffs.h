#pragma once

#include "orders/rules/OrderLine.h"
#include "platform/core/HandOff.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The windows and report procedures of other subsystems that purchase order
// entry reaches (docs/HANDOFFS.md). Each window tests the permission its menu
// item tests; the report procedures test their own.
namespace purchasing {

// "(Add New Vendor)": the vendor editor, whose save hands the vendor back
// (masterdata::vendorToPurchaseOrder).
struct VendorEntryWindow {
    std::function<void()> openForNewVendor;
};
inline handoff::Slot<VendorEntryWindow> vendorEntryWindow{handoff::Opens{"frmVendorEntry"}};

// "(Add New Item)": the item editor with the order's vendor fixed, whose save
// hands the item back (items::newItemToPurchaseOrder).
struct ItemEntryWindow {
    std::function<void(const QString& vendor)> openForNewItem;
};
inline handoff::Slot<ItemEntryWindow> itemEntryWindow{handoff::Opens{"frmItemEntry"}};

// The purchasing documents and listings of the reports library. Each
// answers whether its report was shown (a failure it showed itself, or its
// own permission refused, answers false). The "all" entries of the dialogs'
// lists ("**All Vendors**", "**All Locations**") go as they are shown.
struct PurchasingReports {
    // Receipt `poDateCount` of `receiptDate` of the order: shown, or one copy
    // printed without a dialog. A user without "Purchase Order Report" is
    // refused by the procedure, and the caller goes on.
    std::function<bool(int po, const QDate& receiptDate, int poDateCount, bool preview)> PrintPurchaseOrderReceipt;
    // The purchase order document, with or without its prices (a user
    // without "Item Entry" never sees them); tests "Purchase Order Report".
    std::function<bool(int po, int copies, bool preview, bool hidePrices)> PrintPurchaseOrder;
    // The lines of the open orders of the vendors (none: every vendor) shipping to `location`.
    std::function<bool(const QStringList& vendors, const QString& location)> ShowOpenPOReport;
    // The orders of the period that are not void, of `vendor` (or the all entry).
    std::function<bool(const QString& vendor, const QDate& fromDate, const QDate& toDate, bool detail)>
        ShowVendorPurchasesReport;
    // The vendor's receipts whose receipt date (byReceiptDate) or order date lies in the period.
    std::function<bool(const QString& vendor, const QDate& fromDate, const QDate& toDate, bool showDetails,
                       bool byReceiptDate)>
        ShowPurchasingReport;
};
inline handoff::Slot<PurchasingReports> purchasingReports{handoff::Kind::Report};

// "Create Sales Order": sales order entry opened with a new, unsaved
// container order of these lines (built from the purchase order just
// stored, which nothing here can undo).
struct ContainerSalesOrder {
    std::function<void(const QList<orders::OrderLine>& lines)> openContainerOrder;
};
inline handoff::Slot<ContainerSalesOrder> containerSalesOrder{handoff::Opens{"frmOrderEntry"}};

// The roll label window's labels: the large label of the stored roll whose
// serial number `rollID` holds, on the label printer (nothing for a serial
// without a roll).
struct RollLabelPrinter {
    std::function<bool(const QString& rollID)> PrintRollLabel; // whether the label went out (a failure is said)
};
inline handoff::Slot<RollLabelPrinter> rollLabelPrinter{handoff::Kind::Report};

} // namespace purchasing
