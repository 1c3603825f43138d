// The requisition navigator: its search, the lines of the current
// requisition, Clear, and the two decisions, Deny and Convert to SO.
#include "OrderNavFixture.h"
#include "ordernav/frmOrderReqNavigator.h"
#include "ordernav/rules/Requisitions.h"
#include "orders/frmOrderEntry.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "TestDatabase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace ordernav;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// The base is a parameter so that the same helpers serve the tests with one workstation and those
// with two. Since it is a dependent name, its members have to be reached through this->.
template <typename Base>
class RequisitionFixture : public Base {
protected:
    // A requisition of the customer with that order number, status and date;
    // `more` states other columns. Its ID.
    int requisition(const QString& customer, const QString& number, const QString& status, const QDate& date,
                    const Columns& more = {})
    {
        // The delivery date is ten days after the requisition date, so 3/15/2026 gives 3/25/2026
        // in the list. The total is a fixed 80 and does not follow from the lines added later.
        Columns columns{{u"Customer"_s, customer},         {u"OrderNumber"_s, number},   {u"Status"_s, status},
                        {u"ReqDate"_s, date},              {u"SalesType"_s, u"Regular"_s}, {u"Total"_s, 80},
                        {u"ReqDelDate"_s, date.addDays(10)}, {u"EnteredBy"_s, u"web"_s}};
        columns += more;
        return int(db::insertRowReturningId(this->conn(), u"OrderReqs"_s, columns));
    }
    // The item ID is velvet's whatever name is passed, so a test can tell the name column from the
    // ID column. The extended values are worked out here: 2 pieces at 1.25 cubes give 2.5.
    void line(int req, int number, const QString& item, double price, double quantity)
    {
        db::insertRow(this->conn(), u"OrderReqItems"_s,
                      {{u"ReqID"_s, req},
                       {u"ItemNumber"_s, number},
                       {u"Item"_s, this->velvet},
                       {u"ItemName"_s, item},
                       {u"Description"_s, u"soft"_s},
                       {u"PriceEach"_s, price},
                       {u"Quantity"_s, quantity},
                       {u"PriceExt"_s, price * quantity},
                       {u"WeightEach"_s, 0.5},
                       {u"WeightExt"_s, 0.5 * quantity},
                       {u"CubesEach"_s, 1.25},
                       {u"CubesExt"_s, 1.25 * quantity}});
    }
    // This reads the table and not the list, so a test can tell what was stored from what the form
    // shows.
    QString status(int req)
    {
        return db::scalar(this->conn(), u"SELECT Status FROM OrderReqs WHERE ID = ?"_s, {req}).toString();
    }
    static QList<int> listed(const frmOrderReqNavigator* n)
    {
        QList<int> out;
        // Row 0 is the heading. A row without a requisition comes out as -1 instead of being
        // skipped, so positions still match rows; a cleared grid with no rows gives an empty list.
        for (int row = 1; row < n->vsfgOrders->rows(); ++row)
            out << n->requisitionAt(row).value_or(-1);
        return out;
    }
    // The position in the list plus one for the heading: the third requisition is in row 4 - 1 =
    // 3. One that is not listed gives -1 + 1 = 0, the heading row, so a caller must not take 0 for
    // a find.
    static int rowOf(const frmOrderReqNavigator* n, int req) { return int(listed(n).indexOf(req)) + 1; }
};

class Requisitions : public RequisitionFixture<OrderNavTest> {};

TEST_F(Requisitions, TheSearchFindsByItsFiveFiltersWithoutTheAccessDate)
{
    const int rep = addUser(conn(), u"rita"_s, {}, u"Sales Rep"_s, {{u"Name"_s, u"Rita Rep"_s}});
    // The date lies months before the others, and the requisition must still be found when no
    // filter is set.
    const int old = requisition(u"ACME"_s, u"WEB12"_s, u"Approved"_s, QDate(2025, 5, 1));
    const int waiting = requisition(u"ACME"_s, u"WEB120"_s, u"Requisition"_s, QDate(2026, 3, 15),
                                    {{u"SalesRep"_s, rep}});
    // The number holds a quote, an underscore and a percent sign, so one row serves the cases for
    // characters that SQL treats in a special way.
    const int denied = requisition(u"Brill"_s, u"X'12_%"_s, u"Denied"_s, QDate(2026, 3, 14));
    // This one is a day after the waiting one and the denied one a day before, so the one-day case
    // fails if either end of the range is off by a day.
    const int later = requisition(u"ACME"_s, u"A7"_s, u"Requisition"_s, QDate(2026, 3, 16));
    addCustomer(conn(), u"Gone Ltd"_s, {{u"Inactive"_s, 1}});
    frmOrderReqNavigator* n = openReqNavigator();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->vsfgOrders->rows(), 0);
    EXPECT_EQ(n->cmbStatus->count(), 3);
    EXPECT_NE(n->cmbCustomer->findText(u"Gone Ltd"_s), -1) << "inactive customers are offered";

    using Set = std::function<void(frmOrderReqNavigator*)>;
    // Unlike a filter that is just filled in, the dates count when their box is ticked, so the
    // helper ticks it along with setting them.
    auto dates = [](QDate from, QDate to) -> Set {
        return [=](frmOrderReqNavigator* f) {
            f->chkOrderDate->setChecked(true);
            f->dtStartDate->setValue(from);
            f->dtEndDate->setValue(to);
        };
    };
    // The lists in found are in the search's order, by customer and then date. Typed digits match
    // anywhere, so 12 finds WEB12, WEB120 and X'12_%. WEB_2 finds nothing; read as a pattern it
    // would match WEB12 and WEB120.
    const struct {
        const char* name;
        Set set;
        QList<int> found;
    } cases[] = {
        {"no filter: every state and date, by customer and date", [](frmOrderReqNavigator*) {},
         {old, waiting, later, denied}},
        {"a customer", [](frmOrderReqNavigator* f) { ASSERT_TRUE(f->cmbCustomer->choose(u"Brill"_s)); }, {denied}},
        {"a status", [](frmOrderReqNavigator* f) { ASSERT_TRUE(f->cmbStatus->choose(u"Requisition"_s)); },
         {waiting, later}},
        {"one day", dates(QDate(2026, 3, 15), QDate(2026, 3, 15)), {waiting}},
        {"two typed digits", [](frmOrderReqNavigator* f) { f->txtOrderNumber->setText(u"12"_s); },
         {old, waiting, denied}},
        {"quote, underscore and percent as typed",
         [](frmOrderReqNavigator* f) { f->txtOrderNumber->setText(u"'12_%"_s); }, {denied}},
        {"an underscore is no wildcard", [](frmOrderReqNavigator* f) { f->txtOrderNumber->setText(u"WEB_2"_s); }, {}},
        {"a rep by ID", [rep](frmOrderReqNavigator* f) { ASSERT_TRUE(f->cmbSalesRep->chooseKey(rep)); }, {waiting}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same form runs through the table, so Clear has to remove the filter of the case
        // before.
        n->btnClear_Click();
        c.set(n);
        n->btnFind_Click();
        EXPECT_EQ(listed(n), c.found);
    }
    // The last case left a rep chosen, which would narrow the list for the column check.
    n->btnClear_Click();
    n->btnFind_Click();
    const int r = rowOf(n, waiting);
    // The row shows what the helper put in, formatted: the delivery date ten days on, and the
    // total of 80 as $80.00.
    const QStringList shown{u"WEB120"_s, u"ACME"_s, u"3/15/2026"_s, u"3/25/2026"_s, u"Requisition"_s, u"$80.00"_s,
                            u"Regular"_s, u""_s, u""_s, QString::number(waiting), u"web"_s};
    for (int col = 0; col < reqcol::Count; ++col)
        EXPECT_EQ(n->vsfgOrders->shownText(r, col), shown[col]) << "column " << col;
}

TEST_F(Requisitions, TheLinesFollowTheCursorAndClearEmptiesBothLists)
{
    const int req = requisition(u"ACME"_s, u"WEB1"_s, u"Requisition"_s, QDate(2026, 3, 1));
    line(req, 2, u"Velvet Blue"_s, 4.5, 10);
    line(req, 1, u"Linen"_s, 1234.25, 2);
    const int bare = requisition(u"Brill"_s, u"WEB2"_s, u"Requisition"_s, QDate(2026, 3, 2));
    frmOrderReqNavigator* n = openReqNavigator();
    n->dtStartDate->setValue(QDate(2026, 1, 1));
    n->btnFind_Click();
    ASSERT_EQ(n->vsfgOrders->row(), 1) << "the first row found is current";
    // The expected title is taken from whichever requisition stands in row 1, so this checks that
    // title and row agree and leaves the sort order to the search test.
    EXPECT_EQ(n->Frame3->title(), rowOf(n, req) == 1 ? u"Requisition WEB1 Line Items"_s : u"Requisition WEB2 Line Items"_s);
    n->vsfgOrders->setCurrentCell(rowOf(n, req), 0);
    EXPECT_EQ(n->Frame3->title(), u"Requisition WEB1 Line Items"_s);
    grid::Grid* g = n->vsfgItems;
    // Two lines and the heading row.
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->cols(), 11);
    // The PartNo column shows the line's ItemName, while the Item column below holds the item's
    // ID.
    EXPECT_EQ(g->text(1, reqlinecol::PartNo), u"Linen"_s);
    EXPECT_EQ(g->shownText(1, reqlinecol::PriceEach), u"$1,234.25"_s);
    EXPECT_EQ(g->shownText(1, reqlinecol::CubesExt), u"2.5"_s);
    EXPECT_EQ(g->text(2, reqlinecol::Item), QString::number(velvet));

    // Another column of the same row reads the lines again.
    db::exec(conn(), u"DELETE FROM OrderReqItems WHERE ReqID = ? AND ItemNumber = 2"_s, {req});
    n->vsfgOrders->setCurrentCell(rowOf(n, req), 3);
    EXPECT_EQ(g->rows(), 2);
    n->vsfgOrders->setCurrentCell(rowOf(n, bare), 3);
    EXPECT_EQ(g->rows(), 1) << "a requisition without lines: the heading row alone";

    // These filters are set without a search, so what follows shows Clear resetting the boxes
    // themselves. The start date changed earlier is there to show what Clear keeps.
    n->chkOrderDate->setChecked(true);
    ASSERT_TRUE(n->cmbStatus->choose(u"Denied"_s));
    n->txtOrderNumber->setText(u"W"_s);
    n->btnClear_Click();
    EXPECT_EQ(n->vsfgOrders->rows(), 0);
    // Clear leaves no heading row either, unlike a requisition without lines, which keeps one.
    EXPECT_EQ(g->rows(), 0);
    EXPECT_EQ(n->Frame3->title(), u"Line Items"_s);
    EXPECT_FALSE(n->chkOrderDate->isChecked());
    EXPECT_EQ(n->cmbStatus->currentIndex(), -1);
    EXPECT_TRUE(n->txtOrderNumber->text().isEmpty());
    EXPECT_EQ(n->dtStartDate->value(), QDate(2026, 1, 1));
}

// The list's heading marks a column only while the rows stand in its
// order: a Find lists them by customer and date with no mark, a heading
// clicked sorts and marks, and the next Find's rows, in the search's order
// again, carry no mark.
TEST_F(Requisitions, TheHeadingMarksASortOnlyUntilTheNextFind)
{
    // By customer the order is ACME, Brill, Łódź; by status and by number it is Brill, Łódź, ACME.
    // A sort that did not happen therefore shows in the rows as well as in the mark.
    const int acme = requisition(u"ACME"_s, u"WEB3"_s, u"Requisition"_s, QDate(2026, 3, 1));
    const int brill = requisition(u"Brill"_s, u"WEB1"_s, u"Approved"_s, QDate(2026, 3, 2));
    const int lodz = requisition(u"Łódź Textiles"_s, u"WEB2"_s, u"Denied"_s, QDate(2026, 3, 3));
    frmOrderReqNavigator* n = openReqNavigator();
    QHeaderView* heading = n->vsfgOrders->view()->horizontalHeader();
    // The header can remember a section while its indicator is hidden, so whether it is shown is
    // asked first, and -1 stands for no mark.
    const auto mark = [&] { return heading->isSortIndicatorShown() ? heading->sortIndicatorSection() : -1; };
    const auto click = [&](int col) {
        QTableView* view = n->vsfgOrders->view();
        // The column is scrolled into view first, because the click goes to a position in the
        // viewport and would miss a heading that lies outside it.
        view->scrollTo(view->model()->index(0, col));
        // The mouse event goes to the viewport, which is the widget that takes mouse input in a Qt
        // item view, and 5 pixels in from the section's left edge.
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, QPoint(heading->sectionViewportPosition(col) + 5, 5));
    };

    n->btnFind_Click();
    EXPECT_EQ(listed(n), (QList<int>{acme, brill, lodz}));
    EXPECT_EQ(mark(), -1) << "rows in customer order carry no mark";

    click(reqcol::Status);
    // By status the rows run Approved, Denied, Requisition.
    EXPECT_EQ(listed(n), (QList<int>{brill, lodz, acme}));
    EXPECT_EQ(mark(), int(reqcol::Status));
    EXPECT_EQ(heading->sortIndicatorOrder(), Qt::AscendingOrder);

    n->btnFind_Click();
    EXPECT_EQ(listed(n), (QList<int>{acme, brill, lodz}));
    EXPECT_EQ(mark(), -1) << "found again, the rows are in the search's order";

    click(reqcol::OrderNumber);
    EXPECT_EQ(listed(n), (QList<int>{brill, lodz, acme}));
    EXPECT_EQ(mark(), int(reqcol::OrderNumber));
    n->Refresh();
    EXPECT_EQ(mark(), -1) << "F5 reads the list again in the search's order";
}

TEST_F(Requisitions, DenyAndConvertRefuseWithTheirMessagesAndAskFirst)
{
    // The calls recorded here are read at the end, to show that answering No opened nothing. The
    // object has to be in place before the first click.
    RecordingOpeners openers;
    const int approved = requisition(u"ACME"_s, u"R1"_s, u"Approved"_s, QDate(2026, 3, 1));
    // The status differs from the waiting one in its first letter's case alone. The comparison is
    // exact, so it is refused like a decided one.
    const int lower = requisition(u"ACME"_s, u"R2"_s, u"requisition"_s, QDate(2026, 3, 2));
    const int waiting = requisition(u"ACME"_s, u"R3"_s, u"Requisition"_s, QDate(2026, 3, 3));
    frmOrderReqNavigator* n = openReqNavigator();
    using Click = void (frmOrderReqNavigator::*)();
    // The handlers are kept as member pointers so that one table can run both buttons through the
    // same steps.
    const Click deny = &frmOrderReqNavigator::btnDeny_Click;
    const Click convert = &frmOrderReqNavigator::cmbConvert_Click;
    const struct {
        const char* name;
        Click click;
        int req; // 0: no row
        const char* text;
        const char* title;
    } cases[] = {
        {"deny, no row", deny, 0, "No Requisition selected. Please select a requisition first.", "No Requisition Selected"},
        {"convert, no row", convert, 0, "No Requisition selected. Please select a requisition first.",
         "No Requisition Selected"},
        {"deny, approved", deny, approved, "Selected Requisition cannot be denied, it is already Denied or Approved.",
         "Cannot Deny Requisition"},
        {"convert, approved", convert, approved,
         "Selected Requisition cannot be converted, it is already Denied or Approved.", "Cannot Convert Requisition"},
        {"deny, other letters", deny, lower, "Selected Requisition cannot be denied, it is already Denied or Approved.",
         "Cannot Deny Requisition"},
        {"deny, asked", deny, waiting, "Are you sure you want to deny the selected Requisition?", "Deny Confirmation"},
        {"convert, asked", convert, waiting, "Are you sure you want to convert the selected Requisition?",
         "Convert Requisition Confirmation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the case before are dropped, so that the count of one below is about this
        // click.
        messages.clear();
        if (c.req == 0) {
            // An emptied list has no current row, which is how the case of nothing selected is
            // made.
            n->btnClear_Click();
        } else {
            // The search runs again for each case with a row, because a case before it may have
            // cleared the list.
            n->btnFind_Click();
            n->vsfgOrders->setCurrentCell(rowOf(n, c.req), 1);
        }
        // Just the waiting requisition gets as far as the question, which is answered No; the
        // others end in a plain refusal.
        messages.expect(c.req == waiting ? ui::Answer::No : ui::Answer::Ok, QString::fromUtf8(c.text));
        std::invoke(c.click, n);
        // Exactly one box: a refusal comes instead of the question, not after it, and No brings no
        // further message.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(messages.last().kind, c.req == waiting ? ui::BoxKind::YesNo : ui::BoxKind::Ok);
    }
    // Answering No changed nothing.
    EXPECT_TRUE(openers.calls.isEmpty());
    EXPECT_EQ(status(waiting), u"Requisition"_s);
    EXPECT_EQ(status(lower), u"requisition"_s);
}

TEST_F(Requisitions, DenyMarksItDeniedAndSearchesAgain)
{
    const int req = requisition(u"ACME"_s, u"R1"_s, u"Requisition"_s, QDate(2026, 3, 1));
    line(req, 1, u"Velvet Blue"_s, 4, 10);
    frmOrderReqNavigator* n = openReqNavigator();
    // Filtering on the waiting status makes the second search visible, since the requisition must
    // drop out of the list once it is denied.
    ASSERT_TRUE(n->cmbStatus->choose(u"Requisition"_s));
    n->btnFind_Click();
    n->vsfgOrders->setCurrentCell(rowOf(n, req), 0);
    ASSERT_EQ(n->vsfgItems->rows(), 2);
    messages.answerYes();
    n->btnDeny_Click();
    EXPECT_EQ(status(req), u"Denied"_s);
    EXPECT_TRUE(listed(n).isEmpty()) << "the filter on waiting ones leaves it out now";
    EXPECT_EQ(n->vsfgItems->rows(), 0);
    // The status filter has to go before the denied requisition can be listed again.
    n->cmbStatus->chooseIndex(-1);
    n->btnFind_Click();
    EXPECT_EQ(n->vsfgOrders->text(rowOf(n, req), reqcol::Status), u"Denied"_s);
}

TEST_F(Requisitions, ConvertFillsOrderEntryAndMarksItApprovedOnlyWhenAnOrderWasFilled)
{
    // Converting opens order entry, which has a permission of its own, so the clerk is given it
    // here on top of the usual ones.
    signIn(clerkPermissions() << QString::fromLatin1(perm::OrderEntry));
    const int filled = requisition(u"ACME"_s, u"R1"_s, u"Requisition"_s, QDate(2026, 3, 1));
    line(filled, 1, u"Velvet Blue"_s, 4.5, 10);
    // This requisition gets no lines, which is the case where conversion has nothing to fill an
    // order with.
    const int headerOnly = requisition(u"Brill"_s, u"R2"_s, u"Requisition"_s, QDate(2026, 3, 2));
    frmOrderReqNavigator* n = openReqNavigator();
    n->btnFind_Click();

    n->vsfgOrders->setCurrentCell(rowOf(n, filled), 0);
    // The answer is queued with a piece of the expected text, enough to tie it to the conversion
    // question.
    messages.answerYes(u"convert"_s);
    n->cmbConvert_Click();
    auto* entry = ui::Workspace::find<orders::frmOrderEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->lines().size(), 1);
    EXPECT_EQ(entry->txtOrderNumber->text(), u"R1"_s);
    EXPECT_EQ(status(filled), u"Approved"_s) << "approved before the order is saved";
    EXPECT_EQ(n->vsfgOrders->text(rowOf(n, filled), reqcol::Status), u"Approved"_s);
    // Order entry holds the order unsaved, so the requisition is approved while the Orders table
    // is still empty.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM Orders"_s).toInt(), 0);

    // No line to take in: it stays waiting. The order the first one filled
    // is the clerk's, let go when asked.
    n->vsfgOrders->setCurrentCell(rowOf(n, headerOnly), 0);
    // Two boxes come in turn, the conversion question and then the one about the unsaved order
    // left from the first conversion, so the answers are queued in that order.
    messages.answerYes(u"convert"_s).answerDiscard(u"Save the new order?"_s);
    n->cmbConvert_Click();
    // The same order entry window is used again: its old line is gone and no new one came in,
    // which is why the status below stays as it was.
    EXPECT_TRUE(entry->lines().isEmpty());
    EXPECT_EQ(status(headerOnly), u"Requisition"_s);
    EXPECT_EQ(n->vsfgOrders->text(rowOf(n, headerOnly), reqcol::Status), u"Requisition"_s);

    // Without "Order Entry" the window does not open and nothing changes.
    signIn(clerkPermissions());
    // The question comes before the permission check, so the clerk says Yes first and is then
    // refused.
    messages.answerYes(u"convert"_s).answerOk(u"You do not have permission to view this screen."_s);
    n->vsfgOrders->setCurrentCell(rowOf(n, headerOnly), 0);
    n->cmbConvert_Click();
    EXPECT_EQ(status(headerOnly), u"Requisition"_s);
}

// The wrapped base supplies otherWorkstation(), through which a test changes a requisition behind
// the back of the form it has open.
class RequisitionsOnTwoWorkstations : public RequisitionFixture<OnTwoWorkstations<OrderNavTest>> {};

// Each decision changes the requisition only while it is still waiting:
// the workstation that comes second is refused as for the list's status,
// and its list shows the decision.
TEST_F(RequisitionsOnTwoWorkstations, OnlyTheFirstDecisionCounts)
{
    RecordingOpeners openers;
    const int denyFirst = requisition(u"ACME"_s, u"R1"_s, u"Requisition"_s, QDate(2026, 3, 1));
    const int convertFirst = requisition(u"ACME"_s, u"R2"_s, u"Requisition"_s, QDate(2026, 3, 2));
    frmOrderReqNavigator* n = openReqNavigator();
    // The list has to be read before the other workstation decides. It then still shows both as
    // waiting, and the refusals below must come from the stored status.
    n->btnFind_Click();

    ASSERT_TRUE(denyRequisition(otherWorkstation(), denyFirst));
    n->vsfgOrders->setCurrentCell(rowOf(n, denyFirst), 0);
    // The stale row passes the first check, so the question is asked and answered Yes. The refusal
    // follows when the change itself finds the requisition already decided.
    messages.answerYes().answerOk(u"cannot be converted"_s);
    n->cmbConvert_Click();
    EXPECT_EQ(status(denyFirst), u"Denied"_s);
    EXPECT_TRUE(openers.calls.isEmpty()) << "order entry is not filled";
    EXPECT_EQ(n->vsfgOrders->text(rowOf(n, denyFirst), reqcol::Status), u"Denied"_s);

    // The claim comes after the refused conversion, which read the list again. Made earlier, it
    // would already show in the list and the question would not come up.
    ASSERT_TRUE(claimRequisition(otherWorkstation(), convertFirst));
    n->vsfgOrders->setCurrentCell(rowOf(n, convertFirst), 0);
    // This makes sure the row is still stale, so that Deny gets past the list's own status and
    // meets the stored one.
    EXPECT_EQ(n->vsfgOrders->text(rowOf(n, convertFirst), reqcol::Status), u"Requisition"_s);
    messages.answerYes().answerOk(u"cannot be denied"_s);
    n->btnDeny_Click();
    EXPECT_EQ(status(convertFirst), u"Approved"_s);
    // The rule sits in the function and not just in the form: it returns false when the
    // requisition is no longer waiting, whichever workstation calls it.
    EXPECT_FALSE(denyRequisition(otherWorkstation(), convertFirst));
    EXPECT_EQ(n->vsfgOrders->text(rowOf(n, convertFirst), reqcol::Status), u"Approved"_s);
}

} // namespace
