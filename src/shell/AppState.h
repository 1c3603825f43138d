#pragma once

#include "platform/ui/TypeAhead.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace shell {

// The drop-down type-ahead's one record (ui::ComboTypeAhead uses this one).
using TypeAheadStateData = ui::TypeAheadState;

// The one record of program-wide state. Every subsystem reads and writes its
// fields directly; only the user-interface thread touches it.
struct ProgramState {
    // Connection and configuration
    db::Connection* DatabaseConnection = nullptr;
    QString ConfigConnectionString;
    QString LabelPrinterName;
    QString ConfigFilePath; // the config.txt read at start ("" when none was found)
    int PastDueDays = 0;

    // The logged-in user (written only by a successful login; log-off keeps them)
    int CurrentUserID = 0;
    QString CurrentUserName;
    QString CurrentUserType;
    QDate CurrentUserAccessDate; // 1/1/2000 when the user has none

    // Cached company settings
    QString CompanyName;
    QString CompanyAddress1;
    QString CompanyAddress2;
    QString CompanyCity;
    QString CompanyState;
    QString CompanyZip;
    QString CompanyPhone;
    QString CompanyFax;
    QString CompanyEmail;
    QString CompanyWebsite;
    QString CompanyTaxID;
    QString CompanyLogo;
    double KeyPressDelay = 0;
    std::optional<QString> ImageDirectory; // NULL stays NULL
    QString SalesOrderFooter;
    QString InvoiceFooter;
    QString PackingSlipFooter;
    QString AcknowledgementFooter;

    // Print quantities in force
    int SalesOrderPrintQty = 0;
    int InvoicePrintQty = 0;
    int PackingSlipPrintQty = 0;
    int PickTicketPrintQty = 0;

    // The user's defaults
    QString DefaultLocationName;
    QString DefaultSalesType;

    // Cross-window flags
    bool OrderNavigatorOpen = false;
    bool PurchaseOrderNavigatorOpen = false;
    bool ShipmentNavigatorOpen = false;
    bool CustomerEntryFromOrderEntry = false;
    bool ItemEntryFromOrderEntry = false;
    bool VendorEntryFromPurchaseOrder = false;
    bool ItemEntryFromPurchaseOrder = false;
    bool OrderCopyPending = false;
    bool PurchaseOrderCopyPending = false;

    TypeAheadStateData TypeAheadState;

    db::Connection& db() const { return *DatabaseConnection; }
};

extern ProgramState AppState;

// Makes every drop-down list search with the program's record and key-press
// delay (AppState.TypeAheadState, AppState.KeyPressDelay). The wiring calls
// it once, before any window opens.
void bindTypeAheadToProgramState();

// The earliest date a user may see when their row holds none.
inline QDate defaultAccessDate() { return QDate(2000, 1, 1); }

} // namespace shell
