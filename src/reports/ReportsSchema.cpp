#include "reports/ReportsSchema.h"

#include "platform/db/Schema.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Every workstation fills these tables in the one shared database. Each run
// tags its rows with its own session, empties and reads only those, so two
// users running the same report at once never see or delete each other's
// rows. The column comes last: the report record layouts and the partner's
// file take the other columns in their declared order.
db::TableBuilder& sessionColumn(db::TableBuilder& t, const QString& table)
{
    return t.key(u"SessionID"_s).index(u"ix_%1_session"_s.arg(table.toLower()), {u"SessionID"_s}).workTable();
}

// The work tables declareSchema makes.
constexpr const char* WorkTables[] = {"tmpCustomerInvoices", "tmpCustomerPayments", "tmpCustomerStatement", "tmpOrderInventoryReport",
                                      "tmpZuroveAvailInv"};

} // namespace

void declareSchema(db::Schema& s)
{
    // Invoiced and paid before a statement period, per customer; each
    // statement row finds its customer's by the session and the name.
    auto invoices = s.table(u"tmpCustomerInvoices"_s);
    invoices.text(u"Customer"_s).money(u"Invoiced"_s);
    sessionColumn(invoices, u"tmpCustomerInvoices"_s)
        .index(u"ix_tmpcustomerinvoices_customer"_s, {u"SessionID"_s, u"Customer"_s});

    auto payments = s.table(u"tmpCustomerPayments"_s);
    payments.text(u"Customer"_s).money(u"Payments"_s);
    sessionColumn(payments, u"tmpCustomerPayments"_s)
        .index(u"ix_tmpcustomerpayments_customer"_s, {u"SessionID"_s, u"Customer"_s});

    // The customer statement's records, in the layout's column order.
    auto statement = s.table(u"tmpCustomerStatement"_s);
    statement.money(u"BeginInvoiced"_s)
        .money(u"BeginPaid"_s)
        .text(u"Customer"_s)
        .text(u"BillTo"_s)
        .text(u"Address1"_s)
        .text(u"Address2"_s)
        .text(u"City"_s)
        .text(u"State"_s)
        .text(u"Zip"_s)
        .text(u"Phone"_s)
        .text(u"Contact"_s)
        .integer(u"ID"_s) // the invoice; NULL on payment rows
        .text(u"OrderNumber"_s)
        .dateTime(u"Date"_s)
        .dateTime(u"Due"_s)
        .text(u"Term"_s)
        .money(u"Total"_s)
        .text(u"Memo"_s);
    sessionColumn(statement, u"tmpCustomerStatement"_s);

    // Item descriptions the inventory and order status report flagged.
    auto inventory = s.table(u"tmpOrderInventoryReport"_s);
    inventory.text(u"ItemDescription"_s);
    sessionColumn(inventory, u"tmpOrderInventoryReport"_s);

    // Available stock by the partner's part numbers, in the column order of
    // the report and of the file sent to the partner.
    auto avail = s.table(u"tmpZuroveAvailInv"_s);
    avail.integer(u"ItemID"_s)
        .text(u"CustomerPartNumber1"_s, 250)
        .text(u"CustomerPartNumber2"_s, 250)
        .text(u"CustomerPartNumber3"_s, 250)
        .text(u"UOM"_s, 4)
        .text(u"RunLotNumber"_s, 1)
        .quantity(u"QtyAvail"_s)
        .quantity(u"InProduction"_s)
        .dateTime(u"DueDate2"_s);
    sessionColumn(avail, u"tmpZuroveAvailInv"_s);

    // The session column was case-blind text (a key column now). SQLite
    // cannot change a column's type in place, and its case-blind comparison
    // of the session costs next to nothing; PostgreSQL's folded both sides
    // of every comparison and index entry of a fill.
    s.upgrade(17, [](db::Connection& c) {
        if (!c.dialect().isPostgres())
            return;
        for (const char* table : WorkTables)
            c.execDirect(u"ALTER TABLE %1 ALTER COLUMN SessionID TYPE TEXT COLLATE \"C\""_s.arg(QLatin1String(table)));
    });

    // Work tables made before are written to PostgreSQL's log as every
    // other table is; they are made as new ones are (see createTableSql).
    s.upgrade(22, [](db::Connection& c) {
        if (!c.dialect().isPostgres())
            return;
        for (const char* table : WorkTables)
            c.execDirect(u"ALTER TABLE %1 SET UNLOGGED"_s.arg(QLatin1String(table)));
    });
}

} // namespace reports
