#pragma once

#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace shipping {
class frmShipmentEntry;
}

namespace testing_support {

// The program as wired, a shipping clerk signed in (permission "Shipment
// Entry"), the fixed clock, and the master data of the examples: the
// customer "ACME" beside the inactive "Dormant Mills" and "Unflagged" (whose
// Inactive is empty); the locations "Annex", the inactive "Old Store" and
// "Unsure" (InActive empty) beside the seeded "VQP - MS"; ship method
// "Truck"; terms "Net 90"; the items "Apple Linen" (weight 0.5, landed cost
// 1.25, 40 yards a roll, part "AL-1") and "Blue Twill" (weight 0.25, landed
// cost 3, 60 yards a roll).
class ShippingTest : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The one shipment window, opened as the menu opens it.
    shipping::frmShipmentEntry* open();

    // An order of ACME (unless `more` names another customer): "Apple Linen"
    // 100 yards at 2.00, "Blue Twill" 50 yards at 4.50, numbered 1 and 2,
    // order number "PO-7".
    int addTwoLineOrder(const Columns& more = {});

    // A scan of roll `sn` for line `orderRow` of the order.
    void addScan(int orderId, const QVariant& orderRow, int sn, int deleted = 0);

    // Chooses the customer and the order as the user does.
    static void chooseOrder(shipping::frmShipmentEntry* f, const QString& customer, int orderId);

    int scalarInt(const QString& sql, std::initializer_list<QVariant> values = {});

    int apple = 0;
    int twill = 0;
    TestWorkspace workspace{QSize(1500, 1000)};
};

} // namespace testing_support
