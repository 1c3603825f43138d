#include "ShellFixture.h"
#include "app/Wiring.h"
#include "platform/ui/Form.h"
#include "platform/ui/TypeAhead.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "shell/PermissionNames.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;

namespace {

// Stand-ins for windows later work builds.
class frmTestOne : public ui::Form {
    Q_OBJECT
public:
    // The object name is what openWindows() and subWindowOf() go by, so it has to match the text
    // used in the tests.
    explicit frmTestOne(QWidget* parent = nullptr) : ui::Form(parent)
    {
        setObjectName(QStringLiteral("frmTestOne"));
        box = new QLineEdit(this);
    }
    // Public so that a test can type into it; the form owns it as its Qt parent.
    QLineEdit* box;
};
// A second window of another class, so that bringing one to the front can be told apart from
// opening it.
class frmTestTwo : public ui::Form {
    Q_OBJECT
public:
    explicit frmTestTwo(QWidget* parent = nullptr) : ui::Form(parent) { setObjectName(QStringLiteral("frmTestTwo")); }
};

// A null pointer gives a null QString, so entries without a permission or parent can be compared
// without a test for null.
QString str(const char* s) { return QString::fromUtf8(s); }

// A caption as the menu shows it: "&&" is one ampersand, a single one only
// marks the access key.
QString shown(QString caption)
{
    // The doubled ampersand is set aside as \x01 first; otherwise removing single ones would take
    // both. "Weights && Yards" becomes "Weights & Yards", and "&File" becomes "File".
    return caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// Every command item's test, written out from the menus' description (not
// read from the menu's own table, so that an item asking the wrong
// permission fails here): the permission name, and the refusal text it shows.
// "Zurove Data" and "Available Inventory By Customer Cross Reference" test
// their windows' permissions, as every way into those windows does.
struct ExpectedTest {
    const char* name;
    const char* permission; // nullptr: no test at the menu
    Refusal refusal;
};
// One row for each of the 103 command items; 42 of them name a permission. A new menu item needs a
// row here, and the count of refusals further down changes if it has a test. nullptr goes together
// with Refusal::None.
constexpr ExpectedTest EveryItemsTest[] = {
        {"CompanyInfo", "Company Info", Refusal::Screen},
        {"LogOff", nullptr, Refusal::None},
        {"Exit", nullptr, Refusal::None},
        {"OrderNavigator", "Order Navigator", Refusal::Report},
        {"OrderEntry", "Order Entry", Refusal::Screen},
        {"ReqNav", "Order Navigator", Refusal::Report},
        {"mnuZuroveData", "Order Entry", Refusal::Screen}, // the partner exchange imports orders
        {"mnuAvailInvByCrossRef", "Available Inventory Report", Refusal::Report}, // runs a stock report
        {"ShipmentNavigator", "Shipment Navigator", Refusal::Screen},
        {"ShipmentEntry", "Shipment Entry", Refusal::Screen},
        {"PurhcaseOrderNavigator", "Purchase Order Navigator", Refusal::Screen},
        {"PurchaseOrderEntry", "Purchase Order Entry", Refusal::Screen},
        {"InvoiceNavigator", "Invoice Navigator", Refusal::Screen},
        {"ReceivePayment", "Receive Payment", Refusal::Screen},
        {"mnuAdjustInvoice", "Receive Payment", Refusal::Screen},
        {"ItemNavigator", "Item Navigator", Refusal::Screen},
        {"mnuRollNavigator", "Item Navigator", Refusal::Screen},
        {"ItemHistoryNavigator", "Item History Navigator", Refusal::Report},
        {"ItemEntry", "Item Entry", Refusal::Screen},
        {"mnuItemCustomerCrossReference", "Item Entry", Refusal::Screen},
        {"KitEntry", "Item Entry", Refusal::Screen},
        {"AdjustInventory", "Inventory Adjustment", Refusal::Screen},
        {"mnuAdjustInventoryRoll", "Inventory Adjustment", Refusal::Screen},
        {"mnuClearPrevInventoryScans", "Inventory Adjustment", Refusal::Screen},
        {"RebuildInventoryNumbers", "Rebuild Inventory Numbers", Refusal::Screen},
        {"mnuRollSplit", "Inventory Roll Split", Refusal::Screen},
        {"mnuShipRollScan", "Inventory Roll Split", Refusal::Screen},
        {"CategoryEntry", nullptr, Refusal::None},
        {"CustomerEntry", nullptr, Refusal::None},
        {"CustomerPriceHistory", nullptr, Refusal::None},
        {"CustomerTypeEntry", nullptr, Refusal::None},
        {"LocationEntry", nullptr, Refusal::None},
        {"mnuOrderTypeEntry", nullptr, Refusal::None},
        {"PaymentMethodEntry", nullptr, Refusal::None},
        {"ProductCategory", nullptr, Refusal::None},
        {"ShipMethodEntry", nullptr, Refusal::None},
        {"StateEntry", nullptr, Refusal::None},
        {"TermsEntry", nullptr, Refusal::None},
        {"TerritoryEntry", nullptr, Refusal::None},
        {"UserEntry", nullptr, Refusal::None},
        {"VendorEntry", nullptr, Refusal::None},
        {"ZoneEntry", nullptr, Refusal::None},
        {"UpdateWeights", "Update Weights And Yards On Open Orders", Refusal::Screen},
        {"UpdateInvoiceTotalsMnu", "Shipment Entry", Refusal::Screen},
        {"mnuUpdateInvoicePayments", "Receive Payment", Refusal::Screen},
        {"About", nullptr, Refusal::None},
        {"SalesByCustomer", nullptr, Refusal::None},
        {"SalesByCustomerLocation", nullptr, Refusal::None},
        {"SalesByCustomerState", nullptr, Refusal::None},
        {"mnuSalesByItemSummary", "Sales By Item", Refusal::RunReport},
        {"SalesByItem", nullptr, Refusal::None},
        {"SalesByItemOnly", nullptr, Refusal::None},
        {"SalesByState", nullptr, Refusal::None},
        {"SalesByRep", nullptr, Refusal::None},
        {"mnuSalesByCategoryAndcustomer", nullptr, Refusal::None},
        {"SalesByCat", nullptr, Refusal::None},
        {"SalesOrderSummary", nullptr, Refusal::None},
        {"mnuSalesRepSummaryReport", nullptr, Refusal::None},
        {"SalesReturns", nullptr, Refusal::None},
        {"InvOrdStatusReport", nullptr, Refusal::None},
        {"mnuItemOrderShipDetailReport", nullptr, Refusal::None},
        {"mnuPromiseDateReport", nullptr, Refusal::None},
        {"mnuPrevYearSalesComparison", nullptr, Refusal::None},
        {"SalesOrder", nullptr, Refusal::None},
        {"SalesOrderBO", nullptr, Refusal::None},
        {"PickTicket", nullptr, Refusal::None},
        {"mnuOrdersEnteredByUser", nullptr, Refusal::None},
        {"PackingSlip", nullptr, Refusal::None},
        {"BOL", nullptr, Refusal::None},
        {"ShipmentDetailReport", nullptr, Refusal::None},
        {"mnuShippingReport", nullptr, Refusal::None},
        {"Invoice", nullptr, Refusal::None},
        {"OpenInvoices", nullptr, Refusal::None},
        {"mnuOpenInvoicesByRep", nullptr, Refusal::None},
        {"Statements", nullptr, Refusal::None},
        {"CustomerPayments", nullptr, Refusal::None},
        {"POReport", "Purchase Order Navigator", Refusal::Screen},
        {"POReceiptReport", "Purchase Order Navigator", Refusal::Screen},
        {"mnuOpenPOReport", "Purchase Order Navigator", Refusal::Screen},
        {"mnuPurchasesByVendor", nullptr, Refusal::None},
        {"mnuPurchasingReport", nullptr, Refusal::None},
        {"CategoryListing", nullptr, Refusal::None},
        {"CustomerListing", nullptr, Refusal::None},
        {"CustomerListingActive", nullptr, Refusal::None},
        {"CustomerContact", nullptr, Refusal::None},
        {"mnuCustomerContactInfoActive", nullptr, Refusal::None},
        {"LocationListing", nullptr, Refusal::None},
        {"SalesRepListing", nullptr, Refusal::None},
        {"SalesTypeListing", nullptr, Refusal::None},
        {"TermsListing", nullptr, Refusal::None},
        {"UserPrivilegeListing", nullptr, Refusal::None},
        {"VendorListing", nullptr, Refusal::None},
        {"ItemPriceList", "Item Price List Report", Refusal::Report},
        {"ItemListing", "Item Detail Report", Refusal::Report},
        {"ItemListingDetailReport2", "Item Detail Report - Weight & Yards", Refusal::Report},
        {"DiscontinuedItemDetailReport", "Discontinued Item Detail Report", Refusal::Report},
        {"AvailableInventory", "Available Inventory Report", Refusal::Report},
        {"mnuAvailableInventoryAsOf", "Available Inventory Report", Refusal::Report},
        {"ReorderReport", "Inventory Re-Order Report", Refusal::Report},
        {"ItemHistoryReport", "Item History Report", Refusal::Report},
        {"mnuItemContReport", "Item Entry", Refusal::Screen},
        {"mnuItemVendorReport", nullptr, Refusal::None},
        {"mnuRollInventoryByVendor", "Available Inventory Report", Refusal::Report},
};

// Returns the first row with that name, or nullptr when the table has none. The pointer is into
// the constant table and needs no owner.
const ExpectedTest* expectedTest(const QString& name)
{
    for (const ExpectedTest& t : EveryItemsTest)
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

class Menu : public ShellTest {
protected:
    // Works as a click on the item would: a disabled QAction ignores trigger(). The ASSERT leaves
    // only this helper, so after an unknown name the test itself goes on.
    void choose(const QString& name)
    {
        QAction* a = mdi().menuControl(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        a->trigger();
    }
};

TEST_F(Menu, TheTreeHoldsEveryControlOnceInCollectionOrder)
{
    const auto tree = menuTree();
    // 119 is the sum of the 9 titles, 7 submenus and 103 command items counted below.
    ASSERT_EQ(tree.size(), 119u);
    // Number of direct children by parent name; the empty name stands for the bar itself.
    QMap<QString, int> contents;
    // Highest order number met so far under each parent.
    QMap<QString, int> lastOrder;
    QSet<QString> names;
    QSet<QString> permissions;
    // The known permission names, so that a misspelt one in the tree is caught instead of refusing
    // everybody without that grant.
    for (const char* p : perm::All)
        permissions << str(p);
    int topLevel = 0, submenus = 0, commands = 0;
    for (const MenuEntry& e : tree) {
        const QString name = str(e.name);
        EXPECT_FALSE(names.contains(name)) << e.name;
        names << name;
        const QString parent = str(e.parent);
        // Every control follows its menu and its older siblings.
        EXPECT_TRUE(parent.isEmpty() || names.contains(parent)) << e.name;
        // value() gives 0 for a parent not met before, so its first child has to be 1 and the next
        // ones 2, 3 and so on, without gaps or repeats.
        EXPECT_EQ(e.order, lastOrder.value(parent) + 1) << e.name;
        lastOrder[parent] = e.order;
        ++contents[parent];
        // Menus are either titles of the bar or submenus of Reports; no other menu nests.
        if (e.kind == MenuKind::Menu) {
            (parent.isEmpty() ? topLevel : submenus)++;
            EXPECT_TRUE(parent.isEmpty() || parent == QStringLiteral("Reports")) << e.name;
        } else {
            ++commands;
        }
        // A test always has a refusal text, and only a known name is tested.
        EXPECT_EQ(e.permission != nullptr, e.refusal != Refusal::None) << e.name;
        if (e.permission) {
            EXPECT_TRUE(permissions.contains(str(e.permission))) << e.name;
        }
        EXPECT_TRUE(e.refusal == Refusal::None || e.refusal == Refusal::Screen || e.refusal == Refusal::Report
                    || e.refusal == Refusal::RunReport)
            << e.name;
        // Holds in both directions: menus and Command items have no target, while the window and
        // report items must name theirs.
        EXPECT_EQ(QString::fromLatin1(e.target).isEmpty(), e.kind == MenuKind::Menu || e.kind == MenuKind::Command) << e.name;
    }
    EXPECT_EQ(topLevel, 9);
    EXPECT_EQ(submenus, 7);
    EXPECT_EQ(commands, 103);
    // The 9 under the empty name are the titles and the 7 under Reports are the submenus; the
    // remaining counts add up to the 103 command items.
    const QMap<QString, int> expected{{QString(), 9},
                                      {QStringLiteral("File"), 3},
                                      {QStringLiteral("Orders"), 5},
                                      {QStringLiteral("Shipments"), 2},
                                      {QStringLiteral("PurchaseOrders"), 2},
                                      {QStringLiteral("AR"), 3},
                                      {QStringLiteral("Inventory"), 12},
                                      {QStringLiteral("Administrative"), 18},
                                      {QStringLiteral("Reports"), 7},
                                      {QStringLiteral("Sales"), 17},
                                      {QStringLiteral("SalesOrderS"), 4},
                                      {QStringLiteral("ShipmentsReports"), 4},
                                      {QStringLiteral("ARReports"), 5},
                                      {QStringLiteral("Purchasing"), 5},
                                      {QStringLiteral("Admin"), 11},
                                      {QStringLiteral("InventoryReports"), 11},
                                      {QStringLiteral("Help"), 1}};
    EXPECT_EQ(contents, expected);

    // The menu bar is built from it: the same controls, names and captions, in the same order.
    ASSERT_EQ(mdi().menuControls().size(), 119);
    // Compares by position, so an entry moved in the tree but not in the bar shows up as a wrong
    // name at that index.
    for (size_t i = 0; i < tree.size(); ++i) {
        QAction* a = mdi().menuControls().at(int(i));
        EXPECT_EQ(a->objectName(), str(tree[i].name));
        EXPECT_EQ(a->text(), str(tree[i].caption));
        // Only entries of kind Menu may carry a QMenu; an item with one would open a submenu
        // instead of acting.
        EXPECT_EQ(bool(a->menu()), tree[i].kind == MenuKind::Menu) << tree[i].name;
    }
    QStringList bar;
    for (QAction* a : mdi().menuBar()->actions())
        bar << shown(a->text());
    // Ten titles against nine in the tree: Window is added by the main window itself and has no
    // entry in the table.
    EXPECT_EQ(bar, (QStringList{"File", "Sales Orders", "Shipments", "Purchase Orders", "Accounts Receivable", "Inventory",
                                "Administrative", "Reports", "Window", "Help"}));
    QStringList reports;
    for (QAction* a : mdi().menuControl(QStringLiteral("Reports"))->menu()->actions())
        reports << a->objectName();
    EXPECT_EQ(reports, (QStringList{"Sales", "SalesOrderS", "ShipmentsReports", "ARReports", "Purchasing", "Admin", "InventoryReports"}));
}

// Looks at the table's rows directly, without choosing anything. The permissions are given through
// the perm constants here, while EveryItemsTest spells them out, so a changed constant shows up
// there.
TEST_F(Menu, ItemsTestThePermissionsAndRefuseWithTheTextsTheirRowsGive)
{
    struct Row {
        const char* name;
        const char* permission; // nullptr: no test at the menu
        Refusal refusal;
        // Left null in rows where the caption, or the target below it, holds no surprise; the loop
        // then skips that comparison.
        const char* caption = nullptr;
        const char* target = nullptr;
    };
    // The surprising rows: shared permissions, texts other than the window's kind suggests, odd captions.
    const Row rows[] = {
        {"CompanyInfo", perm::CompanyInfo, Refusal::Screen, "Setup", "frmCompanyInfo"},
        {"LogOff", nullptr, Refusal::None, "Log Off"},
        {"Exit", nullptr, Refusal::None, "Exit"},
        {"OrderNavigator", perm::OrderNavigator, Refusal::Report},
        {"ReqNav", perm::OrderNavigator, Refusal::Report, "Requisition Navigator", "frmOrderReqNavigator"},
        {"mnuZuroveData", perm::OrderEntry, Refusal::Screen, "Zurove Data", "frmZuroveDataTxfr"},
        {"mnuAvailInvByCrossRef", perm::AvailableInventoryReport, Refusal::Report},
        {"PurhcaseOrderNavigator", perm::PurchaseOrderNavigator, Refusal::Screen},
        {"mnuAdjustInvoice", perm::ReceivePayment, Refusal::Screen, "Adjust Invoice", "frmReceivePayment"},
        {"ReceivePayment", perm::ReceivePayment, Refusal::Screen, "Receive Payment", "frmReceivePayment2"},
        {"mnuRollNavigator", perm::ItemNavigator, Refusal::Screen},
        {"ItemHistoryNavigator", perm::ItemHistoryNavigator, Refusal::Report},
        {"mnuItemCustomerCrossReference", perm::ItemEntry, Refusal::Screen, nullptr, "frmCustomerPartNumber"},
        {"mnuShipRollScan", perm::InventoryRollSplit, Refusal::Screen, "Shipment Roll Scan", "frmShipScan"},
        {"mnuClearPrevInventoryScans", perm::InventoryAdjustment, Refusal::Screen},
        {"CustomerEntry", nullptr, Refusal::None},
        {"UserEntry", nullptr, Refusal::None},
        {"ProductCategory", nullptr, Refusal::None, "Product Categoy for Container Entry"},
        {"UpdateWeights", perm::UpdateWeightsAndYardsOnOpenOrders, Refusal::Screen, "Update Weights && Yards On Open Orders"},
        {"UpdateInvoiceTotalsMnu", perm::ShipmentEntry, Refusal::Screen},
        {"mnuUpdateInvoicePayments", perm::ReceivePayment, Refusal::Screen},
        {"About", nullptr, Refusal::None, "About", "frmAbout"},
        {"SalesByCustomer", nullptr, Refusal::None, "Sales By Customer", "frmSalesByCustomerLocation"},
        {"SalesByCustomerLocation", nullptr, Refusal::None, "Sales By Customer and Location", "frmSalesByCustomer"},
        {"mnuSalesByItemSummary", perm::SalesByItem, Refusal::RunReport},
        {"InvOrdStatusReport", nullptr, Refusal::None, "Inventory && Order Status Report"},
        {"SalesOrderBO", nullptr, Refusal::None, "Sales Order Back Order "},
        {"POReport", perm::PurchaseOrderNavigator, Refusal::Screen},
        {"CustomerListing", nullptr, Refusal::None, "Customer Listing - All", "ShowCustomerListingReport"},
        {"mnuCustomerContactInfoActive", nullptr, Refusal::None, nullptr, "ShowCustomerContactReport"},
        {"ItemListing", perm::ItemDetailReport, Refusal::Report, nullptr, "ShowItemDetailReport"},
        {"ItemListingDetailReport2", perm::ItemDetailReportWeightYards, Refusal::Report},
        {"mnuItemContReport", perm::ItemEntry, Refusal::Screen},
        {"mnuItemVendorReport", nullptr, Refusal::None},
        {"mnuRollInventoryByVendor", perm::AvailableInventoryReport, Refusal::Report, nullptr, "ShowRollInventoryByVendorReport"},
    };
    for (const Row& r : rows) {
        // The ASSERT stops at a name the tree lacks, because the lines below read through the
        // pointer.
        const MenuEntry* e = findMenuEntry(str(r.name));
        ASSERT_NE(e, nullptr) << r.name;
        EXPECT_EQ(str(e->permission), str(r.permission)) << r.name;
        EXPECT_EQ(e->refusal, r.refusal) << r.name;
        if (r.caption) {
            // Both captions go through shown(), so a row here need not say which letter is the
            // access key.
            EXPECT_EQ(shown(str(e->caption)), shown(str(r.caption))) << r.name;
        }
        if (r.target) {
            EXPECT_EQ(str(e->target), str(r.target)) << r.name;
        }
    }
    // Every editor of the Administrative menu opens without a test.
    for (const MenuEntry& e : menuTree()) {
        // Administrative holds 18 items. The first 15 are the editors; the last three are the
        // update commands, which do have a permission test.
        if (str(e.parent) == QStringLiteral("Administrative") && e.order <= 15) {
            EXPECT_EQ(e.permission, nullptr) << e.name;
        }
    }
}

TEST_F(Menu, LockedOnlyExitRespondsUnlockedEverythingIsEnabled)
{
    // The fixture starts with the menu locked and nobody signed in, so this is the state before a
    // first login.
    EXPECT_EQ(enabledControls(), lockedMenu());
    // A greyed item does nothing.
    choose(QStringLiteral("LogOff"));
    choose(QStringLiteral("CompanyInfo"));
    EXPECT_EQ(openWindows(), QStringList());
    EXPECT_TRUE(messages.shown().empty());

    mdi().unlockMenu();
    EXPECT_EQ(enabledControls().size(), 119);
    // Locking again must bring back exactly the state of the start, with nothing left enabled from
    // the unlocked menu.
    mdi().lockMenu();
    EXPECT_EQ(enabledControls(), lockedMenu());
    choose(QStringLiteral("Exit"));
    // Exit still works under the lock. The fixture counts the request, so the test program itself
    // keeps running.
    EXPECT_EQ(shutDowns, 1);
}

// Goes through the items three times: as a user without grants, as a new user holding just the
// item's grant, and as an administrator.
TEST_F(Menu, EveryItemRefusesAUserWithoutTheGrantAndActsForTheGrantAndForAnAdministrator)
{
    // Every item's action recorded instead of run, so only the menu's own test shows.
    QStringList ran;
    // Takes away the program's own actions first, so that choosing an item opens no window.
    withdrawMenuCommands();
    // The name is copied into the action because the entry belongs to the loop, while the list is
    // held by reference. These actions may therefore run only while this test does.
    for (const MenuEntry& e : menuTree())
        if (e.kind != MenuKind::Menu)
            menuCommand(str(e.name)).provide({[&ran, name = str(e.name)] { ran << name; }});
    // Unlocked by hand, as no login window takes part here; signInAs sets the user only.
    mdi().unlockMenu();
    const QStringList allowed{refusalText(Refusal::Screen), refusalText(Refusal::Report), refusalText(Refusal::RunReport)};

    // The table covers every command item once.
    int items = 0;
    // Finding a row for each item and then comparing the two counts shows that the table has
    // neither a missing row nor a spare one.
    for (const MenuEntry& e : menuTree())
        if (e.kind != MenuKind::Menu) {
            ++items;
            EXPECT_NE(expectedTest(str(e.name)), nullptr) << e.name << " is missing from the expected tests";
        }
    EXPECT_EQ(items, int(std::size(EveryItemsTest)));

    // Of the default type and without grants, so each item that has a permission test must refuse.
    const int nobody = addUser(conn(), QStringLiteral("nogrants"));
    signInAs(nobody);
    int refused = 0;
    for (const ExpectedTest& e : EveryItemsTest) {
        const QString name = str(e.name);
        // Both records are emptied for each item, so the checks below speak of this item alone.
        ran.clear();
        messages.clear();
        if (e.permission) {
            // Queued without a text, so an unexpected wording fails in the comparison below, where
            // the item is named.
            messages.answerOk();
            choose(name);
            ++refused;
            // An ASSERT, because last() below needs a box to have been shown.
            ASSERT_EQ(messages.shown().size(), 1u) << e.name;
            EXPECT_EQ(messages.last().text, refusalText(e.refusal)) << e.name;
            EXPECT_TRUE(allowed.contains(messages.last().text)) << e.name;
            EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission")) << e.name;
            EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation) << e.name;
            EXPECT_TRUE(ran.isEmpty()) << e.name;
            // The item stays enabled.
            EXPECT_TRUE(mdi().menuControl(name)->isEnabled()) << e.name;
        } else {
            // No answer is queued, as an item without a permission test must show no box.
            choose(name);
            EXPECT_TRUE(messages.shown().empty()) << e.name;
            EXPECT_EQ(ran, QStringList{name}) << e.name;
        }
    }
    // The other 103 - 42 = 61 items ran their action even for a user without grants.
    EXPECT_EQ(refused, 42);

    // With exactly the item's grant (found by its name in the Permission rows)
    // the item acts: an item asking another permission refuses this user.
    for (const ExpectedTest& e : EveryItemsTest) {
        if (!e.permission)
            continue;
        // A new user for each item, with a name that cannot repeat because item names are unique.
        // ReqNav, for example, gets a user holding only "Order Navigator".
        const int user = addUser(conn(), QStringLiteral("only_") + str(e.name), {str(e.permission)});
        signInAs(user);
        ran.clear();
        messages.clear();
        choose(str(e.name));
        EXPECT_TRUE(messages.shown().empty()) << e.name;
        EXPECT_EQ(ran, QStringList{str(e.name)}) << e.name;
    }

    // An administrator passes every test.
    const int admin = addUser(conn(), QStringLiteral("boss"), {}, QStringLiteral("Admin"));
    signInAs(admin);
    ran.clear();
    messages.clear();
    // Collected in the order of choosing, so comparing the lists also shows that each action ran
    // once and under its own name.
    QStringList all;
    for (const MenuEntry& e : menuTree())
        if (e.kind != MenuKind::Menu) {
            all << str(e.name);
            choose(str(e.name));
        }
    EXPECT_TRUE(messages.shown().empty());
    // An action run twice, or run for a neighbouring item, would make the two lists differ.
    EXPECT_EQ(ran, all);
}

TEST_F(Menu, AnItemNothingIsBoundToSaysSoAfterItsPermissionTest)
{
    mdi().unlockMenu();
    // Leaves the items enabled but with nothing bound to them.
    withdrawMenuCommands();
    const int ann = addUser(conn(), QStringLiteral("ann"));
    signInAs(ann);
    messages.answerOk(QStringLiteral("You do not have permission to view this screen."));
    choose(QStringLiteral("OrderEntry"));
    // A single box: the missing permission ends the choice before the missing action is looked at.
    EXPECT_EQ(messages.shown().size(), 1u);

    // Ann is not signed in again, so the grant must be read when the item is chosen and not kept
    // from the login.
    grant(ann, str(perm::OrderEntry));
    messages.answerOk(QStringLiteral("This screen is not available in this version."));
    choose(QStringLiteral("OrderEntry"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Not Available"));
    // A plain box, unlike the OkExclamation of a refusal.
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);

    // This item asks for the same Order Entry grant, so ann gets past its permission test too.
    messages.answerOk(QStringLiteral("This screen is not available in this version."));
    choose(QStringLiteral("mnuZuroveData"));
    // A report item speaks of its report.
    messages.answerOk(QStringLiteral("This report is not available in this version."));
    // Has no permission test, so ann needs no further grant.
    choose(QStringLiteral("VendorListing"));
    // One refusal and three notices, one for each choice above.
    EXPECT_EQ(messages.shown().size(), 4u);
    EXPECT_EQ(openWindows(), QStringList());
}

TEST_F(Menu, EveryWindowItemOfTheProgramOpensItsOwnWindowOrSaysItIsNotAvailable)
{
    // The program's own wiring (ShellTest), for an administrator: each item
    // opens the window its row names (a report item the report viewer), never
    // a neighbour's; the items whose screens this version lacks say so.
    mdi().unlockMenu();
    // An administrator, so that no refusal can hide whether the item is bound.
    signInAs(addUser(conn(), QStringLiteral("boss"), {}, QStringLiteral("Admin")));
    int opened = 0, missing = 0;
    for (const MenuEntry& e : menuTree()) {
        // Menus have no action, and Command items open no window; the latter are checked after the
        // loop.
        if (e.kind == MenuKind::Menu || e.kind == MenuKind::Command)
            continue;
        const QString name = str(e.name);
        SCOPED_TRACE(e.name);
        messages.clear();
        // Asks the binding itself, so the list of unavailable screens is not repeated here and an
        // item moves to the other branch once it is bound.
        if (!menuCommand(name).provided()) {
            messages.answerOk(e.kind == MenuKind::Report ? QStringLiteral("This report is not available in this version.")
                                                         : QStringLiteral("This screen is not available in this version."));
            choose(name);
            EXPECT_EQ(messages.shown().size(), 1u);
            // The notice must not leave an empty window behind.
            EXPECT_EQ(openWindows(), QStringList());
            ++missing;
            continue;
        }
        choose(name);
        EXPECT_TRUE(messages.shown().empty());
        // A report shows in the report viewer window.
        EXPECT_EQ(openWindows(), QStringList{e.kind == MenuKind::Report ? QStringLiteral("Viewer") : str(e.target)});
        // Closed before the next item, since the comparison above expects exactly one open window.
        ui::Workspace::closeAll();
        ++opened;
    }
    // The shell's own windows are among those that open.
    for (const char* own : {"CompanyInfo", "UserEntry", "About"})
        EXPECT_TRUE(menuCommand(str(own)).provided()) << own;
    // Opened and missing together must come to 96, so no window or report item was skipped.
    EXPECT_EQ(opened + missing, 103 - 7); // every item but the seven commands
    // Each command item is bound to its command.
    for (const MenuEntry& e : menuTree())
        if (e.kind == MenuKind::Command) {
            EXPECT_TRUE(menuCommand(str(e.name)).provided()) << e.name;
        }
}

TEST_F(Menu, ChoosingAnOpenWindowsItemAgainTestsThePermissionAndBringsTheWindowToTheFrontAsItIs)
{
    // Replaces what the program's wiring bound to the item, so that the window's contents are
    // under the test's control.
    menuCommand(QStringLiteral("OrderEntry")).provide(windowCommand<frmTestOne>());
    menuCommand(QStringLiteral("mnuZuroveData")).provide(windowCommand<frmTestTwo>());
    mdi().unlockMenu();
    // One grant covers both items, as both test Order Entry.
    const int ann = addUser(conn(), QStringLiteral("ann"), {str(perm::OrderEntry)});
    signInAs(ann);

    choose(QStringLiteral("OrderEntry"));
    auto* one = ui::Workspace::find<frmTestOne>();
    ASSERT_NE(one, nullptr);
    // Text that a reloaded or newly made window would not have.
    one->box->setText(QStringLiteral("half-entered order"));
    QMdiSubWindow* oneSub = subWindowOf(QStringLiteral("frmTestOne"));
    // A position that automatic placing is unlikely to give, so that a later move can be noticed.
    oneSub->move(37, 23);
    choose(QStringLiteral("mnuZuroveData"));
    QMdiSubWindow* twoSub = subWindowOf(QStringLiteral("frmTestTwo"));
    // Puts the other window in front, so that choosing the first one again has something to
    // change.
    ui::Workspace::area()->setActiveSubWindow(twoSub);

    // Granted: the window comes to the front, neither reloaded nor moved.
    choose(QStringLiteral("OrderEntry"));
    EXPECT_EQ(ui::Workspace::find<frmTestOne>(), one);
    // Listed in the order of opening, whichever window is in front.
    EXPECT_EQ(openWindows(), (QStringList{"frmTestOne", "frmTestTwo"}));
    EXPECT_EQ(one->box->text(), QStringLiteral("half-entered order"));
    EXPECT_EQ(oneSub->pos(), QPoint(37, 23));
    EXPECT_EQ(ui::Workspace::area()->activeSubWindow(), oneSub);
    // StackingOrder runs from the bottom to the top, so the last entry is the window in front.
    EXPECT_EQ(ui::Workspace::area()->subWindowList(QMdiArea::StackingOrder).last(), oneSub);
    EXPECT_TRUE(messages.shown().empty());

    // Refused: the message, and the windows stay as they were.
    ui::Workspace::area()->setActiveSubWindow(twoSub);
    // Taken away in the table while ann stays signed in: the next choice has to read the grants
    // again, even for a window that is already open.
    db::exec(conn(), QStringLiteral("DELETE FROM UserPermission WHERE UserID = ?"), {ann});
    messages.answerOk(QStringLiteral("You do not have permission to view this screen."));
    choose(QStringLiteral("OrderEntry"));
    EXPECT_EQ(ui::Workspace::find<frmTestOne>(), one);
    EXPECT_EQ(one->box->text(), QStringLiteral("half-entered order"));
    // The refused choice must not raise the window either, so the second one stays active.
    EXPECT_EQ(ui::Workspace::area()->activeSubWindow(), twoSub);
}

TEST_F(Menu, TheWindowMenuListsTheOpenWindowsAndFollowsTheLock)
{
    // The Window menu is not part of the tree, so its enabled state is not covered by
    // enabledControls() and is checked here.
    QMenu* menu = mdi().windowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->menuAction()->isEnabled()) << "locked with the menu";
    mdi().unlockMenu();
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    menuCommand(QStringLiteral("OrderEntry")).provide(windowCommand<frmTestOne>());
    menuCommand(QStringLiteral("mnuZuroveData")).provide(windowCommand<frmTestTwo>());
    signInAs(addUser(conn(), QStringLiteral("boss"), {}, QStringLiteral("Admin")));
    choose(QStringLiteral("OrderEntry"));
    choose(QStringLiteral("mnuZuroveData"));
    // Titles set after opening, one of them with an ampersand, to show that the list takes the
    // current title and escapes it.
    ui::Workspace::find<frmTestOne>()->setWindowTitle(QStringLiteral("Sales Order Entry"));
    ui::Workspace::find<frmTestTwo>()->setWindowTitle(QStringLiteral("Cut & Sew"));
    QMdiSubWindow* oneSub = subWindowOf(QStringLiteral("frmTestOne"));
    QMdiSubWindow* twoSub = subWindowOf(QStringLiteral("frmTestTwo"));

    // Refilled each time it opens: the commands, then the windows in the
    // order they were opened, the one in front ticked.
    for (int opening = 0; opening < 2; ++opening) {
        // Calls the handler directly, so no popup has to be opened on the screen.
        mdi().Window_AboutToShow();
        QStringList names, texts;
        for (QAction* a : menu->actions()) {
            names << a->objectName();
            texts << a->text();
        }
        // The empty name is the separator between the three commands and the windows.
        EXPECT_EQ(names, (QStringList{"Cascade", "Tile", "NextWindow", "", "WindowList_frmTestOne", "WindowList_frmTestTwo"}));
        // From index 4 on come the windows. The number is the access key, and "Cut & Sew" becomes
        // "Cut && Sew" so that the menu shows the ampersand instead of underlining a letter.
        EXPECT_EQ(texts.mid(4), (QStringList{"&1 Sales Order Entry", "&2 Cut && Sew"}));
    }
    // The second window was opened last and is therefore the one in front.
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("WindowList_frmTestOne"))->isChecked());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("WindowList_frmTestTwo"))->isChecked());

    // An entry brings its window to the front; Next the one opened after it.
    menu->findChild<QAction*>(QStringLiteral("WindowList_frmTestOne"))->trigger();
    EXPECT_EQ(ui::Workspace::area()->activeSubWindow(), oneSub);
    // With the first window in front, the next one in the order of opening is the second.
    menu->findChild<QAction*>(QStringLiteral("NextWindow"))->trigger();
    EXPECT_EQ(ui::Workspace::area()->activeSubWindow(), twoSub);
    EXPECT_EQ(ui::Workspace::area()->subWindowList(QMdiArea::StackingOrder).last(), twoSub);

    // Locking greys the Window menu too, although it does not come from the tree.
    mdi().lockMenu();
    EXPECT_FALSE(menu->menuAction()->isEnabled());
}

// Every title of the bar and every item of each menu (the Window menu's
// commands included; its list of windows numbers them itself) has an access
// key, unique within its menu: a new item without one fails here.
TEST_F(Menu, EveryTitleAndItemHasAnAccessKeyUniqueWithinItsMenu)
{
    // A menu still to be visited: its path for the failure messages and the actions in it.
    struct Walk {
        QString path;
        QList<QAction*> actions;
    };
    // Used as a queue: the bar comes first and submenus are added at the end as they are met.
    QList<Walk> menus{{QStringLiteral("menu bar"), mdi().menuBar()->actions()}};
    int items = 0;
    while (!menus.isEmpty()) {
        const Walk menu = menus.takeFirst();
        // Made anew for each menu, so the same letter may be used in two different menus.
        QMap<QString, QString> byKey;
        for (QAction* a : menu.actions) {
            // The window list changes with what is open and brings its own numbers, so it is left
            // out of the count.
            if (a->isSeparator() || a->objectName().startsWith(QStringLiteral("WindowList_")))
                continue;
            ++items;
            const QString where = menu.path + QStringLiteral(" > ") + shown(a->text());
            // For "&File" this gives Alt+F, and an empty text when the caption marks no letter.
            const QString key = QKeySequence::mnemonic(a->text()).toString().toUpper();
            EXPECT_FALSE(key.isEmpty()) << where.toStdString() << " has no access key";
            // A clash is reported and the walk goes on, so one run shows the others as well.
            if (!key.isEmpty() && byKey.contains(key))
                ADD_FAILURE() << where.toStdString() << " shares " << key.toStdString() << " with "
                              << byKey.value(key).toStdString();
            byKey.insert(key, shown(a->text()));
            if (a->menu())
                menus << Walk{where, a->menu()->actions()};
        }
    }
    // 119 + 4 = 123. The menus are never opened here, so the Window menu has to hold Cascade, Tile
    // and NextWindow from the start.
    EXPECT_EQ(items, int(menuTree().size()) + 4) << "the tree, the Window menu and its three commands";
}

TEST_F(Menu, F10OpensTheFirstMenuAltReachesTheBarAndCtrlQIsExitsKey)
{
    // Shortcuts are handled for the active window, so the main window is made active before keys
    // are sent to it.
    QApplication::setActiveWindow(&mdi());
    QMenuBar* bar = mdi().menuBar();
    QTest::keyClick(&mdi(), Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), mdi().menuControl(QStringLiteral("File")));
    EXPECT_TRUE(mdi().menuControl(QStringLiteral("File"))->menu()->isVisible());
    // An open popup takes the keyboard, so it is closed before Ctrl+Q is sent to the main window.
    mdi().menuControl(QStringLiteral("File"))->menu()->close();
    // A property of the style, so it is asked for instead of simulating a press of Alt.
    EXPECT_TRUE(mdi().style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation)) << "Alt alone reaches the bar";
    EXPECT_TRUE(mdi().menuControl(QStringLiteral("Exit"))->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    // The menu is still locked here, so the key also shows that Exit can be reached before a
    // login.
    QTest::keyClick(&mdi(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(shutDowns, 1);
}

TEST_F(Menu, TheShellsOwnItemsOpenTheCompanySettingsAndExit)
{
    // Uses the bindings of the program's wiring: nothing is withdrawn or replaced in this test.
    mdi().unlockMenu();
    signInAs(addUser(conn(), QStringLiteral("boss"), {}, QStringLiteral("Admin")));
    choose(QStringLiteral("CompanyInfo"));
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmCompanyInfo")});
    choose(QStringLiteral("Exit"));
    EXPECT_EQ(shutDowns, 1);
}

} // namespace

#include "menu_test.moc"

namespace {

// Every drop-down list of every window searches with the program's record
// and the company's key-press delay: the wiring binds them, no static
// initialiser does.
TEST_F(Menu, TheWiringBindsTheTypeAheadToTheProgramState)
{
    // Detaches the type-ahead from what the fixture's wiring may have bound, since the check after
    // wireProgram() would otherwise prove nothing. The former binding is returned and kept.
    const ui::TypeAheadBinding before = ui::bindTypeAhead(nullptr, nullptr);
    // Without a binding the type-ahead uses a state of its own, not the program's.
    EXPECT_NE(&ui::typeAheadState(), &shell::AppState.TypeAheadState);
    app::wireProgram();
    EXPECT_EQ(&ui::typeAheadState(), &shell::AppState.TypeAheadState);
    // Puts the former binding back for the tests that follow. The checks above are EXPECTs, so
    // this line is reached even when one of them fails.
    ui::bindTypeAhead(before.state, before.keyPressDelay);
}

} // namespace
