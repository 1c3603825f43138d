/*
 * Copies stored settings into AppState, where the rest of the program can read them without a
 * query. LoadCompanySettings() takes the company row and LoadUserDefaults() the current user's
 * location and sales type. The second needs CurrentUserName to be set first.
 */
#include "shell/ProgramSettings.h"

#include "platform/db/Query.h"
#include "shell/AppState.h"
#include "shell/CompanySettings.h"

namespace shell {

bool LoadCompanySettings()
{
    const std::optional<CompanySettingsRecord> row = CompanySettings::load(AppState.db());
    // Leaves before the first assignment, so a missing row keeps AppState as it was.
    if (!row)
        return false;
    // NULL texts read as "" and NULL numbers as 0: a half-filled row must not
    // stop the program from starting.
    ProgramState& s = AppState;
    s.CompanyName = row->Name;
    s.CompanyAddress1 = row->Address1;
    s.CompanyAddress2 = row->Address2;
    s.CompanyCity = row->City;
    s.CompanyState = row->State;
    s.CompanyZip = row->Zip;
    s.CompanyPhone = row->Phone;
    s.CompanyFax = row->Fax;
    s.CompanyEmail = row->Email;
    s.CompanyWebsite = row->Website;
    s.CompanyTaxID = row->TaxID;
    s.CompanyLogo = row->Logo;
    // From here on a NULL number cannot be told from a stored 0.
    s.KeyPressDelay = row->KeyPressDelay.value_or(0);
    s.ImageDirectory = row->ImageDirectory;
    s.SalesOrderFooter = row->SalesOrderFooter;
    s.InvoiceFooter = row->InvoiceFooter;
    s.PackingSlipFooter = row->PackingSlipFooter;
    s.AcknowledgementFooter = row->AcknowledgementFooter;
    s.SalesOrderPrintQty = row->SalesOrderPrintQty.value_or(0);
    s.InvoicePrintQty = row->InvoicePrintQty.value_or(0);
    s.PackingSlipPrintQty = row->PackingSlipPrintQty.value_or(0);
    s.PickTicketPrintQty = row->PickTicketPrintQty.value_or(0);
    return true;
}

void LoadUserDefaults()
{
    ProgramState& s = AppState;
    // The table name is quoted because user is a reserved word in SQL. The LEFT JOIN keeps a user
    // without a default location, whose sales type is still read.
    db::Query q(s.db(), QStringLiteral("SELECT Location.Name AS LocationName, \"user\".DefaultSalesType AS DefaultSalesType "
                                       "FROM \"user\" LEFT JOIN Location ON \"user\".DefaultLocationID = Location.ID "
                                       "WHERE \"user\".Username = ?"));
    q.exec({db::nameKey(s.CurrentUserName)});
    // With no matching user the earlier defaults stay in place.
    if (!q.next())
        return;
    s.DefaultLocationName = q.text(QStringLiteral("LocationName"));
    s.DefaultSalesType = q.text(QStringLiteral("DefaultSalesType"));
}

} // namespace shell
