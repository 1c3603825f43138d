// selvage-bench-shipment: times the save of a new shipment of scanned rolls
// through the shipment rules against the bare statements it sends, run in
// the same session on a generated business.
//
//   selvage-bench-shipment [--scale F] [--runs N] [--rolls N,M] [--fresh] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 7); medians are printed
//     --rolls    the shipments' sizes, each timed in turn: the first N scans
//                of the order (default 3,100)
//     --fresh    empty the database and generate again
//
// Timed: saving a new shipment of the open order with the most scans over
// the fewest lines (a big order of 200 lines; its scans, 300 at full size,
// the first N of them loaded under a few of its lines): the shipment row, its lines and roll entries, every roll marked
// shipped and its scan deleted, every line's shipped yards and status, the
// stock movements with their log rows, the ship date, the invoice, a pending
// down payment received, the order's status, after the order, its lines and
// the rolls are locked and read again. The floor runs the same statements
// bare: prepared once each, values bound, one transaction.
// A second floor is the least statements the save needs: the order locked
// and the rolls read again as a set, one statement a table and kind of
// change (the rolls and their scans by their serials bound as one value,
// the order's lines by one statement of rows of values), the invoice, down
// payment and status as before.
// Between rounds, untimed, the rolls, scans and down payments are put back.
// Every save and floor is timed as the clerk waits for it: with its commit,
// and on SQLite the copy of its pages from the log into the database that
// one of the clerk's commits pays for every few saves (timedCommitted).
// The goals: within 1.5 times the floor and twice the set-based floor, on
// both engines.

#include "BarePostings.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "ledger/InvoiceTotals.h"
#include "ledger/StockLedger.h"
#include "orders/rules/OrderLine.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/RowLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Dates.h"
#include "shipping/rules/RollScans.h"
#include "shipping/rules/ShipmentOrder.h"
#include "shipping/rules/ShipmentSave.h"

#include <QCoreApplication>
#include <vector>

using namespace Qt::StringLiterals;
using namespace shipping;
using bench::By;
using bench::money;
using bench::Now;
using bench::out;
using bench::settle;

namespace {

// The open order with the most undeleted scans, over the fewest lines.
int scannedOrder(db::Connection& c)
{
    return db::scalar(c, u"SELECT OrderID FROM BCScanShipment WHERE Deleted = 0 GROUP BY OrderID "
                         "ORDER BY COUNT(*) DESC, COUNT(DISTINCT OrderRow), OrderID LIMIT 1"_s)
        .toInt();
}

// The shipment as the window holds it once the order is chosen and its
// scans loaded, shipped from the order's location with its header.
ShipmentDocument shipment(db::Connection& c, int orderId, int rolls)
{
    const ShipmentOrder order = *loadShipmentOrder(c, orderId);
    ShipmentLines l;
    l.fill(loadOrderLineRows(c, orderId));
    l.loadScans(loadOrderScans(c, orderId).mid(0, rolls));
    const ShipmentTotals t = l.updateTotals({.discountPercent = order.DiscountPercent.value_or(Money()),
                                             .taxPercent = order.TaxPercent.value_or(Money())});
    ShipmentDocument d;
    d.orderId = orderId;
    ShipmentFields& f = d.fields;
    f.Customer = order.Customer;
    f.ShipDate = By.today;
    f.Freight = Money();
    f.Miscellaneous = Money();
    f.Location = order.Location;
    f.ShipMethod = order.ShipMethod;
    f.ShipTo = order.ShipTo;
    f.ShipToCity = order.ShipToCity;
    f.ShipToState = order.ShipToState;
    f.BillTo = order.BillTo;
    f.BillToCity = order.BillToCity;
    f.BillToState = order.BillToState;
    f.TaxPercent = order.TaxPercent.value_or(Money());
    f.DiscountPercent = order.DiscountPercent.value_or(Money());
    f.SubTotal = t.subtotal;
    f.Total = t.total;
    f.Weight = t.weight;
    f.TotalCost = t.totalCost;
    d.rows = l.rows;
    d.serials = l.serials;
    return d;
}

// Untimed, between rounds: the rolls on hand again, their scans and the
// order's down payments pending again.
void putBack(db::Connection& c, const ShipmentDocument& d)
{
    db::Transaction tx(c);
    db::Query roll(c, u"UPDATE RollSN SET Shipped = 0, ShipmentID = NULL, ShipDate = NULL WHERE ID = ?"_s);
    db::Query scan(c, u"UPDATE BCScanShipment SET Deleted = 0 WHERE SN = ? AND OrderID = ?"_s);
    for (qint64 serial : d.serials) {
        roll.exec({serial});
        scan.exec({serial, *d.orderId});
    }
    db::exec(c, u"UPDATE SODownPayment SET MovedToPayment = 0 WHERE OrderID = ?"_s, {*d.orderId});
    tx.commit();
}

// ---- the floor: the statements the save sends, bare -------------------------

// The shipment row, bare: its ID.
int insertShipment(db::Connection& c, const ShipmentDocument& d)
{
    const ShipmentFields& f = d.fields;
    const int order = *d.orderId;
    return int(db::insertReturningId(
        c, u"INSERT INTO Shipment (OrderID, Customer, EnteredBy, ShipDate, Freight, Miscellaneous, Location, ShipMethod, "
           "ShipTo, ShipToCity, ShipToState, BillTo, BillToCity, BillToState, TaxPercent, DiscountPercent, SubTotal, "
           "Total, Weight, TotalCost, Skids, Revision) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
           "?, '', 0)"_s,
        {order, f.Customer, By.user, f.ShipDate, money(*f.Freight), money(*f.Miscellaneous), f.Location, f.ShipMethod,
         f.ShipTo, f.ShipToCity, f.ShipToState, f.BillTo, f.BillToCity, f.BillToState, money(*f.TaxPercent),
         money(*f.DiscountPercent), money(*f.SubTotal), money(*f.Total), money(*f.Weight), money(*f.TotalCost)}));
}

// The invoice of shipment `id` and a pending down payment received, bare.
void bareInvoiceAndPayment(db::Connection& c, const ShipmentDocument& d, int id)
{
    const ShipmentFields& f = d.fields;
    const int order = *d.orderId;
    db::Query terms(c, u"SELECT Term.Name, Term.DueDays, Term.DiscountDays, Term.Discount FROM Orders "
                       "LEFT JOIN Term ON Orders.Terms = Term.Name WHERE Orders.ID = ?"_s);
    terms.exec({order});
    terms.next();
    const int dueDays = terms.toInt(u"DueDays"_s);
    db::scalar(c, u"SELECT ID FROM Invoice WHERE Shipment = ? ORDER BY ID LIMIT 1"_s, {id});
    const Money subtotal = f.SubTotal->roundedHalfAwayFromZero();
    const int invoice = int(db::insertReturningId(
        c, u"INSERT INTO Invoice (InvoiceDate, DueDate, Freight, Miscellaneous, Tax, Discount, Subtotal, Total, Shipment, "
           "Customer, TermName, TermDueDays, TermDiscountDays, TermDiscount, OrderID, MemoField, TotalCost, Revision, "
           "Printed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"_s,
        {f.ShipDate, f.ShipDate.addDays(dueDays), money(*f.Freight), money(*f.Miscellaneous), money(*f.TaxPercent),
         money(*f.DiscountPercent), money(subtotal),
         money(ledger::invoiceTotal({.subtotal = subtotal,
                                     .freight = *f.Freight,
                                     .miscellaneous = *f.Miscellaneous,
                                     .discountPercent = *f.DiscountPercent,
                                     .taxPercent = *f.TaxPercent})),
         id, f.Customer, terms.value(0), dueDays, terms.toInt(u"DiscountDays"_s), money(terms.money(u"Discount"_s)),
         order, f.Memo, money(*f.TotalCost)}));
    db::exec(c, u"UPDATE Shipment SET Invoiced = 1, InvoiceDate = ? WHERE ID = ?"_s, {By.today, id});

    const QVariant pending =
        db::scalar(c, u"SELECT MIN(ID) FROM SODownPayment WHERE OrderID = ? AND MovedToPayment = 0"_s, {order});
    if (!pending.isNull()) {
        db::exec(c, u"UPDATE SODownPayment SET MovedToPayment = 1 WHERE ID = ? AND MovedToPayment = 0"_s, {pending});
        db::Query payment(c, u"SELECT Amount, PaymentMethod, CheckNo FROM SODownPayment WHERE ID = ?"_s);
        payment.exec({pending});
        payment.next();
        const QVariant amount = money(payment.money(u"Amount"_s));
        const int receipt = int(db::insertReturningId(
            c, u"INSERT INTO ReceivePayment (EnteredBy, EnteredDate, EditedBy, EditedDate, Customer, PaymentDate, Amount, "
               "PaymentMethod, ReferenceNumber, Note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Downpayment')"_s,
            {By.user, Now, By.user, Now, f.Customer, f.ShipDate, amount, payment.text(u"PaymentMethod"_s),
             payment.text(u"CheckNo"_s)}));
        db::exec(c, u"UPDATE Invoice SET Paid = ROUND(Paid + ?, 4) WHERE ID = ?"_s, {amount, invoice});
        db::exec(c, u"INSERT INTO Payments (ReceivePaymentID, Invoice, Amount, EntryDate, Adjustment, Method, CheckNum, "
                    "Customer, EnteredBy) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?)"_s,
                 {receipt, invoice, amount, f.ShipDate, payment.text(u"PaymentMethod"_s), payment.text(u"CheckNo"_s),
                  f.Customer, By.user});
    }

}

// The stock movements of a new shipment: each line's yards leave the
// shipment's location and the order's commitment at `committedAt`.
QList<ledger::StockMovement> shipmentMoves(const ShipmentDocument& d, const QString& committedAt)
{
    QList<ledger::StockMovement> moves;
    for (const ShipmentRow& r : d.rows) {
        if (!r.isOrderLine() || r.ThisShipment->isZero())
            continue;
        moves.append({.item = *r.Item, .location = d.fields.Location, .onHand = -*r.ThisShipment});
        moves.append({.item = *r.Item, .location = committedAt, .committed = -*r.ThisShipment});
    }
    return moves;
}

void bareSave(db::Connection& c, const ShipmentDocument& d)
{
    const ShipmentFields& f = d.fields;
    const int order = *d.orderId;
    const db::Dialect& dialect = c.dialect();
    const QString keys = u"SELECT ID FROM %1 k"_s.arg(dialect.keyRows());
    const QString lock = db::rowLock(c);
    db::Transaction tx(c);
    // What the save locks and reads again before it writes (ledger::SaveLocks):
    // the order, its lines, the rolls, the stock rows.
    db::Query orderRow(c, u"SELECT ID, Version, Status, Location FROM Orders WHERE ID IN (%1) ORDER BY ID"_s.arg(keys)
                              + lock);
    orderRow.exec({dialect.keyList({order})});
    orderRow.next();
    const QString committedAt = orderRow.text(u"Location"_s);
    bench::runBare(c, {u"SELECT ItemNumber, Item, Quantity, Shipped FROM OrderItems WHERE OrderID = ?"_s, {order}});
    bench::runBare(c, {u"SELECT ID, Received, Shipped, Deleted, ShipmentID, Yards, Version FROM RollSN "
                       "WHERE ID IN (%1) ORDER BY ID"_s.arg(keys)
                           + lock,
                       {dialect.keyList(d.serials)}});
    bench::bareLockStock(c, shipmentMoves(d, committedAt));
    const int id = insertShipment(c, d);

    db::exec(c, u"DELETE FROM ShipmentItems WHERE ShipmentID = ?"_s, {id});
    db::Query line(c, u"INSERT INTO ShipmentItems (ShipmentID, OrderID, OrderLineItem, Item, ItemName, Qty, CostExt) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    for (const ShipmentRow& r : d.rows)
        if (r.isOrderLine() && !r.ThisShipment->isZero())
            line.exec({id, order, *r.ItemNumber, *r.Item, r.ItemName, money(*r.ThisShipment),
                       money(orders::extension(*r.ThisShipment, r.CostEach.value_or(Money())))});

    db::exec(c, u"DELETE FROM ShipmentItemsDetail WHERE ShipmentID = ?"_s, {id});
    db::Query entry(c, u"INSERT INTO ShipmentItemsDetail (ShipmentID, OrderID, OrderLineItem, Rolls, YardsPerRoll, "
                       "RollNumber, PONumber) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    int current = 0;
    for (const ShipmentRow& r : d.rows) {
        if (r.ItemNumber)
            current = *r.ItemNumber;
        if (r.Rolls && !r.Rolls->isZero())
            entry.exec({id, order, current, money(*r.Rolls), money(r.YardsPerRoll.value_or(Money())),
                        r.ItemNumber ? QVariant() : QVariant(r.ItemName),
                        r.ItemNumber ? QVariant() : QVariant(r.VendorPartNumber)});
    }

    db::Query roll(c, u"UPDATE RollSN SET Shipped = 1, ShipmentID = ?, ShipDate = ?, Version = Version + 1 "
                      "WHERE ID = ? AND (Shipped IS NULL OR Shipped <> 1 OR ShipmentID = ?)"_s);
    db::Query scan(c, u"UPDATE BCScanShipment SET Deleted = 1 WHERE SN = ?"_s);
    for (qint64 serial : d.serials) {
        roll.exec({id, f.ShipDate, serial, id});
        scan.exec({serial});
    }

    db::Query shipped(c, u"UPDATE OrderItems SET ItemStatus = ?, Shipped = ROUND(Shipped + ?, 4) "
                         "WHERE OrderID = ? AND ItemNumber = ?"_s);
    for (const ShipmentRow& r : d.rows)
        if (r.isOrderLine())
            shipped.exec({u"IN TRANSIT-SHIPPED"_s, money(*r.ThisShipment), order, *r.ItemNumber});
    db::exec(c, u"UPDATE Orders SET Version = Version + 1 WHERE ID = ?"_s, {order});

    db::Query post(c, bench::PostStock);
    db::Query log(c, bench::LogStock);
    const QString notes = ledger::ledgerNotes::shipment(id, true);
    for (const ShipmentRow& r : d.rows) {
        if (!r.isOrderLine() || r.ThisShipment->isZero())
            continue;
        const Money q = -*r.ThisShipment;
        post.exec({*r.Item, f.Location, money(q), money(Money()), money(Money())});
        log.exec({By.today, QString::number(*r.Item), f.Location, money(q), QVariant(), QVariant(), notes, By.user,
                  QVariant()});
        post.exec({*r.Item, committedAt, money(Money()), money(q), money(Money())});
        log.exec({By.today, QString::number(*r.Item), committedAt, QVariant(), money(q), QVariant(), notes, By.user,
                  QVariant()});
    }

    db::exec(c, u"UPDATE Orders SET ShipDate = ? WHERE ID = ?"_s, {format::shortDate(f.ShipDate), order});

    bareInvoiceAndPayment(c, d, id);
    bench::bareOrderStatus(c, order);
    tx.commit();
}

// ---- the set-based floor: the least statements the save needs ---------------

void setSave(db::Connection& c, const ShipmentDocument& d)
{
    const ShipmentFields& f = d.fields;
    const int order = *d.orderId;
    const db::Dialect& dialect = c.dialect();
    const QVariant serials = dialect.keyList(d.serials);
    const QString lock = db::rowLock(c);
    db::Transaction tx(c);
    const QString committedAt =
        db::scalar(c, u"SELECT Location FROM Orders WHERE ID = ?"_s + lock, {order}).toString();
    bench::runBare(c, {u"SELECT r.ID, r.Received, r.Shipped, r.Deleted, r.ShipmentID, r.Yards, r.Version FROM %1 k "
                       "JOIN RollSN r ON r.ID = k.ID ORDER BY r.ID"_s.arg(dialect.keyRows())
                           + (dialect.isPostgres() ? u" FOR UPDATE OF r"_s : QString()),
                       {serials}});
    QList<ledger::StockMovement> moves = shipmentMoves(d, committedAt);
    bench::bareLockStock(c, moves);

    const int id = insertShipment(c, d);

    QVariantList lines, entries, changes;
    int current = 0;
    for (const ShipmentRow& r : d.rows) {
        if (r.isOrderLine() && !r.ThisShipment->isZero())
            lines << id << order << *r.ItemNumber << *r.Item << r.ItemName << money(*r.ThisShipment)
                  << money(orders::extension(*r.ThisShipment, r.CostEach.value_or(Money())));
        if (r.isOrderLine())
            changes << *r.ItemNumber << money(*r.ThisShipment);
        if (r.ItemNumber)
            current = *r.ItemNumber;
        if (r.Rolls && !r.Rolls->isZero())
            entries << id << order << current << money(*r.Rolls) << money(r.YardsPerRoll.value_or(Money()))
                    << (r.ItemNumber ? QVariant() : QVariant(r.ItemName))
                    << (r.ItemNumber ? QVariant() : QVariant(r.VendorPartNumber));
    }
    bench::bareInsertRows(c, u"ShipmentItems"_s,
                          {u"ShipmentID"_s, u"OrderID"_s, u"OrderLineItem"_s, u"Item"_s, u"ItemName"_s, u"Qty"_s,
                           u"CostExt"_s},
                          lines);
    bench::bareInsertRows(c, u"ShipmentItemsDetail"_s,
                          {u"ShipmentID"_s, u"OrderID"_s, u"OrderLineItem"_s, u"Rolls"_s, u"YardsPerRoll"_s,
                           u"RollNumber"_s, u"PONumber"_s},
                          entries);
    bench::runBare(c, {u"UPDATE RollSN SET Shipped = 1, ShipmentID = ?, ShipDate = ?, Version = Version + 1 "
                       "WHERE ID IN (SELECT ID FROM %1 k)"_s.arg(dialect.keyRows()),
                       {id, f.ShipDate, serials}});
    bench::runBare(c, {u"UPDATE BCScanShipment SET Deleted = 1 WHERE SN IN (SELECT ID FROM %1 k)"_s.arg(dialect.keyRows()),
                       {serials}});
    changes << u"IN TRANSIT-SHIPPED"_s << order;
    bench::runBare(c, {u"WITH Change (ItemNumber, Yards) AS (VALUES %1) "
                       "UPDATE OrderItems SET ItemStatus = ?, Shipped = ROUND(Shipped + (SELECT c.Yards FROM Change c "
                       "WHERE c.ItemNumber = OrderItems.ItemNumber), 4) "
                       "WHERE OrderID = ? AND ItemNumber IN (SELECT ItemNumber FROM Change) "
                       "RETURNING ItemNumber, Item, Quantity, Shipped"_s
                           .arg(QStringList((changes.size() - 2) / 2, u"(CAST(? AS INTEGER), CAST(? AS NUMERIC(19,4)))"_s)
                                    .join(u", "_s)),
                       changes});
    db::exec(c, u"UPDATE Orders SET ShipDate = ?, Version = Version + 1 WHERE ID = ?"_s,
             {format::shortDate(f.ShipDate), order});
    for (ledger::StockMovement& m : moves)
        m.notes = ledger::ledgerNotes::shipment(id, true);
    bench::bareSetStock(c, moves);

    bareInvoiceAndPayment(c, d, id);
    bench::bareOrderStatus(c, order);
    tx.commit();
}

void saveByRules(db::Connection& c, const ShipmentDocument& d)
{
    if (ShipmentSave(c, d, By, Now).run() != ShipmentSave::Result::Saved)
        throw db::Error(u"A roll of the shipment is shipped already."_s);
}

// The shipment of the order's first `rolls` scans, saved by the rules
// against its two floors.
void timeShipment(db::Connection& c, int order, int rolls, int runs)
{
    const ShipmentDocument d = shipment(c, order, rolls);
    int lines = 0;
    for (const ShipmentRow& r : d.rows)
        lines += r.isOrderLine() && !r.ThisShipment->isZero() ? 1 : 0;
    out << "order " << order << ": " << d.serials.size() << " scanned rolls over " << lines << " of its "
        << (d.rows.size() - d.serials.size()) << " lines   (load " << bench::loadAverage() << ")" << Qt::endl;
    putBack(c, d);
    // Warm every path once.
    saveByRules(c, d);
    putBack(c, d);
    bareSave(c, d);
    putBack(c, d);
    setSave(c, d);
    putBack(c, d);

    std::vector<double> rules, floor, setBased, cpu;
    for (int r = 0; r < runs; ++r)
        bench::alternating(
            r,
            [&] {
                settle(c);
                const double before = bench::workCpuSeconds(c);
                rules.push_back(bench::timedCommitted(c, [&] { saveByRules(c, d); }));
                cpu.push_back(bench::workCpuSeconds(c) - before);
                putBack(c, d);
            },
            [&] {
                settle(c);
                floor.push_back(bench::timedCommitted(c, [&] { bareSave(c, d); }));
                putBack(c, d);
                settle(c);
                setBased.push_back(bench::timedCommitted(c, [&] { setSave(c, d); }));
                putBack(c, d);
            });
    out << bench::twoFloorsLine("save a new shipment", rules, floor, setBased) << Qt::endl;
    out << bench::cpuLine("save", rules, cpu) << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QCommandLineOption sizes(u"rolls"_s, u"The shipments' sizes in rolls, comma-separated."_s, u"N,M"_s, u"3,100"_s);
    const bench::GeneratedBench generated(app, "7", {sizes});
    return generated.run([&](db::Connection& c) {
        const int order = scannedOrder(c);
        if (order == 0) {
            out << "The generated business has no scans of an open order." << Qt::endl;
            return 1;
        }
        for (const QString& size : generated.value(sizes).split(u',', Qt::SkipEmptyParts))
            timeShipment(c, order, std::max(1, size.toInt()), generated.runs());
        out << "goal: ratio to the mirror at most 1.5, to the set-based floor at most 2" << Qt::endl;
        return 0;
    });
}
