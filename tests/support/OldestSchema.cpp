/*
 * Declares a small schema of three tables, Company, User and Location, and two seeded users, as a
 * starting point for upgrades. Nothing is written to a database here; the caller gets a
 * description to create one from. The columns must stay as they are when the program's current
 * schema grows, or an upgrade would no longer start from the old shape.
 */
#include "OldestSchema.h"

using namespace Qt::StringLiterals;

namespace testing_support {

db::Schema oldestSchema()
{
    db::Schema s;
    s.table(u"Company"_s)
        .text(u"Name"_s).text(u"Address1"_s).text(u"Address2"_s).text(u"City"_s).text(u"State"_s).text(u"Zip"_s)
        .text(u"Phone"_s).text(u"Fax"_s).text(u"Email"_s).text(u"Website"_s).text(u"TaxID"_s).text(u"Logo"_s)
        .real(u"KeyPressDelay"_s).text(u"ImageDirectory"_s).text(u"SalesOrderFooter"_s).text(u"InvoiceFooter"_s)
        .text(u"PackingSlipFooter"_s).text(u"AcknowledgementFooter"_s).integer(u"SalesOrderPrintQty"_s)
        .integer(u"InvoicePrintQty"_s).integer(u"PackingSlipPrintQty"_s).integer(u"PickTicketPrintQty"_s)
        .text(u"ReqEmailAddress"_s);
    s.table(u"User"_s)
        .id().text(u"Name"_s).text(u"Username"_s).text(u"Password"_s).text(u"Type"_s).text(u"Territory"_s)
        .text(u"Address1"_s).text(u"Address2"_s).text(u"City"_s).text(u"State"_s).text(u"Zip"_s).text(u"Phone"_s)
        .text(u"Fax"_s).text(u"Email"_s).flag(u"Inactive"_s).date(u"AccessDate"_s).integer(u"DefaultLocationID"_s)
        .text(u"DefaultSalesType"_s).integer(u"SalesOrderPrintQty"_s).integer(u"InvoicePrintQty"_s)
        .integer(u"PackingSlipPrintQty"_s).integer(u"PickTicketPrintQty"_s).text(u"WebPermission"_s)
        .date(u"DateEntered"_s).uniqueName(u"Name"_s).uniqueName(u"Username"_s);
    s.table(u"Location"_s).id().text(u"Name"_s).uniqueName(u"Name"_s);
    // Both users are sales reps with fixed IDs and no Username or Password. Inactive is stated as
    // 0, so that it does not depend on a default.
    for (const auto& [id, name] : {std::pair{34, u"House Account"_s}, std::pair{98, u"Zurove Import"_s}})
        s.seed(u"User"_s, {u"ID"_s},
               {{u"ID"_s, id}, {u"Name"_s, name}, {u"Type"_s, u"Sales Rep"_s}, {u"Inactive"_s, 0}});
    return s;
}

} // namespace testing_support
