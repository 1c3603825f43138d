#pragma once

#include "reports/Sentinels.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What has been bought and what is on the way. Each runs on the report frame
// and shows its report in the report viewer window; the menu and the
// purchasing dialogs test the permissions.
namespace reports {

// The rolls not shipped or deleted, by vendor (the roll's own, else its
// purchase order's), item, purchase line and serial.
void ShowRollInventoryByVendorReport();

struct PurchasingReportOptions {
    QString vendor;
    QDate fromDate;
    QDate toDate;
    bool showDetails = false;
    bool byReceiptDate = false; // the period holds the receipts, else the purchase orders
};
// The receipts of the vendor's purchase orders, by item name and purchase order.
void ShowPurchasingReport(const PurchasingReportOptions& options);

// The purchase orders dated in the period that are not void, by vendor;
// `vendor` a name or sentinel::AllVendors.
void ShowVendorPurchasesReport(const QString& vendor, const QDate& fromDate, const QDate& toDate, bool detail);

// The lines of the open purchase orders of the vendors (none: every vendor)
// shipping to `location` (or sentinel::AllLocations), by vendor, order and line.
void ShowOpenPOReport(const QStringList& vendors, const QString& location);

} // namespace reports
