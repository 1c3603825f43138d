// The sales order navigator's actions: what each hands to the entry windows
// (recording stand-ins for them, and the real order window where the copy
// flag matters), the flag, and Exit.
#include "OrderNavFixture.h"
#include "ordernav/frmOrderNavigator.h"
#include "orders/frmOrderEntry.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "shipping/frmShipmentEntry.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace ordernav;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Drives the sales order navigator's action handlers directly against a list of three seeded
// orders and checks what each one causes. The setup signs a clerk in with the entry permissions,
// stores the orders, opens the navigator and runs Find, so a test starts with a filled list and
// the order IDs at hand. Tests that create RecordingOpeners compare the calls it noted; the others
// look at the database, the shown messages or the real windows found in the workspace. Answers to
// message boxes are queued before the action that raises them, and rows are looked up by order ID
// because a search or sort can move them.
class NavigatorActions : public OrderNavTest {
protected:
    void SetUp() override
    {
        OrderNavTest::SetUp();
        signIn(clerkPermissions() << QString::fromLatin1(perm::OrderEntry) << QString::fromLatin1(perm::ShipmentEntry)
                                  << QString::fromLatin1(perm::PurchaseOrderEntry));
        // The statuses matter to Ship Order: the first and third orders can be shipped, the second
        // cannot.
        first = order(u"ACME"_s, u"A-1"_s, u"Open"_s, QDate(2026, 3, 1));
        second = order(u"ACME"_s, u"A-2"_s, u"Fully Shipped"_s, QDate(2026, 3, 2));
        third = order(u"Brill"_s, u"B-1"_s, u"Partially Shipped"_s, QDate(2026, 3, 3));
        n = openNavigator();
        n->btnFind_Click();
    }

    // A click on one row, then a Shift-click on another: the current row
    // stays where the selection started, which ends at the other.
    void selectFromTo(int fromOrder, int toOrder)
    {
        QTableView* view = n->vsfgOrders->view();
        auto point = [&](int order) {
            // rowOf counts the grid's header as row 0 while the view's model starts at the first
            // data row, so grid row 1 is model row 0.
            return view->visualRect(view->model()->index(rowOf(n, order) - 1, 1)).center();
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point(fromOrder));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, point(toOrder));
        // A failed ASSERT leaves only this helper, not the calling test; the caller's later
        // expectations still run.
        ASSERT_EQ(n->vsfgOrders->row(), rowOf(n, fromOrder));
        ASSERT_EQ(n->vsfgOrders->selectionEndRow(), rowOf(n, toOrder));
    }

    int first = 0, second = 0, third = 0;
    frmOrderNavigator* n = nullptr;
};

TEST_F(NavigatorActions, EachActionTakesTheOrderOfItsRow)
{
    RecordingOpeners openers;
    selectFromTo(first, third);
    // Open and Copy read the current row, here the first order. Create PO and Ship Order read the
    // row where the selection ends, here the third. Selecting from one order to another is what
    // tells the two apart.
    n->OpenSelectedOrder();
    n->btnCopy_Click();
    n->btnCreatePO_Click();
    n->btnNewShipment_Click();
    n->btnNewOrder_Click();
    EXPECT_EQ(openers.calls, (QStringList{u"openOrder %1"_s.arg(first), u"openOrder %1 as copy"_s.arg(first),
                                          u"copySalesOrder %1"_s.arg(third), u"newShipment %1"_s.arg(third),
                                          u"open order entry"_s}));
    // Copy raises this flag for its own opening, so it has to be down again once the actions have
    // run.
    EXPECT_FALSE(AppState.OrderCopyPending);

    // Ticking "Show Paid Amount (Slow)" after the search changes no ID read:
    // the list keeps its layout until the next search.
    openers.calls.clear();
    n->chkShowPaid->setChecked(true);
    n->OpenSelectedOrder();
    n->btnCreatePO_Click();
    EXPECT_EQ(openers.calls, (QStringList{u"openOrder %1"_s.arg(first), u"copySalesOrder %1"_s.arg(third)}));
    // After a sort the rows read are the rows clicked.
    n->btnFind_Click();
    // Descending by order number gives B-1, A-2, A-1, so the third order now stands in row 1 and
    // the second in row 2.
    n->vsfgOrders->sort(ordercol::OrderNumber, Qt::DescendingOrder);
    selectFromTo(third, second);
    openers.calls.clear();
    n->OpenSelectedOrder();
    n->btnCreatePO_Click();
    EXPECT_EQ(openers.calls, (QStringList{u"openOrder %1"_s.arg(third), u"copySalesOrder %1"_s.arg(second)}));
}

TEST_F(NavigatorActions, WithoutADataRowOnlyShipOrderActsAndOpensShipmentEntryEmpty)
{
    RecordingOpeners openers;
    n->btnClear_Click();
    n->OpenSelectedOrder();
    n->btnCopy_Click();
    n->btnCreatePO_Click();
    n->btnFlag_Click();
    n->btnNewShipment_Click();
    // With no order to pass on, the recorded call is the plain opening of shipment entry, without
    // an ID.
    EXPECT_EQ(openers.calls, QStringList{u"open shipment entry"_s});
    EXPECT_FALSE(AppState.OrderCopyPending);
}

// Judged by the status the list shows: an order whose stored status
// changed since the search is judged as listed.
TEST_F(NavigatorActions, ShipOrderStartsAShipmentOnlyOfAnOpenOrPartlyShippedOrder)
{
    RecordingOpeners openers;
    // The last case, "open" in lower case, is refused where "Open" ships: the status is compared
    // with regard to case.
    const struct {
        const char* status;
        bool ships;
    } cases[] = {{"Open", true},  {"Partially Shipped", true}, {"Fully Shipped", false}, {"Partially Paid", false},
                 {"Paid", false}, {"Void", false},             {"Closed", false},        {"open", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        db::exec(conn(), u"UPDATE Orders SET Status = ? WHERE ID = ?"_s, {QString::fromUtf8(c.status), first});
        n->btnFind_Click();
        // The stored status now differs from the listed one. In the "Open" case the list says Open
        // and the table Void, and the shipment must still start; reading the table again would
        // refuse it.
        db::exec(conn(), u"UPDATE Orders SET Status = 'Void' WHERE ID = ?"_s, {first});
        n->vsfgOrders->setCurrentCell(rowOf(n, first), 0);
        openers.calls.clear();
        // Emptying the messages for each case ensures that last() below returns this case's box
        // and not an earlier one.
        messages.clear();
        if (!c.ships)
            messages.answerOk(u"No shipments can be made for this order.  This order has either been closed or voided."_s);
        n->btnNewShipment_Click();
        if (c.ships) {
            EXPECT_EQ(openers.calls, QStringList{u"newShipment %1"_s.arg(first)});
        } else {
            EXPECT_TRUE(openers.calls.isEmpty());
            EXPECT_EQ(messages.last().title, u"Order Closed"_s);
            EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
        }
    }
}

TEST_F(NavigatorActions, FlagTurnsTheFlagOverAndSearchesAgain)
{
    // Starts from NULL because a plain SQL negation of NULL stays NULL; the first click must still
    // store 1.
    db::exec(conn(), u"UPDATE Orders SET Flagged = NULL WHERE ID = ?"_s, {second});
    n->btnFind_Click();
    const QColor lightRed(255, 192, 192);
    auto flag = [&] { return db::scalar(conn(), u"SELECT Flagged FROM Orders WHERE ID = ?"_s, {second}); };
    n->vsfgOrders->setCurrentCell(rowOf(n, second), 2);
    n->btnFlag_Click();
    EXPECT_EQ(flag().toInt(), 1);
    EXPECT_EQ(n->vsfgOrders->cellBackColor(rowOf(n, second), 0), lightRed);
    EXPECT_EQ(n->vsfgOrders->row(), 1) << "the search again starts at its first row";
    // The search moved the current row to row 1, so the order has to be selected again, or the
    // second click would act on whatever is listed there.
    n->vsfgOrders->setCurrentCell(rowOf(n, second), 2);
    n->btnFlag_Click();
    EXPECT_EQ(flag().toInt(), 0);
    // An invalid colour means the cell has no background of its own.
    EXPECT_FALSE(n->vsfgOrders->cellBackColor(rowOf(n, second), 0).isValid());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(NavigatorActions, TheActionsReachTheEntryWindowsOnlyWithTheirPermissions)
{
    // The navigator is already open under the wider permissions, so this shows that they are
    // checked when an action runs.
    signIn(clerkPermissions());
    // The first order is Open, so Ship Order gets past its status check and is stopped by the
    // permission.
    n->vsfgOrders->setCurrentCell(rowOf(n, first), 0);
    for (auto action : {&frmOrderNavigator::OpenSelectedOrder, &frmOrderNavigator::btnNewOrder_Click,
                        &frmOrderNavigator::btnNewShipment_Click, &frmOrderNavigator::btnCreatePO_Click}) {
        // One answer is queued for each action, which makes four boxes in total.
        messages.answerOk(u"You do not have permission to view this screen."_s);
        std::invoke(action, n);
    }
    EXPECT_EQ(messages.shown().size(), 4u);
    EXPECT_EQ(ui::Workspace::find<orders::frmOrderEntry>(), nullptr);
}

TEST_F(NavigatorActions, ShipOrderAndCreatePOFillTheEntryWindows)
{
    // A single current cell serves both actions, and the third order's Partially Shipped status
    // lets the shipment start.
    n->vsfgOrders->setCurrentCell(rowOf(n, third), 0);
    n->btnNewShipment_Click();
    auto* shipment = ui::Workspace::find<shipping::frmShipmentEntry>();
    ASSERT_NE(shipment, nullptr);
    EXPECT_EQ(shipment->hidden().orderId, third);

    n->btnCreatePO_Click();
    auto* purchase = ui::Workspace::find<purchasing::frmPurchaseOrderEntry>();
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->vsfgItems->rows(), 2) << "the header and the sales order's one line";
    EXPECT_EQ(purchase->vsfgItems->text(1, 1), u"Velvet Blue"_s);
}

// The copy flag serves the one opening: a double-click afterwards opens
// the order itself, whose save would not store it a second time.
TEST_F(NavigatorActions, CopyOpensACopyAndALaterDoubleClickTheOrderItself)
{
    n->vsfgOrders->setCurrentCell(rowOf(n, first), 0);
    n->btnCopy_Click();
    auto* entry = ui::Workspace::find<orders::frmOrderEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->lblID->text().isEmpty()) << "a new order";
    EXPECT_FALSE(AppState.OrderCopyPending);

    // The copy is the clerk's new order: let go when asked.
    n->vsfgOrders->setCurrentCell(rowOf(n, third), 0);
    // Opening another order over the unsaved copy raises this question, so the answer must be
    // queued first.
    messages.answerDiscard(u"Save the new order?"_s);
    n->OpenSelectedOrder();
    // The same window is reused: entry, found before the second opening, now shows the third
    // order's ID.
    EXPECT_EQ(entry->lblID->text(), QString::number(third));

    n->btnExit_Click();
    settle();
    EXPECT_FALSE(AppState.OrderNavigatorOpen);
    EXPECT_EQ(ui::Workspace::find<frmOrderNavigator>(), nullptr);
}

} // namespace
