// selvage-bench-posave: times the save of a new purchase order
// received in full (the header, the lines, the receipt rows, the stock
// movements with their log rows and the automatic close, in one
// transaction) against its floor: the same statements with the same values
// run bare through the database (each prepared once, then bound and run row
// after row) in one transaction, in the same session. A second case receives
// each line in part, so that every line moves both its figures. A second
// floor is the least statements the save needs: the header, then one
// statement a table (the lines, the receipt rows, the stock rows, their log
// rows), the receipt number read and the close.
//
//   selvage-bench-posave [--scale F] [--runs N] [--lines N,M] [--fresh] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds of each (default 15); medians are compared
//     --lines    the orders' sizes, each timed in turn (default 3,100)
//     --fresh    empty the database and generate again
//
// Every save and floor is timed as the clerk waits for it: with its commit,
// and on SQLite the copy of its pages from the log into the database that
// one of the clerk's commits pays for every few saves (timedCommitted).
// The goals: the save within 1.5 times its floor and twice its set-based
// floor, on both engines.

#include "BarePostings.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "ledger/StockLedger.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "purchasing/rules/PurchaseOrderSave.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using bench::By;
using bench::median;
using bench::money;
using bench::out;

namespace {

struct Item {
    int id = 0;
    QString name;
};

// A new order of one line per item, `ordered` yards each, `received` of them received.
purchasing::PurchaseOrderDocument order(const QList<Item>& items, const Money& ordered, const Money& received)
{
    purchasing::PurchaseOrderDocument doc;
    for (const Item& item : items) {
        purchasing::PurchaseOrderLine line;
        line.ItemName = item.name;
        line.VendorPartNumber = u"VP-"_s + QString::number(item.id);
        line.Item = item.id;
        line.Quantity = ordered;
        line.PriceEach = *Money::parse(u"3.25"_s);
        line.PriceExt = line.PriceEach.times(ordered);
        line.WeightEach = *Money::parse(u"0.4"_s);
        line.WeightExt = line.WeightEach.times(ordered);
        line.DueDate = u"week 20"_s;
        line.DueDate2 = By.today.addDays(70);
        doc.addLine(line);
        doc.lines.last().Received = received;
    }
    return doc;
}

purchasing::PurchaseOrderHeader header(const QString& location, const QString& vendor)
{
    purchasing::PurchaseOrderHeader h;
    h.Vendor = vendor;
    h.PODate = By.today;
    h.ShipDate = By.today.addDays(42);
    h.ETA = u"5/24/2026"_s;
    h.ShipToLocation = location;
    h.ShipTo = location;
    h.SubTotal = Money::fromWhole(1000);
    h.Total = Money::fromWhole(1000);
    return h;
}

void save(db::Connection& c, const purchasing::PurchaseOrderDocument& doc, const purchasing::PurchaseOrderHeader& h)
{
    purchasing::SavePurchaseOrder(c, doc, h, u"R-1"_s, By, bench::Now);
}

// The save's statements, bare, in one transaction.
void bareSave(db::Connection& c, const purchasing::PurchaseOrderDocument& doc, const purchasing::PurchaseOrderHeader& h)
{
    db::Transaction tx(c);
    bench::BareRows insertHeader(c, u"INSERT INTO PurchaseOrder (Status, TrackNumber, Vendor, PODate, ShipDate, EntryDate, EnteredBy, "
                "ShipToLocation, ShipTo, Freight, Misc, SubTotal, Total, ETA, TotalWeight) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING PO"_s);
    QSqlQuery& inserted = insertHeader.run({u"Open"_s, QString(), h.Vendor, h.PODate, h.ShipDate, By.today, By.user, h.ShipToLocation, h.ShipTo,
                  money(h.Freight), money(h.Misc), money(h.SubTotal), money(h.Total), h.ETA, money(h.TotalWeight)});
    inserted.next();
    const int po = inserted.value(0).toInt();
    inserted.finish();
    bench::BareRows deleting(c, u"DELETE FROM PurchaseOrderItems WHERE PO = ?"_s);
    deleting.run({po});
    bench::BareRows lines(c, u"INSERT INTO PurchaseOrderItems (PO, ItemNumber, ItemName, VendorPartNumber, Quantity, Received, "
                  "PriceEach, PriceExt, WeightEach, WeightExt, Item, DueDate, Note, DueDate2) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (const purchasing::PurchaseOrderLine& l : doc.lines)
        lines.run({po, l.ItemNumber, l.ItemName, l.VendorPartNumber, money(l.Quantity), money(l.Received), money(l.PriceEach),
                   money(l.PriceExt), money(l.WeightEach), money(l.WeightExt), l.Item, l.DueDate, l.Note, l.DueDate2});
    bench::BareRows counting(c, u"SELECT COALESCE(MAX(PODateCount), 0) + 1 FROM PurchaseOrderReceiptHistory "
                     "WHERE PO = ? AND ReceiptDate = ?"_s);
    QSqlQuery& count = counting.run({po, By.today});
    count.next();
    const int number = count.value(0).toInt();
    count.finish();
    bench::BareRows receipts(c, u"INSERT INTO PurchaseOrderReceiptHistory (PO, ReceiptDate, PODateCount, ItemNumber, ItemName, "
                     "VendorPartNumber, Received, PriceEach, PriceExt, WeightEach, WeightExt, Item, ReceiverNumber) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (const purchasing::PurchaseOrderLine& l : doc.lines)
        receipts.run({po, By.today, number, l.ItemNumber, l.ItemName, l.VendorPartNumber, money(l.Received), money(l.PriceEach),
                      money(l.PriceEach.times(l.Received)), money(l.WeightEach),
                      money(l.WeightEach.times(l.Received)), l.Item, u"R-1"_s});
    if (doc.fullyReceived()) {
        bench::BareRows closing(c, u"UPDATE PurchaseOrder SET Status = ? WHERE PO = ?"_s);
        closing.run({u"Closed"_s, po});
    }
    bench::BareRows stock(c, bench::PostStock);
    bench::BareRows log(c, bench::LogStock);
    const QString notes = ledger::ledgerNotes::purchaseOrder(po, true);
    for (const purchasing::PurchaseOrderLine& l : doc.lines) {
        const Money open = l.Quantity - l.Received;
        if (!l.Received.isZero()) {
            stock.run({l.Item, h.ShipToLocation, money(l.Received), money(Money()), money(Money())});
            log.run({By.today, QString::number(l.Item), h.ShipToLocation, money(l.Received), QVariant(), QVariant(), notes,
                     By.user, QVariant()});
        }
        if (!open.isZero()) {
            stock.run({l.Item, h.ShipToLocation, money(Money()), money(Money()), money(open)});
            log.run({By.today, QString::number(l.Item), h.ShipToLocation, QVariant(), QVariant(), money(open), notes, By.user,
                     QVariant()});
        }
    }
    tx.commit();
}

// The least statements the save needs, bare, in one transaction.
void setSave(db::Connection& c, const purchasing::PurchaseOrderDocument& doc, const purchasing::PurchaseOrderHeader& h)
{
    db::Transaction tx(c);
    QSqlQuery inserted(c.database());
    bench::execBare(c, inserted,
                    {u"INSERT INTO PurchaseOrder (Status, TrackNumber, Vendor, PODate, ShipDate, EntryDate, EnteredBy, "
                     "ShipToLocation, ShipTo, Freight, Misc, SubTotal, Total, ETA, TotalWeight) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING PO"_s,
                     {u"Open"_s, QString(), h.Vendor, h.PODate, h.ShipDate, By.today, By.user, h.ShipToLocation, h.ShipTo,
                      money(h.Freight), money(h.Misc), money(h.SubTotal), money(h.Total), h.ETA, money(h.TotalWeight)}});
    inserted.next();
    const int po = inserted.value(0).toInt();
    inserted.finish();
    QVariantList lines;
    for (const purchasing::PurchaseOrderLine& l : doc.lines)
        lines << po << l.ItemNumber << l.ItemName << l.VendorPartNumber << money(l.Quantity) << money(l.Received)
              << money(l.PriceEach) << money(l.PriceExt) << money(l.WeightEach) << money(l.WeightExt) << l.Item
              << l.DueDate << l.Note << l.DueDate2;
    bench::bareInsertRows(c, u"PurchaseOrderItems"_s,
                          {u"PO"_s, u"ItemNumber"_s, u"ItemName"_s, u"VendorPartNumber"_s, u"Quantity"_s, u"Received"_s,
                           u"PriceEach"_s, u"PriceExt"_s, u"WeightEach"_s, u"WeightExt"_s, u"Item"_s, u"DueDate"_s,
                           u"Note"_s, u"DueDate2"_s},
                          lines);
    QSqlQuery count(c.database());
    bench::execBare(c, count,
                    {u"SELECT COALESCE(MAX(PODateCount), 0) + 1 FROM PurchaseOrderReceiptHistory "
                     "WHERE PO = ? AND ReceiptDate = ?"_s,
                     {po, By.today}});
    count.next();
    const int number = count.value(0).toInt();
    count.finish();
    QVariantList receipts;
    for (const purchasing::PurchaseOrderLine& l : doc.lines)
        receipts << po << By.today << number << l.ItemNumber << l.ItemName << l.VendorPartNumber << money(l.Received)
                 << money(l.PriceEach) << money(l.PriceEach.times(l.Received)) << money(l.WeightEach)
                 << money(l.WeightEach.times(l.Received)) << l.Item << u"R-1"_s;
    bench::bareInsertRows(c, u"PurchaseOrderReceiptHistory"_s,
                          {u"PO"_s, u"ReceiptDate"_s, u"PODateCount"_s, u"ItemNumber"_s, u"ItemName"_s,
                           u"VendorPartNumber"_s, u"Received"_s, u"PriceEach"_s, u"PriceExt"_s, u"WeightEach"_s,
                           u"WeightExt"_s, u"Item"_s, u"ReceiverNumber"_s},
                          receipts);
    if (doc.fullyReceived())
        bench::runBare(c, {u"UPDATE PurchaseOrder SET Status = ? WHERE PO = ?"_s, {u"Closed"_s, po}});
    const QString notes = ledger::ledgerNotes::purchaseOrder(po, true);
    QList<ledger::StockMovement> moves;
    for (const purchasing::PurchaseOrderLine& l : doc.lines) {
        const Money open = l.Quantity - l.Received;
        if (!l.Received.isZero())
            moves.append({.item = l.Item, .location = h.ShipToLocation, .onHand = l.Received, .notes = notes});
        if (!open.isZero())
            moves.append({.item = l.Item, .location = h.ShipToLocation, .onOrder = open, .notes = notes});
    }
    bench::bareLockStock(c, moves);
    bench::bareSetStock(c, moves);
    tx.commit();
}

void compare(db::Connection& c, const QString& name, const purchasing::PurchaseOrderDocument& doc,
             const purchasing::PurchaseOrderHeader& h, int runs)
{
    // One of each first: the statements and pages warm.
    save(c, doc, h);
    bareSave(c, doc, h);
    setSave(c, doc, h);
    std::vector<double> floors, sets, saves, cpu;
    for (int r = 0; r < runs; ++r) {
        bench::settle(c);
        floors.push_back(bench::timedCommitted(c, [&] { bareSave(c, doc, h); }));
        bench::settle(c);
        sets.push_back(bench::timedCommitted(c, [&] { setSave(c, doc, h); }));
        bench::settle(c);
        const double before = bench::workCpuSeconds(c);
        saves.push_back(bench::timedCommitted(c, [&] { save(c, doc, h); }));
        cpu.push_back(bench::workCpuSeconds(c) - before);
    }
    out << name << Qt::endl;
    out << "  " << bench::twoFloorsLine("save", saves, floors, sets) << Qt::endl;
    out << "  " << bench::cpuLine("save", saves, cpu) << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QCommandLineOption lineCount(u"lines"_s, u"The orders' sizes, comma-separated."_s, u"N,M"_s, u"3,100"_s);
    const bench::GeneratedBench generated(app, "15", {lineCount});
    return generated.run([&](db::Connection& c) {
        const QString location = db::scalar(c, u"SELECT Name FROM Location ORDER BY Name LIMIT 1"_s).toString();
        const QString vendor = db::scalar(c, u"SELECT Name FROM Vendor ORDER BY Name LIMIT 1"_s).toString();
        const purchasing::PurchaseOrderHeader h = header(location, vendor);
        const int n = generated.runs();
        for (const QString& size : generated.value(lineCount).split(u',', Qt::SkipEmptyParts)) {
            QList<Item> items;
            db::Query q(c, u"SELECT ID, Name FROM Item ORDER BY ID LIMIT ?"_s);
            q.exec({std::max(1, size.toInt())});
            while (q.next())
                items.append({q.toInt(u"ID"_s), q.text(u"Name"_s)});
            out << items.size() << " lines at " << location << "   (load " << bench::loadAverage() << ")" << Qt::endl;
            compare(c, u"received in full (a receipt row and an on-hand movement per line)"_s,
                    order(items, Money::fromWhole(40), Money::fromWhole(40)), h, n);
            compare(c, u"received in part (a receipt row and both movements per line)"_s,
                    order(items, Money::fromWhole(40), Money::fromWhole(25)), h, n);
        }
        return 0;
    });
}
