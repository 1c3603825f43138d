// The shipping document dialogs: the packing slip and bill of lading of one
// chosen shipment, and Print Selection for the shipments selected in the
// navigator.
#include "CapturedPrints.h"
#include "DocumentLists.h"
#include "NavigatorFixture.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shipping/ShippingReportDialogs.h"
#include "shipping/frmShipPrint.h"
#include "shipping/frmShipmentNavigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

// Works the print windows through their click handlers and reads the outcome from printed, where
// the fixture's doubles note their calls.
class DocumentsTest : public NavigatorTest {
protected:
    // The navigator searched with no filter, these shipments selected, and
    // Print Selection opened from it.
    frmShipPrint* printSelection(std::initializer_list<int> selected)
    {
        openNavigator();
        // Find fills the list, so it has to come before select, which fails on a shipment that is
        // not listed.
        nav->btnFind_Click();
        select(selected);
        nav->btnPrint_Click();
        return ui::Workspace::find<frmShipPrint>();
    }
};

// Takes each dialog through two refusals and then a successful OK, and reopens it for Print and
// for Preview. The order matters: the permission is missing while a shipment is chosen, and the
// shipment is missing once the permission is there, so a refusal has a single cause.
TEST_F(DocumentsTest, EachPickDialogOffersShipmentsFromTheAccessDateAndTestsItsPermissionAtOk)
{
    // Turns up as the copies of the packing slip, "PackingSlip %1 preview 3", while the bill of
    // lading keeps to one copy.
    shell::AppState.PackingSlipPrintQty = 3;
    struct Case {
        const char* menuItem;
        const char* permission;
        // The two dialogs are classes of their own, so they are found by type and handed on as
        // their common base. The list function casts back to reach cmbShipment.
        std::function<ui::ReportDialog*()> find;
        std::function<ui::ComboBox*(ui::ReportDialog*)> list;
        QString printed;   // by OK, the default button; with %1 the shipment chosen
        QString sent;      // by Print
        QString previewed; // by Preview
    };
    // OK differs between the two: it previews the packing slip but prints the bill of lading.
    // Print and Preview mean the same in both.
    const Case cases[] = {
        {"PackingSlip", perm::PackingSlipReport, [] { return ui::Workspace::find<frmPackingSlipRpt>(); },
         [](ui::ReportDialog* d) { return static_cast<ShipmentDocumentDialog*>(d)->cmbShipment; },
         u"PackingSlip %1 preview 3"_s, u"PackingSlip %1 print 3"_s, u"PackingSlip %1 preview 3"_s},
        {"BOL", perm::BillOfLadingReport, [] { return ui::Workspace::find<frmBOLRpt>(); },
         [](ui::ReportDialog* d) { return static_cast<ShipmentDocumentDialog*>(d)->cmbShipment; },
         u"BillOfLading %1 print 1"_s, u"BillOfLading %1 print 1"_s, u"BillOfLading %1 preview 1"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.menuItem);
        printed.clear();
        // The menu opens the dialog without a permission test.
        signIn({QString::fromLatin1(perm::ShipmentNavigator)});
        shell::chooseMenuItem(QString::fromLatin1(k.menuItem));
        ui::ReportDialog* d = k.find();
        ASSERT_NE(d, nullptr);
        ui::ComboBox* list = k.list(d);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        // Highest first; s4, shipped before the access date, is not offered.
        EXPECT_EQ(entries, (QStringList{QString::number(s5), QString::number(s3), QString::number(s2),
                                        QString::number(s1)}));
        // Nothing is chosen beforehand, so OK cannot print a shipment the user did not pick.
        EXPECT_EQ(list->currentIndex(), -1);

        list->chooseKey(s2);
        // The answer is set up before the click, because the message comes up while the click is
        // being handled.
        messages.answerOk(u"You do not have permission to run this report."_s);
        d->btnOK_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
        EXPECT_EQ(list->currentText(), QString::number(s2)); // kept for another try

        // Signing in again with the dialog still open is enough, as the permission is looked up
        // when OK is pressed and not kept from the opening.
        signIn({QString::fromLatin1(k.permission)});
        list->chooseIndex(-1);
        messages.answerOk(u"You must select a Shipment."_s);
        d->btnOK_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
        // Neither refusal has closed the dialog or printed anything.
        EXPECT_FALSE(d->isUnloaded());
        EXPECT_TRUE(printed.isEmpty());

        list->chooseKey(s2);
        d->btnOK_Click();
        EXPECT_TRUE(d->isUnloaded());
        EXPECT_EQ(printed, QStringList{k.printed.arg(s2)});
        // Destroys the unloaded dialog now, so that the next find returns the newly opened one.
        // From here on d is stale until it is assigned again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Print sends the document, Preview shows it, whichever OK did.
        for (const auto& [button, call] : {std::pair{&ui::ReportDialog::btnPrint_Click, k.sent},
                                           std::pair{&ui::ReportDialog::btnPreview_Click, k.previewed}}) {
            // Both buttons close the dialog, so it is opened afresh for each of them.
            shell::chooseMenuItem(QString::fromLatin1(k.menuItem));
            d = k.find();
            ASSERT_NE(d, nullptr);
            k.list(d)->chooseKey(s2);
            (d->*button)();
            EXPECT_TRUE(d->isUnloaded());
            // The last entry, because the call made by OK is still in the list.
            EXPECT_EQ(printed.last(), call.arg(s2));
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// More shipments than a few screens hold, some shipped before the access
// date among them: each dialog reads them a screen at a time, finds a
// number typed beyond its first screen, and prints the shipment chosen.
TEST_F(DocumentsTest, EachPickDialogReadsItsShipmentsAScreenAtATimeAndPrintsTheOneTyped)
{
    shell::AppState.PackingSlipPrintQty = 2;
    signIn({QString::fromLatin1(perm::PackingSlipReport), QString::fromLatin1(perm::BillOfLadingReport)});
    // The first value is the ship date, the second the number of rows to insert.
    const QString many = u"INSERT INTO Shipment (Customer, ShipDate) SELECT 'BULK', ? FROM "_s + numbersBelow();
    db::exec(conn(), many, {QDate(2026, 3, 2), 120});
    // Shipped one day before the access date and inserted between the two other batches, so the
    // IDs to leave out lie in the middle of those offered. The next batch is shipped on the access
    // date itself.
    db::exec(conn(), many, {QDate(2025, 12, 31), 40});
    db::exec(conn(), many, {QDate(2026, 1, 1), 120});
    // The expected entries are read from the table, so they take in the fixture's own shipments
    // beside the bulk ones.
    const QList<core::ListEntry> all =
        numbersFrom(conn(), u"Shipment"_s, u"ID"_s, u"ShipDate"_s, shell::AppState.CurrentUserAccessDate, true);

    const struct {
        const char* menuItem;
        std::function<ui::ReportDialog*()> find;
        QString printed; // by OK; %1 the shipment
    } cases[] = {
        {"PackingSlip", [] { return ui::Workspace::find<frmPackingSlipRpt>(); }, u"PackingSlip %1 preview 2"_s},
        {"BOL", [] { return ui::Workspace::find<frmBOLRpt>(); }, u"BillOfLading %1 print 1"_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.menuItem);
        printed.clear();
        ui::ReportDialog* d = nullptr;
        // Can be called repeatedly: it unloads and destroys the dialog of the call before and
        // opens a new one. As d is captured by reference, it points to the latest dialog once the
        // helper returns.
        const auto open = [&] {
            if (d)
                d->unload();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            shell::chooseMenuItem(QString::fromLatin1(k.menuItem));
            d = k.find();
            return static_cast<ShipmentDocumentDialog*>(d)->cmbShipment;
        };
        const ui::ComboBox* list = expectReadAScreenAtATime(open, all, 130);
        // Read before OK, which closes the dialog together with its list.
        const int typed = list->chosenKey().toInt();
        d->btnOK_Click();
        EXPECT_EQ(printed, QStringList{k.printed.arg(typed)});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A copies box that gives no number of copies is refused before anything
// prints, as the order's print selection refuses it; the window stays open.
TEST_F(DocumentsTest, PrintSelectionRefusesCopiesThatAreNoWholeNumberAboveZero)
{
    signIn({QString::fromLatin1(perm::ShipmentNavigator), QString::fromLatin1(perm::PackingSlipReport),
            QString::fromLatin1(perm::InvoiceReport)});
    // "abc" is no number, "0" and "-2" are too low, and "0.4" is above zero but rounds to 0
    // copies.
    for (const char* typed : {"abc", "0", "0.4", "-2"}) {
        SCOPED_TRACE(typed);
        printed.clear();
        frmShipPrint* p = printSelection({s1});
        ASSERT_NE(p, nullptr);
        // The slip is ticked with its valid single copy and would print ahead of the invoice. An
        // empty printed thus shows that the copies of the ticked documents are checked before the
        // first one goes out.
        p->chkPackingSlip->setChecked(true);
        p->chkInvoice->setChecked(true);
        p->txtInvoiceQty->setText(QString::fromUtf8(typed));
        messages.answerOk(u"Enter a number of copies of 1 or more."_s);
        p->btnPrint_Click();
        EXPECT_TRUE(printed.isEmpty()) << printed.join(u" | "_s).toStdString();
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_FALSE(p->isUnloaded());
        // The window stayed open after the refusal, so it is cancelled and destroyed before the
        // next text gets a new one.
        p->btnCancel_Click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DocumentsTest, PrintSelectionPrintsEachTickedDocumentForTheSelectedShipmentsInOrder)
{
    // No bill of lading permission is given, yet the bills are expected to print: in this window
    // the packing slip permission covers them too. The bill of lading's own dialog asks for
    // perm::BillOfLadingReport instead.
    signIn({QString::fromLatin1(perm::ShipmentNavigator), QString::fromLatin1(perm::PackingSlipReport),
            QString::fromLatin1(perm::InvoiceReport)});
    // The order of the arguments does not decide the order of printing, which follows the rows of
    // the list. There s2 stands above s1, and s3 comes last.
    frmShipPrint* p = printSelection({s2, s1, s3});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), u"Print Selection"_s);
    for (QLineEdit* box : {p->txtPackingSlipQty, p->txtBOLQty, p->txtInvoiceQty})
        EXPECT_EQ(box->text(), u"1"_s);
    p->chkPackingSlip->setChecked(true);
    p->txtPackingSlipQty->setText(u"2"_s);
    p->chkInvoice->setChecked(true);
    p->chkBillofLading->setChecked(true);
    // Copies read as every print selection reads them: a half to the even neighbour.
    p->txtBOLQty->setText(u"2.5"_s);
    // The selection as it stands when Print is pressed: s2 has no invoice.
    select({s1, s2, s3});
    // A shipment without an invoice does not hold up the rest: the message names s2, while its
    // slip and bill and the invoices of s1 and s3 still print.
    messages.answerOk(u"These shipments have no invoice, so none was printed for them: %1."_s.arg(s2));
    p->btnPrint_Click();
    EXPECT_TRUE(p->isUnloaded());
    // All slips, then all bills (one each), then the invoices, each in the list's order.
    EXPECT_EQ(printed, (QStringList{u"PackingSlip %1 print 2"_s.arg(s2), u"PackingSlip %1 print 2"_s.arg(s1),
                                    u"PackingSlip %1 print 2"_s.arg(s3), u"BillOfLading %1 print 2"_s.arg(s2),
                                    u"BillOfLading %1 print 2"_s.arg(s1), u"BillOfLading %1 print 2"_s.arg(s3),
                                    u"Invoice %1 print 1"_s.arg(i1), u"Invoice %1 print 1"_s.arg(i3)}));
}

// Each case changes something between the opening of the window and the press of Print. In all of
// them Print closes the window, even when nothing is printed.
TEST_F(DocumentsTest, PrintSelectionPrintsOnlyWhatTheUserMayAndNothingWithoutTheNavigator)
{
    struct Case {
        const char* name;
        std::function<void(frmShipPrint*)> act;
        QStringList printed;
    };
    const Case cases[] = {
        {"only invoices may be printed",
         [](frmShipPrint* p) {
             // With the invoice permission alone, both the slip and the bill of lading are
             // disabled.
             EXPECT_FALSE(p->chkPackingSlip->isEnabled());
             EXPECT_FALSE(p->chkBillofLading->isEnabled());
             EXPECT_TRUE(p->chkInvoice->isEnabled());
             // setChecked also ticks a disabled box, so the tick alone must not be enough to print
             // the slip.
             p->chkPackingSlip->setChecked(true);
             p->chkInvoice->setChecked(true);
             p->txtInvoiceQty->clear(); // empty: one copy
         },
         {u"Invoice %1 print 1"_s}},
        {"nothing ticked", [](frmShipPrint*) {}, {}},
        {"the navigator closed meanwhile",
         [this](frmShipPrint* p) {
             p->chkInvoice->setChecked(true);
             // Closes the navigator under the open print window, which then has no selection left
             // to read.
             nav->btnExit_Click();
         },
         {}},
        {"no current row",
         [this](frmShipPrint* p) {
             p->chkInvoice->setChecked(true);
             // The clerk took the current row away; a row selected all the same prints nothing.
             nav->btnFind_Click();
             nav->vsfgShipments->setCurrentCell(-1, -1);
             nav->vsfgShipments->setRowSelected(1, true);
             // Makes sure the case is what it claims to be: marking row 1 has not made it current
             // again.
             ASSERT_EQ(nav->vsfgShipments->row(), -1);
         },
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        printed.clear();
        // Cases before this one may have closed the navigator or changed its selection, so both
        // windows are opened anew. Destroying the old ones keeps find from returning them.
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        signIn({QString::fromLatin1(perm::ShipmentNavigator), QString::fromLatin1(perm::InvoiceReport)});
        frmShipPrint* p = printSelection({s3});
        ASSERT_NE(p, nullptr);
        k.act(p);
        p->btnPrint_Click();
        EXPECT_TRUE(p->isUnloaded());
        QStringList expected;
        // The placeholder stands for the invoice of s3, the one shipment selected in these cases.
        for (const QString& line : k.printed)
            expected << line.arg(i3);
        EXPECT_EQ(printed, expected);
    }
}

// Left open over a log off, the windows serve the user who logs in next.
TEST_F(DocumentsTest, AnotherUsersLoginLeavesWhatThatUserMayPrintAndBeOffered)
{
    // Three windows are left open with choices made under the first user's rights. followNewUser
    // then has to drop what the second user may not have and keep the rest.
    signIn({QString::fromLatin1(perm::ShipmentNavigator), QString::fromLatin1(perm::PackingSlipReport),
            QString::fromLatin1(perm::InvoiceReport)});
    frmShipPrint* p = printSelection({s1, s3});
    ASSERT_NE(p, nullptr);
    for (QCheckBox* box : {p->chkPackingSlip, p->chkBillofLading, p->chkInvoice})
        box->setChecked(true);
    shell::chooseMenuItem(u"PackingSlip"_s);
    shell::chooseMenuItem(u"BOL"_s);
    auto* slip = ui::Workspace::find<frmPackingSlipRpt>();
    auto* bill = ui::Workspace::find<frmBOLRpt>();
    ASSERT_TRUE(slip && bill);
    // s5 was shipped on 3/14 and s2 on 3/10, on either side of the new access date of 3/11, so one
    // choice is to survive and the other to go.
    ASSERT_TRUE(slip->cmbShipment->chooseKey(s5));
    ASSERT_TRUE(bill->cmbShipment->chooseKey(s2));

    // Invoices only, and nothing shipped before 3/11/2026.
    signIn({QString::fromLatin1(perm::ShipmentNavigator), QString::fromLatin1(perm::InvoiceReport)});
    shell::AppState.CurrentUserAccessDate = QDate(2026, 3, 11);
    // Called after the new permissions and access date are in place, because the windows take them
    // over at this point.
    ui::Workspace::followNewUser();

    for (QCheckBox* box : {p->chkPackingSlip, p->chkBillofLading}) {
        EXPECT_FALSE(box->isEnabled());
        // The tick goes along with the permission, while the invoice box, which is still allowed,
        // keeps its tick.
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_TRUE(p->chkInvoice->isChecked());
    p->btnPrint_Click();
    // The invoice of s1 prints although s1 was shipped on 3/1, before the new access date: the
    // rows selected in the navigator still count.
    EXPECT_EQ(printed, (QStringList{u"Invoice %1 print 1"_s.arg(i1), u"Invoice %1 print 1"_s.arg(i3)}));

    EXPECT_EQ(slip->cmbShipment->chosenKey().toInt(), s5) << "still offered: kept";
    EXPECT_EQ(bill->cmbShipment->currentIndex(), -1) << "no longer offered";
    for (ShipmentDocumentDialog* d : std::initializer_list<ShipmentDocumentDialog*>{slip, bill}) {
        QStringList entries;
        for (int i = 0; i < d->cmbShipment->count(); ++i)
            entries << d->cmbShipment->itemText(i);
        // Both lists are cut down to the shipments of 3/14 and 3/12, highest ID first. The missing
        // slip and bill permissions do not empty them, as those are tested at OK.
        EXPECT_EQ(entries, (QStringList{QString::number(s5), QString::number(s3)}));
    }
}

TEST_F(DocumentsTest, TheWiredDocumentsPrintTheirCopiesWithoutADialog)
{
    // Drops the doubles, so the calls reach the program's own reports. printed stays empty from
    // here on, and the print jobs are looked at instead.
    useWiredReports();
    CapturedPrints prints;
    signIn({QString::fromLatin1(perm::ShipmentNavigator), QString::fromLatin1(perm::PackingSlipReport),
            QString::fromLatin1(perm::InvoiceReport)});
    frmShipPrint* p = printSelection({s1, s3});
    p->chkPackingSlip->setChecked(true);
    p->txtPackingSlipQty->setText(u"2"_s);
    p->chkInvoice->setChecked(true);
    p->btnPrint_Click();
    // Two slips and then two invoices, so job 0 is the slip of s1 and job 3 the invoice of s3. The
    // two copies of a slip are a setting of one job, not two jobs. An ASSERT, because the lines
    // below index into the list.
    ASSERT_EQ(prints.jobs().size(), 4u);
    EXPECT_EQ(prints.dialogsShown(), 0);
    EXPECT_EQ(prints.jobs()[0].name, u"Packing slip for shipment %1"_s.arg(s1));
    EXPECT_EQ(prints.jobs()[0].copies, 2);
    EXPECT_EQ(prints.jobs()[3].name, u"Invoice %1"_s.arg(i3));
    EXPECT_EQ(prints.jobs()[3].copies, 1);
    // Printing through the wired report also marks the invoice as printed in its row.
    EXPECT_EQ(scalarInt(u"SELECT Printed FROM Invoice WHERE ID = ?"_s, {i3}), 1);
}

} // namespace
