#include "shipping/rules/ShipmentLists.h"

#include "orders/rules/OrderLine.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/NumberFormat.h"

#include <QStringBuilder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace shipping {

namespace {

db::BoundStatement condition(const QString& sql, const QVariant& value) { return {sql, {value}}; }

db::BoundStatement contains(const QString& column, const QString& text)
{
    return text.isEmpty() ? db::BoundStatement{}
                          : condition(column + u" LIKE ?"_s + QString::fromLatin1(db::LikeEscape),
                                      db::likeContains(text));
}

db::BoundStatement inLines(const QString& table, const QString& column, const QString& text)
{
    if (text.isEmpty())
        return {};
    return condition(u"Shipment.ID IN (SELECT ShipmentID FROM "_s + table + u" WHERE "_s + column + u" LIKE ?"_s
                         + QString::fromLatin1(db::LikeEscape) + u")"_s,
                     db::likeContains(text));
}

// The first text that is not empty becomes the one the others must equal.
struct SameText {
    QString reference;
    bool differs = false;

    void see(const QString& text)
    {
        if (reference.isEmpty())
            reference = text;
        else if (text != reference)
            differs = true;
    }
};

} // namespace

db::KeysetList shipmentSearchList(const ShipmentFilter& f)
{
    // The access date bounds every search; a chosen start before it starts at it.
    const db::BoundStatement dates =
        f.byShipDate ? db::BoundStatement{u"Shipment.ShipDate >= ? AND Shipment.ShipDate <= ?"_s,
                                          {std::max(f.startDate, f.accessDate), f.endDate}}
                     : condition(u"Shipment.ShipDate >= ?"_s, f.accessDate);
    const db::BoundStatement where = db::allOf({
        f.customer.isEmpty() ? db::BoundStatement{} : condition(u"Orders.Customer = ?"_s, db::nameKey(f.customer)),
        dates,
        contains(u"Orders.OrderNumber"_s, f.orderNumber),
        contains(u"Shipment.TrackNumber"_s, f.trackNumber),
        inLines(u"ShipmentItemsDetail"_s, u"PONumber"_s, f.vendorPO),
        inLines(u"ShipmentItems"_s, u"ItemName"_s, f.pattern),
        f.shipmentId ? condition(u"Shipment.ID = ?"_s, *f.shipmentId) : db::BoundStatement{},
        f.orderId ? condition(u"Orders.ID = ?"_s, *f.orderId) : db::BoundStatement{},
    });
    // Ordered by the order's columns, which no index can give through a LEFT
    // JOIN from the shipments: the shipments of orders are read through the
    // orders' list index, and those without an order (NULL in every order
    // column) through their own. A search by what only shipments hold is
    // led by them instead.
    const bool byShipment = f.shipmentId || !f.trackNumber.isEmpty() || !f.vendorPO.isEmpty()
                            || !f.pattern.isEmpty() || f.byShipDate;
    const QString invoice = u" LEFT JOIN Invoice ON Shipment.ID = Invoice.Shipment"_s;
    // A shipment has at most one invoice, which only shows: the count goes
    // without it, and without the orders of the shipments that have none
    // unless a condition names the order.
    const bool byOrder = !f.customer.isEmpty() || !f.orderNumber.isEmpty() || f.orderId;
    // Led by the orders, the count of the shipments of orders reads the
    // orders through a narrow index of theirs and each order's shipments
    // through the index by order that carries the ship date: neither
    // table's wide rows.
    std::vector<db::KeysetPart> parts{
        {u"Orders INNER JOIN Shipment ON Shipment.OrderID = Orders.ID"_s + invoice,
         db::allOf({{u"Shipment.OrderID = Orders.ID"_s, {}}, where}),
         {},
         byShipment ? QString() : u"Orders"_s,
         u"Orders CROSS JOIN Shipment"_s + invoice,
         byShipment ? u"Orders INNER JOIN Shipment ON Shipment.OrderID = Orders.ID"_s : u"Orders CROSS JOIN Shipment"_s},
        {u"Shipment LEFT JOIN Orders ON Shipment.OrderID = Orders.ID"_s + invoice,
         db::allOf({where, {u"Shipment.OrderID IS NULL"_s, {}}}),
         {u"Orders.Customer"_s, u"Orders.OrderNumber"_s, u"Orders.ID"_s, u"Orders.FreightTerms"_s},
         {},
         {},
         byOrder ? u"Shipment LEFT JOIN Orders ON Shipment.OrderID = Orders.ID"_s : u"Shipment"_s},
    };
    // The ship-to is a text made of several columns: the grid sorts it as shown.
    return {db::Keyset(u"Orders.Customer, Orders.OrderNumber, Shipment.ID, Shipment.ShipDate, Orders.ID, "
                       "Orders.FreightTerms, Shipment.ShipTo, Shipment.ShipToAddress1, Shipment.ShipToAddress2, "
                       "Shipment.ShipToCity, Shipment.ShipToState, Shipment.ShipToZip, Shipment.TrackNumber, "
                       "Invoice.ID, Shipment.Invoiced"_s,
                       std::move(parts)),
            {{u"Orders.Customer"_s}, {u"Orders.OrderNumber"_s}, {u"Shipment.ID"_s}},
            {u"Orders.Customer"_s, u"Orders.OrderNumber"_s, u"Shipment.ID"_s, u"Shipment.ShipDate"_s,
             u"Orders.ID"_s, u"Orders.FreightTerms"_s, QString(), u"Shipment.TrackNumber"_s, u"Invoice.ID"_s,
             u"Shipment.Invoiced"_s},
            u"Shipment.ID"_s};
}

ShipmentListLine readShipmentListLine(const db::Query& q)
{
    // Read by position, in the order selected.
    enum Col { Customer, OrderNumber, ShipmentID, ShipDate, OrdersID, FreightTerms, ShipTo, Address1, Address2,
               City, State, Zip, TrackNumber, InvoiceID, Invoiced };
    ShipmentListLine l;
    l.Customer = q.text(Customer);
    l.OrderNumber = q.text(OrderNumber);
    l.ShipmentID = q.value(ShipmentID).toInt();
    l.ShipDate = db::toDate(q.value(ShipDate));
    l.OrdersID = q.optionalInt(OrdersID);
    l.FreightTerms = q.text(FreightTerms);
    l.shipTo = format::addressLine({q.text(ShipTo), q.text(Address1), q.text(Address2), q.text(City)}, q.text(State),
                                   q.text(Zip));
    l.TrackNumber = q.text(TrackNumber);
    l.InvoiceID = q.optionalInt(InvoiceID);
    if (const QVariant flag = q.value(Invoiced); !flag.isNull())
        l.invoiced = format::yesNo(flag.toInt() == 1);
    return l;
}

BillOfLadingMismatch billOfLadingMismatch(const QList<ShipmentListLine>& shipments)
{
    SameText customer, terms, shipTo;
    for (const ShipmentListLine& s : shipments) {
        customer.see(s.Customer);
        terms.see(s.FreightTerms);
        shipTo.see(s.shipTo);
    }
    if (customer.differs)
        return BillOfLadingMismatch::Customer;
    if (terms.differs)
        return BillOfLadingMismatch::FreightTerms;
    return shipTo.differs ? BillOfLadingMismatch::ShipTo : BillOfLadingMismatch::None;
}

db::BoundStatement shipmentLineListStatement(int shipmentId)
{
    return {u"SELECT OrderItems.ItemNumber, OrderItems.Quantity, OrderItems.ItemName, OrderItems.ItemDescription, "
            "OrderItems.PriceEach, OrderItems.WeightEach, ShipmentItems.Qty, ShipmentItemsDetail.ID, "
            "ShipmentItemsDetail.Rolls, ShipmentItemsDetail.YardsPerRoll, ShipmentItemsDetail.RollNumber, "
            "ShipmentItemsDetail.PONumber FROM Shipment "
            "INNER JOIN ShipmentItems ON ShipmentItems.ShipmentID = Shipment.ID "
            "INNER JOIN OrderItems ON OrderItems.OrderID = Shipment.OrderID "
            "AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem "
            "LEFT JOIN ShipmentItemsDetail ON ShipmentItemsDetail.ShipmentID = ShipmentItems.ShipmentID "
            "AND ShipmentItemsDetail.OrderLineItem = ShipmentItems.OrderLineItem "
            "WHERE Shipment.ID = ? ORDER BY ShipmentItems.OrderLineItem, ShipmentItemsDetail.ID"_s,
            {shipmentId}};
}

QList<ShipmentLineListLine> loadShipmentLineList(db::Connection& c, int shipmentId)
{
    db::Query q(c, shipmentLineListStatement(shipmentId));
    q.exec();
    enum Col { ItemNumber, Quantity, ItemName, ItemDescription, PriceEach, WeightEach, Qty, DetailID, Rolls,
               YardsPerRoll, RollNumber, PONumber };
    QList<ShipmentLineListLine> out;
    while (q.next()) {
        ShipmentLineListLine l;
        l.ItemNumber = q.value(ItemNumber).toInt();
        l.Quantity = q.optionalMoney(Quantity);
        l.ItemName = q.text(ItemName);
        l.ItemDescription = q.text(ItemDescription);
        l.PriceEach = q.optionalMoney(PriceEach);
        l.WeightEach = q.optionalMoney(WeightEach);
        l.RollNumber = q.text(RollNumber);
        l.PONumber = q.text(PONumber);
        const std::optional<Money> lineYards = q.optionalMoney(Qty);
        // A line without roll entries (a direct sale's) ships its own yards.
        l.shipped = q.value(DetailID).isNull()
                        ? lineYards.value_or(Money())
                        : orders::extension(q.optionalMoney(Rolls).value_or(Money()),
                                            q.optionalMoney(YardsPerRoll).value_or(Money()));
        if (lineYards) {
            l.priceExt = orders::extension(l.shipped, l.PriceEach.value_or(Money()));
            l.weightExt = orders::extension(l.shipped, l.WeightEach.value_or(Money()));
        }
        out.append(std::move(l));
    }
    return out;
}

db::EntryList shipmentNumbers(const QDate& accessDate)
{
    return db::numberList(u"Shipment"_s, u"ID"_s, {u"ShipDate >= ?"_s, {accessDate}}, true);
}

} // namespace shipping
