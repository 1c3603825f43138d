// The lists open while a shipment is saved: the order navigator reads again
// the rows of the order the save changed, where the clerk left them.
#include "SaveFixture.h"
#include "ordernav/frmOrderNavigator.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

using OrderLists = SaveTest;

// Position i of the result holds the order of grid row i + 1, since row 0 is skipped. A row
// without an order gives -1 rather than being left out, which keeps positions and rows in step.
QList<int> listed(const ordernav::frmOrderNavigator* n)
{
    QList<int> out;
    for (int row = 1; row < n->vsfgOrders->rows(); ++row)
        out << n->orderAt(row).value_or(-1);
    return out;
}

QStringList rowText(const grid::Grid* g, int row)
{
    QStringList out;
    for (int c = 0; c < g->cols(); ++c)
        out << g->text(row, c);
    return out;
}

TEST_F(OrderLists, TheOrderNavigatorReadsAgainTheOrderAShipmentSavedWhereTheClerkStands)
{
    const int other = addTwoLineOrder();
    signIn({QString::fromLatin1(perm::ShipmentEntry), QString::fromLatin1(perm::OrderNavigator)});
    shell::chooseMenuItem(u"OrderNavigator"_s);
    auto* n = ui::Workspace::find<ordernav::frmOrderNavigator>();
    ASSERT_NE(n, nullptr);
    n->btnFind_Click();
    const QList<int> before = listed(n);
    // indexOf gives -1 for an order that is not listed, so adding 1 turns a miss into 0, which the
    // two assertions below refuse, and a hit at position 0 into grid row 1.
    const int row = int(before.indexOf(order)) + 1, otherRow = int(before.indexOf(other)) + 1;
    ASSERT_GT(row, 0);
    ASSERT_GT(otherRow, 0);
    n->vsfgOrders->setCurrentCell(row, 0);
    n->vsfgOrders->setRowSelected(otherRow, true);
    const QList<int> selected = n->vsfgOrders->selectedRows();
    const QStringList otherBefore = rowText(n->vsfgOrders, otherRow);
    // The starting values must differ from those expected after the save, or the later checks
    // would pass on rows never read again.
    ASSERT_EQ(n->vsfgOrders->text(row, ordernav::ordercol::Status), u"Open"_s);
    ASSERT_EQ(n->vsfgItems->value(1, ordernav::orderlinecol::Shipped).money().value_or(Money()), Money());

    ShipmentLines l = orderLines();
    loadScans(l); // r1 and r2 on line 1: 80 yards
    // Nothing is called on the navigator from here on, so what its grids show next can only come
    // from the save.
    save(document(l));

    // The expected status is read from the database, and it must no longer be Open for the
    // comparison with the grid to prove anything.
    const QString status = db::scalar(conn(), u"SELECT Status FROM Orders WHERE ID = ?"_s, {order}).toString();
    ASSERT_NE(status, u"Open"_s) << "the shipment changed the order's status";
    EXPECT_EQ(n->vsfgOrders->text(row, ordernav::ordercol::Status), status);
    EXPECT_EQ(n->vsfgItems->value(1, ordernav::orderlinecol::Shipped).money().value_or(Money()), Money::fromWhole(80))
        << "the lines shown follow their order";
    EXPECT_EQ(listed(n), before) << "each order where it stood";
    EXPECT_EQ(n->vsfgOrders->row(), row);
    EXPECT_EQ(n->vsfgOrders->selectedRows(), selected);
    EXPECT_EQ(rowText(n->vsfgOrders, otherRow), otherBefore) << "an order the save left alone";
}

} // namespace
