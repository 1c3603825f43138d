// selvage-bench-order: times the sales order save and opening through the
// order rules against the bare statements they need, run in the same
// session on a generated business.
//
//   selvage-bench-order [--scale F] [--runs N] [--lines N,M] [--fresh] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 7); medians are printed
//     --lines    the orders' sizes, each timed in turn (default 3,100)
//     --fresh    empty the database and generate again
//
// Timed, for an order of each size: saving it new (the order row, the
// lines, the reservation of each line with its log row, the status and the
// invoices); saving it again with every tenth quantity changed (the row
// written over its version, the lines rewritten, a movement each); opening
// it (the order with its rep and customer, the down payment, the lines for
// the grid and for the snapshot). Each floor runs the same statements bare:
// prepared once, values bound and rows stepped through without the records.
// The saves have a second floor, the least statements they need: the lines
// in one statement (saved again: only the lines changed, written in place),
// the stock rows changed by one and logged by another, the order's lock,
// status and invoices as before. Each save is held to the faster of its two
// floors (BenchTiming.h: twoFloorsLine). The grid fill is timed apart. The
// goals: each within 1.5 times its mirror, and each save within twice the
// faster floor, on both engines.
//
// Every save and floor is timed as the clerk waits for it: with its commit,
// and on SQLite the copy of its pages from the log into the database that
// one of the clerk's commits pays for every few saves (timedCommitted).

#include "BarePostings.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "ledger/StockLedger.h"
#include "orders/OrderLineGrid.h"
#include "orders/rules/OrderRecord.h"
#include "orders/rules/OrderSave.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QSqlQuery>
#include <vector>

using namespace Qt::StringLiterals;
using bench::By;
using bench::median;
using bench::money;
using bench::Now;
using bench::out;
using bench::runBare;
using bench::settle;
using bench::timed;

namespace {

// A new order of the first customer at the first location, of `lines` lines
// of as many items.
orders::OrderDocument newOrder(db::Connection& c, int lines)
{
    orders::OrderDocument d;
    d.fields.Customer = db::scalar(c, u"SELECT Name FROM Customer ORDER BY ID LIMIT 1"_s).toString();
    d.fields.Location = db::scalar(c, u"SELECT Name FROM Location WHERE InActive = 0 ORDER BY ID LIMIT 1"_s).toString();
    d.fields.FreightTerms = u"Prepay"_s;
    d.fields.Freight = Money();
    d.fields.SalesType = u"Regular"_s;
    d.fields.OrderType = u"REGULAR"_s;
    d.fields.OrderDate = By.today;
    d.fields.RequestedShipDate = By.today;
    d.fields.TaxPercent = Money::fromUnits(65000);
    db::Query q(c, u"SELECT ID, Name, VendorPartNumber, Description, WarehousePrice, Weight, LandedCost, Category, "
                   "YardsPerRoll FROM Item WHERE Inactive <> 1 ORDER BY ID LIMIT ?"_s);
    q.exec({lines});
    int n = 0;
    while (q.next()) {
        orders::OrderLine l;
        l.ItemNumber = ++n;
        l.ItemName = q.text(u"Name"_s);
        l.VendorPartNumber = q.text(u"VendorPartNumber"_s);
        l.ItemDescription = q.text(u"Description"_s);
        l.Quantity = Money::fromWhole(5 + n % 40);
        l.PriceEach = q.money(u"WarehousePrice"_s);
        l.WeightEach = q.money(u"Weight"_s);
        l.Item = q.toInt(u"ID"_s);
        l.CostEach = q.money(u"LandedCost"_s);
        l.Category = q.text(u"Category"_s);
        l.YardsPerRoll = q.optionalMoney(u"YardsPerRoll"_s);
        l.PromiseDate = By.today;
        l.ExpectedShipDate = By.today;
        l.ItemStatus = u"CONFIRMED-IN STOCK"_s;
        d.lines.append(orders::withExtensions(l));
    }
    return d;
}

// The order as the window holds it once opened: loaded, with its snapshot.
orders::OrderDocument opened(db::Connection& c, int id)
{
    const orders::StoredOrder s = *orders::loadOrder(c, id);
    orders::OrderDocument d;
    d.orderId = id;
    d.loadedVersion = s.Version;
    d.fields = s.fields;
    d.lines = orders::loadOrderLines(c, id);
    d.savedLines = orders::loadOrderLines(c, id);
    d.loadedLocation = s.fields.Location;
    if (const auto payment = orders::loadDownPayment(c, id))
        d.downPayment = *payment;
    return d;
}

// ---- the floors: the statements each operation sends, bare ------------------

const QString InsertLine = u"INSERT INTO OrderItems (OrderID, ItemNumber, ItemName, VendorPartNumber, ItemDescription, "
                            "Quantity, Shipped, PriceEach, PriceExt, WeightEach, WeightExt, Item, CostEach, CostExt, "
                            "Category, YardsPerRoll, PromiseDate, ItemStatus, ExpectedShipDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
void bareLines(db::Connection& c, int id, const QList<orders::OrderLine>& lines)
{
    db::exec(c, u"DELETE FROM OrderItems WHERE OrderID = ?"_s, {id});
    db::Query insert(c, InsertLine);
    for (const orders::OrderLine& l : lines)
        insert.exec({id, l.ItemNumber, l.ItemName, l.VendorPartNumber, l.ItemDescription, money(l.Quantity),
                     money(l.Shipped), money(l.PriceEach), money(l.PriceExt), money(l.WeightEach), money(l.WeightExt),
                     l.Item, money(l.CostEach), money(l.CostExt), l.Category,
                     l.YardsPerRoll ? money(*l.YardsPerRoll) : QVariant(), l.PromiseDate, l.ItemStatus,
                     l.ExpectedShipDate});
}

void bareMovements(db::Connection& c, int id, const QString& location, const QList<std::pair<int, Money>>& changes)
{
    db::Query post(c, bench::PostStock);
    db::Query log(c, bench::LogStock);
    const QString notes = u"Order %1 Edit"_s.arg(id);
    for (const auto& [item, change] : changes) {
        post.exec({item, location, money(Money()), money(change), money(Money())});
        log.exec({By.today, QString::number(item), location, QVariant(), money(change), QVariant(), notes, By.user,
                  QVariant()});
    }
}

// The status and the invoices: what the status rule reads and writes.
void bareStatusAndInvoices(db::Connection& c, int id)
{
    bench::bareOrderStatus(c, id);
    db::exists(c, u"SELECT ID FROM Invoice WHERE OrderID = ?"_s, {id});
}

QList<std::pair<int, Money>> reservations(const orders::OrderDocument& d)
{
    QList<std::pair<int, Money>> out;
    for (const orders::OrderLine& l : d.lines)
        out.append({l.Item, l.Quantity});
    return out;
}

// The order row of a new order, bare: its ID.
int insertOrder(db::Connection& c, const orders::OrderDocument& d)
{
    return int(db::insertReturningId(
        c, u"INSERT INTO Orders (Status, EnteredBy, EnteredDate, EditedBy, EditedDate, Customer, Location, SalesType, "
           "OrderDate, ShipDate, RequestedShipDate, OrderType, FreightTerms, DateAdded, Freight, Miscellaneous, "
           "DiscountPercent, TaxPercent, SubTotal, Total, Memo, Memo2, InvoiceMemo, TotalCost, DirectSale, ShipFrom, "
           "ShipFromAddress, ShipFromCity, ShipFromState, ShipFromZip) VALUES ('Open', ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, "
           "?, ?, 0, 0, 0, 0, 0, 0, '', '', '', 0, 0, '', '', '', '', '')"_s,
        {By.user, Now, By.user, Now, d.fields.Customer, d.fields.Location, d.fields.SalesType, By.today, By.today,
         d.fields.OrderType, d.fields.FreightTerms, By.today}));
}

// A stored order locked and its row written over its version, bare.
void lockAndUpdateOrder(db::Connection& c, const orders::OrderDocument& d)
{
    db::Query lock(c, c.dialect().isPostgres() ? u"SELECT Version FROM Orders WHERE ID = ? FOR UPDATE"_s
                                               : u"SELECT Version FROM Orders WHERE ID = ?"_s);
    lock.exec({*d.orderId});
    lock.next();
    db::exec(c, u"UPDATE Orders SET Status = 'Open', EditedBy = ?, EditedDate = ?, Customer = ?, Location = ?, "
                "SalesType = ?, OrderDate = ?, ShipDate = '', RequestedShipDate = ?, OrderType = ?, FreightTerms = ?, "
                "DateAdded = ?, Freight = 0, Miscellaneous = 0, DiscountPercent = 0, TaxPercent = 0, SubTotal = 0, "
                "Total = 0, Memo = '', Memo2 = '', InvoiceMemo = '', TotalCost = 0, ShipFrom = '', ShipFromAddress = '', "
                "ShipFromCity = '', ShipFromState = '', ShipFromZip = '', Version = Version + 1 "
                "WHERE ID = ? AND Version = ?"_s,
             {By.user, Now, d.fields.Customer, d.fields.Location, d.fields.SalesType, By.today, By.today,
              d.fields.OrderType, d.fields.FreightTerms, By.today, *d.orderId, d.loadedVersion});
}

void bareNewSave(db::Connection& c, const orders::OrderDocument& d)
{
    db::Transaction tx(c);
    const int id = insertOrder(c, d);
    bareLines(c, id, d.lines);
    bareMovements(c, id, d.fields.Location, reservations(d));
    bareStatusAndInvoices(c, id);
    tx.commit();
}

void bareResave(db::Connection& c, const orders::OrderDocument& d, const QList<std::pair<int, Money>>& changes)
{
    db::Transaction tx(c);
    lockAndUpdateOrder(c, d);
    bareLines(c, *d.orderId, d.lines);
    bareMovements(c, *d.orderId, d.fields.Location, changes);
    bareStatusAndInvoices(c, *d.orderId);
    tx.commit();
}

void bareOpen(db::Connection& c, int id)
{
    const db::BoundStatement lines{u"SELECT ItemNumber, ItemName, VendorPartNumber, ItemDescription, Quantity, Shipped, "
                                   "PriceEach, WeightEach, Item, CostEach, CostExt, Category, YardsPerRoll, PromiseDate, "
                                   "ItemStatus, ExpectedShipDate FROM OrderItems WHERE OrderID = ? ORDER BY ItemNumber"_s,
                                   {id}};
    runBare(c, {u"SELECT o.*, u.Name AS UserName, cu.RetainItemPrice FROM Orders o "
                "LEFT JOIN \"user\" u ON u.ID = o.SalesRep LEFT JOIN Customer cu ON cu.Name = o.Customer "
                "WHERE o.ID = ?"_s,
                {id}});
    runBare(c, {u"SELECT ID, Amount, PaymentMethod, CheckNo FROM SODownPayment WHERE OrderID = ? ORDER BY ID LIMIT 1"_s,
                {id}});
    runBare(c, lines); // the grid's
    runBare(c, lines); // the snapshot's
}

// ---- the set-based floor: one statement a table and kind of change ---------

const QStringList LineColumns{u"OrderID"_s,   u"ItemNumber"_s, u"ItemName"_s,   u"VendorPartNumber"_s, u"ItemDescription"_s,
                              u"Quantity"_s,  u"Shipped"_s,    u"PriceEach"_s,  u"PriceExt"_s,         u"WeightEach"_s,
                              u"WeightExt"_s, u"Item"_s,       u"CostEach"_s,   u"CostExt"_s,          u"Category"_s,
                              u"YardsPerRoll"_s, u"PromiseDate"_s, u"ItemStatus"_s, u"ExpectedShipDate"_s};

void setLines(db::Connection& c, int id, const QList<orders::OrderLine>& lines)
{
    QVariantList v;
    for (const orders::OrderLine& l : lines)
        v << id << l.ItemNumber << l.ItemName << l.VendorPartNumber << l.ItemDescription << money(l.Quantity)
          << money(l.Shipped) << money(l.PriceEach) << money(l.PriceExt) << money(l.WeightEach) << money(l.WeightExt)
          << l.Item << money(l.CostEach) << money(l.CostExt) << l.Category
          << (l.YardsPerRoll ? money(*l.YardsPerRoll) : QVariant()) << l.PromiseDate << l.ItemStatus << l.ExpectedShipDate;
    bench::bareInsertRows(c, u"OrderItems"_s, LineColumns, v);
}

void setMovements(db::Connection& c, int id, bool newOrder, const QString& location,
                  const QList<std::pair<int, Money>>& changes)
{
    QList<ledger::StockMovement> moves;
    for (const auto& [item, change] : changes)
        moves.append({.item = item, .location = location, .committed = change,
                      .notes = ledger::ledgerNotes::order(id, newOrder)});
    bench::bareLockStock(c, moves);
    bench::bareSetStock(c, moves);
}

void setNewSave(db::Connection& c, const orders::OrderDocument& d)
{
    db::Transaction tx(c);
    const int id = insertOrder(c, d);
    setLines(c, id, d.lines);
    setMovements(c, id, true, d.fields.Location, reservations(d));
    bareStatusAndInvoices(c, id);
    tx.commit();
}

// The lines whose quantity changed written in place, the others left as
// they are: one statement, the new figures of each bound.
void setChangedLines(db::Connection& c, int id, const QList<orders::OrderLine>& changed)
{
    db::BoundStatement s{u"WITH v(n, q, p, w, x) AS (VALUES "_s, {}};
    for (qsizetype i = 0; i < changed.size(); ++i) {
        const orders::OrderLine& l = changed[i];
        s += db::BoundStatement{(i ? u", "_s : QString())
                                    + u"(CAST(? AS INTEGER), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), "
                                      "CAST(? AS NUMERIC))"_s,
                                {l.ItemNumber, money(l.Quantity), money(l.PriceExt), money(l.WeightExt), money(l.CostExt)}};
    }
    s += db::BoundStatement{u") UPDATE OrderItems SET Quantity = v.q, PriceExt = v.p, WeightExt = v.w, CostExt = v.x "
                            "FROM v WHERE OrderItems.OrderID = ? AND OrderItems.ItemNumber = v.n"_s,
                            {id}};
    QSqlQuery q(c.database());
    bench::execBare(c, q, s);
}

void setResave(db::Connection& c, const orders::OrderDocument& d, const QList<orders::OrderLine>& changedLines,
               const QList<std::pair<int, Money>>& changes)
{
    db::Transaction tx(c);
    lockAndUpdateOrder(c, d);
    setChangedLines(c, *d.orderId, changedLines);
    setMovements(c, *d.orderId, false, d.fields.Location, changes);
    bareStatusAndInvoices(c, *d.orderId);
    tx.commit();
}

void report(const char* what, const std::vector<double>& rule, const std::vector<double>& floor)
{
    out << bench::ratioLine(what, rule, floor) << Qt::endl;
}

void report(const char* what, const std::vector<double>& rule, const std::vector<double>& floor,
            const std::vector<double>& setBased)
{
    out << bench::twoFloorsLine(what, rule, floor, setBased) << Qt::endl;
}

// The order of `lines` lines saved, saved again and opened, each against its floors.
void timeOrder(db::Connection& c, int lines, int runs)
{
    const orders::OrderDocument order = newOrder(c, lines);
    out << "lines per order: " << order.lines.size() << "   (load " << bench::loadAverage() << ")" << Qt::endl;
    // Warm every path once.
    orders::saveOrder(c, order, By, Now);
    bareNewSave(c, order);
    setNewSave(c, order);

    std::vector<double> save, saveFloor, saveSet, saveCpu, resave, resaveFloor, resaveSet, open, openFloor, gridFill;
    grid::Grid grid;
    int changedLines = 0;
    for (int r = 0; r < runs; ++r) {
        int id = 0;
        bench::alternating(
            r,
            [&] {
                settle(c);
                const double before = bench::workCpuSeconds(c);
                save.push_back(bench::timedCommitted(c, [&] { id = orders::saveOrder(c, order, By, Now).orderId; }));
                saveCpu.push_back(bench::workCpuSeconds(c) - before);
            },
            [&] {
                settle(c);
                saveFloor.push_back(bench::timedCommitted(c, [&] { bareNewSave(c, order); }));
                settle(c);
                saveSet.push_back(bench::timedCommitted(c, [&] { setNewSave(c, order); }));
            });

        // Opened, and every tenth quantity raised by a yard.
        QList<std::pair<int, Money>> changes;
        QList<orders::OrderLine> raised;
        auto changed = [&] {
            orders::OrderDocument d = opened(c, id);
            changes.clear();
            raised.clear();
            for (qsizetype k = 0; k < d.lines.size(); k += 10) {
                d.lines[k].Quantity += Money::fromWhole(1);
                d.lines[k] = orders::withExtensions(d.lines[k]);
                changes.append({d.lines[k].Item, Money::fromWhole(1)});
                raised.append(d.lines[k]);
            }
            changedLines = int(changes.size());
            return d;
        };
        bench::alternating(
            r,
            [&] {
                const orders::OrderDocument again = changed();
                settle(c);
                resave.push_back(bench::timedCommitted(c, [&] { orders::saveOrder(c, again, By, Now); }));
            },
            [&] {
                const orders::OrderDocument bare = changed();
                settle(c);
                resaveFloor.push_back(bench::timedCommitted(c, [&] { bareResave(c, bare, changes); }));
                const orders::OrderDocument set = changed();
                settle(c);
                resaveSet.push_back(bench::timedCommitted(c, [&] { setResave(c, set, raised, changes); }));
            });

        QList<orders::OrderLine> shown;
        bench::alternating(
            r,
            [&] {
                open.push_back(timed([&] {
                    const orders::OrderDocument d = opened(c, id);
                    shown = d.lines;
                }));
            },
            [&] { openFloor.push_back(timed([&] { bareOpen(c, id); })); });
        gridFill.push_back(timed([&] { orders::fillLineGrid(grid, shown); }));
    }
    report("save a new order", save, saveFloor, saveSet);
    report(qPrintable(u"save it, %1 changed"_s.arg(changedLines)), resave, resaveFloor, resaveSet);
    report("open it", open, openFloor);
    out << QStringLiteral("new order saved: median %1 s, processor %2 s (this process and a local server's)")
               .arg(median(save), 0, 'f', 4)
               .arg(median(saveCpu), 0, 'f', 4)
        << Qt::endl;
    out << QStringLiteral("grid fill of %1 lines   %2 ms (apart)").arg(lines).arg(median(gridFill) * 1000, 8, 'f', 2)
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    bench::showOffscreen();
    QApplication app(argc, argv);
    const QCommandLineOption sizes(u"lines"_s, u"The orders' sizes, comma-separated."_s, u"N,M"_s, u"3,100"_s);
    const bench::GeneratedBench generated(app, "7", {sizes});
    return generated.run([&](db::Connection& c) {
        for (const QString& size : generated.value(sizes).split(u',', Qt::SkipEmptyParts))
            timeOrder(c, std::max(1, size.toInt()), generated.runs());
        out << "goal: each ratio to the mirror at most 1.5, each save's to the faster floor at most 2" << Qt::endl;
        return 0;
    });
}
