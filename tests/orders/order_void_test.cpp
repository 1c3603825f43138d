// "Void Order", "Save and Ship" and the "Direct Sale" box.
#include "FigureCheck.h"
#include "OrderEntryFixture.h"
#include "ledger/InventoryRebuild.h"
#include "ledger/OrderStatus.h"
#include "orders/HandOffs.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/NumberBox.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;
using shell::AppState;

namespace {

const QString Confirm = u"Are you sure you want ot void this Order?"_s;
const QString Shipped = u"One of more items have been shipped. This Order cannot be voided."_s;
const QString AlreadyVoid = u"This Order has already been voided."_s;

// Shared ground for the void tests. They compare the committed quantity per item and location, the
// log rows written when it is released, and the status and version of the stored order.
class VoidOrder : public OrderEntryTest {
protected:
    void SetUp() override
    {
        OrderEntryTest::SetUp();
        // A second location beside MAIN, so that a release posted at the wrong place can be
        // noticed.
        addLocation(conn(), u"BACK"_s);
    }

    // SpokenFor of the item at the location (0 without a row).
    Money committed(int item, const QString& location = u"MAIN"_s)
    {
        return Money::fromVariant(
            scalar(u"SELECT SpokenFor FROM ItemLocation WHERE Item = ? AND Location = ?"_s, {item, location}));
    }
    // The order's "Edit" log rows: "Velvet MAIN -5".
    QStringList releases(int orderId)
    {
        // The rows are found by their note text, such as "Order 12 Edit", and read in ID order, so
        // the tests can also compare the order in which lines were released.
        db::Query q(conn(), u"SELECT Item, Location, AdjAcFor, AdjQty FROM Adjustments WHERE Notes = ? ORDER BY ID"_s);
        q.exec({u"Order %1 Edit"_s.arg(orderId)});
        QStringList out;
        while (q.next()) {
            // A release changes the committed figure alone, so the quantity column has to stay
            // null.
            EXPECT_TRUE(q.isNull(u"AdjQty"_s));
            // Any item other than velvet is reported as Linen, so this helper suits only orders
            // made of those two items.
            out << u"%1 %2 %3"_s.arg(q.toInt(u"Item"_s) == velvet ? u"Velvet"_s : u"Linen"_s, q.text(u"Location"_s),
                                      q.money(u"AdjAcFor"_s).toString());
        }
        return out;
    }
    QString status(int orderId) { return scalar(u"SELECT Status FROM Orders WHERE ID = ?"_s, {orderId}).toString(); }
    qint64 version(int orderId) { return scalar(u"SELECT Version FROM Orders WHERE ID = ?"_s, {orderId}).toLongLong(); }
    // "Void Order", answering its question; `then` answers the box that follows.
    void voidIt(frmOrderEntry* f, bool yes = true, const QString& then = {})
    {
        messages.expect(yes ? ui::Answer::Yes : ui::Answer::No, Confirm);
        if (!then.isEmpty())
            messages.answerOk(then);
        f->btnVoid_Click();
        EXPECT_EQ(messages.pending(), 0);
    }
    // Compares the committed figures at MAIN before and after a full recalculation. If voiding had
    // released too much or too little, the recalculation would move the figures and the comparison
    // would fail.
    void expectRebuildKeepsCommitted()
    {
        const Money velvetBefore = committed(velvet);
        const Money linenBefore = committed(linen);
        ledger::RecalculateInventoryNumbers(conn());
        EXPECT_EQ(committed(velvet), velvetBefore);
        EXPECT_EQ(committed(linen), linenBefore);
    }
};

TEST_F(VoidOrder, VoidingGivesBackWhatEachStoredLineHolds)
{
    // Velvet is on two lines, 5 and 2, so 7 yards are committed before the void.
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}, {u"Linen Grey"_s, u"3"_s}, {u"Velvet Blue"_s, u"2"_s}});
    ASSERT_EQ(committed(velvet), money("7"));
    const qint64 before = version(id);

    frmOrderEntry* f = openStored(id);
    EXPECT_TRUE(f->btnVoid->isEnabled());
    voidIt(f, false);
    EXPECT_EQ(messages.last().title, u"Void Order Confirmation"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(status(id), u"Open"_s) << "declined";

    voidIt(f);
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(status(id), u"Void"_s);
    // The version was read before the declined click, so a rise of exactly one shows both that
    // declining changed nothing and that the void counts as a single change.
    EXPECT_EQ(version(id), before + 1);
    // One row per stored line: the two velvet lines give -5 and -2, not a combined -7.
    EXPECT_EQ(releases(id), (QStringList{u"Velvet MAIN -5"_s, u"Linen MAIN -3"_s, u"Velvet MAIN -2"_s}));
    EXPECT_EQ(committed(velvet), Money());
    EXPECT_EQ(committed(linen), Money());
    expectRebuildKeepsCommitted();

    // Opened again it shows "Void" and is not voided twice; nor when it was
    // reopened in the window but not saved.
    f = openStored(id);
    // Here the refusal comes at once, without the confirmation question, because the window itself
    // has loaded the order as void.
    messages.answerOk(AlreadyVoid);
    f->btnVoid_Click();
    EXPECT_EQ(messages.last().title, u"Cannot Void Order"_s);
    messages.answerYes(u"open this order"_s);
    f->ReopenOrder();
    // After reopening, the window no longer regards the order as void, so the question is asked.
    // The stored status is still Void, and that stops the second release, so the log stays at
    // three rows.
    voidIt(f, true, AlreadyVoid);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(releases(id).size(), 3);
    EXPECT_EQ(committed(velvet), Money());
}

TEST_F(VoidOrder, TheStoredLinesAtTheStoredLocationDecide)
{
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}, {u"Linen Grey"_s, u"3"_s}});
    frmOrderEntry* f = openStored(id);
    // Changes made in the window since: the location, a removed line, a
    // quantity, a line added. None of them is stored, so none counts.
    ASSERT_TRUE(f->cmbLocationOE->choose(u"BACK"_s));
    // Clearing the current cell first makes the next selection a real change, even if that row was
    // already current.
    f->vsfgItems->setCurrentCell(-1, -1);
    f->vsfgItems->setCurrentCell(2, 1);
    messages.answerYes(u"delete line item 2"_s);
    f->btnRemove_Click();
    f->vsfgItems->setCurrentCell(1, 1);
    f->txtQty->setText(u"9"_s);
    f->btnInsert_Click();
    enterLine(f, u"Linen Grey"_s, u"40"_s);
    // The removed line is noted for deletion in the window but is still stored, so the void has to
    // release it too.
    ASSERT_EQ(f->vsfgDeleteItems.size(), 1);

    voidIt(f);
    EXPECT_TRUE(f->isUnloaded());
    // Releasing by the window's contents would have used 9 velvet and 40 linen at BACK. The stored
    // order gives 5 and 3 at MAIN.
    EXPECT_EQ(releases(id), (QStringList{u"Velvet MAIN -5"_s, u"Linen MAIN -3"_s}));
    EXPECT_EQ(committed(velvet), Money());
    EXPECT_EQ(committed(linen), Money());
    EXPECT_EQ(committed(velvet, u"BACK"_s), Money());
    expectRebuildKeepsCommitted();
}

// Goes through the refusals by how they are detected: by what the window loaded, by a raised
// version, and by the stored lines read again after the question. It then covers the states in
// which the button is disabled.
TEST_F(VoidOrder, NothingShippedMayBeVoidedAndNothingUnsaved)
{
    // Shipped 0.5 on a line refuses it at once.
    const int id = addOrder(conn(), u"Plain Buyer"_s,
                            {{.item = velvet, .quantity = 5, .priceEach = money("8.5")},
                             {.item = linen, .quantity = 3, .priceEach = money("4"), .more = {{u"Shipped"_s, 0.5}}}},
                            {{u"Location"_s, u"MAIN"_s}, {u"Status"_s, u"Partially Shipped"_s}});
    frmOrderEntry* f = openStored(id);
    messages.answerOk(Shipped);
    f->btnVoid_Click();
    EXPECT_EQ(messages.last().title, u"Cannot Void Order"_s);
    EXPECT_EQ(status(id), u"Partially Shipped"_s);

    // A shipment saved on another workstation after the order was opened.
    const int open = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}});
    f = openStored(open);
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 2 WHERE OrderID = ?"_s, {open});
    // Raising the version is what makes the open window out of date, so the void stops with "Order
    // Changed" and does not get as far as the shipped message.
    ledger::raiseOrderVersion(conn(), open);
    figureCheck().rebase(); // shipped by hand
    voidIt(f, true, u"changed on another workstation"_s);
    EXPECT_EQ(messages.last().title, u"Order Changed"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(status(open), u"Open"_s);
    // What the stored lines hold decides, also when the window did not see it.
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 0 WHERE OrderID = ?"_s, {open});
    f = openStored(open);
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 1 WHERE OrderID = ?"_s, {open});
    figureCheck().rebase();
    voidIt(f, true, Shipped);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(status(open), u"Open"_s);
    EXPECT_TRUE(releases(open).isEmpty());

    // An order never saved: the button is disabled and the command does nothing.
    f = openOrder();
    enterLine(f, u"Velvet Blue"_s, u"1"_s);
    EXPECT_FALSE(f->btnVoid->isEnabled());
    // The handler is called directly, past the disabled button, and no answer is queued because no
    // box is expected.
    f->btnVoid_Click();
    EXPECT_FALSE(f->isUnloaded());
    // A copy is not saved either.
    AppState.OrderCopyPending = true;
    f->OpenOrder(open);
    EXPECT_FALSE(f->btnVoid->isEnabled());
    AppState.OrderCopyPending = false;
    f->OpenOrder(open);
    EXPECT_TRUE(f->btnVoid->isEnabled());
    // A closed order is shown only, until "Open Order".
    db::exec(conn(), u"UPDATE Orders SET Status = 'Closed' WHERE ID = ?"_s, {open});
    f->OpenOrder(open);
    EXPECT_FALSE(f->btnVoid->isEnabled());
    messages.answerYes(u"open this order"_s);
    f->ReopenOrder();
    EXPECT_TRUE(f->btnVoid->isEnabled());
}

TEST_F(VoidOrder, AShipmentReversedSinceKeepsTheOrderAndItsLines)
{
    // Shipped from BACK and reversed into MAIN: the line has shipped 0 yards
    // again, but the yards that moved between the locations are counted only
    // while the order stands with its line.
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}, {u"Linen Grey"_s, u"3"_s}});
    // The two shipments cancel out on the line, 5 - 5 = 0, but they name different locations. A
    // check of the shipped quantity alone would therefore let the order be voided.
    addShipment(conn(), id, {{.orderLine = 1, .quantity = 5, .rolls = {{1, 5}}}}, {{u"Location"_s, u"BACK"_s}});
    addShipment(conn(), id, {{.orderLine = 1, .quantity = -5, .rolls = {{-1, 5}}}}, {{u"Location"_s, u"MAIN"_s}});
    // Created after both shipments so that they belong to its starting figures. The check at the
    // end then covers both the refused void and the refused line removal.
    FigureCheck figures(conn());
    frmOrderEntry* f = openStored(id);
    voidIt(f, true, Shipped);
    EXPECT_EQ(status(id), u"Open"_s);
    EXPECT_TRUE(releases(id).isEmpty());

    f->vsfgItems->setCurrentCell(-1, -1);
    f->vsfgItems->setCurrentCell(1, 1);
    messages.answerOk(u"One or more Shipments exists for this Order. The line item cannot be deleted."_s);
    f->btnRemove_Click();
    EXPECT_EQ(messages.last().title, u"Cannot Delete Line Item"_s);
    // The header row and both order lines are still there.
    EXPECT_EQ(f->vsfgItems->rows(), 3);
    EXPECT_TRUE(f->vsfgDeleteItems.isEmpty());
    EXPECT_TRUE(figures.unchanged());
}

class SaveAndShip : public OrderEntryTest {
protected:
    // Counts the stored orders, to show that a refused command saved nothing.
    int orders() { return scalar(u"SELECT COUNT(*) FROM Orders"_s).toInt(); }
};

TEST_F(SaveAndShip, ADirectSaleOrAVoidOrClosedOrderIsNotShipped)
{
    signIn({QString::fromLatin1(perm::OrderEntry), QString::fromLatin1(perm::ShipmentEntry)});
    QList<int> handed;
    // Stands in for the shipment window and records each order ID handed to it. The lambda refers
    // to the list above, which is declared first so that it outlives this object.
    handoff::Provided shipment{orders::shipmentEntryWindow,
                               {.shipSavedOrder = [&](int orderId) { handed << orderId; }}};

    frmOrderEntry* f = readyOrder();
    f->chkDirectSale->setChecked(true);
    EXPECT_FALSE(f->btnSaveShip->isEnabled());
    messages.answerOk(u"You cannot Save and Ship for a Direct Sale."_s);
    // Called directly although the button is disabled, because the handler has to refuse a direct
    // sale by itself. It must also leave the ship box unticked, or a later plain save would hand
    // the order on.
    f->btnSaveShip_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_FALSE(f->chkShip->isChecked());
    EXPECT_EQ(orders(), 0);

    for (const QString& st : {u"Void"_s, u"Closed"_s}) {
        const int id = addOrder(conn(), u"Plain Buyer"_s, {{.item = velvet, .quantity = 5, .priceEach = money("8.5")}},
                                {{u"Location"_s, u"MAIN"_s}, {u"Status"_s, st}, {u"FreightTerms"_s, u"Prepay"_s}});
        f = openStored(id);
        // The version serves as proof that nothing was written: a save before the refusal would
        // have raised it.
        const qint64 version = scalar(u"SELECT Version FROM Orders WHERE ID = ?"_s, {id}).toLongLong();
        messages.answerOk(u"This order is %1 and cannot be shipped."_s.arg(st));
        f->btnSaveShip_Click();
        EXPECT_EQ(messages.last().title, u"Cannot Ship Order"_s);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(scalar(u"SELECT Version FROM Orders WHERE ID = ?"_s, {id}).toLongLong(), version) << "not saved";
    }
    EXPECT_TRUE(handed.isEmpty());

    // An open order is saved and handed on by its ID.
    f = readyOrder();
    f->txtOrderNumber->setText(u"PO-7"_s);
    f->btnSaveShip_Click();
    EXPECT_TRUE(f->isUnloaded());
    ASSERT_EQ(handed.size(), 1);
    // The order was new, so its ID is the highest in the table once it is saved.
    EXPECT_EQ(handed[0], scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt());

    // A save refused keeps the tick: the next save hands the order on too.
    f = readyOrder();
    // Taking away the required freight terms makes the save fail after the ship box has been
    // ticked.
    f->cmbFreight->chooseIndex(-1);
    messages.answerOk(u"Freight Terms is required."_s);
    f->btnSaveShip_Click();
    EXPECT_TRUE(f->chkShip->isChecked());
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    // A plain save, yet the order is handed on because the tick survived the refusal, which brings
    // the list to two.
    f->btnSave_Click();
    EXPECT_EQ(handed.size(), 2);
}

// Direct Sale and Save and Ship exclude each other: ticking the box disables the button and
// unticking enables it again. An order that has shipped, here 2 of 5 yards, refuses the tick.
TEST_F(SaveAndShip, DirectSaleIsOnlyForAnOrderWithoutShipments)
{
    frmOrderEntry* f = openOrder();
    f->chkDirectSale->setChecked(true);
    EXPECT_FALSE(f->btnSaveShip->isEnabled());
    f->chkDirectSale->setChecked(false);
    EXPECT_TRUE(f->btnSaveShip->isEnabled());

    const int id = addOrder(conn(), u"Plain Buyer"_s,
                            {{.item = velvet, .quantity = 5, .priceEach = money("8.5"), .more = {{u"Shipped"_s, 2}}}},
                            {{u"Location"_s, u"MAIN"_s}, {u"Status"_s, u"Partially Shipped"_s}});
    f = openStored(id);
    messages.answerOk(u"You cannot select Direct Sale if this Order already has a shipment."_s);
    // Ticking the box from code sets off the same check as a click. The check unticks the box
    // itself, and this second change must not raise another message, hence the count of one below.
    f->chkDirectSale->setChecked(true);
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_FALSE(f->chkDirectSale->isChecked());
    EXPECT_TRUE(f->btnSaveShip->isEnabled());
    EXPECT_EQ(messages.shown().size(), 1u) << "unticking asks nothing";
}

} // namespace
