/*
 * Builds the order-status file in memory as rows of text, the heading row first. One query joins
 * the contract customer's order lines to their shipments and invoices; each result row becomes
 * twelve texts, repeats are dropped, and the rest are sorted before the headings go on top. Cells
 * are matched to columns by position alone, so the column list, the row built in the loop and the
 * headings must keep the same order.
 */
#include "partner/rules/OrderStatusFile.h"

#include "partner/rules/PartnerAccount.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace partner {

namespace {

// The vendor's name as the partner knows it.
const QString VendorName = u"FARNDALE"_s;

QString statusDate(const QDate& d) { return format::date(d, u"mm/dd/yyyy"); }

} // namespace

const QStringList& orderStatusColumns()
{
    static const QStringList columns{u"OrderNumber"_s,      u"ItemNumber"_s,  u"ShipmentNumber"_s,      u"VendorName"_s,
                                     u"ItemStatus"_s,       u"ExpectedShipDate"_s, u"ShipDate"_s,       u"ExpectedDeliveryDate"_s,
                                     u"ShipQty"_s,          u"TrackNumber"_s, u"InvoiceNumber"_s,       u"ConfirmationNumber"_s};
    return columns;
}

QList<QStringList> loadOrderStatusRows(db::Connection& c, const QDate& today)
{
    // The left joins keep a line that has no shipment; its null ship date never equals the day, so
    // only the open-order condition lets it in. An open line brings all its shipments, a filled
    // one just those of the day: with 4 shipped yesterday and 6 today, 10 ordered gives one row,
    // 12 ordered gives both.
    db::Query q(c, u"SELECT Orders.OrderNumber, OrderItems.ItemNumber, OrderItems.ItemStatus, OrderItems.ExpectedShipDate, "
                   "Shipment.ShipDate, ShipmentItems.Qty, Shipment.TrackNumber, Invoice.ID AS InvoiceID "
                   "FROM OrderItems JOIN Orders ON OrderItems.OrderID = Orders.ID "
                   "LEFT JOIN ShipmentItems ON OrderItems.OrderID = ShipmentItems.OrderID "
                   "AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem "
                   "LEFT JOIN Shipment ON ShipmentItems.ShipmentID = Shipment.ID "
                   "LEFT JOIN Invoice ON Shipment.ID = Invoice.Shipment "
                   "WHERE Orders.Customer = ? AND ((OrderItems.Quantity > OrderItems.Shipped AND Orders.Status = 'Open') "
                   "OR Shipment.ShipDate = ?) "
                   "ORDER BY Orders.ID, OrderItems.ItemNumber, Shipment.ID NULLS FIRST, Invoice.ID NULLS FIRST"_s);
    q.exec({db::nameKey(ContractCustomer), today});

    QList<QStringList> lines;
    QSet<QString> seen;
    while (q.next()) {
        // Read as optional so that a line without a shipment or invoice gets an empty cell, not a
        // 0.
        const std::optional<Money> shipped = q.optionalMoney(u"Qty"_s);
        const std::optional<int> invoice = q.optionalInt(u"InvoiceID"_s);
        const QStringList row{q.text(u"OrderNumber"_s),
                              QString::number(q.toInt(u"ItemNumber"_s)),
                              u"1"_s,
                              VendorName,
                              q.text(u"ItemStatus"_s),
                              statusDate(q.date(u"ExpectedShipDate"_s)),
                              statusDate(q.date(u"ShipDate"_s)),
                              QString(),
                              shipped ? shipped->toString() : QString(),
                              q.text(u"TrackNumber"_s),
                              invoice ? QString::number(*invoice) : QString(),
                              QString()};
        // Rows alike in every text are one row of the file.
        const QString key = row.join(QChar(0x1f));
        // The separator in the key keeps cells "1", "23" distinct from "12", "3".
        if (!seen.contains(key)) {
            seen.insert(key);
            lines << row;
        }
    }
    // Stable, so rows of the same order number and line number stay in the query's order, by
    // shipment and then invoice.
    std::stable_sort(lines.begin(), lines.end(), [](const QStringList& a, const QStringList& b) {
        if (const int byOrder = a[0].compare(b[0], Qt::CaseInsensitive))
            return byOrder < 0;
        return a[1] < b[1];
    });

    // The partner's own headings, spelled as its system reads them.
    QList<QStringList> rows{{u" PO_NUMBER"_s, u"LINE_NUMBER"_s, u"SHIPMENT_NUMBER"_s, u"VENDOR_NAME"_s, u"ORDER_STATUS"_s,
                             u"EXPECTED_SHIP_DATE"_s, u"DATE_SHIPPED"_s, u"EXPECTED_DELIVERY_DATE"_s, u"QUANTITY_SHIPPED"_s,
                             u"TRAKCING_NUMBER"_s, u"INVOICE_NUMBER"_s, u"CONFIRMATION_NUMBER"_s}};
    // Added after the sort, which would otherwise move the headings in among the orders.
    rows += lines;
    return rows;
}

} // namespace partner
