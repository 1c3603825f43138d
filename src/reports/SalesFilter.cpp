/*
 * Builds the WHERE conditions and optional joins that the sales reports share. A table gives each
 * report's procedure the form of its customer type, item name, order type and location clauses;
 * the constructor picks the row by name, and the member functions turn a user's choice into SQL of
 * that form. The static helpers need no row. Conditions carry their bound values with their text,
 * and an empty statement means no restriction. A caller must add the joins that its conditions
 * name.
 */
#include "reports/SalesFilter.h"

#include "platform/db/Dialect.h"
#include "reports/ReportFrame.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using CT = CustomerTypeForm;
using IN = ItemNameForm;
using OT = OrderTypeForm;
using LF = LocationForm;

// The sum of what the invoice's payments entered in the period paid and adjusted.
const char* const PaidSum = "(SELECT SUM(Amount) + SUM(Adjustment) FROM Payments WHERE Payments.Invoice = Invoice.ID "
                            "AND Payments.EntryDate >= ? AND Payments.EntryDate <= ?)";

} // namespace

// The table is built on the first call and shared afterwards. A new report that constructs a
// SalesFilter needs a row here under its exact procedure name.
const std::vector<SalesFilterForms>& salesFilterForms()
{
    // A None makes the matching function return nothing even when the caller passes a choice, so
    // an option added to a report has no effect until its form is set here.
    static const std::vector<SalesFilterForms> all = {
        {u"ShowSalesByCustomerReport"_s, CT::Leading, IN::Invoice, OT::SubSelect, LF::Shipping},
        {u"ShowSalesByCustomerDetailReport"_s, CT::Leading, IN::Invoice, OT::SubSelect, LF::Shipping},
        {u"ShowSalesByCustomerStateReport"_s, CT::Leading, IN::Invoice, OT::None, LF::Shipping},
        // It groups by the shipping location instead of filtering on one.
        {u"ShowSalesByCustomerLocationReport"_s, CT::Leading, IN::Invoice, OT::SubSelect, LF::None},
        {u"ShowSalesByRepReport"_s, CT::Leading, IN::Invoice, OT::Leading, LF::None},
        {u"ShowSalesByItemReport"_s, CT::Leading, IN::Line, OT::Join, LF::Shipping},
        {u"ShowSalesByCustomerItemReport"_s, CT::Leading, IN::Line, OT::Join, LF::Shipping},
        {u"ShowCustomerTwoPeriodSalesReport"_s, CT::Trailing, IN::Line, OT::Join, LF::Shipping},
        {u"ShowSalesByStateReport"_s, CT::None, IN::Join, OT::None, LF::Shipping},
        {u"ShowSalesByItemOnlyReport"_s, CT::Leading, IN::Item, OT::None, LF::ShippingAndOrder},
        {u"ShowPrevYearSalesComparisonReport"_s, CT::Trailing, IN::Shipment, OT::SubSelect, LF::Shipping},
        {u"ShowSalesByCategoryAndCustomerReport"_s, CT::Leading, IN::Category, OT::Join, LF::Shipping},
        {u"ShowSalesByCategoryReport"_s, CT::None, IN::Category, OT::None, LF::Shipping},
        {u"ShowSalesOrderSummaryDetailReport"_s, CT::Trailing, IN::None, OT::Join, LF::None},
        {u"ShowSalesOrderSummaryReport"_s, CT::Trailing, IN::None, OT::Join, LF::None},
        {u"ShowPromiseDateReport"_s, CT::None, IN::OrderLine, OT::None, LF::Order},
        {u"ShowItemOrderShipDetailReport"_s, CT::None, IN::None, OT::None, LF::Order},
        {u"ShowShippingReport"_s, CT::None, IN::None, OT::Sentinel, LF::None},
        {u"ShowSalesReturnReport"_s, CT::None, IN::None, OT::None, LF::None},
    };
    return all;
}

SalesFilter::SalesFilter(const QString& analysis)
    : m_forms([&]() -> const SalesFilterForms& {
          for (const SalesFilterForms& f : salesFilterForms())
              if (f.analysis == analysis)
                  return f;
          // A missing row is a programming mistake; going on without forms would run the report
          // unfiltered.
          throw std::logic_error("no sales analysis " + analysis.toStdString());
      }())
{
}

// Rows whose column is null are left out with or without a search text, so both branches agree on
// them.
BoundStatement SalesFilter::contains(const QString& column, const QString& search)
{
    // Every name contains the empty text: that is said without a pattern, which the planner can estimate.
    if (search.isEmpty())
        return {column + u" IS NOT NULL"_s, {}};
    return {column + u" LIKE ?"_s + QLatin1String(db::LikeEscape), {db::likeContains(search)}};
}

// Both ends count: 1 to 31 March includes both days. A start after the end matches nothing. The
// column's text is used twice, the start bound first.
BoundStatement SalesFilter::dateRange(const QString& column, const QDate& from, const QDate& to)
{
    return {column + u" >= ? AND "_s + column + u" <= ?"_s, {from, to}};
}

BoundStatement SalesFilter::invoiceDates(const QDate& from, const QDate& to)
{
    return dateRange(u"Invoice.InvoiceDate"_s, from, to);
}

// The sentinel, such as AllItems, gives an empty statement, so rows with a null in the column
// stay; a chosen name drops them.
BoundStatement SalesFilter::equals(const QString& column, const QString& name, const QString& sentinel)
{
    if (!chosen(name, sentinel))
        return {};
    return {column + u" = ?"_s, {db::nameKey(name)}};
}

BoundStatement SalesFilter::customer(const QString& name)
{
    return equals(u"Invoice.Customer"_s, name, AllCustomers);
}

// Rep 0 adds no condition and so keeps orders without a rep, which a given ID leaves out.
BoundStatement SalesFilter::orderRep(int repId)
{
    return repId == 0 ? BoundStatement{} : BoundStatement{u"Orders.SalesRep = ?"_s, {repId}};
}

// For ShippingAndOrder this gives only the shipment's half; the caller asks orderLocation() for
// the other, as ShowSalesByItemOnlyReport does in its subquery of ordered quantities.
BoundStatement SalesFilter::location(const QString& name) const
{
    switch (m_forms.location) {
    case LF::Shipping:
    case LF::ShippingAndOrder: return equals(u"Shipment.Location"_s, name, AllLocations);
    case LF::Order: return orderLocation(name);
    case LF::None: break;
    }
    return {};
}

QString SalesFilter::locationJoin(const QString& name) const
{
    // The same test as in location(): the join is there exactly when that condition names
    // Shipment. Change the two together.
    const bool shipping = m_forms.location == LF::Shipping || m_forms.location == LF::ShippingAndOrder;
    return shipping && chosen(name, AllLocations) ? shipmentJoin() : QString();
}

BoundStatement SalesFilter::orderLocation(const QString& name)
{
    return equals(u"Orders.Location"_s, name, AllLocations);
}

QString SalesFilter::customerJoin(const QString& nameColumn, const QStringList& types) const
{
    // Asks customerTypes() itself, so the join and the condition cannot come apart.
    return customerTypes(types).isEmpty() ? QString() : u" LEFT JOIN Customer ON "_s + nameColumn + u" = Customer.Name"_s;
}

BoundStatement SalesFilter::customerTypes(const QStringList& types) const
{
    if (types.isEmpty() || m_forms.customerType == CT::None)
        return {};
    // One placeholder per type, filled in the list's order: three types, three values. An empty
    // list has returned above, as an empty IN list is not valid on PostgreSQL.
    BoundStatement out{u"Customer.CustomerType IN (%1)"_s.arg(placeholders(types.size())), {}};
    for (const QString& t : types)
        out.values << db::nameKey(t);
    return out;
}

// The form decides whether a match keeps the whole invoice or the line. For an invoice with lines
// "Silk" and "Linen" and the search "Silk", the Invoice form keeps both lines in a detail report,
// the Line form only the first.
BoundStatement SalesFilter::itemName(const QString& search) const
{
    switch (m_forms.itemName) {
    case IN::Invoice:
        // Whole invoices: the invoice's shipment has a line whose item name matches.
        return BoundStatement{u"EXISTS (SELECT 1 FROM ShipmentItems WHERE ShipmentItems.ShipmentID = Invoice.Shipment AND "_s, {}}
            + contains(u"ShipmentItems.ItemName"_s, search) + u")"_s;
    case IN::Line:
    case IN::Join: return contains(u"ShipmentItems.ItemName"_s, search);
    case IN::Shipment:
        // Without this return an empty search would drop shipments that have no named line, as the
        // Invoice form does.
        if (search.isEmpty())
            return {};
        return BoundStatement{u"Shipment.ID IN (SELECT ShipmentItems.ShipmentID FROM ShipmentItems WHERE "_s, {}}
            + contains(u"ShipmentItems.ItemName"_s, search) + u")"_s;
    case IN::Item: return contains(u"Item.Name"_s, search);
    case IN::OrderLine: return contains(u"OrderItems.ItemName"_s, search);
    case IN::Category: return contains(u"Item.Category"_s, search);
    case IN::None: break;
    }
    return {};
}

BoundStatement SalesFilter::orderType(const QString& type) const
{
    if (type.isEmpty())
        return {};
    // SubSelect reads Orders by itself and works in a statement that does not join it; the Join,
    // Leading and Sentinel forms need Orders in the caller's FROM. Sentinel also takes AllTypes as
    // no choice.
    switch (m_forms.orderType) {
    case OT::SubSelect: return {u"Invoice.OrderID IN (SELECT Orders.ID FROM Orders WHERE Orders.OrderType = ?)"_s, {db::nameKey(type)}};
    case OT::Join:
    case OT::Leading: return {u"Orders.OrderType = ?"_s, {db::nameKey(type)}};
    case OT::Sentinel: return equals(u"Orders.OrderType"_s, type, AllTypes);
    case OT::None: break;
    }
    return {};
}

// A column for the SELECT list with two dates to bind. It is null, not 0, for an invoice without
// payments entered in the period.
BoundStatement SalesFilter::paidInPeriod(const QDate& from, const QDate& to)
{
    return {QLatin1String(PaidSum) + u" AS Paid"_s, {from, to}};
}

// An invoice without payments in the period has a null sum, and null <> 0 is not true, so it is
// left out too. A payment of 100 with an adjustment of -100 gives 0 and is left out as well.
BoundStatement SalesFilter::paidSomethingInPeriod(const QDate& from, const QDate& to)
{
    // Rounded to the ten-thousandth, so amounts that cancel out count as nothing on either engine.
    return {u"ROUND("_s + QLatin1String(PaidSum) + u", 4) <> 0"_s, {from, to}};
}

} // namespace reports
