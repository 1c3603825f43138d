#pragma once

#include "CapturedPrints.h"
#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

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
class PurchasingTest : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    static QStringList clerkPermissions();

    // The one purchase order window, opened as the menu opens it.
    purchasing::frmPurchaseOrderEntry* open();
    // The window with stored order `po` opened in it.
    purchasing::frmPurchaseOrderEntry* openOrder(int po);
    // The window with a new order of "Mill One" to `location`, its lines
    // (item, quantity) entered through the editor.
    purchasing::frmPurchaseOrderEntry* enterOrder(const QString& location, const QList<QPair<QString, QString>>& lines);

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

    // Makes line `row` the grid's current one, as a click does (the editor loads it).
    static void selectLine(purchasing::frmPurchaseOrderEntry* f, int row);
    // Types into line `row`'s "Received" cell as the user does (the after-edit check runs).
    static void typeReceived(purchasing::frmPurchaseOrderEntry* f, int row, const QString& text);

    int scalarInt(const QString& sql, std::initializer_list<QVariant> values = {});

    // What the database holds of an order.
    QString status(int po);
    Money lineFigure(int po, int line, const QString& column);
    int lineCount(int po);
    // The receipt rows, as "day#count line received priceExt weightExt receiver",
    // by receipt and line: "3/15/2026#1 1 40 100 20 R-1".
    QStringList receiptRows(int po);
    // The stock at the location: "onHand/onOrder" ("0/100"), "" with no row.
    QString stock(int item, const QString& location);
    // The movements logged so far, in order: "Annex AdjOrder -100 Purchase Order 3 Edit".
    QStringList movements();

    int apple = 0;
    int twill = 0;
    int oldCheck = 0;
    TestWorkspace workspace{QSize(1400, 1000)};
};

// Saving orders: the clerk also prints the receipts ("Purchase Order
// Report"), which are captured.
class SavingTest : public PurchasingTest {
protected:
    void SetUp() override;
    // "Save and Close", expecting the window to close.
    void save(purchasing::frmPurchaseOrderEntry* f);

    CapturedPrints prints;
};

} // namespace testing_support
