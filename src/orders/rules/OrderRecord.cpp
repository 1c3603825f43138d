#include "orders/rules/OrderRecord.h"

#include "platform/db/Query.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace orders {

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

std::optional<StoredOrder> loadOrder(db::Connection& c, int orderId)
{
    QStringList columns;
    for (const OrderTextColumn& t : orderTextColumns())
        columns << u"o."_s + QLatin1String(t.column);
    db::Query q(c, u"SELECT o.ID, o.Version, o.Status, o.SalesRep, o.OrderDate, o.RequestedShipDate, o.Freight, "
                   "o.Miscellaneous, o.DiscountPercent, o.TaxPercent, o.DirectSale, %1, u.Name AS UserName, "
                   "cu.RetainItemPrice FROM Orders o LEFT JOIN \"user\" u ON u.ID = o.SalesRep "
                   "LEFT JOIN Customer cu ON cu.Name = o.Customer WHERE o.ID = ?"_s.arg(columns.join(u", "_s)));
    q.exec({orderId});
    if (!q.next())
        return std::nullopt;
    StoredOrder s;
    s.ID = q.toInt(u"ID"_s);
    s.Version = q.toInt64(u"Version"_s);
    OrderFields& f = s.fields;
    f.Status = q.text(u"Status"_s);
    f.SalesRep = q.optionalInt(u"SalesRep"_s);
    f.OrderDate = q.date(u"OrderDate"_s);
    f.RequestedShipDate = q.date(u"RequestedShipDate"_s);
    f.Freight = q.optionalMoney(u"Freight"_s);
    f.Miscellaneous = q.optionalMoney(u"Miscellaneous"_s);
    f.DiscountPercent = q.optionalMoney(u"DiscountPercent"_s);
    f.TaxPercent = q.optionalMoney(u"TaxPercent"_s);
    f.DirectSale = q.flag(u"DirectSale"_s);
    for (const OrderTextColumn& t : orderTextColumns())
        f.*t.field = q.text(QLatin1String(t.column));
    s.UserName = q.text(u"UserName"_s);
    s.RetainItemPrice = q.flag(u"RetainItemPrice"_s);
    return s;
}

std::optional<DownPayment> loadDownPayment(db::Connection& c, int orderId)
{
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

std::optional<int> saveDownPayment(db::Connection& c, int orderId, const DownPayment& payment)
{
    const Money amount = payment.Amount.value_or(Money());
    if (payment.ID) {
        db::exec(c, u"UPDATE SODownPayment SET OrderID = ?, Amount = ?, PaymentMethod = ?, CheckNo = ? WHERE ID = ?"_s,
                 {orderId, QVariant::fromValue(amount), payment.PaymentMethod, payment.CheckNo, *payment.ID});
        return payment.ID;
    }
    if (amount.isZero())
        return std::nullopt;
    return int(db::insertReturningId(
        c, u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod, CheckNo) VALUES (?, ?, ?, ?)"_s,
        {orderId, QVariant::fromValue(amount), payment.PaymentMethod, payment.CheckNo}));
}

bool anyStoredLineShipped(db::Connection& c, int orderId)
{
    return db::exists(c, u"SELECT 1 FROM OrderItems WHERE OrderID = ? AND COALESCE(Shipped, 0) <> 0 LIMIT 1"_s,
                      {orderId});
}

} // namespace orders
