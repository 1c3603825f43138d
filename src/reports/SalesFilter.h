#pragma once

#include "platform/db/BoundStatement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The filter clauses every sales analysis builds from the options of its
// dialog, each as SQL with placeholders and the values to bind. A clause
// that does not apply (a sentinel, an empty list) is empty, and
// db::allOf() leaves it out. The start date is clamped by the report frame
// (ReportFrame::clampStart) before any clause is built.
namespace reports {

using db::BoundStatement;

// The first entries of the report filters' lists: no filter. Compared
// exactly; a report that prints the chosen value prints a sentinel as it is.
inline const QString AllCustomers = QStringLiteral("**All Customers**");
inline const QString AllLocations = QStringLiteral("**All Locations**");
inline const QString AllItems = QStringLiteral("**All Items**");
inline const QString AllStates = QStringLiteral("**All States**");
inline const QString AllVendors = QStringLiteral("**All Vendors**"); // two stars: the sales return and vendor purchase reports
inline const QString AllTypes = QStringLiteral("**All Types**");
inline const QString AllSalesReps = QStringLiteral("**All Sales Reps**");

// The forms of the clauses (which one an analysis uses is in salesFilterForms()).
enum class CustomerTypeForm {
    None,
    Leading,  // the first condition after WHERE
    Trailing, // after the other conditions
};
enum class ItemNameForm {
    None,
    Invoice,   // whole invoices with a shipment line whose item name matches; always present
    Line,      // the shipment line's item name; always present
    Join,      // the same test, inside the join condition of ShipmentItems
    Shipment,  // whole shipments with a matching line; only for a search
    Item,      // the catalogue's item name
    OrderLine, // the order line's item name
    Category,  // the item's category
};
enum class OrderTypeForm {
    None,
    SubSelect, // the invoice's order is of that type
    Join,      // the joined order is of that type
    Leading,   // the same, as the first condition
    Sentinel,  // the joined order, unless the text is "**All Types**"
};
enum class LocationForm {
    None,
    Shipping,         // the invoice's shipment left from it (the shipment is joined for it)
    Order,            // the order's location
    ShippingAndOrder, // shipped figures by the shipment, ordered quantities by the order
};

// Which forms one analysis uses.
struct SalesFilterForms {
    QString analysis; // the report procedure's name
    CustomerTypeForm customerType = CustomerTypeForm::None;
    ItemNameForm itemName = ItemNameForm::None;
    OrderTypeForm orderType = OrderTypeForm::None;
    LocationForm location = LocationForm::None;
};

// Every sales analysis with its forms.
const std::vector<SalesFilterForms>& salesFilterForms();

// One analysis's clauses, in the forms the table gives it.
class SalesFilter {
public:
    // Throws std::logic_error for a procedure that is not a sales analysis.
    explicit SalesFilter(const QString& analysis);
    const SalesFilterForms& forms() const { return m_forms; }

    // True when `value` is a choice, not the list's sentinel (compared exactly).
    static bool chosen(const QString& value, const QString& sentinel) { return value != sentinel; }

    // `column` holds the search text, taken literally (', % and _ match
    // themselves); the empty text keeps every value that is not NULL.
    static BoundStatement contains(const QString& column, const QString& search);
    // `column` >= from AND `column` <= to, both days included.
    static BoundStatement dateRange(const QString& column, const QDate& from, const QDate& to);
    // The invoice date in the period ("Invoice.InvoiceDate").
    static BoundStatement invoiceDates(const QDate& from, const QDate& to);
    // `column` = name, compared as names are; empty for the sentinel.
    static BoundStatement equals(const QString& column, const QString& name, const QString& sentinel);
    // The invoice's customer ("Invoice.Customer"); empty for "**All Customers**".
    static BoundStatement customer(const QString& name);

    // The order's sales rep ([User].ID); empty for 0, every rep.
    static BoundStatement orderRep(int repId);

    // The location in this analysis's form: the shipment's or the order's
    // location (for ShippingAndOrder the shipment's; orderLocation() gives
    // the other); empty for "**All Locations**".
    BoundStatement location(const QString& name) const;
    static BoundStatement orderLocation(const QString& name);
    // The join a chosen shipping location needs, with a leading blank
    // (the invoice's shipment); nothing when the location clause is absent
    // or names the order's location.
    QString locationJoin(const QString& name) const;
    static QString shipmentJoin() { return QStringLiteral(" LEFT JOIN Shipment ON Invoice.Shipment = Shipment.ID"); }

    // "Customer.CustomerType IN (…)" for the chosen types; empty when none
    // is chosen or the analysis has none.
    BoundStatement customerTypes(const QStringList& types) const;
    // The customer joined by its name in `nameColumn` (with a leading blank)
    // when the type clause needs it; nothing otherwise (a name matches at
    // most one customer, so the rows are the same either way).
    QString customerJoin(const QString& nameColumn, const QStringList& types) const;

    // The item-name test in this analysis's form: the search is a literal
    // "contains" pattern, so ', % and _ match themselves; an empty search
    // keeps every name that is there. Empty where the form is absent
    // (Shipment form without a search, no form).
    BoundStatement itemName(const QString& search) const;

    // The order-type test in this analysis's form; empty when no type is
    // chosen (the empty text, or "**All Types**" for the Sentinel form).
    BoundStatement orderType(const QString& type) const;

    // The column "Paid": what was paid and adjusted on the invoice by
    // payments entered in the period (NULL when none was).
    static BoundStatement paidInPeriod(const QDate& from, const QDate& to);
    // The invoice had payments or adjustments entered in the period that do not sum to zero.
    static BoundStatement paidSomethingInPeriod(const QDate& from, const QDate& to);

private:
    const SalesFilterForms& m_forms;
};

} // namespace reports
