#pragma once

#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace purchasing {
class frmPurchaseOrderEntry;
}

namespace testing_support {

// The program as wired, a purchasing clerk signed in (every permission of the purchase order
// window: "Purchase Order Entry", "Item Entry", "Vendor Entry"), the fixed
// clock, and the master data of the examples: vendor "Mill One" with items
// "Apple Linen" (cost 2.5, weight 0.5, part "AL-1"), "Blue Twill" (cost 4.37,
// weight 0.25) and the inactive "Old Check"; location "Annex" (with an
// address in Dallas, TX) beside the seeded "VQP - MS".
class PurchasingTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static QStringList clerkPermissions();

    // The one purchase order window, opened as the menu opens it.
    purchasing::frmPurchaseOrderEntry* open();

    // A stored order of vendor "Mill One" at `location` with these lines
    // (item, quantity), numbered 1, 2, 3 …; `more` states other header columns.
    int addOrder(const QString& location, const QList<PurchaseLine>& lines, const Columns& more = {});

    // Chooses the vendor as the user does (its choice handling runs).
    static void chooseVendor(purchasing::frmPurchaseOrderEntry* f, const QString& vendor = QStringLiteral("Mill One"));
    // Enters a new line through the editor: the item chosen and left (its
    // lookup), the quantity typed and left, "Insert".
    static void enterLine(purchasing::frmPurchaseOrderEntry* f, const QString& item, const QString& qty);
    // The grid's text of a line's cell (rows from 1).
    static QString cell(purchasing::frmPurchaseOrderEntry* f, int row, int col);

    int scalarInt(const QString& sql, std::initializer_list<QVariant> values = {});

    int apple = 0;
    int twill = 0;
    int oldCheck = 0;
    TestWorkspace workspace{QSize(1400, 1000)};
};

} // namespace testing_support
