// The navigators' printouts: each family's criteria give the rows of its
// two lists; page 1 of each layout is saved as PNG for review.
#include "platform/db/Connection.h"
#include "reports/NavigatorLists.h"
#include "shell/AppState.h"

#include "Amounts.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "ReportCases.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestWorkspace.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Five orders of two customers: ACME's "12" with two lines and three
// shipments, "112" at the Annex not yet shipped, "5_%'" without lines;
// BOLTON's void "1203" and "99" of December, shipped once.
class NavigatorLists : public ProgramTest {
protected:
    // Every expected list below is worked out from these rows, so an order or shipment added here
    // turns up in the unfiltered cases. The two customers differ in zone, state and rep, so each
    // of those filters alone splits the orders into the same two groups.
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        signIn({}, {}, u"Admin"_s);
        addLocation(conn(), u"Annex"_s);
        dana = addUser(conn(), u"Dana Reyes"_s, {}, u"Sales Rep"_s);
        abe = addUser(conn(), u"Abe Cole"_s, {}, u"Sales Rep"_s);
        addCustomer(conn(), u"ACME"_s, {{"Zone", "East"}, {"ShipState", "NC"}});
        addCustomer(conn(), u"BOLTON"_s, {{"Zone", "West"}, {"ShipState", "VA"}});
        // Only this item has a vendor part number, so the vendor column must be filled for velvet
        // and blank for linen.
        const int velvet = addItem(conn(), u"Velvet Blue"_s, {{"VendorPartNumber", "VB-1"}});
        const int linen = addItem(conn(), u"Linen Natural"_s);

        // No status is given, and the cases below find this order under "Open", although its
        // shipments of 8, 7 and 5 yards add up to all 20 yards of velvet.
        o12 = order(u"ACME"_s, "12", QDate(2026, 1, 5), {{velvet, 20, m("4")}, {linen, 10, m("3")}}, {{"SalesRep", dana}});
        // The first number of each pair is the line's position in the order, counted from 1, not
        // an item ID: {1, 8} here is velvet, while {1, 6} on o99 is linen, the only line of that
        // order.
        s1 = addShipment(conn(), o12, {{1, 8}, {2, 10}}, {{"ShipDate", QDate(2026, 1, 6)}});
        s2 = addShipment(conn(), o12, {{1, 7}}, {{"ShipDate", QDate(2026, 1, 7)}});
        s3 = addShipment(conn(), o12, {{1, 5}}, {{"ShipDate", QDate(2026, 1, 25)}});
        // No other order has this location or this order type, so either filter must leave it
        // alone in the list. Its date is also the last day of the range tested below.
        o112 = order(u"ACME"_s, "112", QDate(2026, 1, 20), {{velvet, 30, m("4")}},
                     {{"Status", "Partially Shipped"}, {"Location", "Annex"}, {"OrderType", "CONTAINER"}, {"SalesRep", dana}});
        // No other order number holds a quote, a percent sign or an underscore, so a search that
        // read one of them as a pattern would list further orders.
        oOdd = order(u"ACME"_s, "5_%'", QDate(2026, 1, 10), {}, {{"SalesRep", dana}});
        // The number contains "12" without being 12, and the February date drops the order as soon
        // as a January range is in use.
        o1203 = order(u"BOLTON"_s, "1203", QDate(2026, 2, 3), {{linen, 4, m("3")}}, {{"Status", "Void"}, {"SalesRep", abe}});
        o99 = order(u"BOLTON"_s, "99", QDate(2025, 12, 1), {{linen, 6, m("3")}}, {{"Status", "Fully Shipped"}, {"SalesRep", abe}, {"RequestedShipDate", QDate(2025, 12, 2)}});
        s4 = addShipment(conn(), o99, {{1, 6}}, {{"ShipDate", QDate(2025, 12, 3)}});
    }

    // The number is passed as text, and the lists sort it as text within a customer: "112" comes
    // before "12" and "1203" before "99". The returned ID is what the footers print.
    int order(const QString& customer, const char* number, const QDate& day, const QList<OrderLine>& lines, const Columns& more)
    {
        return addOrder(conn(), customer, lines, Columns{{"OrderNumber", number}, {"OrderDate", day}} + more);
    }

    // The message check follows the whole table, so a message box shown by any one of the cases
    // fails it.
    void check(const std::vector<ReportCase>& cases)
    {
        checkReportCases(cases);
        EXPECT_TRUE(messages.shown().empty());
    }

    // The order footers ("Total Order n") of the long list: its orders in order.
    static QStringList orders(std::initializer_list<int> ids)
    {
        QStringList out;
        for (int id : ids)
            out << u"Total Order %1"_s.arg(id);
        return out;
    }
    static QStringList shipments(std::initializer_list<int> ids)
    {
        QStringList out;
        for (int id : ids)
            out << u"Total Shipment %1"_s.arg(id);
        return out;
    }
    // Takes variants so that numbers and blanks can stand in one list: QVariant("") becomes the
    // empty text expected where an order has no shipment.
    static QStringList ids(std::initializer_list<QVariant> values)
    {
        QStringList out;
        for (const QVariant& v : values)
            out << v.toString();
        return out;
    }

    TestWorkspace workspace;
    int dana = 0, abe = 0;
    int o12 = 0, o112 = 0, oOdd = 0, o1203 = 0, o99 = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0;
};

using reports::OrderNavigatorCriteria;
using reports::ShipmentNavigatorCriteria;

// January is filled in but does not limit the list until a case sets useOrderDate, so the orders
// of February 3 and December 1 still appear without it. The change runs last and can therefore
// replace either date.
std::function<void()> longList(const std::function<void(OrderNavigatorCriteria&)>& set = {})
{
    OrderNavigatorCriteria c;
    c.fromDate = QDate(2026, 1, 1);
    c.toDate = QDate(2026, 1, 31);
    // Calling an empty std::function throws, so a case without a change must skip the call.
    if (set)
        set(c);
    return runs(reports::PrintOrderNavigatorList, c);
}

} // namespace

TEST_F(NavigatorLists, OrderCriteriaGiveTheOrdersInTheirFixedOrder)
{
    // In the first case five orders give six item rows: o12 has two lines, and oOdd, which has
    // none, keeps one row with an empty item name. "bolton " finds BOLTON despite its case and
    // trailing space. In the combined case the customer and "12" leave o112 and o12, and the
    // status "Open" then drops o112, which is partially shipped.
    check({
        // Nothing chosen and no dates: every order from the access date on, the void one too.
        {"no criteria", longList(),
         {{u"grpCustomer"_s, {"ACME   Zone: East", "BOLTON   Zone: West"}},
          {u"ttlID"_s, orders({o112, o12, oOdd, o1203, o99})},
          {u"fldItemName"_s, {"Velvet Blue", "Velvet Blue", "Linen Natural", "", "Linen Natural", "Linen Natural"}},
          {u"fldVendorNo"_s, {"VB-1", "VB-1", "", "", "", ""}},
          {u"txtCompanyCityLine"_s, {"Burlington, NC  27215"}},
          {u"txtCompanyPhoneLine"_s, {}}}},
        // Both days of a range belong to it.
        {"order dates", longList([](auto& c) { c.useOrderDate = true; c.fromDate = QDate(2026, 1, 5); c.toDate = QDate(2026, 1, 20); }),
         {{u"ttlID"_s, orders({o112, o12, oOdd})}}},
        {"part of the order number", longList([](auto& c) { c.orderNumber = u"12"_s; }), {{u"ttlID"_s, orders({o112, o12, o1203})}}},
        {"statuses", longList([](auto& c) { c.statuses = {u"Open"_s, u"Partially Shipped"_s}; }),
         {{u"ttlID"_s, orders({o112, o12, oOdd})}}},
        {"customer as names compare", longList([](auto& c) { c.customer = u"bolton "_s; }), {{u"ttlID"_s, orders({o1203, o99})}}},
        {"zone", longList([](auto& c) { c.zone = u"West"_s; }), {{u"ttlID"_s, orders({o1203, o99})}}},
        {"state", longList([](auto& c) { c.state = u"NC"_s; }), {{u"ttlID"_s, orders({o112, o12, oOdd})}}},
        {"rep", longList([&](auto& c) { c.repId = abe; }), {{u"ttlID"_s, orders({o1203, o99})}}},
        {"location", longList([](auto& c) { c.location = u"Annex"_s; }), {{u"ttlID"_s, orders({o112})}}},
        {"order type", longList([](auto& c) { c.orderType = u"CONTAINER"_s; }), {{u"ttlID"_s, orders({o112})}}},
        {"together", longList([&](auto& c) { c.customer = u"ACME"_s; c.orderNumber = u"12"_s; c.repId = dana; c.statuses = {u"Open"_s}; }),
         {{u"ttlID"_s, orders({o12})}}},
        // The order number is taken literally: ', % and _ are only themselves.
        {"apostrophe", longList([](auto& c) { c.orderNumber = u"'"_s; }), {{u"ttlID"_s, orders({oOdd})}}},
        {"percent", longList([](auto& c) { c.orderNumber = u"%"_s; }), {{u"ttlID"_s, orders({oOdd})}}},
        {"underscore", longList([](auto& c) { c.orderNumber = u"_"_s; }), {{u"ttlID"_s, orders({oOdd})}}},
        // One row per shipment, or one without; the location and order type are not the short list's.
        {"short list", runs(reports::PrintOrderNavigatorShortList, [&] {
             OrderNavigatorCriteria c;
             c.fromDate = QDate(2026, 1, 1);
             // No order has this location or the order type below, so the list would be empty if
             // either were applied. Instead it has seven rows: three for o12, one for each of the
             // other four orders.
             c.location = u"Nowhere"_s;
             c.orderType = u"NONE"_s;
             return c;
         }()),
         {{u"fldOrderID"_s, ids({o112, o12, o12, o12, oOdd, o1203, o99})},
          {u"fldShipmentID"_s, ids({QVariant(""), s1, s2, s3, QVariant(""), QVariant(""), s4})},
          {u"fldShipDate"_s, {"", "1/6/2026", "1/7/2026", "1/25/2026", "", "", "12/3/2025"}}}},
    });
}

TEST_F(NavigatorLists, ShipmentCriteriaGiveTheShipmentLines)
{
    // The procedures take their criteria by non-const reference because they write the start date
    // back. The long and the short list share that signature, so one helper serves both.
    auto list = [](void (*procedure)(ShipmentNavigatorCriteria&), const std::function<void(ShipmentNavigatorCriteria&)>& set = {}) {
        ShipmentNavigatorCriteria c;
        c.fromDate = QDate(2026, 1, 1);
        c.toDate = QDate(2026, 1, 31);
        if (set)
            set(c);
        return runs(procedure, c);
    };
    using reports::PrintShipmentNavigatorList;
    using reports::PrintShipmentNavigatorShortList;
    // The amounts are shipped yards times the order line's price: 8 at 4 gives 32.00 and 10 at 3
    // gives 30.00. ACME's total is 8 + 10 + 7 + 5 = 30.00 yards. In the short list's heading the
    // order's ID follows "Order" and its order number follows "PO".
    check({
        {"no criteria", list(PrintShipmentNavigatorList),
         {{u"ttlShipmentID"_s, shipments({s1, s2, s3, s4})},
          {u"fldItemName"_s, {"Velvet Blue", "Linen Natural", "Velvet Blue", "Velvet Blue", "Linen Natural"}},
          {u"fldShipped"_s, {"8.00", "10.00", "7.00", "5.00", "6.00"}},
          {u"fldShippedAmount"_s, {"32.00", "30.00", "28.00", "20.00", "18.00"}},
          {u"sumShipped_grpCustomer"_s, {"30.00", "6.00"}}}},
        {"ship dates", list(PrintShipmentNavigatorList, [](auto& c) { c.useShipDate = true; c.toDate = QDate(2026, 1, 7); }),
         {{u"ttlShipmentID"_s, shipments({s1, s2})}}},
        {"order number", list(PrintShipmentNavigatorList, [](auto& c) { c.orderNumber = u"9"_s; }), {{u"ttlShipmentID"_s, shipments({s4})}}},
        {"customer", list(PrintShipmentNavigatorList, [](auto& c) { c.customer = u"ACME"_s; c.useShipDate = true; }),
         {{u"ttlShipmentID"_s, shipments({s1, s2, s3})}}},
        {"short", list(PrintShipmentNavigatorShortList, [](auto& c) { c.customer = u"BOLTON"_s; }),
         {{u"grpShipmentID"_s, {u"Shipment %1   12/3/2025   Order %2   PO 99   Ordered 12/1/2025   Req. Ship 12/2/2025   Invoiced"_s.arg(s4).arg(o99)}}}},
    });
}

TEST_F(NavigatorLists, StartBeforeTheAccessDateIsRaisedWhetherTheDatesAreUsedOrNot)
{
    // This date falls between s1 and s2 and after o12's order date, so o12 disappears from the
    // order list while two of its shipments stay in the shipment list.
    AppState.CurrentUserAccessDate = QDate(2026, 1, 7);
    for (bool useDates : {false, true}) {
        SCOPED_TRACE(useDates);
        // Built anew in each pass, because the procedure overwrites fromDate: a reused object
        // would start the second pass at January 7 and no longer show that the date is raised.
        OrderNavigatorCriteria byOrder;
        byOrder.useOrderDate = useDates;
        byOrder.fromDate = QDate(2026, 1, 1);
        byOrder.toDate = QDate(2026, 1, 31);
        reports::PrintOrderNavigatorList(byOrder);
        EXPECT_EQ(byOrder.fromDate, QDate(2026, 1, 7));
        EXPECT_EQ(byOrder.toDate, QDate(2026, 1, 31));
        // Without the dates only the start counts, so o1203 of February 3 stays; with them the end
        // of January 31 drops it.
        EXPECT_EQ(shownTexts(u"ttlID"_s), useDates ? orders({o112, oOdd}) : orders({o112, oOdd, o1203}));

        ShipmentNavigatorCriteria shipped;
        shipped.useShipDate = useDates;
        shipped.fromDate = QDate(2026, 1, 1);
        shipped.toDate = QDate(2026, 1, 20);
        reports::PrintShipmentNavigatorShortList(shipped);
        EXPECT_EQ(shipped.fromDate, QDate(2026, 1, 7));
        // The end of January 20 cuts off s3, shipped on January 25, only when the dates are in
        // use.
        EXPECT_EQ(shownTexts(u"ttlShipmentID"_s), useDates ? shipments({s2}) : shipments({s2, s3}));
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(NavigatorLists, FirstPageOfEachLayoutForReview)
{
    OrderNavigatorCriteria byOrder;
    byOrder.fromDate = QDate(2026, 1, 1);
    ShipmentNavigatorCriteria byShipment;
    byShipment.fromDate = QDate(2025, 1, 1);
    // The functions refer to the two criteria objects above, so they must run before this test
    // returns. Each object serves a long and a short list.
    const std::vector<std::function<void()>> all = {
        [&] { reports::PrintOrderNavigatorList(byOrder); },
        [&] { reports::PrintOrderNavigatorShortList(byOrder); },
        [&] { reports::PrintShipmentNavigatorList(byShipment); },
        [&] { reports::PrintShipmentNavigatorShortList(byShipment); },
    };
    // The names come back in the order of the functions, so a procedure that opened another one's
    // layout would show up here.
    EXPECT_EQ(saveFirstPages(all), QStringList({"crptSalesOrderNavReport", "crptSalesOrderNavShortReport", "crptShipmentNavReport",
                                  "crptShipmentNavShortReport"}));
    EXPECT_TRUE(messages.shown().empty());
}
