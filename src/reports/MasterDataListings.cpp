/*
 * Runs one query per listing over the customers, vendors, users and lookup tables and shows the
 * result as a report. Each public function puts its SQL together and passes it with its own name
 * to showListing, which opens and outputs the report inside one ReportFrame run. The functions
 * share only constant texts, so they can be called in any order. Filters and sorting are done in
 * the SQL, and the rows go to the report unchanged.
 */
#include "reports/MasterDataListings.h"

#include "reports/ReportFrame.h"

namespace reports {

namespace {

// Expects a complete statement, ORDER BY included; `values` fill its question marks in order and
// stay empty for a statement without any.
void showListing(const char* procedure, const QString& sql, const QVariantList& values = {})
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) { f.output(f.open(sql, values)); });
}

// The columns both customer listings share after the rep's name.
const char* const CustomerAddresses =
    "Customer.BillTo, Customer.BillAddress1, Customer.BillAddress2, Customer.BillCity, Customer.BillState, Customer.BillZip, "
    "Customer.BillPhone, Customer.BillFax, Customer.BillContact, Customer.ShipTo, Customer.ShipAddress1, Customer.ShipAddress2, "
    "Customer.ShipCity, Customer.ShipState, Customer.ShipZip, Customer.ShipPhone, Customer.ShipFax, Customer.ShipContact, "
    "Customer.TaxRate, Customer.DateEntered, Customer.InActive";

// One listing asks for users equal to this type and the privilege report for users different from
// it, so no user is in both. A user whose Type is null is in neither, because neither comparison
// holds for null.
const QString SalesRepType = QStringLiteral("Sales Rep");

} // namespace

// %1 takes the shared address columns and %2 the filter, which starts with its own space because
// it follows "user".ID directly. The left join keeps customers without a sales rep, with a null
// rep name. The customer's name has an alias here, which keeps it apart from the rep's Name.
void ShowCustomerContactReport(bool activeOnly)
{
    showListing("ShowCustomerContactReport",
                QStringLiteral("SELECT Customer.ID, Customer.Name AS CustomerName, Customer.Address1, Customer.Address2, Customer.City, "
                               "Customer.State, Customer.Zip, Customer.Phone, Customer.Fax, Customer.Contact, Customer.TaxID, "
                               "Customer.Terms, Customer.Email, Customer.Discounts, \"user\".Name, %1, Customer.CustomerType "
                               "FROM Customer LEFT JOIN \"user\" ON Customer.SalesRep = \"user\".ID%2 ORDER BY Customer.Name")
                    .arg(QLatin1String(CustomerAddresses),
                         activeOnly ? QStringLiteral(" WHERE Customer.InActive = 0") : QString()));
}

// Any value but 0 includes inactive customers, -1 as well as 1. InActive leads the sort, so rows
// with 0 come before rows with 1. The customer's and the rep's names both come back as "Name", the
// customer's first, so the order of the columns matters.
void ShowCustomerListingReport(int includeInactive)
{
    showListing("ShowCustomerListingReport",
                QStringLiteral("SELECT Customer.ID, Customer.Name, Customer.Address1, Customer.Address2, Customer.City, Customer.State, "
                               "Customer.Zip, Customer.Phone, Customer.Fax, Customer.Contact, Customer.TaxID, Customer.Terms, "
                               "Customer.Discounts, \"user\".Name, %1 "
                               "FROM Customer LEFT JOIN \"user\" ON Customer.SalesRep = \"user\".ID%2 "
                               "ORDER BY Customer.InActive, Customer.Name")
                    .arg(QLatin1String(CustomerAddresses),
                         includeInactive != 0 ? QString() : QStringLiteral(" WHERE Customer.InActive = 0")));
}

void ShowVendorListingReport()
{
    // Listed in the order the vendors were entered.
    showListing("ShowVendorListingReport",
                QStringLiteral("SELECT Name, Address1, Address2, City, State, Zip, Country, Phone, Fax, Email, Website "
                               "FROM Vendor ORDER BY ID"));
}

void ShowSalesRepListingReport()
{
    // Every column of the user but the password, which no printout needs.
    showListing("ShowSalesRepListingReport",
                QStringLiteral("SELECT ID, Name, Username, Type, Territory, Address1, Address2, City, State, Zip, Email, Phone, Fax, "
                               "Inactive, AccessDate, DefaultLocationID, DefaultSalesType, SalesOrderPrintQty, InvoicePrintQty, "
                               "PackingSlipPrintQty, PickTicketPrintQty, WebPermission, DateEntered "
                               "FROM \"user\" WHERE Type = ? ORDER BY Inactive, Name, ID"),
                {SalesRepType});
}

// SELECT * passes on whatever columns the table has, so a column added to the table also reaches
// the report's data. The next three listings work the same way.
void ShowCategoryListingReport()
{
    showListing("ShowCategoryListingReport", QStringLiteral("SELECT * FROM Category ORDER BY Name"));
}

void ShowLocationListingReport()
{
    showListing("ShowLocationListingReport", QStringLiteral("SELECT * FROM Location ORDER BY Name"));
}

void ShowTermsListingReport()
{
    showListing("ShowTermsListingReport", QStringLiteral("SELECT * FROM Term ORDER BY Name"));
}

void ShowSalesTypeListingReport()
{
    showListing("ShowSalesTypeListingReport", QStringLiteral("SELECT * FROM SalesType ORDER BY Name"));
}

// A user with three permissions gives three rows, and one with none gives a single row with a null
// permission. The user's ID sorts before the permission so that two users of the same name do not
// have their rows mixed. Both name columns come back as "Name", the user's first.
void ShowUserPrivilegeReport()
{
    showListing("ShowUserPrivilegeReport",
                QStringLiteral("SELECT \"user\".Name, \"user\".Username, \"user\".Type, Permission.Name "
                               "FROM (\"user\" LEFT JOIN UserPermission ON \"user\".ID = UserPermission.UserID) "
                               "LEFT JOIN Permission ON UserPermission.PermissionID = Permission.ID "
                               "WHERE \"user\".Type <> ? ORDER BY \"user\".Name, \"user\".ID, Permission.Name"),
                {SalesRepType});
}

} // namespace reports
