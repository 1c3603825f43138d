// The sales filter clauses: options in, SQL with placeholders and the values
// to bind out, in the form each analysis uses.
#include "reports/Catalogue.h"
#include "reports/SalesFilter.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using reports::SalesFilter;

namespace {

// Text and values are checked apart so that a failure shows which half is wrong. The cases run in
// loops, where the line number is the same for each row, so what must name the row. EXPECT lets
// the remaining rows run after a failure.
void expectClause(const db::BoundStatement& clause, const QString& sql, const QVariantList& values, const std::string& what)
{
    EXPECT_EQ(clause.sql, sql) << what;
    EXPECT_EQ(clause.values, values) << what;
}

} // namespace

TEST(SalesFilter, SentinelsDropTheirClausesAndNamesAreBoundTrimmed)
{
    // The analysis name given to the constructor decides which column location() tests: the
    // shipment's, the order's or none. customer(), equals(), invoiceDates() and paidInPeriod() are
    // static and need no analysis.
    const SalesFilter byCustomer(u"ShowSalesByCustomerReport"_s);
    const SalesFilter promise(u"ShowPromiseDateReport"_s);
    const SalesFilter byLocation(u"ShowSalesByCustomerLocationReport"_s);
    // A row with {} for both sql and values expects an empty clause, which is how a sentinel such
    // as AllCustomers says "no condition". The match with a sentinel is exact: the lower-case
    // "**all customers**" is bound like an ordinary customer name.
    const struct {
        std::string what;
        db::BoundStatement clause;
        QString sql;
        QVariantList values;
    } cases[] = {
        {"customer", SalesFilter::customer(u"ACME  "_s), u"Invoice.Customer = ?"_s, {u"ACME"_s}},
        {"all customers", SalesFilter::customer(reports::AllCustomers), {}, {}},
        {"a customer named like a sentinel in other case", SalesFilter::customer(u"**all customers**"_s),
         u"Invoice.Customer = ?"_s, {u"**all customers**"_s}},
        {"shipping location", byCustomer.location(u"Annex"_s), u"Shipment.Location = ?"_s, {u"Annex"_s}},
        {"all locations", byCustomer.location(reports::AllLocations), {}, {}},
        {"order location", promise.location(u"Annex"_s), u"Orders.Location = ?"_s, {u"Annex"_s}},
        {"a report grouping by location filters on none", byLocation.location(u"Annex"_s), {}, {}},
        {"vendor", SalesFilter::equals(u"Item.Vendor"_s, u"Loom Inc"_s, reports::AllVendors), u"Item.Vendor = ?"_s, {u"Loom Inc"_s}},
        {"all vendors", SalesFilter::equals(u"Item.Vendor"_s, reports::AllVendors, reports::AllVendors), {}, {}},
        {"invoice dates", SalesFilter::invoiceDates(QDate(2026, 1, 1), QDate(2026, 1, 31)),
         u"Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate <= ?"_s, {QDate(2026, 1, 1), QDate(2026, 1, 31)}},
        {"paid in period", SalesFilter::paidInPeriod(QDate(2026, 1, 1), QDate(2026, 1, 31)),
         u"(SELECT SUM(Amount) + SUM(Adjustment) FROM Payments WHERE Payments.Invoice = Invoice.ID AND Payments.EntryDate >= ? "
         "AND Payments.EntryDate <= ?) AS Paid"_s,
         {QDate(2026, 1, 1), QDate(2026, 1, 31)}},
    };
    for (const auto& c : cases)
        expectClause(c.clause, c.sql, c.values, c.what);

    // A chosen shipping location brings the shipment in; an order location or none does not.
    EXPECT_EQ(byCustomer.locationJoin(u"Annex"_s), u" LEFT JOIN Shipment ON Invoice.Shipment = Shipment.ID"_s);
    // A join without its condition would have no use, so the sentinel gives an empty string. The
    // join text begins with a space and can be appended straight after the tables of a FROM.
    EXPECT_EQ(byCustomer.locationJoin(reports::AllLocations), QString());
    // This analysis filters on Orders.Location, as the table above shows, so it has no need of the
    // Shipment table even for a chosen location.
    EXPECT_EQ(promise.locationJoin(u"Annex"_s), QString());
    // The expected text is taken from shipmentJoin() itself, so this checks that the two agree,
    // not what the join says.
    EXPECT_EQ(SalesFilter(u"ShowSalesByItemOnlyReport"_s).locationJoin(u"Annex"_s), SalesFilter::shipmentJoin());
}

TEST(SalesFilter, EachAnalysisGetsItsFormOfTheListSearchAndOrderTypeClauses)
{
    // The doubled backslash is C++ escaping; the SQL holds a single one as its escape character.
    const QString like = u" LIKE ? ESCAPE '\\'"_s;
    // The search holds both LIKE wildcards and a quote. The wildcards must be escaped in the
    // pattern, while the quote stays as typed because the value is bound and not written into the
    // SQL.
    const QString search = u"50%_o'k"_s;
    const QString pattern = u"%50\\%\\_o'k%"_s; // what is typed matches itself
    // An empty string in a column means that the analysis has no such clause; the loop then
    // expects no bound values for it either.
    const struct {
        const char* analysis;
        QString types;   // with the types "Retail" and "Contract "
        QString items;   // with the search above
        // An empty search is still a condition where this column is filled: it leaves out rows
        // whose name is null. The previous-year comparison is the exception, with a search clause
        // but none for an empty search.
        QString emptySearch; // every name that is there
        QString orderType; // with "CONTAINER"
    } cases[] = {
        {"ShowSalesByCustomerReport", u"Customer.CustomerType IN (?, ?)"_s,
         u"EXISTS (SELECT 1 FROM ShipmentItems WHERE ShipmentItems.ShipmentID = Invoice.Shipment AND ShipmentItems.ItemName"_s + like + u")"_s,
         u"EXISTS (SELECT 1 FROM ShipmentItems WHERE ShipmentItems.ShipmentID = Invoice.Shipment AND ShipmentItems.ItemName IS NOT NULL)"_s,
         u"Invoice.OrderID IN (SELECT Orders.ID FROM Orders WHERE Orders.OrderType = ?)"_s},
        {"ShowSalesByRepReport", u"Customer.CustomerType IN (?, ?)"_s,
         u"EXISTS (SELECT 1 FROM ShipmentItems WHERE ShipmentItems.ShipmentID = Invoice.Shipment AND ShipmentItems.ItemName"_s + like + u")"_s,
         u"EXISTS (SELECT 1 FROM ShipmentItems WHERE ShipmentItems.ShipmentID = Invoice.Shipment AND ShipmentItems.ItemName IS NOT NULL)"_s,
         u"Orders.OrderType = ?"_s},
        {"ShowSalesByItemReport", u"Customer.CustomerType IN (?, ?)"_s, u"ShipmentItems.ItemName"_s + like,
         u"ShipmentItems.ItemName IS NOT NULL"_s, u"Orders.OrderType = ?"_s},
        {"ShowSalesByStateReport", {}, u"ShipmentItems.ItemName"_s + like, u"ShipmentItems.ItemName IS NOT NULL"_s, {}},
        {"ShowSalesByItemOnlyReport", u"Customer.CustomerType IN (?, ?)"_s, u"Item.Name"_s + like, u"Item.Name IS NOT NULL"_s, {}},
        {"ShowPrevYearSalesComparisonReport", u"Customer.CustomerType IN (?, ?)"_s,
         u"Shipment.ID IN (SELECT ShipmentItems.ShipmentID FROM ShipmentItems WHERE ShipmentItems.ItemName"_s + like + u")"_s, {},
         u"Invoice.OrderID IN (SELECT Orders.ID FROM Orders WHERE Orders.OrderType = ?)"_s},
        {"ShowSalesByCategoryReport", {}, u"Item.Category"_s + like, u"Item.Category IS NOT NULL"_s, {}},
        {"ShowPromiseDateReport", {}, u"OrderItems.ItemName"_s + like, u"OrderItems.ItemName IS NOT NULL"_s, {}},
        {"ShowShippingReport", {}, {}, {}, u"Orders.OrderType = ?"_s},
        {"ShowSalesReturnReport", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const SalesFilter f(QString::fromLatin1(c.analysis));
        const std::string what = c.analysis;
        // Each type gets its own placeholder, so two types give IN (?, ?). The trailing blank of
        // "Contract " must be gone from the bound value.
        const db::BoundStatement types = f.customerTypes({u"Retail"_s, u"Contract "_s});
        expectClause(types, c.types, c.types.isEmpty() ? QVariantList{} : QVariantList{u"Retail"_s, u"Contract"_s}, what + " types");
        // No types must mean no clause, since an IN with an empty list is not valid in standard
        // SQL.
        EXPECT_TRUE(f.customerTypes({}).isEmpty()) << what;
        // The customer is joined only for the types.
        EXPECT_EQ(f.customerJoin(u"Orders.Customer"_s, {u"Retail"_s}),
                  c.types.isEmpty() ? QString() : u" LEFT JOIN Customer ON Orders.Customer = Customer.Name"_s) << what;
        // Without chosen types nothing refers to Customer, so the join is left out even where the
        // analysis can filter by type.
        EXPECT_EQ(f.customerJoin(u"Orders.Customer"_s, {}), QString()) << what;
        expectClause(f.itemName(search), c.items, c.items.isEmpty() ? QVariantList{} : QVariantList{pattern}, what + " search");
        // IS NOT NULL has no placeholder, so no value may come with it; a stray one would shift
        // the values bound after it.
        expectClause(f.itemName({}), c.emptySearch, {}, what + " empty search");
        expectClause(f.orderType(u"CONTAINER"_s), c.orderType, c.orderType.isEmpty() ? QVariantList{} : QVariantList{u"CONTAINER"_s},
                     what + " order type");
        EXPECT_TRUE(f.orderType({}).isEmpty()) << what;
    }
    // The shipping report does filter by order type, as its row above shows, so the empty result
    // here comes from the sentinel and not from a missing form.
    EXPECT_TRUE(SalesFilter(u"ShowShippingReport"_s).orderType(reports::AllTypes).isEmpty());
    EXPECT_EQ(SalesFilter(u"ShowSalesByRepReport"_s).forms().customerType, reports::CustomerTypeForm::Leading);
    EXPECT_EQ(SalesFilter(u"ShowCustomerTwoPeriodSalesReport"_s).forms().customerType, reports::CustomerTypeForm::Trailing);
}

TEST(SalesFilter, ConditionsJoinWithTheirValuesInTextOrder)
{
    const SalesFilter f(u"ShowSalesByItemReport"_s);
    // Two of the six conditions are empty, the customer types and the location. allOf must skip
    // them without leaving a doubled or dangling AND.
    const db::BoundStatement where = db::allOf({SalesFilter::customer(u"ACME"_s), f.customerTypes({}),
                                                SalesFilter::invoiceDates(QDate(2026, 1, 1), QDate(2026, 1, 31)),
                                                f.location(reports::AllLocations), f.itemName(u"vel"_s), f.orderType(u"REGULAR"_s)});
    EXPECT_EQ(where.sql, u"Invoice.Customer = ? AND Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate <= ? AND "
                         "ShipmentItems.ItemName LIKE ? ESCAPE '\\' AND Orders.OrderType = ?"_s);
    // Placeholders are bound by position, so the values must follow the order of the text: one
    // customer, two dates, one pattern and one order type make five values for five question
    // marks.
    EXPECT_EQ(where.values, QVariantList({u"ACME"_s, QDate(2026, 1, 1), QDate(2026, 1, 31), u"%vel%"_s, u"REGULAR"_s}));
    // When all parts are empty the result is empty too, which lets a caller see that there is no
    // condition to write.
    EXPECT_TRUE(db::allOf({SalesFilter::customer(reports::AllCustomers)}).isEmpty());

    // Every analysis of the table is a procedure of the catalogue; other names are refused.
    for (const reports::SalesFilterForms& forms : reports::salesFilterForms())
        EXPECT_NO_THROW(reports::procedure(forms.analysis)) << forms.analysis.toStdString();
    // The count is fixed on purpose: adding an analysis to the table or taking one out must change
    // this number too.
    EXPECT_EQ(reports::salesFilterForms().size(), 19u);
    // The refusal comes from the constructor, so a filter cannot exist for a name outside the
    // table.
    EXPECT_THROW(SalesFilter(u"PrintInvoice"_s), std::logic_error);
}
