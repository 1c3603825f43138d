/*
 * Reads one requisition in two steps, first the header row with the sales rep's name, then its
 * items. The header decides the outcome: without it the items are not queried and the caller gets
 * nothing. The code only selects, so loading a requisition leaves it as it was.
 */
#include "orders/rules/Requisition.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace orders {

std::optional<Requisition> loadRequisition(db::Connection& c, int reqId)
{
    // The left join keeps a requisition whose SalesRep is empty or matches no user; an inner join
    // would make it look as if it did not exist.
    db::Query h(c, u"SELECT r.ID, r.Customer, r.OrderNumber, r.SalesType, r.ReqDelDate, r.Terms, r.ShipTo, "
                   "r.ShipToAddress1, r.ShipToAddress2, r.ShipToCity, r.ShipToState, r.ShipToZip, r.ShipToContact, "
                   "r.ShipToPhone, r.ShipToFax, r.BillTo, r.BillToAddress1, r.BillToAddress2, r.BillToCity, "
                   "r.BillToState, r.BillToZip, r.BillToContact, r.BillToPhone, r.BillToFax, r.Memo, r.SalesRep, "
                   "u.Name AS SalesRepName FROM OrderReqs r LEFT JOIN \"user\" u ON u.ID = r.SalesRep "
                   "WHERE r.ID = ?"_s);
    h.exec({reqId});
    if (!h.next())
        return std::nullopt;
    Requisition r;
    r.ID = h.toInt(u"ID"_s);
    // Pairs each text field of r with its column, so one loop fills them all. The pointers lead
    // into the local r, which must stay in place until the loop is done. A new text column needs
    // its entry here and its name in the SELECT.
    const std::pair<QString*, const char16_t*> texts[] = {
        {&r.Customer, u"Customer"},           {&r.OrderNumber, u"OrderNumber"},
        {&r.SalesType, u"SalesType"},         {&r.Terms, u"Terms"},
        {&r.ShipTo, u"ShipTo"},               {&r.ShipToAddress1, u"ShipToAddress1"},
        {&r.ShipToAddress2, u"ShipToAddress2"}, {&r.ShipToCity, u"ShipToCity"},
        {&r.ShipToState, u"ShipToState"},     {&r.ShipToZip, u"ShipToZip"},
        {&r.ShipToContact, u"ShipToContact"}, {&r.ShipToPhone, u"ShipToPhone"},
        {&r.ShipToFax, u"ShipToFax"},         {&r.BillTo, u"BillTo"},
        {&r.BillToAddress1, u"BillToAddress1"}, {&r.BillToAddress2, u"BillToAddress2"},
        {&r.BillToCity, u"BillToCity"},       {&r.BillToState, u"BillToState"},
        {&r.BillToZip, u"BillToZip"},         {&r.BillToContact, u"BillToContact"},
        {&r.BillToPhone, u"BillToPhone"},     {&r.BillToFax, u"BillToFax"},
        {&r.Memo, u"Memo"},                   {&r.SalesRepName, u"SalesRepName"}};
    for (const auto& [field, column] : texts)
        *field = h.text(QString::fromUtf16(column));
    r.ReqDelDate = h.date(u"ReqDelDate"_s);
    r.SalesRep = h.optionalInt(u"SalesRep"_s);

    db::Query l(c, u"SELECT ItemName, PriceEach, Quantity FROM OrderReqItems WHERE ReqID = ? "
                   "ORDER BY ItemNumber"_s);
    l.exec({reqId});
    // A requisition without items is still returned, with an empty list. An item's price and
    // quantity stay optional, so an empty column can be told from a stored 0.
    while (l.next())
        r.lines.append({.ItemName = l.text(u"ItemName"_s),
                        .PriceEach = l.optionalMoney(u"PriceEach"_s),
                        .Quantity = l.optionalMoney(u"Quantity"_s)});
    return r;
}

} // namespace orders
