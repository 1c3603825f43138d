/*
 * Drives the sales order entry window as a user would, by setting its controls and calling its
 * button handlers, and compares what it shows and stores with expected values. The tests share the
 * fixture's database connection, workspace, signed-in user and scripted message answers. Order
 * matters throughout: the user is signed in and rows are inserted before the window opens or a
 * hand-back refreshes a list, and an answer is scripted before the action that raises its box.
 * Windows come from the fixture's helpers, from a menu command, or from a hand-off that opens or
 * reuses one; ui::Workspace::find then tells which window, if any, is open.
 */
#include "OrderEntryFixture.h"
#include "TestDatabase.h"
#include "items/HandOffs.h"
#include "orders/HandOffs.h"
#include "orders/OrderLineGrid.h"
#include "orders/OrdersMenu.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;
using shell::AppState;

namespace {

// Keeps the list's own order, so comparing the result checks sorting and stray extra entries as
// well as presence.
QStringList entries(const ui::ComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Adds only the withdrawal of menu commands to the shared fixture. It runs after each test here,
// though only the menu test registers commands, so that registration cannot leak into a later
// test. The base teardown must still be called, and comes last.
class OrderEntryWindow : public OrderEntryTest {
protected:
    void TearDown() override
    {
        shell::withdrawMenuCommands();
        OrderEntryTest::TearDown();
    }
};

TEST_F(OrderEntryWindow, TheMenuOpensTheOneWindowOnlyForUsersHoldingOrderEntry)
{
    // The window has to come from the menu command here, so the test makes the workspace itself
    // instead of calling open().
    workspace = std::make_unique<TestWorkspace>();
    orders::registerMenuActions();
    signIn({});
    // The answer is scripted first because choosing the menu item raises the box before the call
    // returns.
    messages.answerOk(u"You do not have permission to view this screen."_s);
    shell::chooseMenuItem(u"OrderEntry"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_EQ(ui::Workspace::find<frmOrderEntry>(), nullptr);

    // The menu actions are not registered again after this sign-in, so the permission has to be
    // looked up when the item is chosen, not when it is registered.
    signIn({QString::fromLatin1(perm::OrderEntry)});
    shell::chooseMenuItem(u"OrderEntry"_s);
    frmOrderEntry* f = ui::Workspace::find<frmOrderEntry>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"Sales Order Entry"_s);
    // The typed number and the sales type act as markers. The same pointer alone would not show
    // that the second choice left the contents alone; a reset would wipe these two.
    f->txtOrderNumber->setText(u"typed"_s);
    ASSERT_TRUE(f->cmbSalesType->choose(u"Container"_s));
    shell::chooseMenuItem(u"OrderEntry"_s);
    EXPECT_EQ(ui::Workspace::find<frmOrderEntry>(), f);
    EXPECT_EQ(f->txtOrderNumber->text(), u"typed"_s) << "choosing it again leaves the window as it is";
    EXPECT_EQ(ui::chosenText(f->cmbSalesType), u"Container"_s);
}

TEST_F(OrderEntryWindow, TheFirstEntriesFollowTheEditorsPermissions)
{
    // One inactive row for each list, which must not turn up in the expected entries below. Items
    // and customers carry an Inactive flag, while kits are told apart by their Status text.
    addItem(conn(), u"Old Stock"_s, {{u"Inactive"_s, 1}});
    addCustomer(conn(), u"Gone Away"_s, {{u"Inactive"_s, 1}});
    db::exec(conn(), u"INSERT INTO Kit (KitName, Status) VALUES ('Sampler', 'Active'), ('Retired', 'InActive')"_s);

    struct Case {
        QStringList permissions;
        QStringList customers, items;
    };
    const QString order = QString::fromLatin1(perm::OrderEntry);
    // The two cases differ only in the customer and item editor permissions, so the expected lists
    // differ only in the "(Add New ...)" entries at their head.
    const Case cases[] = {
        {{order, QString::fromLatin1(perm::CustomerEntry), QString::fromLatin1(perm::ItemEntry)},
         {u"(Add New Customer)"_s, u"ACME"_s, u"Plain Buyer"_s, u"ZUROVE CONTRACT"_s, u"ZUROVE CROSS REFERENCE"_s,
          u"ZUROVE RESIDENTIAL"_s},
         {u"(Add New Item)"_s, u"Linen Grey"_s, u"Velvet Blue"_s, u"Zurove Item Not Found"_s}},
        {{order},
         {u"ACME"_s, u"Plain Buyer"_s, u"ZUROVE CONTRACT"_s, u"ZUROVE CROSS REFERENCE"_s, u"ZUROVE RESIDENTIAL"_s},
         {u"Linen Grey"_s, u"Velvet Blue"_s, u"Zurove Item Not Found"_s}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.permissions.join(u", "_s).toStdString());
        // Signing in comes before opening, so that the window fills its lists under this case's
        // permissions.
        signIn(k.permissions);
        frmOrderEntry* f = open();
        EXPECT_EQ(entries(f->cmbCustomer), k.customers);
        EXPECT_EQ(entries(f->cmbItem), k.items);
        EXPECT_EQ(entries(f->cmbKit), QStringList{u"Sampler"_s}) << "only active kits, no first entry";
    }
}

TEST_F(OrderEntryWindow, ANewOrderStartsFromTheUsersDefaultsAndToday)
{
    addLocation(conn(), u"CLOSED"_s, {{u"InActive"_s, 1}});
    // The ID is kept to check the key behind the rep's entry further down; the inactive rep added
    // next must stay out of the list.
    const int rep = addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
    addUser(conn(), u"Old Rep"_s, {}, u"Sales Rep"_s, {{u"Inactive"_s, 1}});

    signIn({QString::fromLatin1(perm::OrderEntry)}, u"MAIN"_s, u"Container"_s);
    frmOrderEntry* f = open();
    EXPECT_EQ(ui::chosenText(f->cmbLocationOE), u"MAIN"_s);
    EXPECT_EQ(entries(f->cmbLocationOE), (QStringList{u"MAIN"_s, u"VQP - MS"_s}));
    EXPECT_EQ(ui::chosenText(f->cmbSalesType), u"Container"_s);
    // The first entry is blank, so REGULAR being chosen is a real default and not just the first
    // row.
    EXPECT_EQ(entries(f->cmbOrderType), (QStringList{QString(), u"REGULAR"_s, u"ZUROVE - DROP SHIP"_s}));
    EXPECT_EQ(ui::chosenText(f->cmbOrderType), u"REGULAR"_s);
    EXPECT_EQ(entries(f->cmbFreight), (QStringList{u"Prepay"_s, u"Collect"_s, u"3rd Party"_s, u"Other"_s}));
    // The payment methods a new database starts with.
    EXPECT_EQ(entries(f->cmbPaymentType), (QStringList{u"AmEx"_s, u"Cash"_s, u"Check"_s, u"Disc"_s, u"MC"_s, u"Other"_s,
                                                       u"Visa"_s}));
    const QStringList states = records::stateNames(conn());
    // Without this check, four empty lists would match an empty list of states and the loop would
    // prove nothing.
    ASSERT_FALSE(states.isEmpty());
    for (const ui::ComboBox* list : {f->cmbShipState, f->cmbBillState, f->cmbTPBillToState, f->cmbShipFromState})
        EXPECT_EQ(entries(list), states) << list->objectName().toStdString();
    // Active reps only, each keyed by its user ID (the house and import reps are seeded).
    EXPECT_EQ(entries(f->cmbSalesRep), (QStringList{u"House Account"_s, u"Rita Rep"_s, u"Zurove Import"_s}));
    // Row 1 is Rita Rep, between House Account and Zurove Import, so this ties the name shown to
    // the user ID stored with it.
    EXPECT_EQ(f->cmbSalesRep->key(1).toInt(), rep);
    EXPECT_EQ(f->cmbSalesRep->currentIndex(), -1);
    EXPECT_EQ(entries(f->cmbItemStatus).size(), 4);

    // The expected day is a literal, so the test depends on the program's clock standing at 15
    // March 2026 when the window opens.
    const QDate today(2026, 3, 15);
    for (const ui::DatePicker* d : {f->dtOrderDate, f->dtRequestedShipDate, f->dtPromiseDate, f->dtExpectedShipDate})
        EXPECT_EQ(d->date(), today) << d->objectName().toStdString();
    EXPECT_EQ(f->txtMisc->text(), u"0"_s);
    EXPECT_EQ(f->txtFreight->text(), u"0"_s);
    EXPECT_EQ(f->lblTotal->text(), u"0"_s);
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
    EXPECT_TRUE(f->lblID->text().isEmpty());
    EXPECT_TRUE(f->lblStatus->text().isEmpty());
    EXPECT_FALSE(f->chkPriceHistory->isChecked());
    EXPECT_FALSE(f->ReopenedFromVoid);
    // Naming the list's type lets controls of different classes share one loop through their
    // QWidget base.
    for (QWidget* shown : std::initializer_list<QWidget*>{f->lblQtyAvail, f->lblPriceExt, f->lblWeightExt,
                                                         f->txtTotalWeight})
        EXPECT_FALSE(shown->isEnabled()) << shown->objectName().toStdString();
    EXPECT_EQ(f->tbsInfo->count(), 6);
    EXPECT_EQ(f->tbsInfo->tabText(5), u"Alternate Ship From Address"_s);

    // Without defaults the two lists stay empty.
    signIn({QString::fromLatin1(perm::OrderEntry)});
    f = open();
    EXPECT_EQ(f->cmbLocationOE->currentIndex(), -1);
    EXPECT_EQ(f->cmbSalesType->currentIndex(), -1);
}

TEST_F(OrderEntryWindow, TheGridHasItsEighteenColumnsAndWorksOutTheExtensions)
{
    frmOrderEntry* f = open();
    grid::Grid* g = f->vsfgItems;
    ASSERT_EQ(g->rows(), 1) << "a new order: the header row alone";
    ASSERT_EQ(g->cols(), 18);
    EXPECT_EQ(g->rowCells(0), orders::lineHeaders());
    EXPECT_EQ(g->text(0, 0), u"#"_s);
    EXPECT_EQ(g->text(0, 17), u"Exp Ship"_s);
    // Compares two booleans for each column, so a column wrongly shown fails just as one wrongly
    // hidden does. Hidden columns still carry data: the item ID is read from column 10 below.
    for (int col = 0; col < 18; ++col)
        EXPECT_EQ(g->isColHidden(col), QList<int>({2, 10, 11, 12, 13, 14}).contains(col)) << col;
    EXPECT_EQ(g->colFormat(6), u"$#,##0.00"_s);
    EXPECT_EQ(g->colFormat(7), u"$#,##0.00"_s);
    EXPECT_EQ(g->fixedRows(), 1);

    // The stored extensions are not read: 10 x 2.125 and 10 x 0.75.
    const int order = addOrder(conn(), u"ACME"_s,
                               {{.item = velvet, .quantity = 10, .priceEach = money("2.125"),
                                 .more = {{u"PriceExt"_s, 999}, {u"WeightExt"_s, 999}, {u"Shipped"_s, 4}}},
                                {.item = linen, .quantity = 2.5, .priceEach = money("4"),
                                 .more = {{u"PromiseDate"_s, QVariant()}, {u"ItemStatus"_s, u"BACKORDERED"_s}}}});
    // RefreshGrid takes the order from the ID in this label, so the label must be set before the
    // call.
    f->lblID->setText(QString::number(order));
    f->RefreshGrid();
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->text(1, 7), u"21.25"_s);
    // text gives the bare value and shownText applies the column format set on column 7, hence
    // 21.25 against $21.25.
    EXPECT_EQ(g->shownText(1, 7), u"$21.25"_s);
    EXPECT_EQ(g->value(1, 7).money(), money("21.25"));
    EXPECT_EQ(g->text(1, 9), u"7.5"_s);
    EXPECT_EQ(g->text(1, 5), u"4"_s);
    EXPECT_EQ(g->text(1, 10), QString::number(velvet));
    EXPECT_EQ(g->value(1, 10).integer(), velvet);
    EXPECT_EQ(g->text(1, 15), u"3/15/2026"_s);
    // A null promise date becomes an empty cell here and an invalid QDate when the lines are read
    // back below.
    EXPECT_EQ(g->text(2, 15), QString()) << "no promise date";
    EXPECT_EQ(g->text(2, 16), u"BACKORDERED"_s);
    // The list counts from 0 and has no header, so lines[1] is grid row 2, the linen line: 2.5 x 4
    // = 10.
    const QList<orders::OrderLine> lines = f->lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].PriceExt, money("10"));
    EXPECT_EQ(lines[1].Quantity, money("2.5"));
    EXPECT_FALSE(lines[1].PromiseDate.isValid());

    // An order without lines, and no order at all: the header row alone.
    f->lblID->setText(QString::number(addOrder(conn(), u"ACME"_s, {})));
    // The grid still holds two lines from the order before, so a single row left shows that a
    // refresh drops old lines as well as loading new ones.
    f->RefreshGrid();
    EXPECT_EQ(g->rows(), 1);
    f->lblID->clear();
    f->RefreshGrid();
    EXPECT_EQ(g->rows(), 1);
}

TEST_F(OrderEntryWindow, TheDatesCascadeOneWay)
{
    frmOrderEntry* f = open();
    // Three different dates make the direction visible. May set as requested reaches promise and
    // expected; June set as promise reaches expected but leaves requested at May; July set as
    // expected leaves promise at June. A copy running backwards would overwrite an earlier date.
    const QDate may(2026, 5, 4), june(2026, 6, 1), july(2026, 7, 9);
    f->dtRequestedShipDate->setDate(may);
    EXPECT_EQ(f->dtPromiseDate->date(), may);
    EXPECT_EQ(f->dtExpectedShipDate->date(), may);
    f->dtPromiseDate->setDate(june);
    EXPECT_EQ(f->dtExpectedShipDate->date(), june);
    EXPECT_EQ(f->dtRequestedShipDate->date(), may);
    f->dtExpectedShipDate->setDate(july);
    EXPECT_EQ(f->dtPromiseDate->date(), june);
}

TEST_F(OrderEntryWindow, TypingIntoTheItemListPicksTheItem)
{
    frmOrderEntry* f = openOrder();
    f->cmbItem->setFocus();
    // One key is enough, since Linen Grey is the only item in the list that starts with L.
    QTest::keyClick(f->cmbItem, Qt::Key_L);
    EXPECT_EQ(ui::chosenText(f->cmbItem), u"Linen Grey"_s);
    EXPECT_EQ(f->txtPriceEach->text(), u"4"_s) << "the key ran the item pick";
    // The kit list keeps the list's own keys.
    EXPECT_TRUE(f->cmbItemStatus->typeAhead());
    EXPECT_FALSE(f->cmbKit->typeAhead());
    EXPECT_FALSE(f->cmbFreight->typeAhead());
    EXPECT_FALSE(f->cmbOrderType->typeAhead());
}

TEST_F(OrderEntryWindow, ClosingClearsAPendingCopy)
{
    frmOrderEntry* f = open();
    // The flag belongs to the program-wide AppState, not to the window, so it would outlive the
    // window if closing did not clear it.
    AppState.OrderCopyPending = true;
    f->btnExit_Click();
    EXPECT_FALSE(AppState.OrderCopyPending);
    EXPECT_EQ(ui::Workspace::find<frmOrderEntry>(), nullptr);
}

TEST_F(OrderEntryWindow, TheItemEditorsHandBackChoosesTheNewItemOnlyWithASalesType)
{
    // "(Add New Item)" opens the editor through its hand-off.
    int asked = 0;
    // Stands in for the item editor and only counts the requests. The callback holds a reference
    // to the counter, so the counter is declared first and outlives it.
    handoff::Provided editor{orders::itemEntryWindow, {.openForNewItem = [&] { ++asked; }}};
    frmOrderEntry* f = open();
    ASSERT_TRUE(f->cmbItem->choose(u"(Add New Item)"_s));
    EXPECT_EQ(asked, 1);
    // No sales type is chosen at this point, yet no box appears: the add entry goes to the editor
    // and is not treated as an item being picked.
    EXPECT_TRUE(messages.shown().empty());

    addItem(conn(), u"New Bouclé"_s, {{u"WarehousePrice"_s, 12}});
    // The hand-back passes only the name, so the item must already be in the database for the
    // refreshed list to contain it.
    orders::newItemSaved(u"New Bouclé"_s);
    EXPECT_TRUE(entries(f->cmbItem).contains(u"New Bouclé"_s));
    EXPECT_EQ(f->cmbItem->currentIndex(), -1) << "no sales type: nothing chosen";
    EXPECT_TRUE(f->txtItemID->text().isEmpty());

    // A second new item, so that the list has to be refreshed again; its own price, 6.5, then
    // shows that this item was the one loaded.
    addItem(conn(), u"Newer Twill"_s, {{u"WarehousePrice"_s, 6.5}});
    ASSERT_TRUE(f->cmbSalesType->choose(u"Regular"_s));
    orders::newItemSaved(u"Newer Twill"_s);
    EXPECT_EQ(ui::chosenText(f->cmbItem), u"Newer Twill"_s);
    EXPECT_EQ(f->txtPriceEach->text(), u"6.5"_s) << "choosing it ran the item pick";

    // With the window closed the hand-back does nothing.
    messages.answerDiscard(u"Save the new order?"_s);
    // An item and a sales type are now chosen, so closing asks about saving, and the scripted
    // Discard lets the window go.
    f->btnExit_Click();
    // Unlike the customer hand-back, which opens the window when there is none, this one must
    // leave it closed.
    orders::newItemSaved(u"Newer Twill"_s);
    EXPECT_EQ(ui::Workspace::find<frmOrderEntry>(), nullptr);
}

TEST_F(OrderEntryWindow, TheCustomerEditorsHandBackOpensTheWindowAndChoosesTheCustomer)
{
    workspace = std::make_unique<TestWorkspace>();
    addCustomer(conn(), u"Fresh Fabrics"_s);
    // No window has been opened in this workspace, so the one found below can only come from this
    // call.
    orders::newCustomerSaved(u"Fresh Fabrics"_s);
    frmOrderEntry* f = ui::Workspace::find<frmOrderEntry>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"Fresh Fabrics"_s);
}

TEST_F(OrderEntryWindow, AContainerOrderFromAPurchaseOrderKeepsItsSalesTypeAndLines)
{
    orders::OrderLine a;
    a.ItemNumber = 1;
    a.ItemName = u"Velvet Blue"_s;
    a.Item = velvet;
    a.Quantity = money("250");
    a.PriceEach = money("4.5");
    a.WeightEach = money("0.75");
    a.CostEach = money("3.1");
    // Copying the first line gives the second the same price, weight and cost, and only the fields
    // set below differ. The totals expected at the end depend on that.
    orders::OrderLine b = a;
    b.ItemNumber = 3; // the purchase order's own number
    b.ItemName = u"Linen Grey"_s;
    b.Item = linen;
    b.Quantity = money("10");

    workspace = std::make_unique<TestWorkspace>();
    // The lines are handed over without extensions; the window has to work them out from quantity
    // and unit figures.
    orders::openContainerOrder({a, b});
    frmOrderEntry* f = ui::Workspace::find<frmOrderEntry>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ui::chosenText(f->cmbSalesType), u"Container"_s);
    EXPECT_FALSE(f->cmbSalesType->isEnabled());
    EXPECT_EQ(f->txtAddedFromPO->text(), u"Yes"_s);
    const QList<orders::OrderLine> lines = f->lines();
    ASSERT_EQ(lines.size(), 2);
    // 250 x 4.5 = 1125, and the cost below is 250 x 3.1 = 775.
    EXPECT_EQ(lines[0].PriceExt, money("1125"));
    EXPECT_EQ(lines[0].CostExt, money("775"));
    // The second line keeps number 3 and is not renumbered to 2.
    EXPECT_EQ(lines[1].ItemNumber, 3);
    // 1125 for the first line plus 10 x 4.5 = 45 for the second.
    EXPECT_EQ(f->lblSubTotal->text(), u"1170"_s);
    // 250 x 0.75 = 187.5 plus 10 x 0.75 = 7.5.
    EXPECT_EQ(f->txtTotalWeight->text(), u"195"_s);
}

// Over a stored order the window shows, the container order is a new order
// too: the stored order keeps its lines and what they commit.
TEST_F(OrderEntryWindow, AContainerOrderOverAStoredOrderIsANewOrder)
{
    const int stored = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}});
    // Taken before the container order arrives, as the state the stored order must still have
    // after the save.
    const QList<orders::OrderLine> storedLines = orders::loadOrderLines(conn(), stored);
    frmOrderEntry* f = openStored(stored);
    // Designated initialisers must follow the order in which OrderLine declares its fields, so
    // keep this sequence when adding one.
    orders::openContainerOrder({orders::OrderLine{.ItemNumber = 1,
                                                  .ItemName = u"Linen Grey"_s,
                                                  .Quantity = money("10"),
                                                  .PriceEach = money("3"),
                                                  .Item = linen}});
    ASSERT_EQ(ui::Workspace::find<frmOrderEntry>(), f);
    // The window is reused, but its empty ID marks the contents as a new order; a leftover ID
    // would tie the save to the stored one.
    EXPECT_TRUE(f->lblID->text().isEmpty());
    EXPECT_EQ(ui::chosenText(f->cmbSalesType), u"Container"_s);
    // Customer, ship-from and freight terms are required fields, and the save below would be
    // refused without them.
    ASSERT_TRUE(f->cmbCustomer->choose(u"Plain Buyer"_s));
    ASSERT_TRUE(f->cmbLocationOE->choose(u"MAIN"_s));
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(orders::loadOrderLines(conn(), stored), storedLines);
    const int container = scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt();
    // MAX(ID) would return the stored order if the save had inserted nothing, so this must hold
    // before the container order's line is checked.
    ASSERT_NE(container, stored);
    EXPECT_EQ(scalar(u"SELECT ItemName FROM OrderItems WHERE OrderID = ?"_s, {container}).toString(), u"Linen Grey"_s);
    EXPECT_TRUE(figureCheck().unchanged());
}

// A look at the window with an order being written, saved for review.
TEST_F(OrderEntryWindow, Screenshot)
{
    frmOrderEntry* f = openOrder(u"ACME"_s);
    f->txtOrderNumber->setText(u"PO-4471"_s);
    f->txtFOB->setText(u"Charlotte"_s);
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    addStock(conn(), velvet, u"MAIN"_s, {.onHand = 320, .committed = 45});
    enterLine(f, u"Velvet Blue"_s, u"120"_s);
    enterLine(f, u"Linen Grey"_s, u"64.5"_s);
    // The next line's price of 8.25 departs from the item's own and raises a question about the
    // default price. The answer has to be waiting before the line is entered.
    messages.answerNo(u"default price"_s);
    enterLine(f, u"Velvet Blue"_s, u"30"_s, u"8.25"_s);
    f->txtFreight->setText(u"85"_s);
    f->txtTaxPercent->setText(u"7"_s);
    // Called directly so that the freight and tax just set are in the totals when the picture is
    // taken.
    f->UpdateTotals();
    // This item and its quantity are left uninserted, so that the picture shows the entry boxes
    // filled as well as the lines in the grid.
    ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
    f->txtQty->setText(u"40"_s);
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QImage shot = workspace->window()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The picture is not compared with anything; the test fails only if the image is empty or
    // cannot be written, for example when the output folder does not exist.
    EXPECT_TRUE(shot.save(QDir(testOutputDir()).filePath(u"order-entry.png"_s)));
}

} // namespace
