#include "shell/ProgramSettings.h"

#include "platform/db/Query.h"
#include "shell/AppState.h"

namespace shell {

bool LoadCompanySettings()
{
    ProgramState& s = AppState;
    db::Query q(s.db(), QStringLiteral("SELECT * FROM Company LIMIT 1"));
    q.exec();
    if (!q.next())
        return false;
    // NULL texts read as "" and NULL numbers as 0: a half-filled row must not
    // stop the program from starting.
    s.CompanyName = q.text(QStringLiteral("Name"));
    s.CompanyAddress1 = q.text(QStringLiteral("Address1"));
    s.CompanyAddress2 = q.text(QStringLiteral("Address2"));
    s.CompanyCity = q.text(QStringLiteral("City"));
    s.CompanyState = q.text(QStringLiteral("State"));
    s.CompanyZip = q.text(QStringLiteral("Zip"));
    s.CompanyPhone = q.text(QStringLiteral("Phone"));
    s.CompanyFax = q.text(QStringLiteral("Fax"));
    s.CompanyEmail = q.text(QStringLiteral("Email"));
    s.CompanyWebsite = q.text(QStringLiteral("Website"));
    s.CompanyTaxID = q.text(QStringLiteral("TaxID"));
    s.CompanyLogo = q.text(QStringLiteral("Logo"));
    s.KeyPressDelay = q.toDouble(QStringLiteral("KeyPressDelay"));
    if (q.isNull(QStringLiteral("ImageDirectory")))
        s.ImageDirectory.reset();
    else
        s.ImageDirectory = q.text(QStringLiteral("ImageDirectory"));
    s.SalesOrderFooter = q.text(QStringLiteral("SalesOrderFooter"));
    s.InvoiceFooter = q.text(QStringLiteral("InvoiceFooter"));
    s.PackingSlipFooter = q.text(QStringLiteral("PackingSlipFooter"));
    s.AcknowledgementFooter = q.text(QStringLiteral("AcknowledgementFooter"));
    s.SalesOrderPrintQty = q.toInt(QStringLiteral("SalesOrderPrintQty"));
    s.InvoicePrintQty = q.toInt(QStringLiteral("InvoicePrintQty"));
    s.PackingSlipPrintQty = q.toInt(QStringLiteral("PackingSlipPrintQty"));
    s.PickTicketPrintQty = q.toInt(QStringLiteral("PickTicketPrintQty"));
    return true;
}

void LoadUserDefaults()
{
    ProgramState& s = AppState;
    db::Query q(s.db(), QStringLiteral("SELECT Location.Name AS LocationName, \"user\".DefaultSalesType AS DefaultSalesType "
                                       "FROM \"user\" LEFT JOIN Location ON \"user\".DefaultLocationID = Location.ID "
                                       "WHERE \"user\".Username = ?"));
    q.exec({db::nameKey(s.CurrentUserName)});
    if (!q.next())
        return;
    s.DefaultLocationName = q.text(QStringLiteral("LocationName"));
    s.DefaultSalesType = q.text(QStringLiteral("DefaultSalesType"));
}

} // namespace shell
