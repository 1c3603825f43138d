// The purchase order navigator: its search, its two lists and what it hands
// to purchase order entry and to the purchase order document.
#include "PurchasingFixture.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Workspace.h"
#include "purchasing/HandOffs.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Runs each test as a clerk who may also open the navigator, and gives the tests a fixed set of
// orders and ways to find and choose them by number, whatever row they stand in.
class NavigatorTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        // The base comes first, as the connection used below is its work.
        PurchasingTest::SetUp();
        db::exec(conn(), u"INSERT INTO Vendor (Name) VALUES ('O''Neil Mills')"_s);
        signIn(navigatorPermissions());
        // A search without dates starts at this day, which keeps order 7, dated December 2025, out
        // of the lists.
        AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
    }

    static QStringList navigatorPermissions()
    {
        return clerkPermissions() << QString::fromLatin1(perm::PurchaseOrderNavigator);
    }

    frmPurchaseOrderNavigator* openNavigator()
    {
        // Going through the menu runs its permission check as well. When the menu refuses, no
        // window is found and the result is null.
        shell::chooseMenuItem(u"PurhcaseOrderNavigator"_s);
        return ui::Workspace::find<frmPurchaseOrderNavigator>();
    }

    // Order `po` of the vendor, with that status and date, to "Annex".
    void addNumbered(int po, const QString& vendor, const QString& status, const QDate& date,
                     const QList<PurchaseLine>& lines)
    {
        // The number is given with the other columns, so that the tests can name an order by a
        // number they know.
        addPurchaseOrder(conn(), u"Annex"_s, lines,
                         {{u"PO"_s, po}, {u"Vendor"_s, vendor}, {u"Status"_s, status}, {u"PODate"_s, date}});
    }

    // Orders 12, 45 and 1203 of "Mill One", 112 of "O'Neil Mills", and 7,
    // dated before the user's access date.
    void addOrders()
    {
        // This order's total is 10 x 2.5 + 4 x 4.37 = 42.48. The numbers 12, 1203 and 112 all
        // contain "12" while 45 and 7 do not, which the search by part of a number relies on.
        addNumbered(12, u"Mill One"_s, u"Open"_s, QDate(2026, 3, 10),
                    {{apple, 10, {{u"Note"_s, u"rush"_s}, {u"DueDate2"_s, QDate(2026, 5, 1)}}}, {twill, 4}});
        addNumbered(45, u"Mill One"_s, u"Open"_s, QDate(2026, 1, 5), {{twill, 20}});
        addNumbered(1203, u"Mill One"_s, u"Void"_s, QDate(2026, 3, 15), {{apple, 1}});
        addNumbered(112, u"O'Neil Mills"_s, u"Closed"_s, QDate(2026, 2, 1), {{apple, 30}, {twill, 30}, {apple, 5}});
        addNumbered(7, u"Mill One"_s, u"Open"_s, QDate(2025, 12, 1), {{apple, 2}});
    }

    // Gives the order numbers as the rows stand now, after any sort. A cell that holds no number
    // counts as -1, so it shows in a comparison.
    static QList<int> listed(frmPurchaseOrderNavigator* n)
    {
        QList<int> out;
        for (int row = 1; row < n->vsfgOrders->rows(); ++row)
            out << int(n->vsfgOrders->value(row, ordercol::PONumber).integer().value_or(-1));
        return out;
    }

    // An order that is not listed gives -1 + 1 = 0, the header's row.
    static int rowOf(frmPurchaseOrderNavigator* n, int po) { return int(listed(n).indexOf(po)) + 1; }

    // A click on the order's row, in a column other than its number.
    static void choose(frmPurchaseOrderNavigator* n, int po) { n->vsfgOrders->setCurrentCell(rowOf(n, po), ordercol::Vendor); }

    // Deletes the windows closed so far, since no event loop runs in a test to do it.
    static void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(NavigatorTest, OpensBesideTheWorkspaceEdgeWithEmptyListsUntilFind)
{
    addOrders();
    frmPurchaseOrderNavigator* n = openNavigator();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(AppState.PurchaseOrderNavigatorOpen);
    // A pixel is 15 twips at 96 dpi, so both sizes are allowed a pixel or two of rounding.
    EXPECT_NEAR(n->heightTwips(), ui::Workspace::mainSizeTwips().height() * 0.9, 30);
    EXPECT_GE(n->widthTwips(), 9000 - 15); // wider only when its controls need it
    // Before the first search there is not even a header row; Find puts it in.
    EXPECT_EQ(n->vsfgOrders->rows(), 0);
    EXPECT_EQ(n->vsfgItems->rows(), 0);
    EXPECT_EQ(n->Frame3->title(), u"Line Items"_s);
    EXPECT_EQ(n->cmbStatus->count(), 3);
    EXPECT_EQ(n->cmbStatus->itemText(2), u"Void"_s);
    EXPECT_EQ(n->cmbVendor->currentIndex(), -1);
    EXPECT_EQ(n->cmbVendor->count(), 3); // "Mill One", "O'Neil Mills", the seeded "Other"
    EXPECT_EQ(n->dtStartDate->value(), QDate(2026, 3, 15));

    // Choosing the menu item again leaves it as it is.
    n->txtPONumber->setText(u"12"_s);
    // The same window comes back and keeps what was typed; a second one is not opened.
    EXPECT_EQ(openNavigator(), n);
    EXPECT_EQ(n->txtPONumber->text(), u"12"_s);

    n->btnExit_Click();
    // The flag is read after the window has really been deleted and not just closed.
    settle();
    EXPECT_FALSE(AppState.PurchaseOrderNavigatorOpen);
}

// Every filter is a bound value: a quote is a character, and % and _ typed
// into "PO Number" are themselves.
TEST_F(NavigatorTest, TheSearchFindsByVendorStatusDateAndPartOfTheNumber)
{
    addOrders();
    frmPurchaseOrderNavigator* n = openNavigator();
    // Each of these builds the step that sets one filter, to be kept in the table and run later
    // against the window.
    auto vendor = [](const char* v) {
        return [v](frmPurchaseOrderNavigator* f) { ASSERT_TRUE(f->cmbVendor->choose(QString::fromUtf8(v))); };
    };
    auto status = [](const char* s) {
        return [s](frmPurchaseOrderNavigator* f) { ASSERT_TRUE(f->cmbStatus->choose(QString::fromUtf8(s))); };
    };
    auto number = [](const char* text) {
        return [text](frmPurchaseOrderNavigator* f) { f->txtPONumber->setText(QString::fromUtf8(text)); };
    };
    auto dates = [](bool ticked, QDate from, QDate to) {
        // The dates are copied into the step, since it runs after this call has returned and
        // references to them would dangle.
        return [=](frmPurchaseOrderNavigator* f) {
            f->chkPODate->setChecked(ticked);
            f->dtStartDate->setValue(from);
            f->dtEndDate->setValue(to);
        };
    };
    // The orders found come by vendor, then number, so 112 of "O'Neil Mills" follows 1203. The
    // ticked dates from June 2025 still leave out order 7, as the access date bounds them too, and
    // their end on March 10 leaves out 1203 of March 15.
    const struct {
        const char* name;
        std::function<void(frmPurchaseOrderNavigator*)> set;
        QList<int> found;
    } cases[] = {
        {"no filter: from the access date, by vendor and number", [](frmPurchaseOrderNavigator*) {}, {12, 45, 1203, 112}},
        {"a vendor with a quote", vendor("O'Neil Mills"), {112}},
        {"a status", status("Open"), {12, 45}},
        {"dates from before the access date", dates(true, QDate(2025, 6, 1), QDate(2026, 3, 10)), {12, 45, 112}},
        {"dates of February", dates(true, QDate(2026, 2, 1), QDate(2026, 2, 28)), {112}},
        {"dates not ticked", dates(false, QDate(2026, 2, 1), QDate(2026, 2, 1)), {12, 45, 1203, 112}},
        {"a part of the number", number("12"), {12, 1203, 112}},
        {"a percent sign", number("12%"), {}},
        {"an underscore", number("1_"), {}},
        {"a quote", number("'"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the filters of the case before, which would otherwise narrow this search too.
        n->btnClear_Click();
        c.set(n);
        n->btnFind_Click();
        EXPECT_EQ(listed(n), c.found);
        // The header row is there even when the search finds nothing.
        EXPECT_EQ(n->vsfgOrders->rowCells(0).first(), u"PO Number"_s);
    }
}

TEST_F(NavigatorTest, TheChosenRowShowsItsLinesWhateverTheSort)
{
    addOrders();
    frmPurchaseOrderNavigator* n = openNavigator();
    n->btnFind_Click();
    // The total is 25 + 17.48 = 42.48. The last cell is the weight, 10 x 0.5 + 4 x 0.25 = 6.
    EXPECT_EQ(n->vsfgOrders->rowCells(rowOf(n, 12)),
              (QStringList{u"12"_s, u"Mill One"_s, u"3/10/2026"_s, u""_s, u""_s, u""_s, u"Open"_s, u"42.48"_s,
                           u"Annex"_s, u""_s, u"6"_s}));
    EXPECT_EQ(n->vsfgOrders->colFormat(ordercol::Total), QString::fromUtf16(format::GridMoneyFormat));
    EXPECT_FALSE(n->vsfgOrders->isColHidden(ordercol::Total));

    // By date, latest first: 1203, 12, 112, 45. The third row is 112.
    n->vsfgOrders->sort(ordercol::PODate, Qt::DescendingOrder);
    ASSERT_EQ(listed(n), (QList<int>{1203, 12, 112, 45}));
    // Before the sort the third row was 1203. The title below naming 112 shows that the number is
    // read from the row as it stands, not from the order in which the search found it.
    n->vsfgOrders->setCurrentCell(3, ordercol::Status);
    EXPECT_EQ(n->Frame3->title(), u"PO 112 Line Items"_s);
    ASSERT_EQ(n->vsfgItems->rows(), 4);
    EXPECT_EQ(n->vsfgItems->rowCells(3).mid(0, 4), (QStringList{u"3"_s, u"Apple Linen"_s, u"AL-1"_s, u"5"_s}));

    choose(n, 12);
    EXPECT_EQ(n->Frame3->title(), u"PO 12 Line Items"_s);
    EXPECT_EQ(n->vsfgItems->rowCells(1),
              (QStringList{u"1"_s, u"Apple Linen"_s, u"AL-1"_s, u"10"_s, u"0"_s, u"2.5"_s, u"25"_s, u"0.5"_s,
                           u"5"_s, u""_s, u"rush"_s, u"5/1/2026"_s}));
    EXPECT_FALSE(n->vsfgItems->isColHidden(orderitemcol::PriceExt));

    // "Find" shows the lines of the first order found; "Clear" resets both.
    n->btnFind_Click();
    // A search makes its first row current by itself. The title is compared with whatever order
    // stands there, so this does not depend on the sort in force.
    EXPECT_EQ(n->vsfgOrders->row(), 1);
    EXPECT_EQ(n->Frame3->title(), u"PO %1 Line Items"_s.arg(listed(n).value(0)));
    // Vendor, tick and date are changed here so that Clear has something to put back.
    ASSERT_TRUE(n->cmbVendor->choose(u"Mill One"_s));
    n->chkPODate->setChecked(true);
    n->dtStartDate->setValue(QDate(2026, 2, 2));
    n->btnClear_Click();
    EXPECT_EQ(n->vsfgOrders->rows(), 0);
    EXPECT_EQ(n->Frame3->title(), u"Line Items"_s);
    EXPECT_EQ(n->cmbVendor->currentIndex(), -1);
    EXPECT_FALSE(n->chkPODate->isChecked());
    EXPECT_EQ(n->dtStartDate->value(), QDate(2026, 3, 15));
}

// After a sort every action takes the order its row shows. "Copy" opens one
// copy; the next double-click opens an order itself.
TEST_F(NavigatorTest, OpenCopyAndPrintActOnTheClickedOrder)
{
    addOrders();
    QStringList printed;
    // Stands in for the reports while this variable lives, so it is held to the end of the test.
    // Just the printing of an order is answered, by noting the call; the other entries stay empty.
    const handoff::Provided reports{purchasingReports,
                                    {.PrintPurchaseOrderReceipt = {},
                                     .PrintPurchaseOrder = [&](int po, int copies, bool preview, bool hidePrices) {
                                         printed << u"%1 x%2 %3 %4"_s.arg(po).arg(copies).arg(
                                             preview ? u"preview"_s : u"print"_s,
                                             hidePrices ? u"hidden"_s : u"priced"_s);
                                         return true;
                                     },
                                     .ShowOpenPOReport = {},
                                     .ShowVendorPurchasesReport = {},
                                     .ShowPurchasingReport = {}}};
    frmPurchaseOrderNavigator* n = openNavigator();
    n->btnFind_Click();
    // After this sort the first row is 112, where the search had put 12, so an action going by the
    // old rows would take the wrong order.
    n->vsfgOrders->sort(ordercol::Vendor, Qt::DescendingOrder); // 112 first
    ASSERT_EQ(listed(n).first(), 112);

    // Nothing chosen: nothing happens.
    n->btnPrint_Click();
    n->vsfgOrders_DblClick();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(ui::Workspace::find<frmPurchaseOrderEntry>(), nullptr);

    // Both buttons below act on this row and ask for one copy in preview; they differ in whether
    // the prices are hidden.
    n->vsfgOrders->setCurrentCell(1, ordercol::Status);
    n->btnPrint_Click();
    n->cmdPrintRed_Click();
    EXPECT_EQ(printed, (QStringList{u"112 x1 preview priced"_s, u"112 x1 preview hidden"_s}));

    n->vsfgOrders_DblClick();
    frmPurchaseOrderEntry* e = ui::Workspace::find<frmPurchaseOrderEntry>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->txtPONumber->text(), u"112"_s);

    choose(n, 45);
    n->btnCopy_Click();
    // The copy opens in the entry window already there and has no number yet, being a new order;
    // its one line is that of order 45.
    EXPECT_TRUE(e->txtPONumber->text().isEmpty());
    EXPECT_EQ(e->document().lines.size(), 1);
    EXPECT_EQ(e->vsfgItems->text(1, linecol::Item), u"Blue Twill"_s);
    // Once the copy is taken the flag is down again; if it stayed up, the next double-click would
    // copy an order instead of opening it.
    EXPECT_FALSE(AppState.PurchaseOrderCopyPending);

    // The copy is the clerk's new order: let go when asked.
    choose(n, 12);
    messages.answerDiscard(u"Save the new purchase order?"_s);
    n->vsfgOrders_DblClick();
    EXPECT_EQ(e->txtPONumber->text(), u"12"_s);
}

// Purchase order entry's closing runs the search again with the filters
// as they stand.
TEST_F(NavigatorTest, ClosingPurchaseOrderEntryRepeatsTheSearch)
{
    addOrders();
    frmPurchaseOrderNavigator* n = openNavigator();
    ASSERT_TRUE(n->cmbVendor->choose(u"Mill One"_s));
    n->btnFind_Click();
    choose(n, 45);
    ASSERT_EQ(n->vsfgItems->rows(), 2);

    n->btnNewPO_Click();
    frmPurchaseOrderEntry* e = ui::Workspace::find<frmPurchaseOrderEntry>();
    ASSERT_NE(e, nullptr);
    // Both orders are stored while the entry window is open. Only 300 is of the vendor still
    // chosen in the filter, so the repeated search should add 300 and not 301.
    addNumbered(300, u"Mill One"_s, u"Open"_s, QDate(2026, 3, 15), {{apple, 1}});
    addNumbered(301, u"O'Neil Mills"_s, u"Open"_s, QDate(2026, 3, 15), {{apple, 1}});
    e->btnExit_Click();
    settle();
    // The new order takes its place by number among those of its vendor, between 45 and 1203.
    EXPECT_EQ(listed(n), (QList<int>{12, 45, 300, 1203}));
    EXPECT_EQ(n->Frame3->title(), u"PO 12 Line Items"_s) << "the first order found is current";
}

TEST_F(NavigatorTest, WithoutItemEntryTheFiguresOfMoneyAndNewAreWithheld)
{
    addOrders();
    // Signs in again with two permissions alone, leaving out the one for item entry.
    signIn({QString::fromLatin1(perm::PurchaseOrderNavigator), QString::fromLatin1(perm::PurchaseOrderEntry)});
    frmPurchaseOrderNavigator* n = openNavigator();
    n->btnFind_Click();
    EXPECT_TRUE(n->vsfgOrders->isColHidden(ordercol::Total));
    choose(n, 12);
    EXPECT_TRUE(n->vsfgItems->isColHidden(orderitemcol::PriceEach));
    EXPECT_TRUE(n->vsfgItems->isColHidden(orderitemcol::PriceExt));
    // Only money is withheld; the weights of the lines can still be seen.
    EXPECT_FALSE(n->vsfgItems->isColHidden(orderitemcol::WeightEach));
    // No answer is queued, and the button is expected neither to ask nor to open anything.
    n->btnNewPO_Click(); // silent
    EXPECT_EQ(ui::Workspace::find<frmPurchaseOrderEntry>(), nullptr);
}

TEST_F(NavigatorTest, TheMenuRefusesAUserWithoutThePermission)
{
    // The plain clerk's permissions lack the navigator's, which SetUp had added.
    signIn(clerkPermissions());
    messages.answerOk(u"You do not have permission to view this screen."_s);
    EXPECT_EQ(openNavigator(), nullptr);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
}

} // namespace
