/*
 * Books a direct sale as shipped, invoiced and paid in one pass, all from one order document.
 * PostDirectSaleShipment starts the chain: it writes the shipment and its lines, then calls
 * PostDirectSaleInvoice, which calls PostDirectSalePayment and PostDirectSaleStock. The generated
 * shipment and invoice IDs are handed down that chain, which fixes the order of the writes. No
 * transaction is begun or committed here, so a failure halfway is undone only when the caller
 * holds one on the same connection.
 */
#include "orders/rules/DirectSale.h"

#include "ledger/InvoiceTotals.h"
#include "ledger/OrderCommitment.h"
#include "ledger/OrderStatus.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// Keeps the Money type inside the QVariant instead of turning it into text or a double. Quantities
// and weights go through it as well as amounts.
QVariant saleMoney(const Money& m)
{
    return QVariant::fromValue(m);
}

// A percent box left empty stores 0.
QVariant percentOrZero(const std::optional<Money>& p)
{
    return saleMoney(p.value_or(Money()));
}

} // namespace

// Returns both new IDs. The order row must already exist, since orderId is written into the
// shipment, its lines and the invoice.
DirectSaleRows PostDirectSaleShipment(db::Connection& c, int orderId, const OrderDocument& sale,
                                      const ledger::PostedBy& by)
{
    const OrderFields& f = sale.fields;
    const OrderTotals totals = documentTotals(sale);
    db::ColumnValues shipment;
    db::putWhenFilled(shipment, u"FOB"_s, f.FOB);
    // The order date serves as ship date and invoice date, and Invoiced is 1 from the start
    // because the invoice follows in this same call. Freight is zero here; the order's freight
    // charge goes on the invoice.
    shipment << QPair<QString, QVariant>{u"Customer"_s, f.Customer}
             << QPair<QString, QVariant>{u"OrderID"_s, orderId}
             << QPair<QString, QVariant>{u"Location"_s, f.Location}
             << QPair<QString, QVariant>{u"ShipDate"_s, f.OrderDate}
             << QPair<QString, QVariant>{u"Invoiced"_s, 1}
             << QPair<QString, QVariant>{u"InvoiceDate"_s, f.OrderDate}
             << QPair<QString, QVariant>{u"Freight"_s, saleMoney(Money())}
             << QPair<QString, QVariant>{u"EnteredBy"_s, by.user}
             << QPair<QString, QVariant>{u"ShipTo"_s, f.ShipTo}
             << QPair<QString, QVariant>{u"ShipToAddress1"_s, f.ShipToAddress1}
             << QPair<QString, QVariant>{u"ShipToAddress2"_s, f.ShipToAddress2}
             << QPair<QString, QVariant>{u"ShipToCity"_s, f.ShipToCity}
             << QPair<QString, QVariant>{u"ShipToState"_s, f.ShipToState}
             << QPair<QString, QVariant>{u"ShipToZip"_s, f.ShipToZip}
             << QPair<QString, QVariant>{u"BillTo"_s, f.BillTo}
             << QPair<QString, QVariant>{u"BillToAddress1"_s, f.BillToAddress1}
             << QPair<QString, QVariant>{u"BillToAddress2"_s, f.BillToAddress2}
             << QPair<QString, QVariant>{u"BillToCity"_s, f.BillToCity}
             << QPair<QString, QVariant>{u"BillToState"_s, f.BillToState}
             << QPair<QString, QVariant>{u"BillToZip"_s, f.BillToZip}
             << QPair<QString, QVariant>{u"TaxPercent"_s, percentOrZero(f.TaxPercent)}
             << QPair<QString, QVariant>{u"TotalCost"_s, saleMoney(totals.totalCost)}
             << QPair<QString, QVariant>{u"DiscountPercent"_s, percentOrZero(f.DiscountPercent)}
             << QPair<QString, QVariant>{u"Miscellaneous"_s, saleMoney(f.Miscellaneous.value_or(Money()))}
             << QPair<QString, QVariant>{u"SubTotal"_s, saleMoney(totals.subtotal.roundedHalfAwayFromZero())}
             << QPair<QString, QVariant>{u"Total"_s, saleMoney(totals.storedTotal)}
             << QPair<QString, QVariant>{u"Memo"_s, f.Memo}
             << QPair<QString, QVariant>{u"Weight"_s, saleMoney(totals.totalWeight)};
    const int shipmentId = int(db::insertRowReturningId(c, u"Shipment"_s, shipment));

    db::Query line(c, db::insertSql(u"ShipmentItems"_s, {u"ShipmentID"_s, u"OrderID"_s, u"OrderLineItem"_s, u"Qty"_s,
                                                          u"Item"_s, u"ItemName"_s, u"CostExt"_s}));
    // The values must stay in the column order given above. A line with nothing shipped still gets
    // its row here, although it moves no stock.
    for (const OrderLine& l : sale.lines)
        line.exec({shipmentId, orderId, l.ItemNumber, saleMoney(l.Shipped), l.Item, l.ItemName, saleMoney(l.CostExt)});

    const int invoiceId = PostDirectSaleInvoice(c, orderId, shipmentId, sale, by);
    // The order's lines now carry what shipped.
    ledger::raiseOrderVersion(c, orderId);
    return {shipmentId, invoiceId};
}

// Also posts the payment and the stock, so a caller must not post those again: Paid would be
// raised twice and the stock moved twice.
int PostDirectSaleInvoice(db::Connection& c, int orderId, int shipmentId, const OrderDocument& sale,
                          const ledger::PostedBy& by)
{
    const OrderFields& f = sale.fields;
    const OrderTotals totals = documentTotals(sale);
    // Due on the invoice date itself, with zero term days and no term discount. The subtotal
    // rounds halves away from zero: to cents, 10.005 becomes 10.01 and -10.005 becomes -10.01.
    const int invoiceId = int(db::insertRowReturningId(
        c, u"Invoice"_s,
        {{u"Customer"_s, f.Customer},
         {u"InvoiceDate"_s, f.OrderDate},
         {u"DueDate"_s, f.OrderDate},
         {u"Freight"_s, saleMoney(f.Freight.value_or(Money()))},
         {u"Miscellaneous"_s, saleMoney(f.Miscellaneous.value_or(Money()))},
         {u"Discount"_s, percentOrZero(f.DiscountPercent)},
         {u"Tax"_s, percentOrZero(f.TaxPercent)},
         {u"Subtotal"_s, saleMoney(totals.subtotal.roundedHalfAwayFromZero())},
         {u"Total"_s, saleMoney(totals.storedTotal)},
         {u"TermName"_s, u"Direct Sale"_s},
         {u"TermDueDays"_s, 0},
         {u"TermDiscountDays"_s, 0},
         {u"TermDiscount"_s, saleMoney(Money())},
         {u"Shipment"_s, shipmentId},
         {u"OrderID"_s, orderId},
         {u"MemoField"_s, f.Memo},
         {u"TotalCost"_s, saleMoney(totals.totalCost)}}));
    PostDirectSalePayment(c, invoiceId, sale, by);
    PostDirectSaleStock(c, shipmentId, sale, by);
    return invoiceId;
}

void PostDirectSalePayment(db::Connection& c, int invoiceId, const OrderDocument& sale, const ledger::PostedBy& by)
{
    const OrderFields& f = sale.fields;
    // Without a down payment amount this is zero, and a payment row of zero is still written.
    const Money amount = sale.downPayment.Amount.value_or(Money());
    // The row and the Paid update below belong together; writing one without the other breaks the
    // sum.
    db::insertRow(c, u"Payments"_s,
                  {{u"Invoice"_s, invoiceId},
                   {u"EntryDate"_s, f.OrderDate},
                   {u"Amount"_s, saleMoney(amount)},
                   {u"Adjustment"_s, saleMoney(Money())},
                   {u"Method"_s, sale.downPayment.PaymentMethod},
                   {u"CheckNum"_s, sale.downPayment.CheckNo},
                   {u"Customer"_s, f.Customer},
                   {u"EnteredBy"_s, by.user}});
    // An invoice's Paid is the sum of its payment rows.
    db::exec(c, u"UPDATE Invoice SET Paid = Paid + ? WHERE ID = ?"_s, {saleMoney(amount), invoiceId});
}

void PostDirectSaleStock(db::Connection& c, int shipmentId, const OrderDocument& sale, const ledger::PostedBy& by)
{
    const QString notes = ledger::ledgerNotes::directSale(shipmentId);
    QList<ledger::StockMovement> movements;
    for (const OrderLine& l : sale.lines) {
        // Only an exact zero is skipped. A negative shipped quantity goes on, and -2 shipped
        // raises the stock on hand by 2.
        if (l.Shipped.isZero())
            continue;
        const QString& location = sale.fields.Location;
        // The order's save reserved the line whole; shipped, it holds nothing.
        const Money released =
            ledger::lineCommitment(l.Quantity, l.Shipped) - ledger::lineCommitment(l.Quantity, Money());
        movements.append({.item = l.Item, .location = location, .onHand = -l.Shipped, .notes = notes});
        // A fully shipped line of 10 held 10 and now holds 0, so released is 0 - 10 = -10, which
        // lowers the committed stock.
        movements.append({.item = l.Item, .location = location, .committed = released, .notes = notes});
    }
    // Posted in one call after the loop; the list is empty when no line shipped anything.
    ledger::StockLedger::post(c, movements, by);
}

} // namespace orders
