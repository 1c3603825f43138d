/*
 * Prepares a wired program with a signed-in clerk for the navigator tests and translates between
 * order IDs and grid rows. The navigators are opened through the menu commands, so the program has
 * to be wired before either of them is asked for. Orders are written straight to the database and
 * show in a list only after its search has run. The recording openers stand in for the entry
 * windows and note each request as a line of text.
 */
#include "OrderNavFixture.h"

#include "app/Wiring.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/frmOrderReqNavigator.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace testing_support {

void OrderNavTest::SetUp()
{
    DocumentTest::SetUp();
    // Commands left from earlier wiring are withdrawn first, so that wireProgram starts from none.
    shell::withdrawMenuCommands();
    app::wireProgram();
    addCustomer(conn(), u"ACME"_s, {{u"Shipstate"_s, u"TX"_s}});
    addCustomer(conn(), u"Brill"_s, {{u"Shipstate"_s, u"GA"_s}});
    velvet = addItem(conn(), u"Velvet Blue"_s, {{u"WarehousePrice"_s, 4}});
    signIn(clerkPermissions());
    AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
}

void OrderNavTest::TearDown()
{
    discardHeldWork();
    // Closed windows are deleted by posted events, so settle has to follow closeAll for them to be
    // gone before the base teardown.
    ui::Workspace::closeAll();
    settle();
    shell::withdrawMenuCommands();
    DocumentTest::TearDown();
}

QStringList OrderNavTest::clerkPermissions() { return {QString::fromLatin1(perm::OrderNavigator)}; }

ordernav::frmOrderNavigator* OrderNavTest::openNavigator()
{
    shell::chooseMenuItem(u"OrderNavigator"_s);
    return ui::Workspace::find<ordernav::frmOrderNavigator>();
}

ordernav::frmOrderReqNavigator* OrderNavTest::openReqNavigator()
{
    shell::chooseMenuItem(u"ReqNav"_s);
    return ui::Workspace::find<ordernav::frmOrderReqNavigator>();
}

int OrderNavTest::order(const QString& customer, const QString& number, const QString& status, const QDate& date,
                        const Columns& more)
{
    Columns columns{{u"OrderNumber"_s, number}, {u"Status"_s, status}, {u"OrderDate"_s, date}};
    columns += more;
    return addOrder(conn(), customer, {{.item = velvet, .quantity = 10, .priceEach = Money::fromWhole(4)}}, columns);
}

QList<int> OrderNavTest::listed(const ordernav::frmOrderNavigator* n)
{
    QList<int> out;
    // Row 0 is the heading, so the data rows start at 1. A row without an order is listed as -1,
    // which keeps positions and rows in step.
    for (int row = 1; row < n->vsfgOrders->rows(); ++row)
        out << n->orderAt(row).value_or(-1);
    return out;
}

int OrderNavTest::rowOf(const ordernav::frmOrderNavigator* n, int orderId)
{
    const qsizetype i = listed(n).indexOf(orderId);
    // Turns a position counted from 0 into a grid row: the first order listed has index 0 and
    // stands in row 1.
    return i < 0 ? -1 : int(i) + 1;
}

// Sends only the deferred deletions, for whatever object they were posted; other posted events
// stay queued.
void OrderNavTest::settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

int OrderNavTest::scalarInt(const QString& sql, std::initializer_list<QVariant> values)
{
    return db::scalar(conn(), sql, values).toInt();
}

// The handlers capture this. The provided members are declared after calls and requisitionFills,
// so they are destroyed before the data their handlers use.
RecordingOpeners::RecordingOpeners()
    : m_orders(items::orderEntryWindow,
               {.openOrder =
                    [this](int id) {
                        // The copy flag is read at the moment of the call, so the line tells how
                        // things stood when the order was opened.
                        calls << u"openOrder %1%2"_s.arg(id).arg(AppState.OrderCopyPending ? u" as copy"_s : u""_s);
                    },
                .open = [this] { calls << u"open order entry"_s; },
                .loadRequisition =
                    [this](int id) {
                        calls << u"loadRequisition %1"_s.arg(id);
                        return requisitionFills;
                    }}),
      m_shipments(items::shipmentEntryWindow,
                  {.openShipment = [this](const QString& id) { calls << u"openShipment "_s + id; },
                   .open = [this] { calls << u"open shipment entry"_s; },
                   .newShipment = [this](int id) { calls << u"newShipment %1"_s.arg(id); }}),
      m_purchases(items::purchaseOrderEntryWindow,
                  {.openPurchaseOrder = [this](int po) { calls << u"openPurchaseOrder %1"_s.arg(po); },
                   .copySalesOrder = [this](const QString& id) { calls << u"copySalesOrder "_s + id; }})
{
}

} // namespace testing_support
