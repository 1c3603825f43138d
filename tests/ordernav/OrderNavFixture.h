#pragma once

#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "items/HandOffs.h"
#include "platform/core/HandOff.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace ordernav {
class frmOrderNavigator;
class frmOrderReqNavigator;
}

namespace testing_support {

// The program as wired on a workspace, a clerk signed in who may open the
// navigators ("Order Navigator"), an access date of 1/1/2026 (today is
// 3/15/2026), and two customers: "ACME" (ship-to state TX) and "Brill" (GA),
// with item "Velvet Blue".
class OrderNavTest : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    static QStringList clerkPermissions();

    // The windows as the menu opens them.
    ordernav::frmOrderNavigator* openNavigator();
    ordernav::frmOrderReqNavigator* openReqNavigator();

    // An order of the customer numbered `number`, with that status and
    // date, one line of 10 yards of "Velvet Blue"; `more` states other columns.
    int order(const QString& customer, const QString& number, const QString& status, const QDate& date,
              const Columns& more = {});

    // The order IDs the navigator lists, in the list's order.
    static QList<int> listed(const ordernav::frmOrderNavigator* n);
    // The data row listing the order (-1 when none).
    static int rowOf(const ordernav::frmOrderNavigator* n, int orderId);

    // Lets posted events (closing windows) run.
    static void settle();

    int scalarInt(const QString& sql, std::initializer_list<QVariant> values = {});

    int velvet = 0;
    TestWorkspace workspace{QSize(1600, 1000)};
};

// Entry windows that record what they were handed instead of opening:
// "openOrder 12" (" as copy" added while OrderCopyPending is set), "open
// order entry", "loadRequisition 3", "open shipment entry", "newShipment 5",
// "copySalesOrder 7". The slots still test their permissions.
class RecordingOpeners {
public:
    RecordingOpeners();
    QStringList calls;
    // What loadRequisition answers (whether it filled an order).
    bool requisitionFills = true;

private:
    handoff::Provided<items::OrderEntryWindow> m_orders;
    handoff::Provided<items::ShipmentEntryWindow> m_shipments;
    handoff::Provided<items::PurchaseOrderEntryWindow> m_purchases;
};

} // namespace testing_support
