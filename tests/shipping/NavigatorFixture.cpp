/*
 * Fills a test database with five shipments for the navigator's tests and puts recording doubles
 * in place of the report procedures. SetUp adds orders, then shipments on them, then invoices,
 * because a shipment needs its order's ID and an invoice its shipment's. The doubles append one
 * text per call to printed, which a test compares after driving the windows. openNavigator sets
 * nav, which listed and select read, so it has to run before them.
 */
#include "NavigatorFixture.h"

#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shipping/frmShipmentNavigator.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace shipping;

namespace testing_support {

namespace {

QString mode(bool preview) { return preview ? u"preview"_s : u"print"_s; }

} // namespace

void NavigatorTest::SetUp()
{
    ShippingTest::SetUp();
    signIn({QString::fromLatin1(perm::ShipmentNavigator), QString::fromLatin1(perm::ShipmentEntry)});
    shell::AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
    db::Connection& c = conn();
    // The quote would end an SQL string literal and % is a LIKE wildcard. With the order number
    // and tracking number further down, this gives searches text that has to be matched literally.
    addCustomer(c, u"O'Hara 100%"_s);
    const Columns dock{{u"ShipTo"_s, u"ACME Dock"_s}, {u"ShipToAddress1"_s, u"1 Mill Rd"_s},
                       {u"ShipToCity"_s, u"Tupelo"_s}, {u"ShipToState"_s, u"MS"_s}, {u"ShipToZip"_s, u"38801"_s}};
    // Works on a copy of dock, so the date, tracking number and invoiced flag of one shipment do
    // not carry over into the next.
    auto shipped = [&](const QDate& day, const QString& track, int invoiced) {
        Columns more = dock;
        more << QPair<QString, QVariant>{u"ShipDate"_s, day} << QPair<QString, QVariant>{u"TrackNumber"_s, track}
             << QPair<QString, QVariant>{u"Invoiced"_s, invoiced};
        return more;
    };
    const int po7 = addTwoLineOrder({{u"FreightTerms"_s, u"Prepaid"_s}});
    const int po12 = addTwoLineOrder({{u"OrderNumber"_s, u"PO-12"_s}, {u"FreightTerms"_s, u"Collect"_s}});
    const int ohara = addTwoLineOrder(
        {{u"Customer"_s, u"O'Hara 100%"_s}, {u"OrderNumber"_s, u"A'12%_3"_s}, {u"FreightTerms"_s, u"Prepaid"_s}});

    s1 = addShipment(c, po7, {{.orderLine = 1, .quantity = 78.5, .rolls = {{1, 40}, {1, 38.5}}}},
                     shipped({2026, 3, 1}, u"1Z-100"_s, 1));
    // The lowest ID singles out one of the two roll entries of s1. It gets roll 501, and the
    // update with ID <> ? gives the other one 502, so a search by roll or vendor PO can tell them
    // apart.
    const int entry = db::scalar(c, u"SELECT MIN(ID) FROM ShipmentItemsDetail WHERE ShipmentID = ?"_s, {s1}).toInt();
    db::exec(c, u"UPDATE ShipmentItemsDetail SET RollNumber = '501', PONumber = 'PO-501' WHERE ID = ?"_s, {entry});
    db::exec(c, u"UPDATE ShipmentItemsDetail SET RollNumber = '502', PONumber = 'PO-777' WHERE ShipmentID = ? "
                "AND ID <> ?"_s,
             {s1, entry});
    i1 = addInvoice(c, s1);
    s2 = addShipment(c, po12, {{.orderLine = 2, .quantity = 20, .rolls = {{2, 10}}}},
                     shipped({2026, 3, 10}, u"1Z-200"_s, 0));
    s3 = addShipment(c, ohara, {{.orderLine = 1, .quantity = 40, .rolls = {{1, 40}}}},
                     shipped({2026, 3, 12}, u"TR'5%"_s, 1));
    i3 = addInvoice(c, s3);
    s4 = addShipment(c, po7, {{.orderLine = 1, .quantity = 5, .rolls = {{1, 5}}}},
                     shipped({2025, 12, 1}, u"1Z-000"_s, 1));
    Columns direct = shipped({2026, 3, 14}, QString(), 1);
    direct << QPair<QString, QVariant>{u"ShipToAddress2"_s, u"Dock 2"_s};
    s5 = addShipment(c, po7, {{.orderLine = 1, .quantity = 12.5}, {.orderLine = 2, .quantity = 3}}, direct);
    i5 = addInvoice(c, s5);

    // Joins the IDs with commas, so 12 and 14 become "12,14". The doubles capture this helper and
    // list by value, because both are locals that end with SetUp while the doubles live on.
    auto ids = [](const QList<int>& shipments) {
        QStringList out;
        for (int s : shipments)
            out << QString::number(s);
        return out.join(u',');
    };
    // The three texts go in through one arg call, which replaces its markers in a single pass, so
    // a % inside the customer's name is not mistaken for the place of the order number. The flag
    // and the two dates then fill %4 to %6.
    auto list = [this](const QString& which, const ShipmentListCriteria& k) {
        printed << u"%1 %2|%3|%4|%5|%6"_s.arg(which, k.customer, k.orderNumber)
                       .arg(k.useShipDate ? 1 : 0)
                       .arg(format::shortDate(k.fromDate), format::shortDate(k.toDate));
        return true;
    };
    // The doubles stay in place as long as this object lives. Resetting it, as TearDown and
    // useWiredReports do, gives the program's own wiring back.
    m_reports = std::make_unique<handoff::Provided<ShippingReports>>(
        shippingReports,
        ShippingReports{
            .PrintPackingSlip =
                [this](int id, bool preview, int copies) {
                    printed << u"PackingSlip %1 %2 %3"_s.arg(id).arg(mode(preview)).arg(copies);
                    return true;
                },
            .PrintBillOfLading =
                [this, ids](const QList<int>& shipments, bool preview, int copies) {
                    printed << u"BillOfLading %1 %2 %3"_s.arg(ids(shipments), mode(preview)).arg(copies);
                    return true;
                },
            .PrintInvoice =
                [this](int id, bool preview, int copies) {
                    printed << u"Invoice %1 %2 %3"_s.arg(id).arg(mode(preview)).arg(copies);
                    return true;
                },
            .PrintShipmentNavigatorList = [list](const ShipmentListCriteria& k) { return list(u"List"_s, k); },
            .PrintShipmentNavigatorShortList =
                [list](const ShipmentListCriteria& k) { return list(u"ShortList"_s, k); },
        });
}

void NavigatorTest::TearDown()
{
    // The doubles write through this fixture's pointer, so they are withdrawn before the base
    // class takes down the windows and the rest.
    m_reports.reset();
    ShippingTest::TearDown();
}

frmShipmentNavigator* NavigatorTest::openNavigator()
{
    shell::chooseMenuItem(u"ShipmentNavigator"_s);
    nav = ui::Workspace::find<frmShipmentNavigator>();
    // An EXPECT, because gtest's ASSERT macros need a function that returns void. A caller can
    // therefore still receive null.
    EXPECT_NE(nav, nullptr);
    return nav;
}

QStringList NavigatorTest::listed() const
{
    QStringList out;
    // Row 0 is the heading, so the shipments start at row 1.
    for (int r = 1; r < nav->vsfgShipments->rows(); ++r)
        out << nav->vsfgShipments->text(r, shipmentcol::ShipmentID);
    return out;
}

// Collects the grid rows in the order of the arguments, then makes the last one current and marks
// them. It needs a searched list, as it looks the shipments up by the text of their ID column.
void NavigatorTest::select(std::initializer_list<int> shipments)
{
    grid::Grid* g = nav->vsfgShipments;
    QList<int> rows;
    for (int s : shipments)
        for (int r = 1; r < g->rows(); ++r)
            if (g->text(r, shipmentcol::ShipmentID) == QString::number(s))
                rows << r;
    // Fails when a shipment is not in the list or is there twice. The ASSERT leaves this function,
    // not the test that called it.
    ASSERT_EQ(rows.size(), int(shipments.size()));
    // Moving the current cell comes before clearing, so that a selection the move may bring along
    // is gone when the wanted rows are marked.
    if (!rows.isEmpty())
        g->setCurrentCell(rows.last(), 0);
    g->clearSelection();
    for (int r : rows)
        g->setRowSelected(r, true);
}

} // namespace testing_support
