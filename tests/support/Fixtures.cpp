/*
 * Builds database rows for tests: customers, items, locations, users, stock, and the documents
 * from orders to payments. A builder lays a full set of default columns, replaces or extends them
 * with the columns the test states, inserts the row and usually returns its new number, which the
 * test passes on to the next builder. Documents copy what they need from rows already stored, so
 * items come before orders, rolls and purchase orders, an order before its shipment, a shipment
 * before its invoice, and an invoice before its payment. Rows are written straight to their tables
 * without the postings the program would make, so totals, shipped yards and stock hold just what
 * is given. Builders of stock, orders, shipments, purchase orders and receipts therefore end by
 * re-basing the running figure check.
 */
#include "Fixtures.h"

#include "FigureCheck.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

// The defaults with the stated values put in place of (or beside) them.
Columns merged(Columns defaults, const Columns& stated)
{
    // Each stated column is matched against the list as it has grown so far, so a column stated
    // twice ends with its last value. A replaced column keeps the default's place and spelling.
    for (const auto& [column, value] : stated) {
        // Column names are compared without case, as SQL compares them: stating "freight" replaces
        // the default "Freight" instead of adding a second column of the same name to the INSERT.
        auto same = [&](const QPair<QString, QVariant>& d) { return d.first.compare(column, Qt::CaseInsensitive) == 0; };
        auto at = std::find_if(defaults.begin(), defaults.end(), same);
        if (at != defaults.end())
            at->second = value;
        else
            defaults.append({column, value});
    }
    return defaults;
}

// Keeps the amount a Money inside the QVariant, so that it reaches the database layer as an amount
// and not as a double or text.
QVariant money(Money m) { return QVariant::fromValue(m); }

// The item columns that documents and rolls copy.
struct ItemRow {
    // These are copies taken when the document is built: a later change to the item does not reach
    // the order lines or rolls already written from it.
    QString name, category, vendor, vendorPartNumber, description;
    double weight = 0, yardsPerRoll = 0;
    Money landedCost, factoryCost;
};

// Throws when the item does not exist, so a wrong item number stops the test at the builder
// instead of leaving a document with blank names and zero costs.
ItemRow loadItem(db::Connection& c, int id)
{
    db::Query q(c, u"SELECT Name, Category, Vendor, VendorPartNumber, Description, Weight, YardsPerRoll, "
                   "LandedCost, FactoryCost FROM Item WHERE ID = ?"_s);
    q.exec({id});
    if (!q.next())
        throw db::Error(u"There is no item %1."_s.arg(id));
    // The values fill ItemRow by position and must stand in the order of its members; two text
    // columns swapped here would still compile and put each value in the wrong field.
    return ItemRow{q.text(u"Name"_s),          q.text(u"Category"_s),         q.text(u"Vendor"_s),
                   q.text(u"VendorPartNumber"_s), q.text(u"Description"_s),    q.toDouble(u"Weight"_s),
                   q.toDouble(u"YardsPerRoll"_s), q.money(u"LandedCost"_s),    q.money(u"FactoryCost"_s)};
}

// Looks a column up without regard to case and gives `otherwise` when it is not in the list. The
// first match wins, whereas merged() lets the last one win, so a column should be stated once. A
// column stated as null is found and returned as null, not replaced by `otherwise`.
QVariant stated(const Columns& values, const QString& column, const QVariant& otherwise)
{
    for (const auto& [name, value] : values)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return value;
    return otherwise;
}

} // namespace

// The name is itself a default, so a Name stated in `more` would win over the argument. Orders
// refer to a customer by name, not by the returned ID.
int addCustomer(db::Connection& c, const QString& name, const Columns& more)
{
    return int(db::insertRowReturningId(c, u"Customer"_s,
                             merged({{u"Name"_s, name},
                                     {u"TaxRate"_s, 0},
                                     {u"Discounts"_s, 0},
                                     {u"CreditLimit"_s, 0},
                                     {u"OceanFreightRate"_s, 0},
                                     {u"RetainItemPrice"_s, 0},
                                     {u"Inactive"_s, 0},
                                     {u"DateEntered"_s, core::Clock::now()},
                                     {u"EnteredBy"_s, QString::fromLatin1(FixtureUser)}},
                                    more)));
}

// Prices, costs, weight and yards per roll start at 0. A test of amounts has to state LandedCost
// or FactoryCost here, since orders, rolls and purchase orders take their costs from the item.
int addItem(db::Connection& c, const QString& name, const Columns& more)
{
    return int(db::insertRowReturningId(c, u"Item"_s,
                             merged({{u"Name"_s, name},
                                     {u"Category"_s, u"OTHER"_s},
                                     {u"Vendor"_s, u"Other"_s},
                                     {u"Description"_s, name},
                                     {u"FactoryCost"_s, 0},
                                     {u"LandedCost"_s, 0},
                                     {u"FOBPrice"_s, 0},
                                     {u"WarehousePrice"_s, 0},
                                     {u"Weight"_s, 0},
                                     {u"YardsPerRoll"_s, 0},
                                     {u"ReorderPoint"_s, 0},
                                     {u"Inactive"_s, 0},
                                     {u"NonInventory"_s, 0},
                                     {u"Discontinued"_s, 0},
                                     {u"DateEntered"_s, core::Clock::today()},
                                     {u"EnteredBy"_s, QString::fromLatin1(FixtureUser)}},
                                    more)));
}

// Stock, orders and rolls refer to a location by this name, so the same text has to be passed to
// them; the returned ID is for code that works on the Location row itself.
int addLocation(db::Connection& c, const QString& name, const Columns& more)
{
    return int(db::insertRowReturningId(c, u"Location"_s, merged({{u"Name"_s, name}, {u"InActive"_s, 0}}, more)));
}

// Fetches a row as the program would have loaded it before an edit. `keyColumn` names the column
// that `key` is looked up in, for tables not keyed by the usual one.
db::LoadedRow loaded(db::Connection& c, const QString& table, const QVariant& key, const QString& keyColumn)
{
    const std::optional<db::LoadedRow> row = db::loadedRow(c, {table, keyColumn}, key);
    if (!row) {
        // ADD_FAILURE marks the test as failed without throwing or returning, so a row has to be
        // handed back: it carries the key asked for and -1, and the test runs on to its next
        // statement.
        ADD_FAILURE() << "no " << table.toStdString() << " " << key.toString().toStdString();
        return {key, -1};
    }
    return *row;
}

// The name serves as both Name and Username unless `more` states another. Permissions are given by
// name and must already be in the Permission table.
int addUser(db::Connection& c, const QString& name, const QStringList& permissions, const QString& type,
            const Columns& more)
{
    // The user and the permissions are one unit: an unknown permission name throws before the
    // commit, when the User row has already been inserted.
    db::Transaction tx(c);
    const int id = db::insertRowReturningId(c, u"User"_s,
                                     merged({{u"Name"_s, name},
                                             {u"Username"_s, name},
                                             {u"Password"_s, u"secret"_s},
                                             {u"Type"_s, type},
                                             {u"Inactive"_s, 0},
                                             {u"DefaultSalesType"_s, u""_s},
                                             {u"WebPermission"_s, u"None"_s},
                                             {u"DateEntered"_s, core::Clock::today()}},
                                            more));
    for (const QString& permission : permissions) {
        // An invalid value means that no row matched. Checking it here gives an error that names
        // the permission, instead of one about the null that the INSERT below would carry.
        const QVariant pid = db::scalar(c, u"SELECT ID FROM Permission WHERE Name = ?"_s, {permission});
        if (!pid.isValid())
            throw db::Error(u"There is no permission named \"%1\"."_s.arg(permission));
        db::exec(c, u"INSERT INTO UserPermission (UserID, PermissionID) VALUES (?, ?)"_s, {id, pid});
    }
    tx.commit();
    return id;
}

// Sets the stock figures of an item at a location; it does not add to them. Called with 100 on
// hand and then with 40, it leaves 40. ON CONFLICT needs a unique key on Item and Location, which
// also keeps the pair to one row.
void addStock(db::Connection& c, int item, const QString& location, const StockFigures& figures)
{
    db::exec(c,
             u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, ?, ?, ?, ?) "
             "ON CONFLICT (Item, Location) DO UPDATE SET Quantity = excluded.Quantity, "
             "SpokenFor = excluded.SpokenFor, OnOrder = excluded.OnOrder"_s,
             {item, location, figures.onHand, figures.committed, figures.onOrder});
    // The figures just written have no documents behind them. Re-basing takes the resulting
    // differences as the starting point; without it the check would report them as caused by the
    // operation under test. It comes last because it records the rows as they stand at that
    // moment.
    rebaseRunningFigureCheck();
}

// Builds the lines first, since the header holds their totals, then inserts the header and, with
// its new ID, the lines. The order commits nothing in ItemLocation: a test that needs committed
// stock gives it to addStock. An empty list of lines writes a header alone.
int addOrder(db::Connection& c, const QString& customer, const QList<OrderLine>& lines, const Columns& more)
{
    // Read from `more` ahead of the merge below, because the sales type decides the cost of each
    // line. It must fall back to the same "Regular" that the header defaults to, or lines and
    // header would disagree.
    const bool regular = stated(more, u"SalesType"_s, u"Regular"_s).toString().compare(u"Regular"_s, Qt::CaseInsensitive) == 0;
    db::Transaction tx(c);
    QList<Columns> lineRows;
    Money subTotal, totalCost;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const OrderLine& line = lines[i];
        const ItemRow item = loadItem(c, line.item);
        // Regular orders are costed at the landed cost, other sales types at the factory cost. For
        // an item landed at 6.00 with a factory cost of 4.00, a line of 10 yards has a CostExt of
        // 60.00 on a regular order and 40.00 on another.
        const Money cost = regular ? item.landedCost : item.factoryCost;
        // Each line is rounded before it is added, so that SubTotal equals the sum of the stored
        // PriceExt values; rounding the sum alone could differ from it.
        const Money priceExt = line.priceEach.times(Money::fromDouble(line.quantity)).roundedHalfEven();
        const Money costExt = cost.times(Money::fromDouble(line.quantity)).roundedHalfEven();
        subTotal += priceExt;
        totalCost += costExt;
        // Lines are numbered from 1 in the order given, and addShipment finds them by that number.
        // The columns in line.more are put in after the sums are taken: a Quantity or PriceExt
        // stated there changes the row but not its other amounts or the order's totals.
        lineRows << merged({{u"ItemNumber"_s, int(i + 1)},
                              {u"ItemName"_s, item.name},
                              {u"VendorPartNumber"_s, item.vendorPartNumber},
                              {u"ItemDescription"_s, item.description},
                              {u"Quantity"_s, line.quantity},
                              {u"Shipped"_s, 0},
                              {u"PriceEach"_s, money(line.priceEach)},
                              {u"PriceExt"_s, money(priceExt)},
                              {u"WeightEach"_s, item.weight},
                              {u"WeightExt"_s, item.weight * line.quantity},
                              {u"Item"_s, line.item},
                              {u"CostEach"_s, money(cost)},
                              {u"CostExt"_s, money(costExt)},
                              {u"Category"_s, item.category},
                              {u"YardsPerRoll"_s, item.yardsPerRoll},
                              {u"PromiseDate"_s, core::Clock::today()},
                              {u"ExpectedShipDate"_s, core::Clock::today()}},
                             line.more);
    }
    // Total equals SubTotal because freight, miscellaneous, discount and tax default to 0. Stating
    // one of them in `more` does not recalculate Total, which then has to be stated too. The
    // default Location is a fixed name, so a test that keeps stock elsewhere states its own.
    const int id = db::insertRowReturningId(c, u"Orders"_s,
                                     merged({{u"Status"_s, u"Open"_s},
                                             {u"EnteredBy"_s, QString::fromLatin1(FixtureUser)},
                                             {u"EnteredDate"_s, core::Clock::now()},
                                             {u"EditedBy"_s, QString::fromLatin1(FixtureUser)},
                                             {u"EditedDate"_s, core::Clock::now()},
                                             {u"Customer"_s, customer},
                                             {u"Location"_s, u"VQP - MS"_s},
                                             {u"OrderNumber"_s, u""_s},
                                             {u"SalesType"_s, u"Regular"_s},
                                             {u"SalesRep"_s, 34},
                                             {u"OrderDate"_s, core::Clock::today()},
                                             {u"ShipDate"_s, u""_s},
                                             {u"RequestedShipDate"_s, core::Clock::today()},
                                             {u"OrderType"_s, u"REGULAR"_s},
                                             {u"ShipTo"_s, customer},
                                             {u"BillTo"_s, customer},
                                             {u"FreightTerms"_s, u"Prepay"_s},
                                             {u"DateAdded"_s, core::Clock::today()},
                                             {u"ShipMethod"_s, u""_s},
                                             {u"Freight"_s, 0},
                                             {u"Miscellaneous"_s, 0},
                                             {u"DiscountPercent"_s, 0},
                                             {u"TaxPercent"_s, 0},
                                             {u"SubTotal"_s, money(subTotal)},
                                             {u"Total"_s, money(subTotal)},
                                             {u"Memo"_s, u""_s},
                                             {u"TotalCost"_s, money(totalCost)},
                                             {u"DirectSale"_s, 0}},
                                            more));
    for (Columns& row : lineRows) {
        // The order's ID exists only once the header is inserted, so it is added to the prepared
        // rows here.
        row.prepend({u"OrderID"_s, id});
        db::insertRow(c, u"OrderItems"_s, row);
    }
    tx.commit();
    rebaseRunningFigureCheck();
    return id;
}

// Writes a roll that is received, not shipped and not deleted, unless `more` says otherwise. The
// stock on hand is not raised by its yards; a test that wants the two to agree also calls
// addStock.
int addRoll(db::Connection& c, int item, double yards, const QString& location, const Columns& more)
{
    const ItemRow row = loadItem(c, item);
    db::Transaction tx(c);
    // Kept in a variable because the test for a purchase order below must see the final values,
    // whether they come from the defaults or from `more`.
    Columns columns = merged({{u"ItemID"_s, item},
                                             {u"ItemName"_s, row.name},
                                             {u"Description"_s, row.description},
                                             {u"CategoryName"_s, row.category},
                                             {u"Vendor"_s, row.vendor},
                                             {u"VendorPartNumber"_s, row.vendorPartNumber},
                                             {u"Weight"_s, row.weight},
                                             {u"CostPerYard"_s, money(row.landedCost)},
                                             {u"Yards"_s, yards},
                                             {u"ReceiverNumber"_s, u""_s},
                                             {u"POID"_s, 0},
                                             {u"PORow"_s, 0},
                                             {u"Location"_s, location},
                                             {u"PrintedDate"_s, core::Clock::now()},
                                             {u"PrintedBy"_s, QString::fromLatin1(FixtureUser)},
                                             {u"Received"_s, 1},
                                             {u"ReceivedDate"_s, core::Clock::now()},
                                             {u"ReceivedBy"_s, QString::fromLatin1(FixtureUser)},
                                             {u"Shipped"_s, 0},
                                             {u"Deleted"_s, 0}},
                                            more);
    // Received on a purchase order: its receipt took in its yards.
    if (stated(columns, u"Received"_s, 0).toInt() == 1 && stated(columns, u"POID"_s, 0).toInt() != 0
        && !stated(more, u"ReceivedYards"_s, {}).isValid())
        columns.append({u"ReceivedYards"_s, yards});
    // ReceivedYards is the `yards` argument, not a Yards stated in `more`. A roll of 50 yards with
    // POID 7 gets 50, and still 50 when `more` sets Yards to 30, as for a roll cut after receipt.
    // With the default POID of 0 the column is left out.
    const int id = db::insertRowReturningId(c, u"RollSN"_s, columns);
    // A roll's ALU is its own serial number as text.
    if (!stated(more, u"ALU"_s, {}).isValid())
        db::exec(c, u"UPDATE RollSN SET ALU = ? WHERE ID = ?"_s, {QString::number(id), id});
    tx.commit();
    return id;
}


// Customer and Location come from the order, as the shipment's defaults. Neither
// OrderItems.Shipped nor the stock is changed: a test that needs shipped yards on the order states
// Shipped in the order line's own columns.
int addShipment(db::Connection& c, int orderId, const QList<ShipmentLine>& lines, const Columns& more)
{
    db::Query order(c, u"SELECT Customer, Location FROM Orders WHERE ID = ?"_s);
    order.exec({orderId});
    if (!order.next())
        throw db::Error(u"There is no order %1."_s.arg(orderId));
    db::Transaction tx(c);
    // The shipment is marked invoiced by default, but no Invoice row is written; addInvoice makes
    // one. For a shipment still to be invoiced, state Invoiced as 0 in `more`.
    const int id = db::insertRowReturningId(c, u"Shipment"_s,
                                     merged({{u"OrderID"_s, orderId},
                                             {u"Customer"_s, order.text(u"Customer"_s)},
                                             {u"EnteredBy"_s, QString::fromLatin1(FixtureUser)},
                                             {u"ShipDate"_s, core::Clock::today()},
                                             {u"Freight"_s, 0},
                                             {u"Miscellaneous"_s, 0},
                                             {u"Location"_s, order.text(u"Location"_s)},
                                             {u"ShipMethod"_s, u""_s},
                                             {u"TaxPercent"_s, 0},
                                             {u"DiscountPercent"_s, 0},
                                             {u"Skids"_s, u""_s},
                                             {u"Revision"_s, 0},
                                             {u"Invoiced"_s, 1},
                                             {u"InvoiceDate"_s, core::Clock::today()}},
                                            more));
    for (const ShipmentLine& line : lines) {
        // The line is looked up by its number within the order, the ItemNumber that addOrder
        // counts from 1.
        db::Query ol(c, u"SELECT Item, ItemName, CostEach FROM OrderItems WHERE OrderID = ? AND ItemNumber = ?"_s);
        ol.exec({orderId, line.orderLine});
        // A number that is not on the order does not throw. The shipment line is still written,
        // with a null Item, an empty name and no cost, which lets a test arrange a shipment line
        // without an order line.
        const bool found = ol.next();
        const Money costExt = found ? ol.money(u"CostEach"_s).times(Money::fromDouble(line.quantity)).roundedHalfEven() : Money();
        db::insertRow(c, u"ShipmentItems"_s,
               {{u"ShipmentID"_s, id},
                {u"OrderID"_s, orderId},
                {u"OrderLineItem"_s, line.orderLine},
                {u"Item"_s, found ? ol.value(u"Item"_s) : QVariant()},
                {u"ItemName"_s, found ? ol.text(u"ItemName"_s) : QString()},
                {u"Qty"_s, line.quantity},
                {u"CostExt"_s, money(costExt)}});
        // Each entry is a number of rolls and the yards on each. They are stored beside Qty
        // without being compared with it: 2 rolls of 50 under a quantity of 90 are written as
        // given. No RollNumber is set, so these rows name no serial-numbered roll.
        for (const auto& [rolls, yardsPerRoll] : line.rolls)
            db::insertRow(c, u"ShipmentItemsDetail"_s,
                   {{u"ShipmentID"_s, id},
                    {u"OrderID"_s, orderId},
                    {u"OrderLineItem"_s, line.orderLine},
                    {u"Rolls"_s, rolls},
                    {u"YardsPerRoll"_s, yardsPerRoll}});
    }
    tx.commit();
    rebaseRunningFigureCheck();
    return id;
}

// Takes the order and customer from the shipment, but none of its amounts: Subtotal, Total and
// TotalCost are 0 until stated. The shipment itself is not updated.
int addInvoice(db::Connection& c, int shipmentId, const Columns& more)
{
    db::Query s(c, u"SELECT OrderID, Customer FROM Shipment WHERE ID = ?"_s);
    s.exec({shipmentId});
    if (!s.next())
        throw db::Error(u"There is no shipment %1."_s.arg(shipmentId));
    // DueDate is 30 days from today whatever else is stated. An invoice with an earlier
    // InvoiceDate or with TermDueDays of 60 needs its own DueDate in `more`.
    return int(db::insertRowReturningId(c, u"Invoice"_s,
                             merged({{u"Shipment"_s, shipmentId},
                                     {u"OrderID"_s, s.value(u"OrderID"_s)},
                                     {u"Customer"_s, s.text(u"Customer"_s)},
                                     {u"InvoiceDate"_s, core::Clock::today()},
                                     {u"DueDate"_s, core::Clock::today().addDays(30)},
                                     {u"TermName"_s, u"Net 30"_s},
                                     {u"TermDueDays"_s, 30},
                                     {u"TermDiscountDays"_s, 0},
                                     {u"TermDiscount"_s, 0},
                                     {u"Freight"_s, 0},
                                     {u"Miscellaneous"_s, 0},
                                     {u"Tax"_s, 0},
                                     {u"Discount"_s, 0},
                                     {u"Subtotal"_s, 0},
                                     {u"Total"_s, 0},
                                     {u"TotalCost"_s, 0},
                                     {u"Revision"_s, 0},
                                     {u"Printed"_s, 0}},
                                    more)));
}

// Writes a receipt and one payment that applies its whole amount to the invoice. The invoice must
// exist, as the customer of both rows is read from it; its own row is not changed.
int addPayment(db::Connection& c, int invoiceId, Money amount, Money adjustment, const QDate& day, const Columns& more)
{
    // A default-constructed QDate is invalid and stands for today. Both rows use the one date.
    const QDate on = day.isValid() ? day : core::Clock::today();
    const QString customer = db::scalar(c, u"SELECT Customer FROM Invoice WHERE ID = ?"_s, {invoiceId}).toString();
    db::Transaction tx(c);
    // Inserted first because the payment refers to it by ID. `more` does not reach this row: an
    // Amount stated there changes the payment alone, and the receipt keeps the argument. The
    // adjustment too is held on the payment only.
    const int receipt = db::insertRowReturningId(c, u"ReceivePayment"_s,
                                          {{u"Customer"_s, customer},
                                           {u"PaymentDate"_s, on},
                                           {u"Amount"_s, money(amount)},
                                           {u"PaymentMethod"_s, u"Check"_s},
                                           {u"ReferenceNumber"_s, u"1001"_s},
                                           {u"Note"_s, u""_s},
                                           {u"EnteredBy"_s, QString::fromLatin1(FixtureUser)},
                                           {u"EnteredDate"_s, core::Clock::now()}});
    const int id = int(db::insertRowReturningId(c, u"Payments"_s,
                                     merged({{u"ReceivePaymentID"_s, receipt},
                                             {u"Invoice"_s, invoiceId},
                                             {u"Amount"_s, money(amount)},
                                             {u"EntryDate"_s, on},
                                             {u"Adjustment"_s, money(adjustment)},
                                             {u"Method"_s, u"Check"_s},
                                             {u"CheckNum"_s, u"1001"_s},
                                             {u"Customer"_s, customer},
                                             {u"EnteredBy"_s, QString::fromLatin1(FixtureUser)}},
                                            more)));
    tx.commit();
    return id;
}

// Works as addOrder does: lines and sums first, then the header, then the lines under its number.
// Nothing is added to the stock on order, so a test that needs it calls addStock with the figure.
int addPurchaseOrder(db::Connection& c, const QString& location, const QList<PurchaseLine>& lines, const Columns& more)
{
    db::Transaction tx(c);
    QList<Columns> lineRows;
    Money subTotal;
    double totalWeight = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ItemRow item = loadItem(c, lines[i].item);
        // The price is the item's landed cost. A PriceEach stated for the line replaces the stored
        // price only; PriceExt and the order's SubTotal still come from the landed cost.
        const Money priceExt = item.landedCost.times(Money::fromDouble(lines[i].quantity)).roundedHalfEven();
        subTotal += priceExt;
        totalWeight += item.weight * lines[i].quantity;
        lineRows << merged({{u"ItemNumber"_s, int(i + 1)},
                            {u"ItemName"_s, item.name},
                            {u"VendorPartNumber"_s, item.vendorPartNumber},
                            {u"Quantity"_s, lines[i].quantity},
                            {u"Received"_s, 0},
                            {u"PriceEach"_s, money(item.landedCost)},
                            {u"PriceExt"_s, money(priceExt)},
                            {u"WeightEach"_s, item.weight},
                            {u"WeightExt"_s, item.weight * lines[i].quantity},
                            {u"Item"_s, lines[i].item}},
                           lines[i].more);
    }
    const Columns header = merged({{u"Status"_s, u"Open"_s},
                                   {u"Vendor"_s, u"Other"_s},
                                   {u"PODate"_s, core::Clock::today()},
                                   {u"ETA"_s, u""_s},
                                   {u"ShipToLocation"_s, location},
                                   {u"Freight"_s, 0},
                                   {u"Misc"_s, 0},
                                   {u"SubTotal"_s, money(subTotal)},
                                   {u"Total"_s, money(subTotal)},
                                   {u"TotalWeight"_s, totalWeight},
                                   {u"EntryDate"_s, core::Clock::today()},
                                   {u"EnteredBy"_s, QString::fromLatin1(FixtureUser)}},
                                  more);
    // The key of this table is the column PO, so it is named for the insert to return it; the
    // other builders rely on the default key column.
    const int po = int(db::insertRowReturningId(c, u"PurchaseOrder"_s, header, u"PO"_s));
    for (Columns& row : lineRows) {
        row.prepend({u"PO"_s, po});
        db::insertRow(c, u"PurchaseOrderItems"_s, row);
    }
    tx.commit();
    rebaseRunningFigureCheck();
    return po;
}

// Records one receipt in the history and leaves PurchaseOrderItems.Received and the stock as they
// were. A test that needs the line to show received yards states Received when it builds the
// purchase order.
void addReceipt(db::Connection& c, int po, int line, double quantity, const QDate& day, int count)
{
    db::Query l(c, u"SELECT Item, ItemName FROM PurchaseOrderItems WHERE PO = ? AND ItemNumber = ?"_s);
    l.exec({po, line});
    // Unlike a shipment line, a receipt must have its purchase order line, as its item and name
    // are copied from there.
    if (!l.next())
        throw db::Error(u"Purchase order %1 has no line %2."_s.arg(po).arg(line));
    db::insertRow(c, u"PurchaseOrderReceiptHistory"_s,
           {{u"PO"_s, po},
            {u"ReceiptDate"_s, day.isValid() ? day : core::Clock::today()},
            {u"PODateCount"_s, count},
            {u"ItemNumber"_s, line},
            {u"ItemName"_s, l.text(u"ItemName"_s)},
            {u"Item"_s, l.value(u"Item"_s)},
            {u"Received"_s, quantity},
            {u"ReceiverNumber"_s, u""_s}});
    rebaseRunningFigureCheck();
}

} // namespace testing_support
