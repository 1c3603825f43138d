// The shipment navigator as a user works in it on a screen of 1600 x 1000:
// every shipment of the generated business found, the lines and rolls of
// one shown. The picture is left in the test output folder (screens/) for
// review.
#include "FieldFit.h"
#include "ProgramScreen.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shipping/frmShipmentNavigator.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

class ShipmentNavigatorScreen : public ProgramScreen {};

TEST_F(ShipmentNavigatorScreen, EveryShipmentFoundAndTheRollsOfOneShown)
{
    shell::AppState.CurrentUserAccessDate = shell::defaultAccessDate();
    shell::chooseMenuItem(u"ShipmentNavigator"_s);
    auto* f = ui::Workspace::find<frmShipmentNavigator>();
    ASSERT_NE(f, nullptr);
    f->btnFind_Click();
    ASSERT_GE(f->vsfgShipments->rows(), 3);
    // The shipment with the most roll entries.
    int row = 1, most = 0;
    for (int r = 1; r < f->vsfgShipments->rows(); ++r) {
        f->vsfgShipments->setCurrentCell(r, 0);
        if (f->vsfgItems->rows() > most) {
            most = f->vsfgItems->rows();
            row = r;
        }
    }
    f->vsfgShipments->setCurrentCell(row, 0);
    f->vsfgShipments->setRowSelected(row, true);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_GE(f->vsfgItems->rows(), 2);

    // Navigator height, the two lists sharing the room below the criteria.
    const QSize room = ui::Workspace::roomPixels();
    EXPECT_GE(f->subWindow()->height(), room.height() * 0.85);
    EXPECT_GE(f->subWindow()->width(), std::min(f->subWindow()->sizeHint().width(), room.width()));
    for (const grid::Grid* g : {f->vsfgShipments, f->vsfgItems}) {
        const QTableView* v = g->view();
        EXPECT_GE(v->viewport()->height() / std::max(1, v->verticalHeader()->defaultSectionSize()), 8)
            << g->objectName().toStdString();
    }
    EXPECT_GE(shownTextRoom(f->cmbCustomer), std::min(widestEntry(f->cmbCustomer), ui::fieldTextCap(f->cmbCustomer)));
    saveForReview(f->subWindow(), u"shipment-navigator"_s);
}

} // namespace
