/*
 * Declares the two tables that hold requisitions: OrderReqs has the heads with their ship-to and
 * bill-to addresses, OrderReqItems the lines, whose ReqID names the head.
 */
#include "ordernav/OrderNavSchema.h"

#include "platform/db/Schema.h"
#include "shell/ShellSchema.h"

using namespace Qt::StringLiterals;

namespace ordernav {

void declareSchema(db::Schema& s)
{
    // Requisitions come from another program, which assigns their IDs; this
    // one only changes Status ("Requisition", "Approved", "Denied").
    auto reqs = s.table(u"OrderReqs"_s);
    reqs.id()
        .text(u"OrderNumber"_s)
        .text(u"Customer"_s)
        .date(u"ReqDate"_s)
        .date(u"ReqDelDate"_s)
        .text(u"Status"_s)
        .money(u"Total"_s)
        .text(u"SalesType"_s)
        .text(u"Terms"_s)
        .text(u"Memo"_s)
        .text(u"EnteredBy"_s)
        .integer(u"SalesRep"_s)
        .text(u"ShipTo"_s);
    // addressColumns hands the table back, so the declaration goes on in the same chain and each
    // name stands next to its address columns.
    shell::addressColumns(reqs, u"ShipTo"_s, true).text(u"BillTo"_s);
    shell::addressColumns(reqs, u"BillTo"_s, true)
        .index(u"ix_orderreqs_customer"_s, {u"Customer"_s, u"ReqDate"_s})
        .index(u"ix_orderreqs_status"_s, {u"Status"_s});

    // Line numbers start over in each requisition: (7, 1) and (8, 1) can both exist, a second (7,
    // 1) cannot.
    s.table(u"OrderReqItems"_s)
        .integer(u"ReqID"_s)
        .integer(u"ItemNumber"_s)
        .integer(u"Item"_s)
        .text(u"ItemName"_s)
        .text(u"Description"_s)
        .quantity(u"Quantity"_s)
        .money(u"PriceEach"_s)
        .money(u"PriceExt"_s)
        .quantity(u"WeightEach"_s)
        .quantity(u"WeightExt"_s)
        .quantity(u"CubesEach"_s)
        .quantity(u"CubesExt"_s)
        .primaryKey({u"ReqID"_s, u"ItemNumber"_s});
}

} // namespace ordernav
