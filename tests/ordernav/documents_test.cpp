// The order documents: the navigator's printouts, its print selection, and
// the sales order, pick ticket and back-order dialogs, against a recording
// stand-in for the report procedures and, where what they write matters,
// the real ones.
#include "CapturedPrints.h"
#include "OrderNavFixture.h"
#include "ordernav/HandOffs.h"
#include "ordernav/OrderDocumentDialogs.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/frmOrderPrint.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerControl.h"
#include "shell/Viewer.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace ordernav;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// What the report procedures were asked for, one line a call.
class RecordingReports {
public:
    // The handlers write to calls and criteria. Since m_provided is declared after both, it is
    // destroyed first and no handler outlives its lists.
    RecordingReports()
        : m_provided(orderReports,
                     {.PrintSalesOrder =
                          [this](int id, int copies, bool preview, const QString& title) {
                              // An empty title is written as "-", so a plain sales order reads "SO
                              // 12 x2 printed -" and an acknowledgement ends in its title instead.
                              calls << u"SO %1 x%2 %3 %4"_s.arg(id).arg(copies).arg(preview ? u"shown"_s : u"printed"_s,
                                                                                   title.isEmpty() ? u"-"_s : title);
                              // The call is recorded before the answer is given, so a document
                              // that fails still appears in the list.
                              return id != failing;
                          },
                      .PrintPickTicket =
                          [this](int id, bool preview, int copies) {
                              calls << u"PT %1 x%2 %3"_s.arg(id).arg(copies).arg(preview ? u"shown"_s : u"printed"_s);
                              return id != failing;
                          },
                      .PrintPickTicketLines =
                          [this](int id, bool preview, int copies, const QList<int>& lines) {
                              QStringList numbers;
                              for (int l : lines)
                                  numbers << QString::number(l);
                              calls << u"PT %1 x%2 %3 lines %4"_s.arg(id).arg(copies).arg(
                                  preview ? u"shown"_s : u"printed"_s, numbers.join(u',')); 
                              return true;
                          },
                      .PrintSalesOrderBackOrder =
                          [this](int id) {
                              calls << u"BO %1"_s.arg(id);
                              return true;
                          },
                      .PrintOrderNavigatorList =
                          [this](const reports::OrderNavigatorCriteria& c) {
                              // The criteria are kept beside the call, so with only listings run
                              // criteria[0] belongs to calls[0].
                              criteria << c;
                              calls << u"long list"_s;
                              return true;
                          },
                      .PrintOrderNavigatorShortList =
                          [this](const reports::OrderNavigatorCriteria& c) {
                              criteria << c;
                              calls << u"short list"_s;
                              return true;
                          }})
    {
    }
    QStringList calls;
    QList<reports::OrderNavigatorCriteria> criteria;
    // Compared with the order's ID on each call. The 0 it starts with stands for no order, so
    // nothing fails until a test names one.
    int failing = 0; // the order whose sales order and pick ticket fail (having said so)

private:
    handoff::Provided<OrderReports> m_provided;
};

// Four open orders dated on successive days, two for each customer, already listed in a navigator
// whose user may print all the documents.
class Documents : public OrderNavTest {
protected:
    void SetUp() override
    {
        OrderNavTest::SetUp();
        // The base fixture signs in a clerk without the report permissions. Signing in again
        // before any window opens lets the print window offer its documents.
        signIn(printerPermissions());
        first = order(u"ACME"_s, u"A-1"_s, u"Open"_s, QDate(2026, 3, 1));
        second = order(u"ACME"_s, u"A-2"_s, u"Open"_s, QDate(2026, 3, 2));
        third = order(u"Brill"_s, u"B-1"_s, u"Open"_s, QDate(2026, 3, 3));
        fourth = order(u"Brill"_s, u"B-2"_s, u"Open"_s, QDate(2026, 3, 4));
        n = openNavigator();
        // The orders were written to the database directly, so the search has to run before a row
        // can be selected.
        n->btnFind_Click();
    }

    static QStringList printerPermissions()
    {
        return clerkPermissions() << QString::fromLatin1(perm::SalesOrderReport)
                                  << QString::fromLatin1(perm::PickTicketReport);
    }

    // Selects the rows of these orders, as Ctrl-clicks do.
    void select(const QList<int>& orders)
    {
        QTableView* view = n->vsfgOrders->view();
        // A Ctrl-click toggles a row. The search leaves its first row selected, so without this
        // the click on that row would take it out of the selection.
        n->vsfgOrders->clearSelection();
        for (int o : orders) {
            // rowOf counts the heading as row 0 while the view's model starts at the first data
            // row, hence the minus one. The order has to be listed and its row on screen for the
            // click to land.
            const QPoint at = view->visualRect(view->model()->index(rowOf(n, o) - 1, 2)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        }
    }

    frmOrderPrint* openPrint()
    {
        n->btnPrint_Click();
        return ui::Workspace::find<frmOrderPrint>();
    }

    int first = 0, second = 0, third = 0, fourth = 0;
    frmOrderNavigator* n = nullptr;
};

// ---------------------------------------------------------------------------
// Print selection

TEST_F(Documents, PrintSelectionPrintsEachDocumentOfTheSelectedOrdersInTheListsOrder)
{
    RecordingReports reports;
    // Clicked as fourth, first, third, but expected below as first, third, fourth: the list
    // decides the sequence, not the clicks.
    select({fourth, first, third});
    frmOrderPrint* p = openPrint();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), u"Print Selection"_s);
    EXPECT_EQ(p->txtSalesOrderQty->text(), u"1"_s);
    p->chkSalesOrder->setChecked(true);
    // Only the sales orders' number is changed, so the pick tickets below still go out as one copy
    // each.
    p->txtSalesOrderQty->setText(u"2"_s);
    p->chkPickTicket->setChecked(true);
    p->btnPrint_Click();
    EXPECT_EQ(reports.calls, (QStringList{u"SO %1 x2 printed -"_s.arg(first), u"SO %1 x2 printed -"_s.arg(third),
                                          u"SO %1 x2 printed -"_s.arg(fourth), u"PT %1 x1 printed"_s.arg(first),
                                          u"PT %1 x1 printed"_s.arg(third), u"PT %1 x1 printed"_s.arg(fourth)}));
    // The window is removed by a deferred deletion, so it can be found until the posted events
    // have run.
    settle();
    EXPECT_EQ(ui::Workspace::find<frmOrderPrint>(), nullptr) << "Print closes it";

    // Sorted by a heading: the order the list shows now. Sales orders come
    // before acknowledgements.
    reports.calls.clear();
    // Sorted downwards by number the list runs B-2, B-1, A-2, A-1, so the fourth order now comes
    // before the first.
    n->vsfgOrders->sort(ordercol::OrderNumber, Qt::DescendingOrder);
    select({first, fourth});
    p = openPrint();
    EXPECT_FALSE(p->chkSalesOrder->isChecked()) << "opened anew";
    p->chkSalesOrder->setChecked(true);
    // An acknowledgement goes through the sales order procedure with a title of its own, which is
    // why it is recorded as an "SO" line.
    p->chkAcknowledgement->setChecked(true);
    p->btnPrint_Click();
    EXPECT_EQ(reports.calls,
              (QStringList{u"SO %1 x1 printed -"_s.arg(fourth), u"SO %1 x1 printed -"_s.arg(first),
                           u"SO %1 x1 printed ACKNOWLEDGEMENT"_s.arg(fourth),
                           u"SO %1 x1 printed ACKNOWLEDGEMENT"_s.arg(first)}));

    // Listed with "Amount Paid" and the box unticked since: each row's own order.
    reports.calls.clear();
    n->chkShowPaid->setChecked(true);
    n->btnFind_Click();
    // Unticking the box does not change the rows already listed, so the order IDs must be read
    // from the list as it was filled, not as the box now stands.
    n->chkShowPaid->setChecked(false);
    select({second, third});
    p = openPrint();
    p->chkPickTicket->setChecked(true);
    p->btnPrint_Click();
    EXPECT_EQ(reports.calls, (QStringList{u"PT %1 x1 printed"_s.arg(second), u"PT %1 x1 printed"_s.arg(third)}));
}

// With no printer: said once, naming the document, and the window stays
// open; Preview then shows every document of the selection together.
TEST_F(Documents, WithoutAPrinterTheSelectionSaysSoAndPreviewShowsItAll)
{
    // No recording reports here: the real procedures run, and only the printer is replaced.
    CapturedPrints prints;
    prints.refuseJobs(u"no printer is installed."_s);
    select({first, second});
    frmOrderPrint* p = openPrint();
    p->chkAcknowledgement->setChecked(true);
    p->chkPickTicket->setChecked(true);
    // Each kind of document is reported once, for the first order. The second order is not tried,
    // because a failure ends that document's group.
    messages.answerOk(u"Acknowledgement for order %1 could not be printed: no printer is installed."_s.arg(first))
        .answerOk(u"Pick ticket for order %1 could not be printed: no printer is installed."_s.arg(first));
    p->btnPrint_Click();
    EXPECT_EQ(messages.pending(), 0);
    settle();
    ASSERT_EQ(ui::Workspace::find<frmOrderPrint>(), p) << "stays open for its Preview";
    // A pick ticket that did not reach the printer must not mark its order as printed.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Orders WHERE PickTicketPrinted = 1"_s), 0);

    // Three copies are asked for, yet the preview below shows each pick ticket once: copies matter
    // to the printer only.
    p->txtPickTicketQty->setText(u"3"_s);
    p->btnPreview_Click();
    settle();
    EXPECT_EQ(ui::Workspace::find<frmOrderPrint>(), nullptr);
    EXPECT_TRUE(prints.jobs().empty());
    auto* viewer = ui::Workspace::find<shell::Viewer>();
    ASSERT_NE(viewer, nullptr);
    QStringList shown;
    for (const auto& r : viewer->CRViewer->reportSources())
        shown << r->caption();
    // One viewer holds the whole selection, grouped by document first and by the list's order
    // within each group.
    EXPECT_EQ(shown, (QStringList{u"Acknowledgement for order %1"_s.arg(first), u"Acknowledgement for order %1"_s.arg(second),
                                  u"Pick ticket for order %1"_s.arg(first), u"Pick ticket for order %1"_s.arg(second)}));
}

TEST_F(Documents, TheCopiesBoxesReadWholeNumbersFromOneUp)
{
    RecordingReports reports;
    // This is the number an empty sales order box falls back to, as the first case shows.
    AppState.SalesOrderPrintQty = 3;
    select({second});
    // An empty box means the default, 3 for sales orders and 1 for pick tickets. Halves go to the
    // even neighbour, so 2.5 gives 2 and 3.5 gives 4. Blanks around the number and thousands
    // separators are accepted. Refused are text, anything that comes to less than 1, such as 0.4
    // or -2, and 99999999999, which is beyond a 32-bit integer.
    const struct {
        const char* salesOrders;
        const char* pickTickets;
        QStringList printed; // none: refused
    } cases[] = {
        {"", "", {u"SO %1 x3 printed -"_s, u"PT %1 x1 printed"_s}},
        {"2.5", "3.5", {u"SO %1 x2 printed -"_s, u"PT %1 x4 printed"_s}},
        {" 7 ", "1,000", {u"SO %1 x7 printed -"_s, u"PT %1 x1000 printed"_s}},
        {"abc", "1", {}},
        {"1", "0", {}},
        {"0.4", "1", {}},
        {"-2", "1", {}},
        {"99999999999", "1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.salesOrders);
        SCOPED_TRACE(c.pickTickets);
        reports.calls.clear();
        // Emptied for each case, so that last() below can only be this case's message.
        messages.clear();
        frmOrderPrint* p = openPrint();
        p->chkSalesOrder->setChecked(true);
        p->chkPickTicket->setChecked(true);
        p->txtSalesOrderQty->setText(QString::fromUtf8(c.salesOrders));
        p->txtPickTicketQty->setText(QString::fromUtf8(c.pickTickets));
        if (c.printed.isEmpty())
            messages.answerOk(u"Enter a number of copies of 1 or more."_s);
        // One bad box refuses the whole print. In the second refused case the sales order box
        // holds a good 1, and still nothing is printed.
        p->btnPrint_Click();
        settle();
        QStringList expected;
        // The expected lines hold %1 for the order's ID, which is known only while the test runs.
        for (const QString& line : c.printed)
            expected << line.arg(second);
        EXPECT_EQ(reports.calls, expected);
        if (c.printed.isEmpty()) {
            EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
            ASSERT_EQ(ui::Workspace::find<frmOrderPrint>(), p) << "stays open";
            // A refused window stays open, so it is cancelled here to give the next case a new one
            // with fresh boxes.
            p->btnCancel_Click();
            settle();
        } else {
            EXPECT_EQ(ui::Workspace::find<frmOrderPrint>(), nullptr);
        }
    }
}

TEST_F(Documents, NothingPrintsWithoutASelectionOrOnceTheNavigatorIsClosed)
{
    RecordingReports reports;
    select({}); // the Find's first row taken out of the selection
    frmOrderPrint* p = openPrint();
    p->chkSalesOrder->setChecked(true);
    // Without a selection the window still opens, and Print then closes it having asked for no
    // report.
    p->btnPrint_Click();
    EXPECT_TRUE(reports.calls.isEmpty());
    settle();
    EXPECT_EQ(ui::Workspace::find<frmOrderPrint>(), nullptr);

    select({first});
    p = openPrint();
    p->chkPickTicket->setChecked(true);
    // The selection belongs to the navigator, which is gone after this while the print window
    // stays. Print must cope with that and print nothing, and n must not be used again.
    n->btnExit_Click();
    settle();
    p->btnPrint_Click();
    EXPECT_TRUE(reports.calls.isEmpty());
    settle();
    EXPECT_EQ(ui::Workspace::find<frmOrderPrint>(), nullptr);
}

TEST_F(Documents, ADocumentThatFailsEndsItsGroupButNotTheNext)
{
    RecordingReports reports;
    // The failing ID applies to sales orders and acknowledgements alike, since both come through
    // the same procedure.
    reports.failing = second;
    select({first, second, third});
    frmOrderPrint* p = openPrint();
    p->chkSalesOrder->setChecked(true);
    p->chkAcknowledgement->setChecked(true);
    p->btnPrint_Click();
    // The third order is missing from both groups: each one stops after the second order fails,
    // and the acknowledgements start over with the first.
    EXPECT_EQ(reports.calls,
              (QStringList{u"SO %1 x1 printed -"_s.arg(first), u"SO %1 x1 printed -"_s.arg(second),
                           u"SO %1 x1 printed ACKNOWLEDGEMENT"_s.arg(first),
                           u"SO %1 x1 printed ACKNOWLEDGEMENT"_s.arg(second)}));
}

TEST_F(Documents, ADocumentTheUserMayNotPrintCannotBeTicked)
{
    // Acknowledgements have no permission of their own and follow the sales orders', so the table
    // needs only two answers for three boxes.
    const struct {
        QStringList held;
        bool salesOrders, pickTickets;
    } cases[] = {
        {{}, false, false},
        {{QString::fromLatin1(perm::SalesOrderReport)}, true, false},
        {{QString::fromLatin1(perm::PickTicketReport)}, false, true},
        {{QString::fromLatin1(perm::SalesOrderReport), QString::fromLatin1(perm::PickTicketReport)}, true, true},
    };
    for (const auto& c : cases) {
        // The user is signed in before the window opens, so the new window shows this case's
        // permissions.
        signIn(clerkPermissions() + c.held);
        frmOrderPrint* p = openPrint();
        EXPECT_EQ(p->chkSalesOrder->isEnabled(), c.salesOrders);
        EXPECT_EQ(p->chkAcknowledgement->isEnabled(), c.salesOrders);
        EXPECT_EQ(p->chkPickTicket->isEnabled(), c.pickTickets);
        // The copies box stays usable even when its document cannot be ticked.
        EXPECT_TRUE(p->txtSalesOrderQty->isEnabled());
        p->btnCancel_Click();
        settle();
    }
}

TEST_F(Documents, PickTicketsPrintedFromTheSelectionMarkTheirOrders)
{
    // The real report procedures run here, because marking the order as printed is part of what
    // they do.
    CapturedPrints prints;
    select({first, second, third});
    frmOrderPrint* p = openPrint();
    p->chkSalesOrder->setChecked(true);
    p->chkPickTicket->setChecked(true);
    p->txtPickTicketQty->setText(u"2"_s);
    p->btnPrint_Click();
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Orders WHERE PickTicketPrinted = 1"_s), 3);
    // The fourth order was not selected and stays unmarked.
    EXPECT_EQ(scalarInt(u"SELECT PickTicketPrinted FROM Orders WHERE ID = ?"_s, {fourth}), 0);
    // Two copies do not make two jobs: three sales orders and three pick tickets give six. Jobs 0
    // to 2 are the sales orders and 3 to 5 the pick tickets, so job 3 is the first to carry the 2.
    ASSERT_EQ(prints.jobs().size(), 6u);
    EXPECT_EQ(prints.jobs()[3].copies, 2);
    EXPECT_TRUE(CapturedPrints::pdfText(prints.jobs()[0].pdfPath).contains(u"SALES ORDER"_s));
    EXPECT_TRUE(CapturedPrints::pdfText(prints.jobs()[5].pdfPath).contains(u"Velvet Blue"_s));
}

// ---------------------------------------------------------------------------
// The navigator's printouts

TEST_F(Documents, TheListingsTakeTheFiltersAtTheClick)
{
    RecordingReports reports;
    // The sales rep and the location are added before the navigator is opened again, so that its
    // boxes can offer them. Opening it anew also gives a list that has not been searched yet.
    const int rep = addUser(conn(), u"rita"_s, {}, u"Sales Rep"_s, {{u"Name"_s, u"Rita Rep"_s}});
    addLocation(conn(), u"Annex"_s);
    n->btnExit_Click();
    settle();
    n = openNavigator();

    // No data row: said, nothing run.
    for (auto print : {&frmOrderNavigator::btnPrintSearch_Click, &frmOrderNavigator::btnPrintSearchShort_Click}) {
        messages.answerOk(u"There are no search results to print."_s);
        std::invoke(print, n);
        EXPECT_EQ(messages.last().title, u"No Results"_s);
    }
    EXPECT_TRUE(reports.calls.isEmpty());

    // The listings need at least one data row, so a search without filters comes first.
    n->btnFind_Click();
    // Filters changed after the search, the two the listings ignore among them.
    n->cmbStatus->setTicked(4, true);
    // Ticked after "Paid" although it stands first in the list; the criteria must follow the
    // list's order, not the order of ticking.
    n->cmbStatus->setTicked(0, true);
    n->txtOrderNumber->setText(u"A-"_s);
    // The ID and the pick ticket box have no counterpart among the criteria compared below.
    n->txtID->setText(QString::number(first));
    n->chkPickTicket->setChecked(true);
    ASSERT_TRUE(n->cmbCustomer->choose(u"ACME"_s));
    ASSERT_TRUE(n->cmbState->choose(u"TX"_s));
    ASSERT_TRUE(n->cmbLocation->choose(u"Annex"_s));
    ASSERT_TRUE(n->cmbOrderType->choose(u"REGULAR"_s));
    n->dtStartDate->setValue(QDate(2026, 2, 1));
    n->btnPrintSearch_Click();
    n->btnPrintSearchShort_Click();
    ASSERT_EQ(reports.calls, (QStringList{u"long list"_s, u"short list"_s}));
    for (const reports::OrderNavigatorCriteria& c : reports.criteria) {
        EXPECT_EQ(c.customer, u"ACME"_s);
        EXPECT_EQ(c.orderNumber, u"A-"_s);
        EXPECT_EQ(c.statuses, (QStringList{u"Open"_s, u"Paid"_s})) << "in the list's order";
        EXPECT_EQ(c.state, u"TX"_s);
        EXPECT_TRUE(c.zone.isEmpty());
        // The dates are passed on even while the order date filter is off; this flag tells the
        // report whether to use them.
        EXPECT_FALSE(c.useOrderDate);
        EXPECT_EQ(c.fromDate, QDate(2026, 2, 1));
        // The end date was not touched, so it is the test's today, 3/15/2026.
        EXPECT_EQ(c.toDate, QDate(2026, 3, 15));
        // With no sales rep chosen the value is absent, not a key of 0.
        EXPECT_FALSE(c.repId.has_value());
    }
    EXPECT_EQ(reports.criteria[0].location, u"Annex"_s);
    EXPECT_EQ(reports.criteria[0].orderType, u"REGULAR"_s);
    EXPECT_TRUE(reports.criteria[1].location.isEmpty()) << "the short list without location and type";
    EXPECT_TRUE(reports.criteria[1].orderType.isEmpty());

    // No new search is run here, so the rep and the date flag can only come from the boxes as they
    // stand at the click.
    ASSERT_TRUE(n->cmbSalesRep->chooseKey(rep));
    n->chkOrderDate->setChecked(true);
    n->btnPrintSearch_Click();
    EXPECT_EQ(reports.criteria.last().repId, rep);
    EXPECT_TRUE(reports.criteria.last().useOrderDate);
}

TEST_F(Documents, TheListPrintsLandscapeAfterThePrintDialog)
{
    CapturedPrints prints;
    // The first dialog is cancelled and must leave no job. The second goes through, which gives
    // two dialogs shown but a single job.
    prints.answerDialog(false);
    n->Command1_Click();
    EXPECT_TRUE(prints.jobs().empty());
    n->Command1_Click();
    ASSERT_EQ(prints.jobs().size(), 1u);
    const CapturedPrints::Job& job = prints.jobs()[0];
    EXPECT_EQ(prints.dialogsShown(), 2);
    EXPECT_EQ(job.name, u"Order Navigator"_s);
    EXPECT_TRUE(job.afterDialog);
    EXPECT_EQ(job.layout.orientation(), QPageLayout::Landscape);
    const QMarginsF margins = job.layout.margins(QPageLayout::Inch);
    for (double m : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        EXPECT_DOUBLE_EQ(m, 0.4);
    // The number of the last order seeded is looked for in the printed text, so the rows have to
    // reach the page, not just a heading.
    EXPECT_TRUE(CapturedPrints::pdfText(job.pdfPath).contains(u"B-2"_s));
}

TEST_F(Documents, PrintPTChoosesTheOrderInThePickTicketDialogWithEveryLineTicked)
{
    // Two lines of the same item that differ only in quantity, so the lines have to be told apart
    // by their numbers.
    addOrder(conn(), u"ACME"_s, {{.item = velvet, .quantity = 1}, {.item = velvet, .quantity = 2}},
             {{u"OrderNumber"_s, u"TWO"_s}});
    n->btnFind_Click();
    const int two = scalarInt(u"SELECT ID FROM Orders WHERE OrderNumber = 'TWO'"_s);

    // No data row: nothing.
    n->vsfgOrders->clearSelection();
    // Row 0 is the heading and stands for no order, so the button must open no dialog.
    n->vsfgOrders->setCurrentCell(0, 0);
    n->btnPrintPT_Click();
    EXPECT_EQ(ui::Workspace::find<frmPickTicketRpt>(), nullptr);

    n->vsfgOrders->setCurrentCell(rowOf(n, first), 0);
    n->btnPrintPT_Click();
    auto* d = ui::Workspace::find<frmPickTicketRpt>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cmbOrders->chosenKey().toInt(), first);
    ASSERT_EQ(d->cmbRow->count(), 1);
    // Unticked on purpose: if tick states were carried over, the first line of the next order
    // would come up unticked.
    d->cmbRow->setTicked(0, false);

    // Another order replaces the choice and its ticks.
    n->vsfgOrders->setCurrentCell(rowOf(n, two), 0);
    n->btnPrintPT_Click();
    // The dialog already open is used again instead of a second one being opened.
    EXPECT_EQ(ui::Workspace::find<frmPickTicketRpt>(), d);
    EXPECT_EQ(d->cmbOrders->chosenKey().toInt(), two);
    EXPECT_EQ(d->cmbRow->text(1), u"2 - Velvet Blue - 2"_s);
    EXPECT_EQ(d->cmbRow->tickedKeys(), (QList<QVariant>{1, 2}));

    // An order entered after the dialog opened: the list is read again.
    const int newer = order(u"Brill"_s, u"NEW"_s, u"Open"_s, QDate(2026, 3, 15));
    // The dialog read its list before this order existed. The order is missing until Print PT asks
    // for it, which makes the dialog read the list again.
    ASSERT_EQ(d->cmbOrders->indexOfKey(newer), -1);
    n->btnFind_Click();
    n->vsfgOrders->setCurrentCell(rowOf(n, newer), 0);
    n->btnPrintPT_Click();
    EXPECT_EQ(d->cmbOrders->chosenKey().toInt(), newer);
    EXPECT_EQ(d->cmbOrders->itemText(0), QString::number(newer)) << "newest first";

    // One it still lacks (dated before the user's access date) is not
    // chosen, and the choice stays with its ticks.
    d->cmbRow->setTicked(0, false);
    const int old = order(u"Brill"_s, u"OLD"_s, u"Open"_s, QDate(2025, 1, 1));
    d->chooseOrder(old);
    EXPECT_EQ(d->cmbOrders->chosenKey().toInt(), newer);
    // A tick taken out stays out, which shows that the lines were not loaded again for the order
    // that could not be chosen.
    EXPECT_FALSE(d->cmbRow->isTicked(0));
    EXPECT_TRUE(messages.shown().empty());
}

// ---------------------------------------------------------------------------
// The three dialogs

TEST_F(Documents, TheDialogsOfferOrdersFromTheAccessDateAndShowTheirDocument)
{
    RecordingReports reports;
    AppState.SalesOrderPrintQty = 4;
    // Dated one day before the access date of 1/1/2026, the nearest date that must be left out.
    const int early = order(u"ACME"_s, u"OLD"_s, u"Open"_s, QDate(2025, 12, 31));
    // Three lines, so that leaving out the middle one gives a selection with a gap, "1,3".
    const int lines = addOrder(conn(), u"ACME"_s,
                               {{.item = velvet, .quantity = 1}, {.item = velvet, .quantity = 2},
                                {.item = velvet, .quantity = 3}},
                               {{u"OrderNumber"_s, u"THREE"_s}});
    // One row for each dialog: how the menu opens it, the permission its report needs, how to find
    // the window and its order list, the call expected, and whether OK closes it. The pick ticket
    // dialog is the one that stays open.
    struct Dialog {
        const char* menu;
        const char* permission;
        std::function<ui::ReportDialog*()> find;
        std::function<ui::ComboBox*(ui::ReportDialog*)> list;
        QString call;
        bool closes;
    };
    const QList<Dialog> dialogs{
        {"SalesOrder", perm::SalesOrderReport, [] { return ui::Workspace::find<frmSalesOrderRpt>(); },
         [](ui::ReportDialog* d) { return static_cast<frmSalesOrderRpt*>(d)->cmbOrdersID; },
         u"SO %1 x4 shown -"_s.arg(lines), true},
        {"PickTicket", perm::PickTicketReport, [] { return ui::Workspace::find<frmPickTicketRpt>(); },
         [](ui::ReportDialog* d) { return static_cast<frmPickTicketRpt*>(d)->cmbOrders; },
         u"PT %1 x1 shown lines 1,3"_s.arg(lines), false},
        {"SalesOrderBO", perm::SalesOrderReport, [] { return ui::Workspace::find<frmSalesOrderBORpt>(); },
         [](ui::ReportDialog* d) { return static_cast<frmSalesOrderBORpt*>(d)->cmbOrdersID; },
         u"BO %1"_s.arg(lines), true},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.menu);
        reports.calls.clear();
        // A clerk without report permissions can still open the dialog; the permission is tested
        // when OK is clicked.
        signIn(clerkPermissions());
        shell::chooseMenuItem(QString::fromLatin1(dialog.menu));
        ui::ReportDialog* d = dialog.find();
        ASSERT_NE(d, nullptr) << "opened without a test";
        ui::ComboBox* list = dialog.list(d);
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->indexOfKey(early), -1) << "dated before the access date";
        EXPECT_EQ(list->itemText(0), QString::number(lines)) << "newest first";

        // An order is chosen first, so the refusal below can only be about the permission.
        ASSERT_TRUE(list->chooseKey(lines));
        messages.answerOk(u"You do not have permission to run this report."_s);
        d->btnOK_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
        EXPECT_EQ(list->chosenKey().toInt(), lines) << "the choice kept";

        signIn({QString::fromLatin1(dialog.permission)});
        // Now the permission is held and the choice is taken away, so the missing order is the
        // only thing left to report.
        list->chooseIndex(-1);
        messages.answerOk(u"You must select an Order."_s);
        d->btnOK_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
        EXPECT_TRUE(reports.calls.isEmpty());

        ASSERT_TRUE(list->chooseKey(lines));
        if (auto* pick = qobject_cast<frmPickTicketRpt*>(d))
            pick->cmbRow->setTicked(1, false);
        d->btnOK_Click();
        // OK shows the document. The sales order takes its 4 copies from SalesOrderPrintQty, while
        // the pick ticket has 1.
        EXPECT_EQ(reports.calls, QStringList{dialog.call});
        settle();
        // True on both sides when the dialog is gone and should be, or is there and should be.
        EXPECT_EQ(dialog.find() == nullptr, dialog.closes);
    }
}

TEST_F(Documents, PrintSendsTheDocumentAndPreviewShowsIt)
{
    RecordingReports reports;
    AppState.SalesOrderPrintQty = 2;
    const int id = addOrder(conn(), u"ACME"_s, {{.item = velvet, .quantity = 1}}, {{u"OrderNumber"_s, u"ONE"_s}});
    struct Dialog {
        const char* menu;
        std::function<ui::ReportDialog*()> find;
        std::function<ui::ComboBox*(ui::ReportDialog*)> list;
        QString printed;
        QString shown;
    };
    const QList<Dialog> dialogs{
        {"SalesOrder", [] { return ui::Workspace::find<frmSalesOrderRpt>(); },
         [](ui::ReportDialog* d) { return static_cast<frmSalesOrderRpt*>(d)->cmbOrdersID; },
         u"SO %1 x2 printed -"_s.arg(id), u"SO %1 x2 shown -"_s.arg(id)},
        {"PickTicket", [] { return ui::Workspace::find<frmPickTicketRpt>(); },
         [](ui::ReportDialog* d) { return static_cast<frmPickTicketRpt*>(d)->cmbOrders; },
         u"PT %1 x1 printed lines 1"_s.arg(id), u"PT %1 x1 shown lines 1"_s.arg(id)},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.menu);
        // The handlers are taken as member pointers of the common base class, so one loop can
        // click Print and Preview on either dialog.
        for (const auto& [button, call] : {std::pair{&ui::ReportDialog::btnPrint_Click, dialog.printed},
                                           std::pair{&ui::ReportDialog::btnPreview_Click, dialog.shown}}) {
            // Chosen from the menu before each button, since the dialog may have closed itself
            // after the one before.
            shell::chooseMenuItem(QString::fromLatin1(dialog.menu));
            ui::ReportDialog* d = dialog.find();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(dialog.list(d)->chooseKey(id));
            // Emptied just before the click, so the list below holds only what this button asked
            // for.
            reports.calls.clear();
            (d->*button)();
            EXPECT_EQ(reports.calls, QStringList{call});
            settle();
        }
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Documents, ThePickTicketDialogWantsALineAndFillsTheLinesOfAnOrderTypedAhead)
{
    RecordingReports reports;
    signIn({QString::fromLatin1(perm::PickTicketReport)});
    // An order without lines: it can be chosen, but it has nothing to tick.
    const int bare = addOrder(conn(), u"ACME"_s, {}, {{u"OrderNumber"_s, u"BARE"_s}});
    shell::chooseMenuItem(u"PickTicket"_s);
    auto* d = ui::Workspace::find<frmPickTicketRpt>();
    ASSERT_NE(d, nullptr);

    // Typed ahead: the first entry beginning with the digits, its lines at once.
    AppState.KeyPressDelay = 1; // the keys come at once on the test's clock
    const QString digits = QString::number(fourth);
    // The digits are typed one key at a time, as a user would, so the box has to join them into
    // one search text.
    for (QChar ch : digits)
        QTest::keyClick(d->cmbOrders, ch.toLatin1());
    EXPECT_EQ(d->cmbOrders->chosenKey().toInt(), fourth);
    // An order reached by typing has to load its lines, all ticked, just as one picked from the
    // list does.
    EXPECT_EQ(d->cmbRow->count(), 1);
    EXPECT_TRUE(d->cmbRow->isTicked(0));

    // Its only line is unticked, which leaves an order chosen but nothing to print.
    d->cmbRow->setTicked(0, false);
    messages.answerOk(u"You must select at least one line."_s);
    d->btnOK_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);

    // An order with no lines at all meets the same refusal as one with none ticked.
    ASSERT_TRUE(d->cmbOrders->chooseKey(bare));
    EXPECT_EQ(d->cmbRow->count(), 0);
    messages.answerOk(u"You must select at least one line."_s);
    d->btnOK_Click();
    EXPECT_TRUE(reports.calls.isEmpty());
    EXPECT_EQ(ui::Workspace::find<frmPickTicketRpt>(), d);
}

// A long list (three screens and more) opens with its first screen read;
// choosing an order further down (as Print PT does), typing ahead to one or
// scrolling the list reads down to it, and the list reached is the whole
// list in its order.
TEST_F(Documents, ThePickTicketDialogReadsAScreenAtATimeAndReachesEveryOrder)
{
    signIn({QString::fromLatin1(perm::PickTicketReport)});
    // Adds 250 orders in one statement: the recursive query counts from 1 to 250 and each number
    // gives one row. The first value bound is the order date, the second the number of rows.
    db::exec(conn(),
             u"INSERT INTO Orders (Customer, OrderNumber, Status, OrderDate) SELECT 'ACME', 'BULK', 'Open', ? "
             "FROM (WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) SELECT n FROM s) r"_s,
             {QDate(2026, 3, 5), 250});
    QList<int> all;
    {
        // Reads the whole list as the dialog should offer it, from the access date on and with the
        // highest ID first. The dialog's partial lists are compared with this one.
        db::Query q(conn(), u"SELECT ID FROM Orders WHERE OrderDate >= ? ORDER BY ID DESC"_s);
        q.exec({AppState.CurrentUserAccessDate});
        while (q.next())
            all << q.value(0).toInt();
    }
    const int screen = grid::GridModel::PageRows;
    // With two screens or fewer, reading around an order could not be told from reading down to
    // it.
    ASSERT_GT(all.size(), 2 * screen);
    // Collects the keys the box holds at that moment, which may be only part of the whole list.
    const auto entries = [](ui::ComboBox* list) {
        QList<int> ids;
        for (int i = 0; i < list->count(); ++i)
            ids << list->key(i).toInt();
        return ids;
    };
    // The digits of an order on the second screen: the first entry they begin.
    const QString digits = QString::number(all.at(screen + 30));
    // The highest IDs come first, so a longer number that begins with the same digits can precede
    // the order meant: typing 12 would stop at 125. The expected hit is therefore searched for in
    // the full list.
    const int typedTo = *std::find_if(all.begin(), all.end(),
                                      [&](int id) { return QString::number(id).startsWith(digits); });
    // The hit has to lie below the first screen, or typing would prove nothing about reading
    // further.
    ASSERT_GE(all.indexOf(typedTo), screen);

    enum class Way { PrintPT, TypeAhead, Scroll, EndKey };
    for (Way way : {Way::PrintPT, Way::TypeAhead, Way::Scroll, Way::EndKey}) {
        SCOPED_TRACE(int(way));
        shell::chooseMenuItem(u"PickTicket"_s);
        auto* d = ui::Workspace::find<frmPickTicketRpt>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(entries(d->cmbOrders), all.mid(0, screen)) << "one screen read";
        switch (way) {
        case Way::PrintPT:
            // An order 20 places into the second screen, which the box has not read yet.
            d->chooseOrder(all.at(screen + 20));
            EXPECT_EQ(d->cmbOrders->chosenKey().toInt(), all.at(screen + 20));
            break;
        case Way::TypeAhead:
            AppState.KeyPressDelay = 1;
            for (QChar ch : digits)
                QTest::keyClick(d->cmbOrders, ch.toLatin1());
            EXPECT_EQ(d->cmbOrders->chosenKey().toInt(), typedTo);
            break;
        case Way::Scroll:
            d->cmbOrders->showPopup();
            // Goes on until a pass adds no entries. Starting at -1 makes sure of a first pass, and
            // processing events lets the popup read its next screen after each scroll.
            for (int before = -1; before != d->cmbOrders->count();) {
                before = d->cmbOrders->count();
                d->cmbOrders->view()->scrollToBottom();
                QApplication::processEvents();
            }
            d->cmbOrders->hidePopup();
            // Scrolling reads entries but must not choose one.
            EXPECT_EQ(d->cmbOrders->currentIndex(), -1);
            break;
        case Way::EndKey:
            // End goes to the oldest order, the last of the whole list, and chooses it.
            QTest::keyClick(d->cmbOrders, Qt::Key_End);
            EXPECT_EQ(d->cmbOrders->chosenKey().toInt(), all.last());
            break;
        }
        // A stretch of the list in its order: from the first screen down
        // when scrolled, around the order found, or the last screen.
        const QList<int> reached = entries(d->cmbOrders);
        // Finds where the stretch read begins in the whole list. Comparing it with the slice from
        // there on brings out gaps, repeats and a wrong order at once.
        const qsizetype from = all.indexOf(reached.value(0));
        EXPECT_EQ(reached, all.mid(from, reached.size())) << "in the list's order, none twice";
        if (way == Way::Scroll) {
            EXPECT_EQ(reached.size(), all.size());
        } else {
            // At most one screen on either side of the order found, plus the order itself.
            EXPECT_LE(reached.size(), 2 * screen + 1) << "read around it, not down to it";
            if (way == Way::EndKey)
                EXPECT_EQ(reached.last(), all.last());
        }
        // The dialog is removed before the next way is tried, so that each starts with only its
        // first screen read.
        d->unload();
        settle();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Another user logging in while they are open

TEST_F(Documents, AnotherUsersLoginLeavesWhatThatUserMayPrintAndBeOffered)
{
    RecordingReports reports;
    // The navigator's selection is made by the first user and is printed further down after the
    // second has logged in.
    select({first, third});
    frmOrderPrint* p = openPrint();
    for (QCheckBox* box : {p->chkSalesOrder, p->chkAcknowledgement, p->chkPickTicket})
        box->setChecked(true);
    shell::chooseMenuItem(u"SalesOrder"_s);
    shell::chooseMenuItem(u"PickTicket"_s);
    auto* salesOrder = ui::Workspace::find<frmSalesOrderRpt>();
    auto* pick = ui::Workspace::find<frmPickTicketRpt>();
    ASSERT_TRUE(salesOrder && pick);
    // The two choices differ on purpose: the fourth order, of 3/4, will still be offered to the
    // new user, while the first, of 3/1, will not.
    ASSERT_TRUE(salesOrder->cmbOrdersID->chooseKey(fourth));
    ASSERT_TRUE(pick->cmbOrders->chooseKey(first));
    ASSERT_EQ(pick->cmbRow->count(), 1);

    // Pick tickets only, and no order before 3/2/2026.
    signIn(clerkPermissions() << QString::fromLatin1(perm::PickTicketReport));
    AppState.CurrentUserAccessDate = QDate(2026, 3, 2);
    // The windows are already open, so they have to be told to take up the new user's permissions
    // and access date.
    ui::Workspace::followNewUser();

    EXPECT_FALSE(p->chkSalesOrder->isEnabled());
    // The tick must go as well as the use of the box; left ticked, the document would still count
    // as chosen when Print is clicked.
    EXPECT_FALSE(p->chkSalesOrder->isChecked());
    EXPECT_FALSE(p->chkAcknowledgement->isChecked());
    EXPECT_TRUE(p->chkPickTicket->isChecked());
    p->btnPrint_Click();
    // The orders selected earlier are kept; only the kinds of document are narrowed, leaving the
    // pick tickets.
    EXPECT_EQ(reports.calls, (QStringList{u"PT %1 x1 printed"_s.arg(first), u"PT %1 x1 printed"_s.arg(third)}));

    EXPECT_EQ(salesOrder->cmbOrdersID->chosenKey().toInt(), fourth) << "still offered: kept";
    EXPECT_EQ(salesOrder->cmbOrdersID->indexOfKey(first), -1);
    EXPECT_EQ(pick->cmbOrders->currentIndex(), -1) << "no longer offered";
    // The lines belong to the chosen order and go with it.
    EXPECT_EQ(pick->cmbRow->count(), 0);
    // The second, third and fourth orders remain: the one dated 3/2, the access date itself, is
    // still offered.
    EXPECT_EQ(pick->cmbOrders->count(), 3);
}
