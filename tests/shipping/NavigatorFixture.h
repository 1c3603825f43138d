#pragma once

#include "ShippingFixture.h"
#include "platform/core/HandOff.h"
#include "shipping/HandOffs.h"

#include <QStringList>
#include <memory>

namespace shipping {
class frmShipmentNavigator;
}

namespace testing_support {

// Saved shipments to find (the user's access date 1/1/2026):
// - s1: ACME's order "PO-7" (freight terms "Prepaid"), 3/1/2026, tracking
//   "1Z-100", line 1 as two roll entries (40 yards of roll 501 from vendor
//   PO "PO-501", 38.5 of roll 502 from "PO-777"), invoiced;
// - s2: ACME's order "PO-12" ("Collect"), 3/10, tracking "1Z-200", line 2
//   in one entry of 2 x 10, no invoice;
// - s3: O'Hara 100%'s order "A'12%_3" ("Prepaid"), 3/12, tracking "TR'5%",
//   line 1 in one entry, invoiced;
// - s4: ACME's "PO-7" again, 12/1/2025, before the access date;
// - s5: ACME's "PO-7" as a direct sale, 3/14: lines 1 (12.5 yards) and 2
//   (3) without roll entries, invoiced; shipped to a second dock.
// Every shipment but s5 is shipped to "ACME Dock, 1 Mill Rd, , Tupelo, MS
// 38801". The report procedures are doubles that record their calls.
class NavigatorTest : public ShippingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The navigator as its menu item opens it.
    shipping::frmShipmentNavigator* openNavigator();
    // The "Shipment ID" column of the shipment list, top to bottom.
    QStringList listed() const;
    // Selects exactly these shipments in the list (the last one current).
    void select(std::initializer_list<int> shipments);
    // The report procedures as the program is wired, instead of the doubles.
    void useWiredReports() { m_reports.reset(); }

    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
    int i1 = 0, i3 = 0, i5 = 0;
    // "PackingSlip 12 preview 1", "BillOfLading 12,14 print 2", "Invoice 7 print 1",
    // "List customer|number|0|from|to", "ShortList …".
    QStringList printed;
    shipping::frmShipmentNavigator* nav = nullptr;

private:
    std::unique_ptr<handoff::Provided<shipping::ShippingReports>> m_reports;
};

} // namespace testing_support
