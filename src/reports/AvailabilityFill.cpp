/*
 * Works out the stock and the open purchase yards to report for one customer, and keeps the result
 * in a work table under the current session. A query pairs items with their open lines,
 * netAvailability sets shortages against those lines in memory, and the fill writes the outcome.
 * Loading is a separate step that computes nothing: it returns whatever rows the session holds, so
 * the fill has to come first.
 */
#include "reports/AvailabilityFill.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "reports/WorkSession.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString AvailabilityTable = u"tmpZuroveAvailInv"_s;

// Each cross-referenced item with a stock row at the stock location, once
// per open purchase line of it that ships to the location asked for (or once
// without a line), when it has stock available or a line still to come. The
// lines of one product come by due date, undated ones first.
QString candidatesSql(bool requireSecondPartNumber)
{
    // The tests for open lines sit inside the joined subquery, so that an item without such a line
    // still gets one row; in the outer WHERE they would drop it. The <> '' tests leave out null
    // part numbers as well, since a comparison with null is not true.
    return u"SELECT p.ItemID, p.CustomerPartNumber1, p.CustomerPartNumber2, p.CustomerPartNumber3, "
           "COALESCE(il.Quantity, 0) - COALESCE(il.SpokenFor, 0) AS Net, "
           "COALESCE(po.Quantity, 0) - COALESCE(po.Received, 0) AS InProduction, po.DueDate2 "
           "FROM ItemCustomerPartNumber p JOIN ItemLocation il ON il.Item = p.ItemID AND il.Location = ? "
           "LEFT JOIN (SELECT PurchaseOrderItems.PO, PurchaseOrderItems.ItemNumber, PurchaseOrderItems.Item, "
           "PurchaseOrderItems.Quantity, PurchaseOrderItems.Received, PurchaseOrderItems.DueDate2 "
           "FROM PurchaseOrderItems JOIN PurchaseOrder ON PurchaseOrderItems.PO = PurchaseOrder.PO "
           "WHERE PurchaseOrder.Status = 'Open' AND PurchaseOrder.ShipToLocation = ? "
           "AND COALESCE(PurchaseOrderItems.Quantity, 0) - COALESCE(PurchaseOrderItems.Received, 0) > 0) po "
           "ON po.Item = p.ItemID "
           "WHERE p.CustomerID = ? AND p.CustomerPartNumber1 <> ''"_s
           + (requireSecondPartNumber ? u" AND p.CustomerPartNumber2 <> ''"_s : QString())
           + u" AND (ROUND(COALESCE(il.Quantity, 0) - COALESCE(il.SpokenFor, 0), 2) > 0 "
             "OR ROUND(COALESCE(po.Quantity, 0) - COALESCE(po.Received, 0), 2) > 0) "
             "ORDER BY p.CustomerPartNumber1, p.CustomerPartNumber2, p.CustomerPartNumber3, po.DueDate2 NULLS FIRST, "
             "po.PO, po.ItemNumber, p.ItemID"_s;
}

std::vector<AvailabilityCandidate> readCandidates(db::Connection& c, const AvailabilityRequest& r)
{
    db::Query q(c, candidatesSql(r.requireSecondPartNumber));
    // The values follow the placeholders in the text: stock location, ship-to location, customer.
    q.exec({AvailabilityStockLocation, db::nameKey(r.shipToLocation), r.customerId});
    std::vector<AvailabilityCandidate> out;
    while (q.next())
        out.push_back({q.toInt(u"ItemID"_s), q.text(u"CustomerPartNumber1"_s), q.text(u"CustomerPartNumber2"_s),
                       q.text(u"CustomerPartNumber3"_s), q.money(u"Net"_s), q.money(u"InProduction"_s), q.date(u"DueDate2"_s)});
    return out;
}

} // namespace

std::vector<AvailabilityRow> netAvailability(const std::vector<AvailabilityCandidate>& candidates)
{
    // The products in the order they first appear, each with its candidates in order.
    std::vector<std::vector<const AvailabilityCandidate*>> products;
    QHash<QString, std::size_t> productOf;
    for (const AvailabilityCandidate& c : candidates) {
        // The separator keeps different triples apart: without it "AB" + "C" and "A" + "BC" would
        // make one key.
        const QString key = c.CustomerPartNumber1 + QChar(0x1f) + c.CustomerPartNumber2 + QChar(0x1f) + c.CustomerPartNumber3;
        auto it = productOf.constFind(key);
        if (it == productOf.cend()) {
            // The map holds an index, not a pointer, because products may move its elements as it
            // grows.
            it = productOf.insert(key, products.size());
            products.emplace_back();
        }
        products[*it].push_back(&c);
    }

    std::vector<AvailabilityRow> out;
    for (const auto& rows : products) {
        // Net is repeated on every line of an item, so it is read once; adding it up would count
        // the stock once per line.
        const Money net = rows.front()->Net;
        Money deficit = net.isNegative() ? -net : Money();
        Money available = net.isNegative() ? Money() : net;
        for (const AvailabilityCandidate* c : rows) {
            Money production = c->InProduction;
            // With a net of -50 and lines of 30, 40 and 25, the first line leaves a deficit of 20
            // and shows 0, the second shows 20, and the third its full 25.
            if (!deficit.isZero()) {
                if (deficit > production) {
                    deficit -= production;
                    production = Money();
                } else {
                    production -= deficit;
                    deficit = Money();
                }
            }
            const AvailabilityRow row{c->ItemID,
                                      c->CustomerPartNumber1,
                                      c->CustomerPartNumber2,
                                      c->CustomerPartNumber3,
                                      available.roundedHalfEven(),
                                      production.roundedHalfEven(),
                                      c->DueDate2};
            // Tested after rounding, so that a remainder of 0.004 does not leave a row of zeros.
            if (!row.QtyAvail.isZero() || !row.InProduction.isZero())
                out.push_back(row);
            available = Money(); // only the product's first row shows the stock
        }
    }
    return out;
}

void fillAvailableInventory(db::Connection& c, const AvailabilityRequest& request)
{
    // Read and netted before the old rows are cleared, so a read that throws leaves them as they
    // were.
    const std::vector<AvailabilityRow> rows = netAvailability(readCandidates(c, request));
    db::Transaction tx(c);
    clearWorkTable(c, AvailabilityTable);
    db::Query insert(c, u"INSERT INTO tmpZuroveAvailInv (ItemID, CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3, "
                        "UOM, RunLotNumber, QtyAvail, InProduction, DueDate2, SessionID) VALUES (?, ?, ?, ?, 'YARD', '', ?, ?, ?, ?)"_s);
    for (const AvailabilityRow& r : rows) {
        // The binds must keep the order of the column list; UOM and RunLotNumber are literals in
        // the statement and take none.
        insert.bind(r.ItemID).bind(r.CustomerPartNumber1).bind(r.CustomerPartNumber2).bind(r.CustomerPartNumber3);
        insert.bind(r.QtyAvail).bind(r.InProduction);
        // A missing date is stored as null, which the read-back sorts first.
        if (r.DueDate2.isValid())
            insert.bind(r.DueDate2);
        else
            insert.bindNull();
        insert.bind(workSession()).exec();
    }
    tx.commit();
}

report::DataTable loadAvailableInventory(db::Connection& c)
{
    db::Query q(c, u"SELECT ItemID, CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3, UOM, RunLotNumber, QtyAvail, "
                   "InProduction, DueDate2 FROM tmpZuroveAvailInv WHERE SessionID = ? "
                   "ORDER BY CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3, DueDate2 NULLS FIRST, ItemID, "
                   "InProduction"_s);
    q.exec({workSession()});
    return report::DataTable::fromQuery(q);
}

} // namespace reports
