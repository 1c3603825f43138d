/*
 * Sets up a small set of orders, shipments, invoices and payments with totals that can be worked
 * out by hand, and checks that reports show cost figures only to a user with the permission. SetUp
 * keeps the ids of users, items, orders and invoices in the fixture's members, where the tests
 * find them. The order of its steps matters: customers need the reps' ids, order lines the items'
 * ids, and each invoice and payment the id of the row before it.
 */
#include "SalesFixture.h"

#include "SampleCompany.h"
#include "ShownReport.h"
#include "shell/PermissionNames.h"

using namespace Qt::StringLiterals;

namespace testing_support {

void SalesFixture::SetUp()
{
    ProgramTest::SetUp();
    useSampleCompany();
    signIn({}, {}, u"Admin"_s);
    addLocation(conn(), u"Annex"_s);
    dana = addUser(conn(), u"Dana Reyes"_s, {}, u"Sales Rep"_s);
    abe = addUser(conn(), u"Abe Cole"_s, {}, u"Sales Rep"_s);
    addCustomer(conn(), u"ACME"_s, {{"CustomerType", "Retail"}, {"SalesRep", dana}, {"State", "NC"}});
    addCustomer(conn(), u"BOLTON"_s, {{"CustomerType", "Contract"}, {"SalesRep", abe}, {"State", "VA"}});
    addCustomer(conn(), u"CARVER"_s, {{"State", "NC"}}); // no type, no rep

    velvet = addItem(conn(), u"Velvet Blue"_s, {{"Description", "Blue velvet"}, {"Vendor", "Loom Inc"}, {"LandedCost", mv("2.10")}});
    linen = addItem(conn(), u"Linen Natural"_s, {{"Description", "Natural linen"}, {"LandedCost", mv("3")}});
    // The names with a percent sign, an underscore and an apostrophe hold characters that SQL
    // gives a meaning.
    wool = addItem(conn(), u"50% Wool_Blend"_s, {{"Description", "Wool blend"}, {"LandedCost", mv("1")}});
    tweed = addItem(conn(), u"O'Neil Tweed"_s, {{"Description", "Tweed"}, {"LandedCost", mv("6")}});

    // ACME: velvet shipped on two invoices (January from the order's
    // location, February from the Annex), linen once.
    o1 = order(u"ACME"_s, {{velvet, 20, m("4.25")}, {linen, 10, m("3.37")}}, QDate(2026, 1, 5),
                         {{"SalesRep", dana}, {"BillToState", "NC"}, {"OrderNumber", "PO-1"}});
    shipped(o1, 1, 20);
    shipped(o1, 2, 10);
    // The totals are typed in, not computed, so they must follow a changed price, cost or
    // quantity: 12 x 4.25 + 10 x 3.37 = 84.70, and at landed cost 12 x 2.10 + 10 x 3 = 55.20.
    i1 = invoice(addShipment(conn(), o1, {{1, 12}, {2, 10}}, {{"ShipDate", QDate(2026, 1, 10)}}), QDate(2026, 1, 10), "84.70", "55.20");
    i2 = invoice(addShipment(conn(), o1, {{1, 8}}, {{"ShipDate", QDate(2026, 2, 3)}, {"Location", "Annex"}}), QDate(2026, 2, 3),
                 "34.00", "16.80");
    // The first invoice is settled in two months, 50 + 34.70 = 84.70; the second only in March,
    // after the period its own date falls in.
    addPayment(conn(), i1, m("50"), {}, QDate(2026, 1, 20));
    addPayment(conn(), i1, m("34.70"), {}, QDate(2026, 2, 5));
    addPayment(conn(), i2, m("34"), {}, QDate(2026, 3, 1));

    // BOLTON: a container order invoiced in December, paid in January.
    o2 = order(u"BOLTON"_s, {{wool, 100, m("2")}}, QDate(2025, 12, 28),
                         {{"SalesRep", abe}, {"BillToState", "VA"}, {"OrderType", "CONTAINER"}});
    shipped(o2, 1, 100);
    i3 = invoice(addShipment(conn(), o2, {{1, 100}}, {{"ShipDate", QDate(2025, 12, 30)}}), QDate(2025, 12, 30), "200", "100");
    addPayment(conn(), i3, m("200"), {}, QDate(2026, 1, 15));

    // CARVER: no rep on the order; paid partly by an adjustment.
    o3 = order(u"CARVER"_s, {{tweed, 5, m("10")}}, QDate(2026, 1, 20), {{"SalesRep", QVariant()}, {"BillToState", "NC"}});
    shipped(o3, 1, 5);
    i4 = invoice(addShipment(conn(), o3, {{1, 5}}, {{"ShipDate", QDate(2026, 1, 25)}}), QDate(2026, 1, 25), "50", "30");
    // 30 paid and 20 adjusted together close the invoice of 50.
    addPayment(conn(), i4, m("30"), m("20"), QDate(2026, 1, 28));

    // ACME returns five yards of velvet.
    o4 = order(u"ACME"_s, {{velvet, -5, m("4.25")}}, QDate(2026, 2, 10), {{"SalesRep", dana}, {"BillToState", "NC"}});
    shipped(o4, 1, -5);
    // A return carries negative yards, so price and cost are negative too: -5 x 4.25 = -21.25 and
    // -5 x 2.10 = -10.50.
    i5 = invoice(addShipment(conn(), o4, {{1, -5}}, {{"ShipDate", QDate(2026, 2, 12)}}), QDate(2026, 2, 12), "-21.25", "-10.50");

    // Open velvet: a void order, an open one, and one from before the new year.
    voided = order(u"BOLTON"_s, {{velvet, 7, m("4.25")}}, QDate(2026, 2, 15), {{"Status", "Void"}, {"SalesRep", abe}});
    open = order(u"ACME"_s, {{velvet, 30, m("4.25")}}, QDate(2026, 2, 20), {{"SalesRep", dana}, {"OrderNumber", "PO-9"}});
    old = order(u"CARVER"_s, {{velvet, 10, m("4.25")}}, Dec1, {{"SalesRep", QVariant()}});

    // An invoice whose shipment has no lines is in no analysis.
    o9 = order(u"ACME"_s, {{linen, 1, m("3.37")}}, QDate(2026, 1, 12), {{"SalesRep", dana}});
    // The total of 15 matches no order line, so it would stand out in an analysis that counted it.
    invoice(addShipment(conn(), o9, {}, {{"ShipDate", QDate(2026, 1, 12)}}), QDate(2026, 1, 12), "15", "0");
}

void SalesFixture::expectCostsOnlyWithItemEntry(const std::vector<ReportWithCosts>& reports)
{
    // The pass without the permission runs last, so the caller is left signed in without it.
    for (bool itemEntry : {true, false}) {
        signIn(itemEntry ? QStringList{perm::ItemEntry} : QStringList{});
        for (const ReportWithCosts& r : reports) {
            closeViewer();
            r.run();
            const report::Document* doc = shownDocument();
            // A failed assertion leaves only this helper; the calling test goes on.
            ASSERT_NE(doc, nullptr);
            SCOPED_TRACE(doc->name.toStdString());
            for (const QString& object : r.costObjects)
                EXPECT_EQ(doc->textsOf(object).isEmpty(), !itemEntry) << object.toStdString();
            // Every report passed in must therefore have an object of this name with text in it.
            EXPECT_FALSE(doc->textsOf(u"sumPriceExt"_s).isEmpty()); // sales figures stay
        }
    }
    // Checked once after both passes, so a message from either one fails the test.
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace testing_support
