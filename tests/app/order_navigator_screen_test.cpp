// The sales order navigator as a user works in it on a screen of 1600 x
// 1000: every order of the generated business found, its rows coloured by
// the flags and the customers' accounts, and the lines of one order shown.
// The picture is left in the test output folder (screens/) for review.
#include "FieldFit.h"
#include "Fixtures.h"
#include "ProgramScreen.h"
#include "ordernav/OrderDocumentDialogs.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/frmOrderPrint.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace ordernav;
using namespace Qt::StringLiterals;

namespace {

class OrderNavigatorScreen : public ProgramScreen {};

TEST_F(OrderNavigatorScreen, EveryOrderFoundWithItsColoursAndTheLinesOfOne)
{
    db::Connection& c = conn();
    // Some flagged orders, a customer with a negative credit limit and one
    // whose limit its balance has reached.
    db::exec(c, u"UPDATE Orders SET Flagged = 1 WHERE ID IN (SELECT ID FROM Orders ORDER BY ID LIMIT 12)"_s);
    const QString negative = db::scalar(c, u"SELECT Customer FROM Orders ORDER BY ID DESC LIMIT 1"_s).toString();
    db::exec(c, u"UPDATE Customer SET CreditLimit = -1 WHERE Name = ?"_s, {negative});
    db::exec(c, u"UPDATE Customer SET CreditLimit = 0.01 WHERE Name IN (SELECT Customer FROM Invoice "
                "WHERE Customer <> ? ORDER BY ID LIMIT 1)"_s,
             {negative});

    shell::chooseMenuItem(u"OrderNavigator"_s);
    auto* n = ui::Workspace::find<frmOrderNavigator>();
    ASSERT_NE(n, nullptr);
    n->btnFind_Click();
    const int ordered = db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt();
    ASSERT_GT(n->vsfgOrders->rows(), 1);
    EXPECT_EQ(n->vsfgOrders->rows() + n->vsfgOrders->pendingRows(), 1 + ordered);
    QSet<QRgb> colours;
    n->vsfgOrders->takeAllRows();
    for (int row = 1; row < n->vsfgOrders->rows(); ++row)
        colours << n->vsfgOrders->cellBackColor(row, 0).rgb();
    EXPECT_TRUE(colours.contains(QColor(255, 192, 192).rgb()));
    EXPECT_TRUE(colours.contains(QColor(255, 255, 0).rgb()));
    EXPECT_TRUE(colours.contains(QColor(255, 0, 0).rgb()));
    // A flagged order in view, its lines below.
    int flagged = 1;
    while (flagged < n->vsfgOrders->rows() - 1 && n->vsfgOrders->cellBackColor(flagged, 0) != QColor(255, 192, 192))
        ++flagged;
    n->vsfgOrders->setCurrentCell(flagged, 0);
    n->vsfgOrders->setTopRow(std::max(1, flagged - 3));
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_GT(n->vsfgItems->rows(), 1);

    // The window runs down most of the workspace; both lists show many rows
    // and the search's lists their entries.
    const QSize room = ui::Workspace::roomPixels();
    EXPECT_GE(n->subWindow()->height(), room.height() * 0.85);
    EXPECT_LE(n->subWindow()->height(), room.height());
    for (const grid::Grid* g : {n->vsfgOrders, n->vsfgItems}) {
        const QTableView* v = g->view();
        EXPECT_GE(v->viewport()->height() / std::max(1, v->verticalHeader()->defaultSectionSize()), 8)
            << g->objectName().toStdString();
    }
    for (QComboBox* list : {n->cmbCustomer, n->cmbSalesRep, n->cmbLocation, n->cmbOrderType, n->cmbState})
        EXPECT_GE(shownTextRoom(list), std::min(widestEntry(list), ui::fieldTextCap(list)))
            << list->objectName().toStdString();
    EXPECT_GE(n->cmbStatus->height(), n->cmbStatus->sizeHintForRow(0) * 6);
    saveForReview(n->subWindow(), u"order-navigator"_s);

    // The pick ticket dialog on the current order, and the print selection:
    // whole, within the workspace.
    n->btnPrintPT_Click();
    n->btnPrint_Click();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    auto* pick = ui::Workspace::find<frmPickTicketRpt>();
    auto* print = ui::Workspace::find<frmOrderPrint>();
    ASSERT_TRUE(pick && print);
    EXPECT_GT(pick->cmbRow->count(), 0);
    for (ui::Form* f : std::initializer_list<ui::Form*>{pick, print}) {
        QMdiSubWindow* sub = f->subWindow();
        EXPECT_GE(sub->width(), sub->sizeHint().width()) << f->objectName().toStdString();
        EXPECT_GE(sub->height(), sub->sizeHint().height()) << f->objectName().toStdString();
        EXPECT_TRUE(QRect(QPoint(), room).contains(sub->geometry())) << f->objectName().toStdString();
    }
    saveForReview(&mdi(), u"order-documents"_s);
}

} // namespace
