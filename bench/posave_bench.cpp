// selvage-bench-posave: times the save of a new 200-line purchase order
// received in full (the header, the lines, the receipt rows, the stock
// movements with their log rows and the automatic close, in one
// transaction) against its floor: the same statements with the same values
// run bare through the database (each prepared once, then bound and run row
// after row) in one transaction, in the same session. A second case receives
// each line in part, so that every line moves both its figures.
//
//   selvage-bench-posave [--scale F] [--runs N] [--lines N] [--fresh] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds of each (default 15); medians are compared
//     --lines N  lines of the order (default 200)
//     --fresh    empty the database and generate again
//
// The goal: the save within 1.5 times its floor on both engines.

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
        line.PriceExt = line.PriceEach.times(ordered.toDouble());
        line.WeightEach = *Money::parse(u"0.4"_s);
        line.WeightExt = line.WeightEach.times(ordered.toDouble());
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
                      money(l.PriceEach.times(l.Received.toDouble())), money(l.WeightEach),
                      money(l.WeightEach.times(l.Received.toDouble())), l.Item, u"R-1"_s});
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

void compare(db::Connection& c, const QString& name, const purchasing::PurchaseOrderDocument& doc,
             const purchasing::PurchaseOrderHeader& h, int runs)
{
    // One of each first: the statements and pages warm.
    save(c, doc, h);
    bareSave(c, doc, h);
    std::vector<double> floors, saves;
    for (int r = 0; r < runs; ++r) {
        bench::settle(c);
        floors.push_back(bench::timed([&] { bareSave(c, doc, h); }));
        bench::settle(c);
        saves.push_back(bench::timed([&] { save(c, doc, h); }));
    }
    const double fm = median(floors), sm = median(saves);
    out << name << Qt::endl;
    out << QStringLiteral("  floor  median %1 s  best %2 s").arg(fm, 8, 'f', 4).arg(*std::min_element(floors.begin(), floors.end()), 8, 'f', 4) << Qt::endl;
    out << QStringLiteral("  save   median %1 s  best %2 s").arg(sm, 8, 'f', 4).arg(*std::min_element(saves.begin(), saves.end()), 8, 'f', 4) << Qt::endl;
    out << QStringLiteral("  save / floor  %1  (goal: at most 1.5)").arg(sm / fm, 0, 'f', 2) << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QCommandLineOption lineCount(u"lines"_s, u"Lines of the order."_s, u"N"_s, u"200"_s);
    const bench::GeneratedBench generated(app, "15", {lineCount});
    return generated.run([&](db::Connection& c) {
        QList<Item> items;
        db::Query q(c, u"SELECT ID, Name FROM Item ORDER BY ID LIMIT ?"_s);
        q.exec({std::max(1, generated.value(lineCount).toInt())});
        while (q.next())
            items.append({q.toInt(u"ID"_s), q.text(u"Name"_s)});
        const QString location = db::scalar(c, u"SELECT Name FROM Location ORDER BY Name LIMIT 1"_s).toString();
        const QString vendor = db::scalar(c, u"SELECT Name FROM Vendor ORDER BY Name LIMIT 1"_s).toString();
        const purchasing::PurchaseOrderHeader h = header(location, vendor);
        const int n = generated.runs();
        out << items.size() << " lines at " << location << Qt::endl;

        compare(c, u"received in full (a receipt row and an on-hand movement per line)"_s,
                order(items, Money::fromWhole(40), Money::fromWhole(40)), h, n);
        compare(c, u"received in part (a receipt row and both movements per line)"_s,
                order(items, Money::fromWhole(40), Money::fromWhole(25)), h, n);
        return 0;
    });
}
