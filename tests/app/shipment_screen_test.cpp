// The shipment window as a shipping clerk works in it on a screen of 1600 x
// 1000: an order of the generated business shipped through "Ship Order",
// its scanned rolls loaded under their lines and a roll row added by hand.
// The picture is left in the test output folder (screens/) for review.
#include "FieldFit.h"
#include "Fixtures.h"
#include "ProgramScreen.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shipping/rules/ShipmentLines.h"
#include "shipping/frmShipmentEntry.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

class ShipmentScreen : public ProgramScreen {};

TEST_F(ShipmentScreen, AnOrderWithItsScannedRollsLoaded)
{
    db::Connection& c = conn();
    // An order still to ship with at least two lines and no scans yet.
    const int order = db::scalar(c, u"SELECT ID FROM Orders WHERE Status IN ('Open', 'Partially Shipped') AND "
                                    "(SELECT COUNT(*) FROM OrderItems WHERE OrderItems.OrderID = Orders.ID) >= 2 AND "
                                    "NOT EXISTS (SELECT 1 FROM BCScanShipment WHERE BCScanShipment.OrderID = Orders.ID) "
                                    "ORDER BY ID LIMIT 1"_s)
                          .toInt();
    ASSERT_GT(order, 0);
    // Three scanned rolls for each of its first two lines.
    QList<QPair<int, int>> lines; // line number, item
    db::Query q(c, u"SELECT ItemNumber, Item FROM OrderItems WHERE OrderID = ? ORDER BY ItemNumber LIMIT 2"_s);
    q.exec({order});
    while (q.next())
        lines.append({q.toInt(u"ItemNumber"_s), q.toInt(u"Item"_s)});
    int scans = 0;
    for (const auto& [line, item] : lines) {
        for (double yards : {41.5, 38.0, 40.25}) {
            const int roll = addRoll(c, item, yards, u"VQP - MS"_s, {{u"POID"_s, 4400 + scans}});
            db::exec(c,
                     u"INSERT INTO BCScanShipment (OrderID, OrderRow, SN, ScannedDate, ScannedBy, Scanner, Deleted) "
                     "VALUES (?, ?, ?, ?, 'boss', 'boss', 0)"_s,
                     {order, line, roll, core::Clock::now()});
            ++scans;
        }
    }
    ASSERT_EQ(scans, 6);

    shell::chooseMenuItem(u"ShipmentEntry"_s);
    auto* f = ui::Workspace::find<frmShipmentEntry>();
    ASSERT_NE(f, nullptr);
    openShipmentForOrder(order);
    f->btnLoadScans_Click();
    f->vsfgItems->setCurrentCell(1, shipcol::Rolls);
    f->btnAddRow_Click();
    f->vsfgItems->setText(2, shipcol::Rolls, u"2"_s);
    f->vsfgItems_AfterEdit(2, shipcol::Rolls);
    f->txtSkids->setText(u"2"_s);
    QApplication::sendPostedEvents();
    QApplication::processEvents();

    EXPECT_EQ(f->lstSN->count(), scans);
    EXPECT_EQ(f->vsfgItems->rows(), 1 + int(f->lines().rows.size()));
    EXPECT_GE(f->lines().rows.size(), 2 + scans + 1);
    // The window opens at least at its design size, within the workspace,
    // and its grid shows a good many rows at once.
    const QSize room = ui::Workspace::roomPixels();
    EXPECT_GE(f->subWindow()->width(), std::min(f->subWindow()->sizeHint().width(), room.width()));
    EXPECT_GE(f->subWindow()->height(), std::min(f->subWindow()->sizeHint().height(), room.height()));
    EXPECT_LE(f->subWindow()->height(), room.height());
    const QTableView* v = f->vsfgItems->view();
    // Rows are as tall as their text, which with a font of tall lines (Noto
    // Sans) is less than the grid's default; count them as they stand.
    EXPECT_GE(v->viewport()->height() / std::max(1, v->rowHeight(1)), 10);
    for (QComboBox* list : {f->cmbCustomer, f->cmbOrder, f->cmbLocation, f->cmbShipMethod, f->cmbTerms})
        EXPECT_GE(shownTextRoom(list), std::min(widestEntry(list), ui::fieldTextCap(list)))
            << list->objectName().toStdString();
    saveForReview(f->subWindow(), u"shipment-entry"_s);
}

} // namespace
