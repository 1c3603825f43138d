// The main window as a user first sees it on a screen of 1600 x 1000, with
// the customer editor, the item navigator and the report viewer open. Each
// window is checked for a size a user can work in; the pictures are left in
// the test output folder (screens/) for review.
#include "FieldFit.h"
#include "ProgramScreen.h"
#include "items/frmItemNavigator.h"
#include "masterdata/frmCustomerEntry.h"
#include "platform/grid/Grid.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/Viewer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class Screens : public ProgramScreen {
protected:
    static void settle() { QApplication::sendPostedEvents(); QApplication::processEvents(); }

    // The grid's data rows that show at once.
    static int rowsShown(const grid::Grid* g)
    {
        const QTableView* v = g->view();
        return v->viewport()->height() / std::max(1, v->verticalHeader()->defaultSectionSize());
    }
};

TEST_F(Screens, MainWindowWithTheCustomerEditorTheItemNavigatorAndTheReportViewer)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1600, 1000)) << "run through CTest: tests/app/screen.json sets the offscreen screen";
    // The first start: maximised.
    EXPECT_TRUE(mdi().isMaximized());
    EXPECT_EQ(mdi().frameGeometry().size(), screen.size());
    const QSize room = ui::Workspace::roomPixels();

    shell::chooseMenuItem(u"CustomerListing"_s);
    shell::chooseMenuItem(u"CustomerEntry"_s);
    shell::chooseMenuItem(u"ItemNavigator"_s);
    auto* viewer = ui::Workspace::find<shell::Viewer>();
    auto* customers = ui::Workspace::find<masterdata::frmCustomerEntry>();
    auto* navigator = ui::Workspace::find<items::frmItemNavigator>();
    ASSERT_TRUE(viewer && customers && navigator);
    navigator->btnFind_Click();
    navigator->vsfgItems->setCurrentCell(1, 0);
    settle();

    // Every window at least at the size its layout asks for.
    for (QMdiSubWindow* sub : mdi().workspace()->subWindowList()) {
        SCOPED_TRACE(sub->objectName().toStdString());
        EXPECT_GE(sub->width(), std::min(sub->sizeHint().width(), room.width()));
        EXPECT_GE(sub->height(), std::min(sub->sizeHint().height(), room.height()));
    }

    // The viewer covers most of the workspace, the page fitted to its width.
    EXPECT_GE(viewer->subWindow()->width(), room.width() * 0.85);
    EXPECT_GE(viewer->subWindow()->height(), room.height() * 0.85);
    ASSERT_NE(viewer->CRViewer->shownPage(), nullptr);
    EXPECT_GE(viewer->findChild<QWidget*>(u"pageCanvas"_s)->width(), viewer->width() * 0.9);
    auto* zoom = viewer->findChild<QComboBox*>(u"cmbZoom"_s);
    EXPECT_GE(shownTextRoom(zoom), widestEntry(zoom));

    // The customer editor shows its customers and lists whole.
    const int widestCustomer = widestEntry(customers->cmbCustomer);
    EXPECT_GE(customers->cmbCustomer->count(), 40);
    EXPECT_GE(shownTextRoom(customers->cmbCustomer), ui::fieldTextCap(customers->cmbCustomer));
    EXPECT_GE(popupTextRoom(customers->cmbCustomer), widestCustomer);
    for (QComboBox* list : {customers->cmbTerms, customers->cmbZone, customers->cmbType, customers->cmbSalesRep})
        EXPECT_GE(shownTextRoom(list), widestEntry(list)) << list->objectName().toStdString();

    // The navigator runs down most of the workspace; its stock grid shows
    // many lines and grows with the window; its lists show their headers.
    EXPECT_GE(navigator->subWindow()->height(), room.height() * 0.85);
    EXPECT_GE(shownTextRoom(navigator->cmbLocation), widestEntry(navigator->cmbLocation));
    EXPECT_GE(shownTextRoom(navigator->cmbPartNumber), widestEntry(navigator->cmbPartNumber));
    EXPECT_GE(navigator->txtPartNumber->width(), 100);
    EXPECT_GE(rowsShown(navigator->vsfgItems), 12);
    // "Clear" empties the lists to no rows at all; their columns still show.
    navigator->btnClear_Click();
    for (int t = navigator->SSTab1->count() - 1; t >= 0; --t) {
        navigator->SSTab1->setCurrentIndex(t);
        const auto* list = navigator->SSTab1->widget(t)->findChild<grid::Grid*>();
        EXPECT_EQ(list->rows(), 0);
        EXPECT_TRUE(list->view()->horizontalHeader()->isVisibleTo(navigator)) << list->objectName().toStdString();
    }
    navigator->btnFind_Click();
    navigator->vsfgItems->setCurrentCell(2, 0);
    const int rowsBefore = rowsShown(navigator->vsfgItems), widthBefore = navigator->vsfgItems->width();
    navigator->subWindow()->resize(navigator->subWindow()->size() + QSize(200, 0));
    navigator->subWindow()->move(room.width() - navigator->subWindow()->width(), 0);
    settle();
    EXPECT_GT(navigator->vsfgItems->width(), widthBefore + 150);
    EXPECT_GE(rowsShown(navigator->vsfgItems), rowsBefore);

    // For review: the editor at the top left, the navigator at the right, the
    // viewer behind them.
    saveForReview(&mdi(), u"main-window"_s);
    for (QMdiSubWindow* sub : mdi().workspace()->subWindowList())
        saveForReview(sub, sub->objectName());
}

} // namespace
