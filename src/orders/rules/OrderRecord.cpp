/*
 * Loads an order's header and down payment, stores the down payment, and answers whether an order
 * may lose lines or be shipped. The header's text fields are driven by the table in
 * orderTextColumns: loadOrder builds its SELECT from that table and then walks it again to fill
 * the fields by position. orderDateTexts lists the texts that must read as dates, and
 * fieldNotADate checks them. The remaining functions give the shipment checks and the wording of
 * their refusals.
 */
#include "orders/rules/OrderRecord.h"

#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/format/Dates.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace orders {

// Each entry ties a column of Orders to its member of OrderFields, so a new text field is loaded
// once it is listed here. The list is built on the first call and lives until the program ends,
// which lets callers hold the reference.
const QList<OrderTextColumn>& orderTextColumns()
{
    using F = OrderFields;
    static const QList<OrderTextColumn> columns{
        {"Customer", &F::Customer, true},
        {"Location", &F::Location, true},
        {"FOB", &F::FOB, false},
        {"OrderNumber", &F::OrderNumber, false},
        {"Terms", &F::Terms, false},
        {"SalesType", &F::SalesType, false},
        {"ShipDate", &F::ShipDate, true},
        {"RequestedDeliveryDate", &F::RequestedDeliveryDate, false},
        {"ETA", &F::ETA, false},
        {"OrderType", &F::OrderType, true},
        {"ShipTo", &F::ShipTo, false},
        {"ShipToAddress1", &F::ShipToAddress1, false},
        {"ShipToAddress2", &F::ShipToAddress2, false},
        {"ShipToCity", &F::ShipToCity, false},
        {"ShipToState", &F::ShipToState, false},
        {"ShipToZip", &F::ShipToZip, false},
        {"ShipToContact", &F::ShipToContact, false},
        {"ShipToPhone", &F::ShipToPhone, false},
        {"ShipToFax", &F::ShipToFax, false},
        {"BillTo", &F::BillTo, false},
        {"BillToAddress1", &F::BillToAddress1, false},
        {"BillToAddress2", &F::BillToAddress2, false},
        {"BillToCity", &F::BillToCity, false},
        {"BillToState", &F::BillToState, false},
        {"BillToZip", &F::BillToZip, false},
        {"BillToContact", &F::BillToContact, false},
        {"BillToPhone", &F::BillToPhone, false},
        {"BillToFax", &F::BillToFax, false},
        {"FreightTerms", &F::FreightTerms, true},
        {"TPBillTo", &F::TPBillTo, false},
        {"TPBillToA1", &F::TPBillToA1, false},
        {"TPBillToA2", &F::TPBillToA2, false},
        {"TPBillToCity", &F::TPBillToCity, false},
        {"TPBillToState", &F::TPBillToState, false},
        {"TPBillToZip", &F::TPBillToZip, false},
        {"TPContact", &F::TPContact, false},
        {"TPPhone", &F::TPPhone, false},
        {"TPFax", &F::TPFax, false},
        {"TPAcctNo", &F::TPAcctNo, false},
        {"ShipMethod", &F::ShipMethod, false},
        {"Memo", &F::Memo, true},
        {"Memo2", &F::Memo2, true},
        {"InvoiceMemo", &F::InvoiceMemo, true},
        {"ProductCategory", &F::ProductCategory, false},
        {"ShipFrom", &F::ShipFrom, true},
        {"ShipFromAddress", &F::ShipFromAddress, true},
        {"ShipFromCity", &F::ShipFromCity, true},
        {"ShipFromState", &F::ShipFromState, true},
        {"ShipFromZip", &F::ShipFromZip, true},
    };
    return columns;
}

const QList<OrderDateText>& orderDateTexts()
{
    using F = OrderFields;
    static const QList<OrderDateText> texts{
        {"ShipDate", u"Ship Date", &F::ShipDate},
        {"RequestedDeliveryDate", u"Req. Del. Date", &F::RequestedDeliveryDate},
        {"ETA", u"ETA", &F::ETA},
    };
    return texts;
}

// Stops at the first failing text in table order: if the ship date and the ETA are both
// unreadable, only "Ship Date" is returned. Nothing means that all three passed.
std::optional<QString> fieldNotADate(const OrderFields& fields)
{
    for (const OrderDateText& d : orderDateTexts()) {
        if (!format::dateText(fields.*d.field))
            return QString::fromUtf16(d.caption);
    }
    return std::nullopt;
}

std::optional<StoredOrder> loadOrder(db::Connection& c, int orderId)
{
    // Read by position: the fixed columns, the text columns in their table's
    // order, then the two joined values.
    enum Col { Id, Version, Status, SalesRep, OrderDate, RequestedShipDate, Freight, Miscellaneous, DiscountPercent,
               // FirstText is no column of its own but the position where the text columns begin,
               // 11 after the fixed ones at 0 to 10. A fixed column added to the SELECT needs its
               // enumerator before FirstText.
               TaxPercent, DirectSale, FirstText };
    QStringList texts;
    for (const OrderTextColumn& t : orderTextColumns())
        texts << u"o."_s + QLatin1String(t.column);
    // The names put in for %1 come from the fixed column table, never from typed text. The left
    // joins keep an order whose sales rep or customer has no row; the joined values are then NULL.
    db::Query q(c, u"SELECT o.ID, o.Version, o.Status, o.SalesRep, o.OrderDate, o.RequestedShipDate, o.Freight, "
                   "o.Miscellaneous, o.DiscountPercent, o.TaxPercent, o.DirectSale, %1, u.Name AS UserName, "
                   "cu.RetainItemPrice FROM Orders o LEFT JOIN \"user\" u ON u.ID = o.SalesRep "
                   "LEFT JOIN Customer cu ON cu.Name = o.Customer WHERE o.ID = ?"_s.arg(texts.join(u", "_s)));
    q.exec({orderId});
    if (!q.next())
        return std::nullopt;
    auto text = [&](int i) {
        const QVariant v = q.value(i);
        return v.isNull() ? QString() : v.toString();
    };
    // Keeps NULL apart from 0, so a charge or percent that was never entered does not come back as
    // an entered zero.
    auto optionalMoney = [&](int i) -> std::optional<Money> {
        const QVariant v = q.value(i);
        if (v.isNull())
            return std::nullopt;
        return Money::fromVariant(v);
    };
    StoredOrder s;
    s.ID = q.value(Id).toInt();
    s.Version = q.value(Version).toLongLong();
    OrderFields& f = s.fields;
    f.Status = text(Status);
    if (!q.value(SalesRep).isNull())
        f.SalesRep = q.value(SalesRep).toInt();
    f.OrderDate = db::toDate(q.value(OrderDate));
    f.RequestedShipDate = db::toDate(q.value(RequestedShipDate));
    f.Freight = optionalMoney(Freight);
    f.Miscellaneous = optionalMoney(Miscellaneous);
    f.DiscountPercent = optionalMoney(DiscountPercent);
    f.TaxPercent = optionalMoney(TaxPercent);
    // NULL reads as 0 and so as false; only a stored 1 makes a direct sale.
    f.DirectSale = q.value(DirectSale).toInt() == 1;
    int i = FirstText;
    // Must walk the same table in the same order as the SELECT was built. The 49 texts fill
    // positions 11 to 59, which leaves i at 60 for the user name and 61 for RetainItemPrice.
    for (const OrderTextColumn& t : orderTextColumns())
        f.*t.field = text(i++);
    s.UserName = text(i++);
    s.RetainItemPrice = q.value(i).toInt() == 1;
    return s;
}

std::optional<DownPayment> loadDownPayment(db::Connection& c, int orderId)
{
    // If the order has several rows, the one with the lowest ID is its down payment.
    db::Query q(c, u"SELECT ID, Amount, PaymentMethod, CheckNo FROM SODownPayment WHERE OrderID = ? "
                   "ORDER BY ID LIMIT 1"_s);
    q.exec({orderId});
    if (!q.next())
        return std::nullopt;
    return DownPayment{.ID = q.toInt(u"ID"_s),
                       .Amount = q.money(u"Amount"_s),
                       .PaymentMethod = q.text(u"PaymentMethod"_s),
                       .CheckNo = q.text(u"CheckNo"_s)};
}

// Returns the ID of the row that holds the payment, or nothing when none was written. The caller
// needs that ID in the next save, because a payment without one is inserted as a new row. For
// example, 500 without an ID adds a row; clearing the amount later, with the ID set, writes 0 to
// that row and does not delete it.
std::optional<int> saveDownPayment(db::Connection& c, int orderId, const DownPayment& payment)
{
    const Money amount = payment.Amount.value_or(Money());
    const db::ColumnValues values{{u"OrderID"_s, orderId},
                                  {u"Amount"_s, QVariant::fromValue(amount)},
                                  {u"PaymentMethod"_s, payment.PaymentMethod},
                                  {u"CheckNo"_s, payment.CheckNo}};
    if (payment.ID) {
        db::updateRowById(c, u"SODownPayment"_s, *payment.ID, values);
        return payment.ID;
    }
    // Only a payment without a row gets here, so an order with no down payment adds no empty row.
    if (amount.isZero())
        return std::nullopt;
    return int(db::insertRowReturningId(c, u"SODownPayment"_s, values));
}

bool orderHasShipments(db::Connection& c, int orderId)
{
    // Either half is enough: a Shipment row, or a line with shipped yards even if no Shipment row
    // exists. COALESCE counts a NULL Shipped as 0. The order ID is bound twice, once for each
    // half.
    return db::exists(c, u"SELECT 1 FROM Shipment WHERE OrderID = ? UNION ALL "
                         "SELECT 1 FROM OrderItems WHERE OrderID = ? AND COALESCE(Shipped, 0) <> 0 LIMIT 1"_s,
                      {orderId, orderId});
}

QString lineRemovalText()
{
    return u"One or more Shipments exists for this Order. The line item cannot be deleted."_s;
}

QString lineRemovalTitle()
{
    return u"Cannot Delete Line Item"_s;
}

// Names the table and key column of an order's row, whose Version loadOrder reads along with the
// fields.
db::VersionedRow orderRow()
{
    return {u"Orders"_s, u"ID"_s};
}

bool orderShippable(const QString& status)
{
    // Just these two statuses bar shipping, compared exactly as spelled; any other text passes,
    // the empty status of a new order included.
    return status != QLatin1String(StatusVoid) && status != QLatin1String(StatusClosed);
}

// Puts the status into the sentence without checking it, so it makes sense only once
// orderShippable has returned false for that status.
QString cannotShipText(const QString& status)
{
    return u"This order is "_s + status + u" and cannot be shipped."_s;
}

QString cannotShipTitle()
{
    return u"Cannot Ship Order"_s;
}

} // namespace orders
