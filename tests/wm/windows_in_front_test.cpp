// Reports, previews and the windows a button opens come to the front and
// take the focus on a desktop that a real window manager stacks and focuses
// (openbox on Xvfb: tools/window-manager-session.sh). The X server says
// which window is active; the workspace which child window is in front.
#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "app/Wiring.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/frmOrderPrint.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmInvoiceNavigator.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shell/Viewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// The window X holds active (xdotool), 0 when it names none.
WId activeXWindow()
{
    // The question goes to the X server through a separate process, not to Qt, which keeps its own
    // idea of the active window. A tool that cannot be started makes waitForFinished return false
    // as well, so the caller then gets 0.
    QProcess xdotool;
    xdotool.start(u"xdotool"_s, {u"getactivewindow"_s});
    if (!xdotool.waitForFinished(5000) || xdotool.exitCode() != 0)
        return 0;
    // The ID comes as a decimal number with a line end after it, so the output is trimmed before
    // it is read.
    return WId(xdotool.readAllStandardOutput().trimmed().toULongLong());
}

// Puts a customer, an order and its invoice on file before the test, and offers expectInFront,
// which checks one form after each step that should bring it forward.
class WindowsInFront : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // GTEST_SKIP returns from here and keeps the test body from running, but TearDown still
        // runs, on a fixture whose program was not wired.
        if (QGuiApplication::platformName() != u"xcb"_s)
            GTEST_SKIP() << "runs on X under a window manager (tools/window-manager-session.sh)";
        shell::withdrawMenuCommands();
        app::wireProgram();
        addCustomer(conn(), u"ACME"_s);
        const int velvet = addItem(conn(), u"Velvet Blue"_s, {{u"WarehousePrice"_s, 4}});
        // Ten at 4 each, which makes the 40 that the invoice below carries as its total and
        // subtotal.
        order = addOrder(conn(), u"ACME"_s, {{.item = velvet, .quantity = 10, .priceEach = Money::fromWhole(4)}},
                         {{u"OrderNumber"_s, u"A-1"_s}});
        invoice = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 10}}),
                             {{u"Total"_s, 40}, {u"Subtotal"_s, 40}});
        signIn({QString::fromLatin1(perm::OrderNavigator), QString::fromLatin1(perm::SalesOrderReport),
                QString::fromLatin1(perm::InvoiceNavigator), QString::fromLatin1(perm::InvoiceReport),
                QString::fromLatin1(perm::SalesByCustomer)});
        AppState.CurrentUserAccessDate = QDate(2000, 1, 1);
        // The checks compare against an active main window, so the test stops here if the window
        // manager does not give it one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(workspace.window()));
    }

    void TearDown() override
    {
        discardHeldWork();
        ui::Workspace::closeAll();
        // Delivers the pending deferred deletes now, so that windows waiting for theirs are gone
        // before the commands and the base fixture are.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::withdrawMenuCommands();
        DocumentTest::TearDown();
    }

    // Presses a button as the clerk does: the pointer on it.
    static void press(QPushButton* button)
    {
        // The assertion returns from this helper alone: a null button is reported and not clicked,
        // and the caller goes on.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Once the desktop has settled: the main window active on X, the form's
    // child window active and on top of the others, the focus in it.
    void expectInFront(const QWidget* form, const char* what)
    {
        SCOPED_TRACE(what);
        ASSERT_NE(form, nullptr);
        QMdiArea* area = ui::Workspace::area();
        // The area activates and stacks the QMdiSubWindow around a form, not the form, so the
        // checks need that frame.
        const auto* sub = qobject_cast<const QMdiSubWindow*>(form->parentWidget());
        ASSERT_NE(sub, nullptr);
        // Looks afresh on each call. The stacking order runs from the bottom up, so the last child
        // window is the one in front.
        const auto inFront = [&] {
            const QWidget* focus = QApplication::focusWidget();
            return activeXWindow() == workspace.window()->winId() && area->activeSubWindow() == sub &&
                   area->subWindowList(QMdiArea::StackingOrder).last() == sub && focus && sub->isAncestorOf(focus);
        };
        // The window manager answers in its own time; the program's
        // windows may still move once it has.
        QElapsedTimer waited;
        waited.start();
        // Polls about every 50 ms for up to 3 seconds, then waits 300 ms more, so a window that
        // comes forward and is then pushed back still fails.
        while (!inFront() && waited.elapsed() < 3000)
            QTest::qWait(50);
        QTest::qWait(300);
        // The conditions of inFront are tested again one at a time, so that a failure names the
        // one that does not hold.
        EXPECT_EQ(activeXWindow(), workspace.window()->winId()) << "the main window is active on X";
        EXPECT_EQ(area->activeSubWindow(), sub);
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), sub) << "on top";
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && sub->isAncestorOf(focus)) << "the focus in it";
    }

    static void closeWindows()
    {
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int order = 0;
    int invoice = 0;
    TestWorkspace workspace{QSize(1300, 720)};
};

TEST_F(WindowsInFront, ReportsPreviewsAndTheWindowsButtonsOpenComeToTheFrontWithTheFocus)
{
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"the acknowledgement's preview, from the order navigator's Print Order",
         [this] {
             shell::chooseMenuItem(u"OrderNavigator"_s);
             auto* navigator = ui::Workspace::find<ordernav::frmOrderNavigator>();
             expectInFront(navigator, "the navigator, from the menu");
             navigator->btnFind_Click();
             navigator->vsfgOrders->setCurrentCell(navigator->vsfgOrders->findRow(u"A-1"_s, ordernav::ordercol::OrderNumber), 0);
             press(navigator->btnPrint);
             auto* print = ui::Workspace::find<ordernav::frmOrderPrint>();
             expectInFront(print, "Print Order, from its button");
             print->chkAcknowledgement->setChecked(true);
             press(print->btnPreview);
         }},
        {"the invoice, from the invoice navigator",
         [this] {
             shell::chooseMenuItem(u"InvoiceNavigator"_s);
             auto* navigator = ui::Workspace::find<receivables::frmInvoiceNavigator>();
             navigator->btnFind_Click();
             navigator->vsfgInvoices->setCurrentCell(
                 navigator->vsfgInvoices->findRow(QString::number(invoice), receivables::invoicenavcol::ID), 0);
             press(navigator->btnPreviewInvoice);
         }},
        {"Sales By Customer, from its dialog",
         [] {
             shell::chooseMenuItem(u"SalesByCustomerLocation"_s);
             // Found as the active child window, because the dialog has the general type
             // ui::ReportDialog.
             auto* dialog = qobject_cast<ui::ReportDialog*>(ui::Workspace::area()->activeSubWindow()->widget());
             ASSERT_NE(dialog, nullptr);
             press(dialog->btnPreview);
         }},
    };
    // Each case ends by pressing a preview button. The windows are closed after it, so the viewer
    // found next is the next case's own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        expectInFront(ui::Workspace::find<shell::Viewer>(), "the report");
        EXPECT_EQ(messages.pending(), 0);
        closeWindows();
    }
}

} // namespace
