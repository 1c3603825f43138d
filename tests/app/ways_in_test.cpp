// Every way into every window tests the permission the window's menu item
// tests: the menu item itself, the window's own opening (what double-clicks,
// other windows' buttons and the hand-offs' owners call), every hand-off slot
// that reaches a window, and the login that finds the window open. The rows
// come from the menu tree and the hand-off slots, so windows and slots added
// later are held to it as well.
#include "ProgramScreen.h"
#include "TestWorkspace.h"
#include "items/HandOffs.h"
#include "items/frmItemNavigator.h"
#include "masterdata/frmCustomerEntry.h"
#include "orders/frmOrderEntry.h"
#include "orders/HandOffs.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/HandOffs.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "shell/PermissionNames.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "shell/Viewer.h"
#include "shell/WindowAccess.h"
#include "shell/frmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <cxxabi.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

QString permissionOf(const QString& window)
{
    const shell::MenuEntry* item = shell::windowMenuItem(window);
    return item && item->permission ? QString::fromUtf8(item->permission) : QString();
}

QString refusalOf(const QString& window)
{
    return shell::refusalText(shell::windowMenuItem(window)->refusal);
}

QString nameOf(const handoff::SlotBase* slot)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(slot->interface().name(), nullptr, nullptr, &status),
                                                     &std::free);
    return QString::fromLatin1(status == 0 ? name.get() : slot->interface().name());
}

class WaysIn : public ProgramScreen {
protected:
    QStringList openWindows()
    {
        QStringList names;
        for (QMdiSubWindow* sub : mdi().workspace()->subWindowList())
            if (sub->widget())
                names << ui::Workspace::windowName(*sub->widget()->metaObject());
        return names;
    }
    // Every window closed, what a way in left in one (a container order) let go.
    void closeAll()
    {
        discardHeldWork();
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A user holding exactly these permissions, signed in as a login leaves it.
    void signInHolding(const QStringList& permissions) { signIn(permissions); }

    // The windows the menu opens, with the item that opens each.
    std::vector<const shell::MenuEntry*> windowItems() const
    {
        std::vector<const shell::MenuEntry*> items;
        for (const shell::MenuEntry& e : shell::menuTree())
            if (e.kind == shell::MenuKind::Window && shell::menuCommand(QString::fromLatin1(e.name)).provided())
                items.push_back(&e);
        return items;
    }

    // Runs one way in with and without the window's permission (the way's
    // own, `reach`, held both times): refused with the window's refusal and
    // nothing opened, or opened.
    void expectHeldToItsWindow(const QString& way, const QString& window, const QStringList& reach,
                               const std::function<void()>& goIn, bool available = true)
    {
        SCOPED_TRACE((way + u" -> "_s + window).toStdString());
        const QString permission = permissionOf(window);
        for (const bool held : {false, true}) {
            closeAll();
            signInHolding(held && !permission.isEmpty() ? reach + QStringList{permission} : reach);
            AnswerEveryBox answers;
            // As from a control's signal or the menu: a refusal stops the handler there.
            ui::guarded(goIn);
            QApplication::sendPostedEvents();
            const bool refused = !held && !permission.isEmpty();
            if (refused) {
                EXPECT_FALSE(openWindows().contains(window)) << "opened without " << permission.toStdString();
                EXPECT_TRUE(answers.texts.contains(refusalOf(window))) << answers.texts.join(u" | "_s).toStdString();
            } else if (available) {
                EXPECT_TRUE(openWindows().contains(window)) << answers.texts.join(u" | "_s).toStdString();
                EXPECT_FALSE(answers.texts.contains(refusalOf(window)));
            } else {
                EXPECT_EQ(answers.texts, QStringList{handoff::notAvailableText(handoff::Kind::Screen)});
            }
        }
        closeAll();
    }
};

TEST_F(WaysIn, EveryWindowTheMenuOpensIsHeldToItsItemsPermissionByTheItemAndByItsOwnOpening)
{
    QStringList checked;
    for (const shell::MenuEntry* e : windowItems()) {
        const QString item = QString::fromLatin1(e->name), window = QString::fromLatin1(e->target);
        expectHeldToItsWindow(u"menu item "_s + item, window, {}, [&] { shell::chooseMenuItem(item); });
        // What every other way calls: the window's opening, without the menu's own test.
        expectHeldToItsWindow(u"opening of "_s + item, window, {},
                              [&] { shell::menuCommand(item).call(&shell::MenuCommand::run); });
        checked << window;
    }
    EXPECT_GE(checked.size(), 40) << checked.join(u", "_s).toStdString();
    EXPECT_TRUE(checked.contains(u"frmCustomerPartNumber"_s));
}

// One call of each hand-off slot that reaches a window. A slot added without
// a row here fails the test below by its interface's name.
struct SlotCall {
    const handoff::SlotBase* slot;
    std::function<void()> call;
};

std::vector<SlotCall> slotCalls(int order, int po)
{
    return {
        {&orders::customerEntryWindow,
         [] { orders::customerEntryWindow.call(&orders::CustomerEntryWindow::openForNewCustomer); }},
        {&orders::itemEntryWindow, [] { orders::itemEntryWindow.call(&orders::ItemEntryWindow::openForNewItem); }},
        {&orders::shipmentEntryWindow,
         [order] { orders::shipmentEntryWindow.call(&orders::ShipmentEntryWindow::shipSavedOrder, order); }},
        {&items::orderEntryWindow, [order] { items::orderEntryWindow.call(&items::OrderEntryWindow::openOrder, order); }},
        {&items::shipmentEntryWindow,
         [] { items::shipmentEntryWindow.call(&items::ShipmentEntryWindow::open); }},
        {&items::purchaseOrderEntryWindow,
         [po] { items::purchaseOrderEntryWindow.call(&items::PurchaseOrderEntryWindow::openPurchaseOrder, po); }},
        {&purchasing::vendorEntryWindow,
         [] { purchasing::vendorEntryWindow.call(&purchasing::VendorEntryWindow::openForNewVendor); }},
        {&purchasing::itemEntryWindow,
         [] { purchasing::itemEntryWindow.call(&purchasing::ItemEntryWindow::openForNewItem, u"Other"_s); }},
        {&purchasing::containerSalesOrder,
         [] { purchasing::containerSalesOrder.call(&purchasing::ContainerSalesOrder::openContainerOrder, QList<orders::OrderLine>{}); }},
    };
}

TEST_F(WaysIn, EveryHandOffToAWindowIsHeldToThatWindowsPermission)
{
    const int order = db::scalar(conn(), u"SELECT MIN(ID) FROM Orders"_s).toInt();
    const int po = db::scalar(conn(), u"SELECT MIN(PO) FROM PurchaseOrder"_s).toInt();
    const std::vector<SlotCall> calls = slotCalls(order, po);
    std::map<const handoff::SlotBase*, const SlotCall*> bySlot;
    for (const SlotCall& c : calls)
        bySlot[c.slot] = &c;

    // The menu's own slots are the first test's.
    int reached = 0;
    for (const handoff::SlotBase* slot : handoff::slots()) {
        if (slot->kind() != handoff::Kind::Screen || slot->interface() == typeid(shell::MenuCommand))
            continue;
        const QString name = nameOf(slot);
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(slot->window(), nullptr) << "a slot to a window names it: handoff::Opens{\"frm…\"}";
        const auto call = bySlot.find(slot);
        ASSERT_NE(call, bySlot.end()) << "no call of this slot in the table above";
        // A slot whose window is not in this version says so to a user who may open it.
        expectHeldToItsWindow(u"hand-off "_s + name, QString::fromLatin1(slot->window()), {}, call->second->call,
                              slot->provided());
        ++reached;
    }
    EXPECT_EQ(reached, int(calls.size()));
}

TEST_F(WaysIn, DoubleClicksAndButtonsOfOtherWindowsAreHeldToTheWindowTheyOpen)
{
    const QString navigatorPermission = permissionOf(u"frmItemNavigator"_s);
    expectHeldToItsWindow(u"item navigator, stock row"_s, u"frmItemEntry"_s, {navigatorPermission}, [] {
        auto* nav = ui::Workspace::open<items::frmItemNavigator>().first;
        nav->btnFind_Click();
        nav->vsfgItems->setCurrentCell(1, 0);
        nav->vsfgItems_DblClick();
    });
    const QString poNavigatorPermission = permissionOf(u"frmPurchaseOrderNavigator"_s);
    expectHeldToItsWindow(u"purchase order navigator, order row"_s, u"frmPurchaseOrderEntry"_s,
                          {poNavigatorPermission}, [] {
                              auto* nav = ui::Workspace::open<purchasing::frmPurchaseOrderNavigator>().first;
                              nav->btnFind_Click();
                              nav->vsfgOrders->setCurrentCell(1, 0);
                              nav->vsfgOrders_DblClick();
                          });
}

TEST_F(WaysIn, ALoginClosesTheOpenWindowsItsUserMayNotOpenAndEnablesTheOthers)
{
    AnswerEveryBox answers;
    QStringList opened;
    for (const shell::MenuEntry* e : windowItems()) {
        shell::chooseMenuItem(QString::fromLatin1(e->name));
        opened << QString::fromLatin1(e->target);
    }
    QApplication::sendPostedEvents();
    const QStringList open = openWindows();
    ASSERT_GE(open.size(), 40);

    // Log off, and in again as a user holding one permission.
    mdi().LogOff_Click();
    signInHolding({u"Item Entry"_s});
    mdi().userLoggedIn();
    ui::Workspace::find<shell::frmLogin>()->unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList expected;
    for (const QString& window : open)
        if (permissionOf(window).isEmpty() || permissionOf(window) == u"Item Entry"_s)
            expected << window;
    EXPECT_EQ(openWindows(), expected);
    EXPECT_TRUE(expected.contains(u"frmCustomerPartNumber"_s));
    EXPECT_FALSE(expected.contains(u"frmPurchaseOrderEntry"_s));
    for (QMdiSubWindow* sub : mdi().workspace()->subWindowList())
        EXPECT_TRUE(sub->isEnabled()) << sub->objectName().toStdString();

    // And again as a user holding none: only the windows that test nothing stay.
    mdi().LogOff_Click();
    signInHolding({});
    mdi().userLoggedIn();
    ui::Workspace::find<shell::frmLogin>()->unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& window : openWindows())
        EXPECT_TRUE(permissionOf(window).isEmpty()) << window.toStdString();
    EXPECT_FALSE(openWindows().contains(u"frmCustomerPartNumber"_s));
}

TEST_F(WaysIn, TheWindowsThatStayShowWhatTheNewUserMaySee)
{
    const auto p = [](const char* name) { return QString::fromUtf8(name); };
    // A report the administrator ran: nobody else sees it.
    shell::chooseMenuItem(u"CustomerListing"_s);
    ASSERT_NE(ui::Workspace::find<shell::Viewer>(), nullptr);
    signInHolding({p(perm::CustomerStatusChange), p(perm::OrderEntry), p(perm::CustomerEntry), p(perm::ItemEntry),
                   p(perm::PurchaseOrderEntry), p(perm::VendorEntry)});
    auto* customers = ui::Workspace::open<masterdata::frmCustomerEntry>().first;
    auto* order = ui::Workspace::open<orders::frmOrderEntry>().first;
    auto* purchase = ui::Workspace::open<purchasing::frmPurchaseOrderEntry>().first;
    // A stored order shown as it was loaded: Log Off has nothing to ask about it.
    order->OpenOrder(db::scalar(conn(), u"SELECT MIN(ID) FROM Orders"_s).toInt());
    const QString chosen = order->cmbCustomer->currentText();
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_TRUE(customers->chkInActive->isEnabled());
    EXPECT_EQ(order->cmbCustomer->itemText(0), u"(Add New Customer)"_s);
    EXPECT_EQ(purchase->cmbVendor->itemText(0), u"(Add New Vendor)"_s);
    EXPECT_TRUE(purchase->txtPriceEach->isVisibleTo(purchase));

    mdi().LogOff_Click();
    signInHolding({p(perm::OrderEntry), p(perm::PurchaseOrderEntry)});
    mdi().userLoggedIn();
    ui::Workspace::find<shell::frmLogin>()->unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr);
    EXPECT_FALSE(customers->chkInActive->isEnabled());
    EXPECT_NE(order->cmbCustomer->itemText(0), u"(Add New Customer)"_s);
    EXPECT_EQ(order->cmbCustomer->currentText(), chosen) << "the order shown stays";
    EXPECT_NE(order->cmbItem->itemText(0), u"(Add New Item)"_s);
    EXPECT_NE(purchase->cmbVendor->itemText(0), u"(Add New Vendor)"_s);
    EXPECT_FALSE(purchase->txtPriceEach->isVisibleTo(purchase)) << "no costs without Item Entry";

    mdi().LogOff_Click();
    signInHolding({p(perm::OrderEntry), p(perm::CustomerEntry), p(perm::PurchaseOrderEntry), p(perm::ItemEntry)});
    mdi().userLoggedIn();
    ui::Workspace::find<shell::frmLogin>()->unload();
    EXPECT_EQ(order->cmbCustomer->itemText(0), u"(Add New Customer)"_s);
    EXPECT_EQ(order->cmbCustomer->currentText(), chosen);
    EXPECT_TRUE(purchase->txtPriceEach->isVisibleTo(purchase));
}

} // namespace
