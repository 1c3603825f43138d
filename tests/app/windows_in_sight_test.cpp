// The windows a clerk works in stay in sight, on a screen of 1600 x 1000:
// report dialogs open centred, whole and at their own size over a maximised
// navigator; a report comes to the front of the navigator it was run over;
// the past-due question opens over Shipment Entry, which stays in front once
// it is answered. Pictures for review: screens/report-dialog-over-navigator
// and screens/past-due-over-shipment.
#include "FieldFit.h"
#include "Fixtures.h"
#include "ProgramScreen.h"
#include "items/HandOffs.h"
#include "ordernav/frmOrderNavigator.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmCustomerPastDue.h"
#include "shell/MenuCommands.h"
#include "shell/Viewer.h"
#include "shipping/frmShipmentEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// Drives the real menu commands and then compares which MDI child is active, which is topmost and
// where it sits. Each test opens its windows through the menu or a hand-off, calls settle() so
// that posted activation, layout and deletion take effect, and only then reads front() and
// topmost(). The two are checked separately because the active window and the top of the stacking
// order are different states of the MDI area. Windows are looked up by type in the workspace, so a
// test holds plain pointers that it must not use once the window has closed.
class WindowsInSight : public ProgramScreen {
protected:
    static void settle()
    {
        // Order matters: posted events are delivered first, then whatever they set off, and
        // deferred deletions last. Those need their own call, since processEvents() alone does not
        // carry them out here.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QMdiSubWindow* front() { return mdi().workspace()->currentSubWindow(); }
    // Stacking order runs from bottom to top, so the last entry is the uppermost; the list must
    // not be empty.
    QMdiSubWindow* topmost() { return mdi().workspace()->subWindowList(QMdiArea::StackingOrder).last(); }
    // Distance between centres, across plus down: (800,500) and (801,501) are 2 apart, the most
    // the tests allow, which leaves room for whole-pixel rounding.
    static int apart(const QRect& a, const QRect& b) { return (a.center() - b.center()).manhattanLength(); }
};

TEST_F(WindowsInSight, ReportDialogsOpenCentredWholeAndAtTheirOwnSizeOverAMaximisedNavigator)
{
    shell::chooseMenuItem(u"OrderNavigator"_s);
    auto* navigator = ui::Workspace::find<ordernav::frmOrderNavigator>();
    ASSERT_NE(navigator, nullptr);
    // By default an MDI area passes the maximised state on to the next window activated, so this
    // is the state in which a dialog could open stretched.
    navigator->subWindow()->showMaximized();
    // The room starts at 0,0 because a subwindow's geometry is relative to the area that holds it.
    const QRect room(QPoint(0, 0), ui::Workspace::roomPixels());
    for (const QString& item : {u"SalesByRep"_s, u"mnuSalesByItemSummary"_s, u"InvOrdStatusReport"_s, u"SalesByItem"_s}) {
        SCOPED_TRACE(item.toStdString());
        shell::chooseMenuItem(item);
        settle();
        QMdiSubWindow* sub = front();
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(qobject_cast<ui::ReportDialog*>(sub->widget()), nullptr);
        EXPECT_EQ(topmost(), sub);
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_LE(apart(sub->geometry(), room), 2) << "at " << sub->x() << "," << sub->y();
        EXPECT_GE(sub->width(), ui::Workspace::captionWidth(sub)) << "the whole caption";
        EXPECT_GE(sub->width(), sub->sizeHint().width());
        for (QComboBox* list : sub->findChildren<QComboBox*>()) {
            // An entry wider than the cap need not fit whole: a widest entry of 400 with a cap of
            // 300 asks for 300.
            EXPECT_GE(shownTextRoom(list), std::min(widestEntry(list), ui::fieldTextCap(list)))
                << list->objectName().toStdString();
        }
        if (item == u"SalesByItem"_s)
            saveForReview(&mdi(), u"report-dialog-over-navigator"_s);
        // Closed and settled before the next round, so front() cannot return the previous dialog.
        sub->close();
        settle();
    }
    // Opening and closing the dialogs must not have restored the navigator to its normal size.
    EXPECT_TRUE(navigator->subWindow()->isMaximized());
}

TEST_F(WindowsInSight, AReportComesToTheFrontOfTheNavigatorItWasRunOver)
{
    shell::chooseMenuItem(u"CustomerListing"_s);
    auto* viewer = ui::Workspace::find<shell::Viewer>();
    ASSERT_NE(viewer, nullptr);
    shell::chooseMenuItem(u"OrderNavigator"_s);
    auto* navigator = ui::Workspace::find<ordernav::frmOrderNavigator>();
    ASSERT_NE(navigator, nullptr);
    // The viewer has to be behind first, or the checks below would pass without anything having
    // moved.
    EXPECT_EQ(front(), navigator->subWindow());

    // A report procedure of the menu.
    shell::chooseMenuItem(u"CustomerListingActive"_s);
    settle();
    // The pointer from the first report is compared, so the second must appear in that same
    // viewer.
    EXPECT_EQ(front(), viewer->subWindow());
    EXPECT_EQ(topmost(), viewer->subWindow());

    // A report dialog's OK: the report in front once the dialog has closed.
    ui::Workspace::toFront(navigator);
    shell::chooseMenuItem(u"SalesByRep"_s);
    auto* dialog = qobject_cast<ui::ReportDialog*>(front()->widget());
    ASSERT_NE(dialog, nullptr);
    // Must exist before OK runs; the texts it gathers are printed if the viewer is not in front.
    AnswerEveryBox answers;
    dialog->btnOK_Click();
    settle();
    EXPECT_EQ(front(), viewer->subWindow()) << answers.texts.join(u" | "_s).toStdString();
    EXPECT_EQ(topmost(), viewer->subWindow());
}

TEST_F(WindowsInSight, ThePastDueQuestionOpensOverShipmentEntryWhichStaysInFrontAfterIt)
{
    db::Connection& c = conn();
    const QDate today = core::Clock::today();
    addCustomer(c, u"LATE PAYER FABRICS"_s);
    const int item = db::scalar(c, u"SELECT MIN(ID) FROM Item"_s).toInt();
    const int order = addOrder(c, u"LATE PAYER FABRICS"_s, {{.item = item, .quantity = 10, .priceEach = Money::fromWhole(5)}});
    // The overdue invoice hangs on a second, empty order of the same customer, so the order being
    // shipped has no debt of its own. It fell due 90 days before the program clock's today.
    addInvoice(c, addShipment(c, addOrder(c, u"LATE PAYER FABRICS"_s, {}), {}),
               {{u"Total"_s, 100}, {u"InvoiceDate"_s, today.addDays(-120)}, {u"DueDate"_s, today.addDays(-90)}});

    shell::chooseMenuItem(u"OrderNavigator"_s);
    auto* navigator = ui::Workspace::find<ordernav::frmOrderNavigator>();
    ASSERT_NE(navigator, nullptr);
    // "Ship Order", as the navigator hands its order on.
    items::shipmentEntryWindow.call(&items::ShipmentEntryWindow::newShipment, order);
    settle();
    auto* shipment = ui::Workspace::find<shipping::frmShipmentEntry>();
    auto* question = ui::Workspace::find<receivables::frmCustomerPastDue>();
    ASSERT_NE(shipment, nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(front(), question->subWindow());
    // Measured against the entry window, not the whole room as for the report dialogs.
    EXPECT_LE(apart(question->subWindow()->geometry(), shipment->subWindow()->geometry()), 2);
    EXPECT_GE(question->subWindow()->width(), ui::Workspace::captionWidth(question->subWindow()));
    saveForReview(&mdi(), u"past-due-over-shipment"_s);

    question->btnDelete_Click(); // "Yes"
    settle();
    // The question is looked up afresh, as its old pointer may dangle after settle().
    EXPECT_EQ(ui::Workspace::find<receivables::frmCustomerPastDue>(), nullptr);
    EXPECT_TRUE(shipment->isEnabled());
    EXPECT_EQ(front(), shipment->subWindow());
    EXPECT_EQ(topmost(), shipment->subWindow());
}

} // namespace
