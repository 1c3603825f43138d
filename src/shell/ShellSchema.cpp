#include "shell/ShellSchema.h"

#include "ledger/InventoryRebuild.h"
#include "ledger/StockLedger.h"
#include "platform/db/Schema.h"
#include "shell/PermissionNames.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace shell {

db::TableBuilder& addressColumns(db::TableBuilder& t, const QString& prefix, bool withContact)
{
    t.text(prefix + u"Address1"_s, 50)
        .text(prefix + u"Address2"_s, 50)
        .text(prefix + u"City"_s, 50)
        .text(prefix + u"State"_s, 20)
        .text(prefix + u"Zip"_s, 50);
    if (withContact)
        t.text(prefix + u"Contact"_s, 50).text(prefix + u"Phone"_s, 50).text(prefix + u"Fax"_s, 50);
    return t;
}

namespace {

void declareCompany(db::Schema& s)
{
    // One row, no key: start-up reads the first row and asks for it when there is none.
    auto company = s.table(u"Company"_s);
    company.text(u"Name"_s, 50);
    addressColumns(company, {}, false)
        .text(u"Phone"_s)
        .text(u"Fax"_s)
        .text(u"Email"_s, 50)
        .text(u"Website"_s, 50)
        .text(u"TaxID"_s, 50)
        .text(u"Logo"_s, 50)
        .real(u"KeyPressDelay"_s)
        .text(u"ImageDirectory"_s, 250)
        .text(u"SalesOrderFooter"_s, 250)
        .text(u"InvoiceFooter"_s, 250)
        .text(u"PackingSlipFooter"_s, 250)
        .text(u"AcknowledgementFooter"_s, 250)
        .integer(u"SalesOrderPrintQty"_s)
        .integer(u"InvoicePrintQty"_s)
        .integer(u"PackingSlipPrintQty"_s)
        .integer(u"PickTicketPrintQty"_s)
        .text(u"ReqEmailAddress"_s, 250)
        .version();
}

void declareUsers(db::Schema& s)
{
    auto user = s.table(u"User"_s);
    user.id()
        .text(u"Name"_s)
        .text(u"Username"_s, 50)
        .text(u"Password"_s, 50)
        .text(u"Type"_s)
        .text(u"Territory"_s);
    addressColumns(user, {}, false)
        .text(u"Phone"_s)
        .text(u"Fax"_s)
        .text(u"Email"_s, 50)
        .flag(u"Inactive"_s)
        .date(u"AccessDate"_s)
        .integer(u"DefaultLocationID"_s)
        .text(u"DefaultSalesType"_s)
        .integer(u"SalesOrderPrintQty"_s)
        .integer(u"InvoicePrintQty"_s)
        .integer(u"PackingSlipPrintQty"_s)
        .integer(u"PickTicketPrintQty"_s)
        .text(u"WebPermission"_s)
        .date(u"DateEntered"_s)
        .version()
        .uniqueName(u"Name"_s)
        // Several users may have no user name (34 and 98 among them): both
        // engines let a unique index hold many NULLs.
        .uniqueName(u"Username"_s)
        .index(u"ix_user_type"_s, {u"Type"_s, u"Inactive"_s});

    s.table(u"UserType"_s).text(u"Name"_s).primaryKey({u"Name"_s});
    s.table(u"SalesType"_s).text(u"Name"_s).text(u"Description"_s).primaryKey({u"Name"_s});
    s.table(u"ItemStatus"_s).text(u"Name"_s).primaryKey({u"Name"_s});

    // The web access the user editor keeps for another program.
    s.table(u"WebUserCustomers"_s)
        .integer(u"UserID"_s)
        .text(u"CustomerName"_s)
        .primaryKey({u"UserID"_s, u"CustomerName"_s});

    // The house sales rep (orders and customers of a deleted user go to it)
    // and the sales rep of imported partner orders. No user name and no
    // password, so nobody can log in as them.
    for (const auto& [id, name] : {std::pair{34, u"House Account"_s}, std::pair{98, u"Zurove Import"_s}})
        s.seed(u"User"_s, {u"ID"_s},
               {{u"ID"_s, id},
                {u"Name"_s, name},
                {u"Type"_s, u"Sales Rep"_s},
                {u"Inactive"_s, 0},
                {u"WebPermission"_s, u"None"_s}});

    for (const QString& type : {u"Admin"_s, u"Sales Rep"_s, u"User"_s})
        s.seed(u"UserType"_s, {u"Name"_s}, {{u"Name"_s, type}});

    // "Regular" prices from the warehouse price and landed cost, every other
    // sales type from the FOB price and factory cost; container orders built
    // from purchase orders are "Container".
    s.seed(u"SalesType"_s, {u"Name"_s}, {{u"Name"_s, u"Regular"_s}, {u"Description"_s, u"Warehouse sale"_s}});
    s.seed(u"SalesType"_s, {u"Name"_s}, {{u"Name"_s, u"Container"_s}, {u"Description"_s, u"Container shipped direct"_s}});

    // The line statuses order entry offers; the partner import stores
    // "CONFIRMED-IN STOCK" and the shipment posting "IN TRANSIT-SHIPPED".
    for (const QString& status :
         {u"BACKORDERED"_s, u"CONFIRMED-IN PRODUCTION"_s, u"CONFIRMED-IN STOCK"_s, u"IN TRANSIT-SHIPPED"_s})
        s.seed(u"ItemStatus"_s, {u"Name"_s}, {{u"Name"_s, status}});
}

void declarePermissions(db::Schema& s)
{
    s.table(u"Permission"_s).id().text(u"Name"_s).uniqueName(u"Name"_s);

    s.table(u"UserPermission"_s)
        .integer(u"UserID"_s)
        .integer(u"PermissionID"_s)
        .primaryKey({u"UserID"_s, u"PermissionID"_s});

    // Nothing writes the names at run time: the database holds one row for
    // each name the program tests.
    for (const char* name : perm::All)
        s.seed(u"Permission"_s, {u"Name"_s}, {{u"Name"_s, QString::fromUtf8(name)}});
}

void declareStockLedger(db::Schema& s)
{
    // Stock per item and location; every posting changes the figures by
    // relative updates, so none of them may be NULL.
    s.table(u"ItemLocation"_s)
        .integer(u"Item"_s)
        .text(u"Location"_s)
        .figure(u"Quantity"_s)
        .figure(u"SpokenFor"_s)
        .figure(u"OnOrder"_s)
        .primaryKey({u"Item"_s, u"Location"_s})
        .fillFactor(db::FigurePageFill)
        .index(u"ix_itemlocation_location"_s, {u"Location"_s});
    // Version 26: the stock rows' pages gain their room.
    s.upgrade(26, [](db::Connection& c) { db::applyFillFactor(c, u"ItemLocation"_s, db::FigurePageFill); });

    // Version 9: an order line shipped beyond its quantity commits nothing
    // (it used to commit the negative difference, making other orders'
    // stock look free). The committed figures are recomputed by that rule,
    // and the upgrade says how many stock rows it changed.
    s.upgrade(9, [](db::Connection& c) {
        const int changed = ledger::RecalculateCommittedStock(c);
        std::fprintf(stderr, "selvage: Upgrade to schema 9: committed stock recomputed, %d stock rows changed.\n",
                     changed);
    });

    // The log of every movement. A row sets only the change columns of its
    // kind; the others stay NULL. Item is the item's ID written as text, a
    // key the program makes: compared exactly, digits having no case.
    s.table(u"Adjustments"_s)
        .id()
        .date(u"EntryDate"_s)
        .key(u"Item"_s)
        .text(u"Location"_s)
        .quantity(u"AdjQty"_s)
        .quantity(u"AdjAcFor"_s)
        .quantity(u"AdjOrder"_s)
        .text(u"Notes"_s)
        .text(u"AdjBy"_s)
        .dateTime(u"AdjDate"_s) // the moment the roll count logged the row
        .index(u"ix_adjustments_item"_s, {u"Item"_s, u"Location"_s})
        // A location's rows, by day: its item history and its rename. Every
        // posting writes log rows, so one index serves both.
        .index(u"ix_adjustments_locationdate"_s, {u"Location"_s, u"EntryDate"_s})
        // The manual movements alone (a few in a hundred rows): the stock
        // rebuild sums them without reading the rows that mirror documents.
        // The condition is the rebuild's own, so both engines see that the
        // index holds every row the rebuild wants.
        .index(u"ix_adjustments_manual"_s, {u"Item"_s, u"Location"_s, u"AdjQty"_s})
        .where(ledger::ledgerNotes::manualMovementCondition(u"Notes"_s));

    // Version 3: AdjDate keeps the time of day the roll count stamps. SQLite
    // stores the value as given under either declared type (both have the
    // same affinity); PostgreSQL converts the column, dates becoming midnight.
    s.upgrade(3, [](db::Connection& c) {
        if (c.dialect().isPostgres())
            c.execDirect(u"ALTER TABLE Adjustments ALTER COLUMN AdjDate TYPE TIMESTAMP"_s);
    });
    // Version 16: the indexes by location and by day give way to the one by both.
    s.upgrade(16, [](db::Connection& c) {
        c.execDirect(u"DROP INDEX IF EXISTS ix_adjustments_location"_s);
        c.execDirect(u"DROP INDEX IF EXISTS ix_adjustments_entrydate"_s);
    });
    // Version 20: the log's item becomes a key column. PostgreSQL folded both
    // sides of every comparison of the case-blind text, in the two indexes
    // by item that every posting's log rows enter. SQLite cannot change a
    // column's type in place, and its case-blind comparison of digits costs
    // next to nothing.
    s.upgrade(20, [](db::Connection& c) {
        if (c.dialect().isPostgres())
            c.execDirect(u"ALTER TABLE Adjustments ALTER COLUMN Item TYPE TEXT COLLATE \"C\""_s);
    });
}

} // namespace

void declareSchema(db::Schema& s)
{
    declareCompany(s);
    declareUsers(s);
    declarePermissions(s);
    declareStockLedger(s);
}

} // namespace shell
