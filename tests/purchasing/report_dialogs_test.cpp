// The five purchasing report dialogs against a recording stand-in for the
// report procedures: their lists, their checks in order, and exactly what
// each passes on.
#include "DocumentLists.h"
#include "PurchasingFixture.h"
#include "ShownReport.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/HandOffs.h"
#include "purchasing/PurchasingReportDialogs.h"
#include "purchasing/rules/PurchaseOrderLists.h"
#include "reports/Sentinels.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Formats the dates in the recorded call lines and in the receipt entries worked out below;
// literal expectations such as 3/15/2026 are what pin the format itself.
QString day(const QDate& d) { return format::shortDate(d); }

// Each test opens a dialog by its menu item, fills its controls, calls its click handlers directly
// and compares `calls` with the whole list expected, so an extra, missing or reordered call fails
// as surely as a wrong value.
class ReportDialogsTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // The doubled quote stores the name O'Neil Mills. It sorts between Mill One and Other,
        // which lets a test tell list order from ticking order.
        db::exec(conn(), u"INSERT INTO Vendor (Name) VALUES ('O''Neil Mills')"_s);
        // An inactive location, which the open order dialog's list of locations is expected to
        // leave out.
        addLocation(conn(), u"Old Shed"_s, {{u"InActive"_s, 1}});
        // Enough for every menu item used here; tests of a refusal sign in again with fewer
        // permissions.
        signIn(clerkPermissions() << QString::fromLatin1(perm::PurchaseOrderNavigator)
                                  << QString::fromLatin1(perm::PurchasingReports));
        // The document dialogs offer nothing dated before this day; a date equal to it still
        // counts.
        AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
        // The recording procedures stand in `purchasingReports` for as long as this optional holds
        // a value.
        recording.emplace(purchasingReports, procedures());
    }

    void TearDown() override
    {
        // Withdrawn before the base fixture is torn down, because the procedures capture this
        // fixture. Resetting an optional that is already empty does nothing, so a test may have
        // done it earlier.
        recording.reset();
        PurchasingTest::TearDown();
    }

    // What each procedure was called with, one line a call.
    PurchasingReports procedures()
    {
        // Every procedure answers true, which the dialogs take as a report shown: four of them
        // then close, and the purchasing report stays open. Designated initialisers must keep the
        // order in which PurchasingReports declares its members.
        return {
            .PrintPurchaseOrderReceipt =
                [this](int po, const QDate& date, int count, bool preview) {
                    calls << u"receipt %1 %2 #%3 %4"_s.arg(po).arg(day(date)).arg(count).arg(shown(preview));
                    return true;
                },
            .PrintPurchaseOrder =
                [this](int po, int copies, bool preview, bool hidePrices) {
                    // Each arg() fills the lowest place marker left, so after the order and the
                    // copies the last pair lands in %3 and %4: order 45, redacted, gives "order 45
                    // x1 preview hidden".
                    calls << u"order %1 x%2 %3 %4"_s.arg(po).arg(copies).arg(shown(preview),
                                                                             hidePrices ? u"hidden"_s : u"priced"_s);
                    return true;
                },
            .ShowOpenPOReport =
                [this](const QStringList& vendors, const QString& location) {
                    // The brackets keep an empty vendor list visible, as "open [] **All
                    // Locations**". Both texts go in with one arg() call, so a percent sign in a
                    // name would not be taken for a place marker.
                    calls << u"open [%1] %2"_s.arg(vendors.join(u", "_s), location);
                    return true;
                },
            .ShowVendorPurchasesReport =
                [this](const QString& vendor, const QDate& from, const QDate& to, bool detail) {
                    calls << u"vendor %1 %2-%3 %4"_s.arg(vendor, day(from), day(to),
                                                          detail ? u"detail"_s : u"summary"_s);
                    return true;
                },
            .ShowPurchasingReport =
                [this](const QString& vendor, const QDate& from, const QDate& to, bool details, bool byReceipt) {
                    calls << u"purchasing %1 %2-%3 %4 %5"_s.arg(vendor, day(from), day(to),
                                                                  details ? u"details"_s : u"summary"_s,
                                                                  byReceipt ? u"by receipt"_s : u"by order"_s);
                    return true;
                },
        };
    }
    static QString shown(bool preview) { return preview ? u"preview"_s : u"print"_s; }

    // Goes through the menu command, so the item's own permission check runs too. The result is
    // null when no window of type F is open, as after a refusal.
    template <typename F>
    F* chooseItem(const QString& item)
    {
        shell::chooseMenuItem(item);
        return ui::Workspace::find<F>();
    }

    // Runs the pending deferred deletions, then counts the dialog as closed if it was destroyed or
    // is unloaded. The pointer must still be alive on entry, and after a true result it may
    // dangle, so callers fetch the dialog again before using it.
    static bool closed(QWidget* dialog)
    {
        const QPointer<QWidget> watched(dialog);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watched.isNull() || static_cast<ui::Form*>(dialog)->isUnloaded();
    }

    // An order of Mill One with a chosen number and date, the two values that decide its place in
    // the lists and whether the access date shuts it out.
    void addNumbered(int po, const QDate& date)
    {
        addPurchaseOrder(conn(), u"Annex"_s, {{apple, 10}, {twill, 5}},
                         {{u"PO"_s, po}, {u"Vendor"_s, u"Mill One"_s}, {u"PODate"_s, date}});
    }

    static QStringList entries(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }

    // Declared before `recording`, so it is destroyed after it and outlives the procedures that
    // append to it.
    QStringList calls;
    std::optional<handoff::Provided<PurchasingReports>> recording;
};

TEST_F(ReportDialogsTest, TheReceiptListHoldsOneEntryPerReceiptSinceTheAccessDate)
{
    // The higher number goes in first, so the expected order cannot come from insertion. Order 12
    // itself predates the access date, yet its later receipts are listed: the receipt's date
    // decides.
    addNumbered(45, QDate(2026, 1, 5));
    addNumbered(12, QDate(2025, 12, 1));
    addReceipt(conn(), 12, 1, 4, QDate(2025, 12, 20)); // before the access date
    addReceipt(conn(), 45, 1, 4, QDate(2026, 2, 1));
    addReceipt(conn(), 12, 1, 4, QDate(2026, 3, 15), 2);
    // This row and the next are two lines of one receipt, the same order, day and number, and give
    // the single entry "12  -  3/15/2026  -  1". The receipt numbered 2 was stored before them but
    // is listed after.
    addReceipt(conn(), 12, 1, 3, QDate(2026, 3, 15), 1);
    addReceipt(conn(), 12, 2, 5, QDate(2026, 3, 15), 1);

    auto* d = chooseItem<frmPurchaseOrderReceiptPrint>(u"POReceiptReport"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), u"Print Purchase Order Receipt"_s);
    EXPECT_EQ(entries(d->cmbOrder),
              (QStringList{u"12  -  3/15/2026  -  1"_s, u"12  -  3/15/2026  -  2"_s, u"45  -  2/1/2026  -  1"_s}));
    EXPECT_EQ(d->cmbOrder->currentIndex(), -1);

    messages.answerOk(u"You must select a Purchase Order Receipt."_s);
    d->btnOK_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_FALSE(closed(d));

    // The second entry, receipt 2 of that day, so the day's number has to reach the procedure as
    // well as the order and date.
    d->cmbOrder->chooseIndex(1);
    d->btnOK_Click();
    EXPECT_EQ(calls, QStringList{u"receipt 12 3/15/2026 #2 preview"_s});
    EXPECT_TRUE(closed(d));
}

// More orders and receipts than a few screens hold, some dated before the
// access date among them (each receipt of two lines): each dialog reads
// them a screen at a time, finds a number typed beyond its first screen,
// and shows the one chosen.
TEST_F(ReportDialogsTest, EachDocumentDialogReadsAScreenAtATimeAndShowsTheOneTyped)
{
    // The last parameter is how many numbers to select from, and so how many orders to insert.
    const QString orders = u"INSERT INTO PurchaseOrder (Vendor, PODate) SELECT 'Mill One', ? FROM "_s + numbersBelow();
    db::exec(conn(), orders, {QDate(2026, 2, 1), 120});
    db::exec(conn(), orders, {QDate(2025, 12, 31), 40});
    db::exec(conn(), orders, {QDate(2026, 1, 1), 120});
    const QString receipts = u"INSERT INTO PurchaseOrderReceiptHistory (PO, ReceiptDate, PODateCount, ItemNumber, "
                             "Received) SELECT 1000 + n / 2, ?, ?, 1 + n % 2, 0 FROM "_s
                             + numbersBelow();
    db::exec(conn(), receipts, {QDate(2026, 2, 1), 1, 2 * 150});
    db::exec(conn(), receipts, {QDate(2025, 12, 31), 1, 2 * 150});
    // Falls on the access date itself, so these 100 receipts belong in the list with the 150 of
    // February; the 150 of December 31 do not.
    db::exec(conn(), receipts, {QDate(2026, 1, 1), 2, 2 * 100});

    // What each offers, worked out here: the orders from the access date
    // on by number; the receipts by order, day and number of the day.
    const QDate from = AppState.CurrentUserAccessDate;
    const QList<core::ListEntry> allOrders =
        numbersFrom(conn(), u"PurchaseOrder"_s, u"PO"_s, u"PODate"_s, from, false);
    QList<std::tuple<int, QDate, int>> held;
    {
        // Every row is read and the date tested here rather than in SQL, so the expectation does
        // not lean on a query like the dialog's own.
        db::Query q(conn(), u"SELECT PO, ReceiptDate, PODateCount FROM PurchaseOrderReceiptHistory"_s);
        q.exec();
        while (q.next())
            if (const QDate day = db::toDate(q.value(1)); day >= from)
                held << std::tuple{q.value(0).toInt(), day, q.value(2).toInt()};
    }
    // Tuples compare by order, then date, then number of the day. std::unique drops only
    // neighbouring duplicates, so the sort must come first; the two rows of each receipt then
    // become one entry.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    QList<core::ListEntry> allReceipts;
    for (const auto& [po, date, count] : held)
        allReceipts.append({u"%1  -  %2  -  %3"_s.arg(po).arg(day(date)).arg(count),
                            QVariant::fromValue(PurchaseOrderReceipt{po, date, count})});

    const struct {
        const char* item;
        std::function<ui::ComboBox*()> open;
        QList<core::ListEntry> all;
        std::function<QString(const QVariant&)> shown; // the call OK makes for the chosen key
    } cases[] = {
        {"POReport",
         [this] {
             // A dialog still open is unloaded first, so that choosing the item starts a new one
             // whose list has not been read yet.
             if (auto* d = ui::Workspace::find<frmPurchaseOrderReport>())
                 d->unload();
             return chooseItem<frmPurchaseOrderReport>(u"POReport"_s)->cmbPO;
         },
         allOrders, [](const QVariant& po) { return u"order %1 x1 preview priced"_s.arg(po.toInt()); }},
        {"POReceiptReport",
         [this] {
             if (auto* d = ui::Workspace::find<frmPurchaseOrderReceiptPrint>())
                 d->unload();
             return chooseItem<frmPurchaseOrderReceiptPrint>(u"POReceiptReport"_s)->cmbOrder;
         },
         allReceipts,
         [](const QVariant& key) {
             const auto r = key.value<PurchaseOrderReceipt>();
             return u"receipt %1 %2 #%3 preview"_s.arg(r.PO).arg(day(r.ReceiptDate)).arg(r.PODateCount);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item);
        calls.clear();
        const auto open = [&] {
            // Destroys dialogs closed earlier before the case looks for one to unload.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return k.open();
        };
        ui::ComboBox* list = expectReadAScreenAtATime(open, k.all, 130);
        // Taken before OK, because OK closes the dialog and the list goes with it.
        const QVariant typed = list->chosenKey();
        // Works for both dialogs through their common base, provided the list is a direct child of
        // the dialog; otherwise the cast gives null.
        qobject_cast<ui::ReportDialog*>(list->parentWidget())->btnOK_Click();
        EXPECT_EQ(calls, QStringList{k.shown(typed)});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReportDialogsTest, ThePurchaseOrderDocumentIsShownRedactedOrNot)
{
    addNumbered(45, QDate(2026, 1, 5));
    addNumbered(12, QDate(2026, 3, 10));
    // Dated before the access date, so 7 is missing from the list although it would sort first.
    addNumbered(7, QDate(2025, 12, 1));
    auto* d = chooseItem<frmPurchaseOrderReport>(u"POReport"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(entries(d->cmbPO), (QStringList{u"12"_s, u"45"_s}));

    messages.answerOk(u"You must select a Purchase Order."_s);
    d->btnOK_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    ASSERT_TRUE(d->cmbPO->choose(u"45"_s));
    d->chkRedacted->setChecked(true);
    d->btnOK_Click();
    EXPECT_TRUE(closed(d));

    d = chooseItem<frmPurchaseOrderReport>(u"POReport"_s);
    // A new dialog starts unredacted; the tick from the previous one is not carried over.
    EXPECT_FALSE(d->chkRedacted->isChecked());
    ASSERT_TRUE(d->cmbPO->choose(u"12"_s));
    d->btnOK_Click();
    EXPECT_EQ(calls, (QStringList{u"order 45 x1 preview hidden"_s, u"order 12 x1 preview priced"_s}));
}

TEST_F(ReportDialogsTest, TheOpenOrderListingTakesTheTickedVendorsInListOrder)
{
    auto* d = chooseItem<frmOpenPOReport>(u"mnuOpenPOReport"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lstVendor->count(), 3);
    EXPECT_EQ(entries(d->cmbLocation), (QStringList{u"**All Locations**"_s, u"Annex"_s, u"VQP - MS"_s}));
    EXPECT_EQ(d->cmbLocation->currentText(), reports::sentinel::AllLocations);
    // No vendor ticked is not refused: the procedure gets an empty list.
    d->btnOK_Click();
    EXPECT_TRUE(closed(d));

    d = chooseItem<frmOpenPOReport>(u"mnuOpenPOReport"_s);
    d->btnSelectAllCustomer_Click();
    // Were the ticks not cleared here, Other would turn up in the second call.
    d->btnSelectNoneCustomer_Click();
    // Ticked in reverse, while the call expected below names Mill One first.
    d->lstVendor->setTicked(d->lstVendor->indexOfText(u"O'Neil Mills"_s), true);
    d->lstVendor->setTicked(d->lstVendor->indexOfText(u"Mill One"_s), true);
    ASSERT_TRUE(d->cmbLocation->choose(u"Annex"_s));
    d->btnOK_Click();

    d = chooseItem<frmOpenPOReport>(u"mnuOpenPOReport"_s);
    d->btnSelectAllCustomer_Click();
    d->btnOK_Click();
    EXPECT_EQ(calls, (QStringList{u"open [] **All Locations**"_s, u"open [Mill One, O'Neil Mills] Annex"_s,
                                  u"open [Mill One, O'Neil Mills, Other] **All Locations**"_s}));
}

TEST_F(ReportDialogsTest, PurchasesByVendorTestsItsPermissionAtOk)
{
    signIn(clerkPermissions());
    auto* d = chooseItem<frmVendorPurchaseReport>(u"mnuPurchasesByVendor"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cmbVendor->currentText(), reports::sentinel::AllVendors);
    // The three vendors and the entry for all of them.
    EXPECT_EQ(d->cmbVendor->count(), 4);
    messages.answerOk(u"You do not have permission to run this report."_s);
    d->btnOK_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_FALSE(closed(d));
    EXPECT_TRUE(calls.isEmpty());

    // The dialog refused above is still open, and the same OK now succeeds: the permission is
    // tested at each press, not once at opening.
    signIn({QString::fromLatin1(perm::PurchasingReports)});
    d->btnOK_Click();
    EXPECT_TRUE(closed(d));
    d = chooseItem<frmVendorPurchaseReport>(u"mnuPurchasesByVendor"_s);
    ASSERT_TRUE(d->cmbVendor->choose(u"O'Neil Mills"_s));
    // Only the start is changed; the first call shows that both dates begin at 3/15/2026.
    d->dtStart->setValue(QDate(2026, 3, 1));
    d->chkDetail->setChecked(true);
    d->btnOK_Click();
    EXPECT_EQ(calls, (QStringList{u"vendor **All Vendors** 3/15/2026-3/15/2026 summary"_s,
                                  u"vendor O'Neil Mills 3/1/2026-3/15/2026 detail"_s}));
}

// The permission before the vendor; the dialog stays open for the next report.
TEST_F(ReportDialogsTest, ThePurchasingReportAsksPermissionThenAVendorAndStaysOpen)
{
    signIn(clerkPermissions());
    auto* d = chooseItem<frmPurchasingReport>(u"mnuPurchasingReport"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cmbVendor->currentIndex(), -1);
    EXPECT_TRUE(d->optReceiptDate->isChecked());
    // No vendor is chosen either, but only the permission message is expected, which fixes the
    // order of the two checks.
    messages.answerOk(u"You do not have permission to run this report."_s);
    d->btnOK_Click();

    // The navigator permission alone is enough for this report, unlike purchases by vendor, which
    // is run above with PurchasingReports.
    signIn({QString::fromLatin1(perm::PurchaseOrderNavigator)});
    messages.answerOk(u"You must select a vendor"_s);
    d->btnOK_Click();
    EXPECT_EQ(messages.last().title, u"No Vendor Selected"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_TRUE(calls.isEmpty());

    ASSERT_TRUE(d->cmbVendor->choose(u"Mill One"_s));
    d->dtStart->setValue(QDate(2026, 3, 1));
    d->btnOK_Click();
    EXPECT_FALSE(closed(d));
    // Choosing the order date unchecks the receipt date, turning "by receipt" into "by order".
    // Vendor and start date stay from the first run.
    d->optPODate->setChecked(true);
    d->chkDetails->setChecked(true);
    d->btnOK_Click();
    EXPECT_EQ(calls, (QStringList{u"purchasing Mill One 3/1/2026-3/15/2026 summary by receipt"_s,
                                  u"purchasing Mill One 3/1/2026-3/15/2026 details by order"_s}));
    d->btnCancel_Click();
    EXPECT_TRUE(closed(d));
}

TEST_F(ReportDialogsTest, TheDocumentAndOpenOrderItemsNeedThePurchaseOrderNavigatorPermission)
{
    signIn(clerkPermissions());
    for (const QString& item : {u"POReport"_s, u"POReceiptReport"_s, u"mnuOpenPOReport"_s}) {
        SCOPED_TRACE(item.toStdString());
        messages.answerOk(u"You do not have permission to view this screen."_s);
        shell::chooseMenuItem(item);
        // The refusal queued for this item was used up, so each item is shown to refuse by itself.
        EXPECT_EQ(messages.pending(), 0);
    }
    EXPECT_EQ(ui::Workspace::find<frmPurchaseOrderReport>(), nullptr);
    EXPECT_EQ(ui::Workspace::find<frmPurchaseOrderReceiptPrint>(), nullptr);
    EXPECT_EQ(ui::Workspace::find<frmOpenPOReport>(), nullptr);
}

// As wired: the reports library's document. A refusal inside the
// procedure leaves the dialog open with its choice, as a failure does.
TEST_F(ReportDialogsTest, TheWiredDocumentIsShownOrRefusedByTheReportsLibrary)
{
    // Gives `purchasingReports` back its wired procedures; `calls` records nothing from here on.
    recording.reset();
    addNumbered(45, QDate(2026, 1, 5));
    auto* d = chooseItem<frmPurchaseOrderReport>(u"POReport"_s);
    ASSERT_TRUE(d->cmbPO->choose(u"45"_s));
    // SetUp's permissions open the dialog but lack PurchaseOrderReport, so this refusal comes from
    // the procedure and not from the menu.
    messages.answerOk(u"You do not have permission to view this report."_s);
    d->btnOK_Click();
    EXPECT_FALSE(closed(d));
    EXPECT_EQ(shownReport(), nullptr);

    signIn({QString::fromLatin1(perm::PurchaseOrderNavigator), QString::fromLatin1(perm::PurchaseOrderReport)});
    // Order 45 is not chosen again: the dialog kept it through the refusal.
    d->btnOK_Click();
    EXPECT_TRUE(closed(d));
    EXPECT_NE(shownReport(), nullptr);
}

} // namespace
