#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace gendata {

// How much business to make. The defaults are a mid-sized wholesaler's
// years of trading; scaled() makes smaller or larger ones of the same shape.
struct Scale {
    int customers = 2000;
    int items = 5000;
    int locations = 10;
    int orders = 100000;
    int orderLines = 300000;
    int purchaseOrders = 20000;
    int rolls = 200000;
    int adjustments = 1000000; // every log row: the postings' own plus the manual movements

    Scale scaled(double factor) const;
};

struct Options {
    Scale scale;
    quint64 seed = 1;
    // An administrator who can sign in (a demonstration's); none when the name is empty.
    QString adminName;
    QString adminPassword;
    QDate today = QDate(2026, 3, 15); // the last day of trading; documents reach back three years
    std::function<void(const QString&)> log;
};

// What was written, table by table.
struct Summary {
    QList<QPair<QString, qint64>> rows;
    QString text() const;
};

// Fills an empty program database (schema created and seeded) with a
// consistent business: the company (when it has none), masters with kits and
// the retained prices of the customers who keep them, orders with down
// payments (pending, or moved to the first payment), shipments, invoices and
// payments, a few open orders of 200 lines each,
// purchase orders with receipts and rolls (a shipped roll carries its
// shipment, whose roll entries name it with its vendor PO), scans of rolls
// on hand for some orders still to ship (300 for each big order, over a few
// of its lines), requisitions waiting, approved and denied (with their
// lines), and the stock ledger exactly as the postings would have left it,
// every movement logged in Adjustments and every stored figure what "Rebuild
// Inventory Numbers" computes; a last count by quantity brings on hand to the
// yards of the rolls on hand. A count
// by roll is under way at a location holding at least 5,000 rolls on hand
// (the fewest such; at a small scale the location holding the most): about
// 95 % of its rolls scanned (a few twice), a few rolls of other locations
// scanned by mistake, the scans of earlier counts retired.
// The busiest customers and items and the first vendors are named as the
// world writes names, at every scale: letters beyond Latin-1, Hebrew and
// Arabic, Chinese, an emoji, a combining mark, "^ ~ _", quotes, and an
// address with a line break stored in it.
// The same seed and scale give the same rows on either engine.
Summary generate(db::Connection& c, const Options& options);

} // namespace gendata
