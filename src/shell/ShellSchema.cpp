#include "shell/ShellSchema.h"

#include "platform/db/Schema.h"

namespace shell {

void declareSchema(db::Schema& s)
{
    // One row, no key.
    s.table(QStringLiteral("Company"))
        .text(QStringLiteral("Name"), 50)
        .text(QStringLiteral("Address1"), 50)
        .text(QStringLiteral("Address2"), 50)
        .text(QStringLiteral("City"), 50)
        .text(QStringLiteral("State"))
        .text(QStringLiteral("Zip"), 50)
        .text(QStringLiteral("Phone"))
        .text(QStringLiteral("Fax"))
        .text(QStringLiteral("Email"), 50)
        .text(QStringLiteral("Website"), 50)
        .text(QStringLiteral("TaxID"), 50)
        .text(QStringLiteral("Logo"), 50)
        .real(QStringLiteral("KeyPressDelay"))
        .text(QStringLiteral("ImageDirectory"), 250)
        .text(QStringLiteral("SalesOrderFooter"), 250)
        .text(QStringLiteral("InvoiceFooter"), 250)
        .text(QStringLiteral("PackingSlipFooter"), 250)
        .text(QStringLiteral("AcknowledgementFooter"), 250)
        .integer(QStringLiteral("SalesOrderPrintQty"))
        .integer(QStringLiteral("InvoicePrintQty"))
        .integer(QStringLiteral("PackingSlipPrintQty"))
        .integer(QStringLiteral("PickTicketPrintQty"))
        .text(QStringLiteral("ReqEmailAddress"), 250);

    s.table(QStringLiteral("User"))
        .id()
        .text(QStringLiteral("Name"))
        .text(QStringLiteral("Username"))
        .text(QStringLiteral("Password"))
        .text(QStringLiteral("Type"))
        .text(QStringLiteral("Territory"))
        .text(QStringLiteral("Address1"))
        .text(QStringLiteral("Address2"))
        .text(QStringLiteral("City"))
        .text(QStringLiteral("State"))
        .text(QStringLiteral("Zip"))
        .text(QStringLiteral("Phone"))
        .text(QStringLiteral("Fax"))
        .text(QStringLiteral("Email"))
        .flag(QStringLiteral("Inactive"))
        .date(QStringLiteral("AccessDate"))
        .integer(QStringLiteral("DefaultLocationID"))
        .text(QStringLiteral("DefaultSalesType"))
        .integer(QStringLiteral("SalesOrderPrintQty"))
        .integer(QStringLiteral("InvoicePrintQty"))
        .integer(QStringLiteral("PackingSlipPrintQty"))
        .integer(QStringLiteral("PickTicketPrintQty"))
        .text(QStringLiteral("WebPermission"))
        .date(QStringLiteral("DateEntered"))
        .uniqueName(QStringLiteral("Name"))
        .uniqueName(QStringLiteral("Username"));

    // The house sales rep and the sales rep of imported partner orders; no
    // password, so nobody can log in as them.
    s.seed(QStringLiteral("User"), {QStringLiteral("ID")},
           {{QStringLiteral("ID"), 34}, {QStringLiteral("Name"), QStringLiteral("House Account")},
            {QStringLiteral("Type"), QStringLiteral("Sales Rep")}, {QStringLiteral("Inactive"), 0}});
    s.seed(QStringLiteral("User"), {QStringLiteral("ID")},
           {{QStringLiteral("ID"), 98}, {QStringLiteral("Name"), QStringLiteral("Zurove Import")},
            {QStringLiteral("Type"), QStringLiteral("Sales Rep")}, {QStringLiteral("Inactive"), 0}});
}

} // namespace shell
