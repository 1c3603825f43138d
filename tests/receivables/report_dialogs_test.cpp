// The six receivables report dialogs against a recording stand-in for the
// report procedures: their lists and defaults, the permission at OK, and
// exactly what each passes on.
#include "DocumentLists.h"
#include "ReceivablesFixture.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "receivables/ReceivablesReportDialogs.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace receivables;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Adds what the six dialogs need on top of the base fixture: customer types, a vendor, an active
// and an inactive sales rep, and a fixed access date. The tests open each dialog through its menu
// item and compare the base's reportCalls with the exact text expected.
class ReceivablesDialogsTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        db::exec(conn(), u"INSERT INTO CustomerType (Name) VALUES ('RETAIL'), ('CONTRACT')"_s);
        db::exec(conn(), u"INSERT INTO Vendor (Name) VALUES ('Mill One')"_s);
        rita = addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
        // Inactive on purpose: the sales rep list must leave this name out.
        addUser(conn(), u"Old Rep"_s, {}, u"Sales Rep"_s, {{u"Inactive"_s, 1}});
        // Fixes the lower limit for the invoice list: an invoice of 12/31/2025 is left out and one
        // of 1/1/2026 is kept.
        AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
    }

    // Goes through the menu command, then takes the subwindow that is active afterwards, so it
    // relies on a new dialog becoming the active one. Gives null when no subwindow is active or
    // its widget is not a report dialog.
    static ui::ReportDialog* choose(const QString& item)
    {
        shell::chooseMenuItem(item);
        QMdiSubWindow* sub = ui::Workspace::area()->activeSubWindow();
        return sub ? qobject_cast<ui::ReportDialog*>(sub->widget()) : nullptr;
    }
    // The dialog must still exist on entry, because the watch is set before pending deletions run.
    // If they destroy it, the null test ends the expression before d is touched; otherwise the
    // dialog's own unloaded flag decides.
    static bool closed(ui::ReportDialog* d)
    {
        const QPointer<ui::ReportDialog> watched(d);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watched.isNull() || d->isUnloaded();
    }
    // Keeps the display order, so comparing the result with a list checks the sorting as well as
    // the contents.
    static QStringList entries(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }

    // The id of Rita Rep, which the by-rep report must receive in place of her name.
    int rita = 0;
};

// Each dialog on its menu item, left at its defaults: the refusal at OK
// keeps it open with its choices; granted, it calls its report and closes.
TEST_F(ReceivablesDialogsTest, EachDialogRunsItsReportWithItsDefaultsOnceItsPermissionIsHeld)
{
    // Entered before any dialog opens, so that the invoice list can offer it.
    const int latest = invoice(u"Bolt & Co"_s, 70);
    struct Case {
        const char* item;
        const char* window;
        const char* caption;
        const char* permission;
        // Empty where the defaults are enough. Only the invoice dialog needs a choice, since it
        // opens with no invoice selected.
        std::function<void(ui::ReportDialog*)> choose; // beyond the defaults
        QString call;
    };
    // Expected texts at the defaults: both ends of a date range are the test's today, 3/15/2026,
    // and "rep 0" stands for all sales reps. The two open invoices dialogs share one permission.
    const std::vector<Case> cases = {
        {"Invoice", "frmInvoiceReport", "Invoice Report", perm::InvoiceReport,
         [&](ui::ReportDialog* d) { static_cast<frmInvoiceReport*>(d)->cmbInvoice->chooseKey(latest); },
         u"invoice %1 preview x1"_s.arg(latest)},
        {"OpenInvoices", "frmOpenInvoicesReport", "Open Invoices Report", perm::OpenInvoicesReport, nullptr,
         u"open invoices 3/15/2026 **All Types**"_s},
        {"mnuOpenInvoicesByRep", "frmOpenInvoicesByRepReport", "Open Invoices By Rep Report",
         perm::OpenInvoicesReport, nullptr, u"open invoices by rep 3/15/2026 **All Types** rep 0"_s},
        {"Statements", "frmCustomerStatementReport", "Customer Statements", perm::CustomerStatementReport, nullptr,
         u"statements **All Customers** 3/15/2026-3/15/2026 without zero"_s},
        {"CustomerPayments", "frmCustomerPaymentsReport", "Customer Payments Report", perm::CustomerPaymentsReport,
         nullptr, u"payments 3/15/2026-3/15/2026"_s},
        {"SalesReturns", "frmSalesReturnRpt", "Sales Return Report", perm::SalesReturnReport, nullptr,
         u"returns **All Customers** **All Vendors** 3/15/2026-3/15/2026"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        reportCalls.clear();
        messages.clear();
        // Signed in with no permissions: the dialog must still open, since the permission is asked
        // for at OK.
        signIn({});
        ui::ReportDialog* d = choose(QString::fromLatin1(k.item));
        ASSERT_NE(d, nullptr) << "opened without a permission test";
        EXPECT_EQ(d->objectName(), QString::fromLatin1(k.window));
        EXPECT_EQ(d->windowTitle(), QString::fromLatin1(k.caption));
        if (k.choose)
            k.choose(d);
        // The answer is queued before the click, because the message comes up while btnOK_Click is
        // still running.
        messages.answerOk(u"You do not have permission to run this report."_s);
        d->btnOK_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
        EXPECT_FALSE(closed(d));
        EXPECT_TRUE(reportCalls.isEmpty());

        // The same dialog is clicked again after the new sign-in, which shows that the permission
        // is read at each OK and not remembered from the opening.
        signIn({QString::fromLatin1(k.permission)});
        d->btnOK_Click();
        // Comparing the whole list also proves that the report ran once and that the refused click
        // added nothing.
        EXPECT_EQ(reportCalls, QStringList{k.call});
        EXPECT_TRUE(closed(d));
    }
}

// Runs three dialogs in turn and lets their calls pile up in reportCalls, so one comparison at the
// end checks both the arguments and the order.
TEST_F(ReceivablesDialogsTest, TheChoicesGoAsTheyAreChosen)
{
    signIn({QString::fromLatin1(perm::OpenInvoicesReport), QString::fromLatin1(perm::CustomerStatementReport),
            QString::fromLatin1(perm::SalesReturnReport), QString::fromLatin1(perm::CustomerPaymentsReport)});

    auto* byRep = static_cast<frmOpenInvoicesByRepReport*>(choose(u"mnuOpenInvoicesByRep"_s));
    const QStringList reps = entries(byRep->cmbSalesRep);
    EXPECT_EQ(reps.first(), u"**All Sales Reps**"_s);
    EXPECT_TRUE(reps.contains(u"Rita Rep"_s));
    EXPECT_FALSE(reps.contains(u"Old Rep"_s)) << "the inactive rep is not listed";
    // Set-up inserts RETAIL before CONTRACT, so this order shows that the list is sorted by name,
    // with the entry for all types on top.
    EXPECT_EQ(entries(byRep->cmbType), (QStringList{u"**All Types**"_s, u"CONTRACT"_s, u"RETAIL"_s}));
    ASSERT_TRUE(byRep->cmbSalesRep->choose(u"Rita Rep"_s));
    ASSERT_TRUE(byRep->cmbType->choose(u"RETAIL"_s));
    byRep->dtStart->setValue(QDate(2026, 2, 28));
    byRep->btnOK_Click();

    auto* statements = static_cast<frmCustomerStatementReport*>(choose(u"Statements"_s));
    ASSERT_TRUE(statements->cmbCustomer->choose(u"O'Hara Drapery"_s));
    statements->dtStart->setValue(QDate(2025, 6, 1)); // before the access date: the report raises it
    statements->chkZeroBalance->setChecked(true);
    statements->btnOK_Click();

    auto* returns = static_cast<frmSalesReturnRpt*>(choose(u"SalesReturns"_s));
    ASSERT_TRUE(returns->cmbVendor->choose(u"Mill One"_s));
    returns->dtStart->setValue(QDate(2026, 3, 20)); // after the end: passed on unchecked
    returns->btnOK_Click();

    // The rep goes as an id, while type, customer and vendor go as their names. The dates arrive
    // as chosen, even where the start, 3/20/2026, lies after the end, 3/15/2026.
    EXPECT_EQ(reportCalls, (QStringList{u"open invoices by rep 2/28/2026 RETAIL rep %1"_s.arg(rita),
                                        u"statements O'Hara Drapery 6/1/2025-3/15/2026 with zero"_s,
                                        u"returns **All Customers** Mill One 3/20/2026-3/15/2026"_s}));

    // Reopened: the defaults again.
    statements = static_cast<frmCustomerStatementReport*>(choose(u"Statements"_s));
    // The earlier statements dialog closed with O'Hara Drapery, the box checked and 6/1/2025, so
    // anything carried over between openings would show here.
    EXPECT_EQ(statements->cmbCustomer->currentText(), u"**All Customers**"_s);
    EXPECT_FALSE(statements->chkZeroBalance->isChecked());
    EXPECT_EQ(statements->dtStart->value(), core::Clock::today());
}

// Works by key events instead of setValue, so that the date fields' own handling of typing, Tab
// and Enter is what gets tested.
TEST_F(ReceivablesDialogsTest, TheStatementDatesAreTakenAsTyped)
{
    signIn({QString::fromLatin1(perm::CustomerStatementReport)});
    auto* statements = static_cast<frmCustomerStatementReport*>(choose(u"Statements"_s));
    ASSERT_TRUE(statements);
    // Starting one field earlier lets Tab bring the focus into the start date as it would for a
    // user.
    statements->cmbCustomer->setFocus();
    QApplication::processEvents();
    // Each was once taken in part: 12/01/2026 and 1/15/2026, the months kept.
    QTest::keyClick(statements->cmbCustomer, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(statements->dtStart->hasFocus());
    QTest::keyClicks(statements->dtStart, u"01/01/2026"_s);
    QTest::keyClick(statements->dtStart, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(statements->dtEnd->hasFocus());
    // Leaving the field rewrites 01/01/2026 without its leading zeros.
    EXPECT_EQ(statements->dtStart->text(), u"1/1/2026"_s);
    // Well formed but not in the calendar, as February 2026 has 28 days.
    QTest::keyClicks(statements->dtEnd, u"2/30/2026"_s);
    messages.answerOk(u"End Date must be a date, such as 3/15/2026."_s);
    QTest::keyClick(statements->dtEnd, Qt::Key_Return);
    EXPECT_TRUE(reportCalls.isEmpty()) << "Enter on a refused date runs no report";
    // Selects the refused text, so that the next date replaces it and is not added to it.
    QTest::keyClick(statements->dtEnd, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(statements->dtEnd, u"3/15/2026"_s);
    QTest::keyClick(statements->dtEnd, Qt::Key_Return);
    EXPECT_EQ(reportCalls, QStringList{u"statements **All Customers** 1/1/2026-3/15/2026 without zero"_s});
    // Nothing left waiting means that the queued answer was used, so the refusal really was shown.
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(ReceivablesDialogsTest, TheInvoiceDialogOffersInvoicesSinceTheAccessDateAndNeedsOne)
{
    // One day before the access date, so it must be missing from the list below.
    invoice(u"Bolt & Co"_s, 10, {{u"InvoiceDate"_s, QDate(2025, 12, 31)}});
    const int first = invoice(u"Bolt & Co"_s, 20, {{u"InvoiceDate"_s, QDate(2026, 1, 1)}});
    const int second = invoice(u"O'Hara Drapery"_s, 30);
    auto* d = static_cast<frmInvoiceReport*>(choose(u"Invoice"_s));
    // Highest number first. The invoice dated on the access date itself is included.
    EXPECT_EQ(entries(d->cmbInvoice), (QStringList{QString::number(second), QString::number(first)}));
    EXPECT_EQ(d->cmbInvoice->currentIndex(), -1);
    messages.answerOk(u"You must select an Invoice."_s);
    d->btnOK_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_FALSE(closed(d));
    EXPECT_TRUE(reportCalls.isEmpty());
}

// More invoices than a few screens hold, some dated before the access date
// among them: the dialog reads them a screen at a time, finds a number
// typed beyond its first screen, and shows the invoice chosen.
TEST_F(ReceivablesDialogsTest, TheInvoiceDialogReadsItsInvoicesAScreenAtATimeAndShowsTheOneTyped)
{
    signIn({QString::fromLatin1(perm::InvoiceReport)});
    const QString many = u"INSERT INTO Invoice (Customer, InvoiceDate) SELECT 'Bolt & Co', ? FROM "_s + numbersBelow();
    // The 40 invoices dated before the access date get their numbers between two batches of 120,
    // so reading by screens has to pass over a gap. Of these 280 rows, 240 belong in the list.
    db::exec(conn(), many, {QDate(2026, 2, 1), 120});
    db::exec(conn(), many, {QDate(2025, 12, 31), 40});
    db::exec(conn(), many, {QDate(2026, 1, 1), 120});
    const QList<core::ListEntry> all =
        numbersFrom(conn(), u"Invoice"_s, u"ID"_s, u"InvoiceDate"_s, AppState.CurrentUserAccessDate, true);

    frmInvoiceReport* d = nullptr;
    // Unloads the previous dialog and runs its deletion before opening the next, so each call
    // starts with a fresh list. Because d is captured by reference, it ends up as the dialog
    // opened last, the one whose OK is clicked below.
    const auto open = [&] {
        if (d)
            d->unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d = static_cast<frmInvoiceReport*>(choose(u"Invoice"_s));
        return d->cmbInvoice;
    };
    // The helper returns the combo box with its invoice chosen. The key is read before OK, which
    // closes the dialog.
    const int typed = expectReadAScreenAtATime(open, all, 130)->chosenKey().toInt();
    d->btnOK_Click();
    EXPECT_EQ(reportCalls, QStringList{u"invoice %1 preview x1"_s.arg(typed)});
}

} // namespace
