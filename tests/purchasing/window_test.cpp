/*
 * Drives the purchase order window through its own widgets and handlers and checks what the boxes,
 * the line grid, the document behind them and the message boxes hold afterwards. A test queues its
 * answer to a question before the step that raises it, because the box comes up within that call.
 * Lost-focus handlers are called directly, since setting a text moves no focus. Row 0 of the grid
 * holds the headings, so an order of one line has two rows. Stored orders and master data are
 * written to the database before the window loads them.
 */
#include "PurchasingFixture.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

using WindowTest = PurchasingTest;

const QString noPermission = u"You do not have permission to view this screen."_s;

TEST_F(WindowTest, TheMenuOpensTheWindowForUsersHoldingPurchaseOrderEntryAndLeavesAnOpenOneAsItIs)
{
    // Item entry alone does not open the window: the refusal must come as a message and leave no
    // window behind.
    signIn({QString::fromLatin1(perm::ItemEntry)});
    messages.answerOk(noPermission);
    shell::chooseMenuItem(u"PurchaseOrderEntry"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(ui::Workspace::find<frmPurchaseOrderEntry>(), nullptr);

    signIn(clerkPermissions());
    shell::chooseMenuItem(u"PurchaseOrderEntry"_s);
    frmPurchaseOrderEntry* f = ui::Workspace::find<frmPurchaseOrderEntry>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"Purchase Order Entry/Receipt"_s);
    chooseVendor(f);
    enterLine(f, u"Apple Linen"_s, u"10"_s);
    // The second choice must find the window already there. A rebuilt or reset one would have lost
    // the vendor and the line, leaving one grid row instead of two.
    shell::chooseMenuItem(u"PurchaseOrderEntry"_s);
    EXPECT_EQ(f->cmbVendor->currentText(), u"Mill One"_s);
    EXPECT_EQ(f->vsfgItems->rows(), 2);

    messages.answerDiscard(u"Save the new purchase order?"_s);
    f->btnExit_Click();
    // Qt holds deferred deletes until an event loop or this call delivers them. No loop runs here,
    // so without it the closed window could still be found.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::Workspace::find<frmPurchaseOrderEntry>(), nullptr);
}

TEST_F(WindowTest, AWindowJustOpenedHoldsANewOrderWithTheClocksDefaults)
{
    frmPurchaseOrderEntry* f = open();
    EXPECT_EQ(f->subWindow()->pos(), QPoint(0, 0));
    // At least its design size; larger where its layout needs the room.
    EXPECT_GE(f->widthTwips(), 11865 - 15);
    EXPECT_GE(f->heightTwips(), 9150 - 15);

    EXPECT_EQ(f->dtPODate->value(), QDate(2026, 3, 15));
    // Counted from the order date of March 15: the ship date is 42 days later, the ETA and the
    // second due date 70 days later, which is 28 after shipping.
    EXPECT_EQ(f->dtShipDate->value(), QDate(2026, 4, 26));
    EXPECT_EQ(f->txtETA->text(), u"5/24/2026"_s);
    EXPECT_EQ(f->dtDueDate2->value(), QDate(2026, 5, 24));
    // The charges and totals start as "0", not empty. One expectation serves all these boxes, so
    // the object name tells which one failed.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{f->txtTotalWeight, f->txtTotalYards, f->txtMisc,
                                                            f->txtFreight, f->lblSubTotal, f->lblTotal})
        EXPECT_EQ(box->text(), u"0"_s) << qPrintable(box->objectName());
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
    EXPECT_TRUE(f->lblStatus->text().isEmpty());
    EXPECT_TRUE(f->txtPONumber->text().isEmpty());
    EXPECT_FALSE(f->txtPONumber->isEnabled());
    EXPECT_EQ(f->cmbVendor->currentIndex(), -1);
    EXPECT_EQ(f->cmbLocation->currentIndex(), -1);
    EXPECT_EQ(f->cmbState->currentIndex(), -1);
    // Items stay locked until a vendor is chosen; choosing one enables this box.
    EXPECT_FALSE(f->cmbItem->isEnabled());
    EXPECT_EQ(f->cmbKit->count(), 0);
    EXPECT_EQ(f->cmbLocation->findText(u"Annex"_s), 0);
    // Only the heading row: a new order has no lines.
    EXPECT_EQ(f->vsfgItems->rows(), 1);
    EXPECT_EQ(f->vsfgItems->rowCells(0),
              (QStringList{u"#"_s, u"Item"_s, u"Part No."_s, u"Qty"_s, u"Received"_s, u"Price Each"_s,
                           u"Price Ext."_s, u"Weight Each"_s, u"Weight Ext."_s, u"ID"_s, u"Due Date"_s, u"Notes"_s,
                           u"ETA"_s, u"Printed"_s}));
    EXPECT_TRUE(f->vsfgItems->isColHidden(linecol::ID));
    // "0" marks the window as just opened. Choosing a vendor replaces it with an empty string, as
    // the test of the vendor choice checks.
    EXPECT_EQ(f->document().originalLocation, u"0"_s);
    EXPECT_FALSE(f->document().unreceiveMode);
    EXPECT_TRUE(f->document().loadedLines.isEmpty());

    // Every button of the window is in place under its name.
    for (const char* name : {"btnUpdateItemETA", "btnUnReceive", "btnInsert", "btnRemove", "btnClear",
                             "btnReceiveRolls", "btnPrintRollLabels", "btnClose", "btnOpenOrder", "btnVoidOrder",
                             "btnReceive", "btnSave", "btnExit"})
        EXPECT_NE(f->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// Vendor entry decides the entry for a new vendor. Item entry decides both the entry for a new
// item and whether costs show, so `costs` stands for both below. The four cases are all the
// combinations of the two permissions.
TEST_F(WindowTest, PermissionsDecideTheAddNewEntriesAndWhetherCostsShow)
{
    const QString order = QString::fromLatin1(perm::PurchaseOrderEntry);
    const QString vendors = QString::fromLatin1(perm::VendorEntry);
    const QString items = QString::fromLatin1(perm::ItemEntry);
    const struct {
        QStringList permissions;
        bool addVendor;
        bool costs;
    } cases[] = {{{order, vendors, items}, true, true},
                 {{order}, false, false},
                 {{order, vendors}, true, false},
                 {{order, items}, false, true}};
    const int po = addOrder(u"Annex"_s, {{apple, 10}});
    for (const auto& c : cases) {
        signIn(c.permissions);
        frmPurchaseOrderEntry* f = open();
        EXPECT_EQ(f->cmbVendor->itemText(0) == u"(Add New Vendor)"_s, c.addVendor);
        // Together with the check of index 0, this shows that the entry is either first in the
        // list or nowhere in it.
        EXPECT_EQ(f->cmbVendor->findText(u"(Add New Vendor)"_s) >= 0, c.addVendor);
        chooseVendor(f);
        EXPECT_EQ(f->cmbItem->itemText(0) == u"(Add New Item)"_s, c.costs);
        // The entry for a new item takes index 0 when it is there and pushes the first real item
        // to 1.
        EXPECT_EQ(f->cmbItem->findText(u"Apple Linen"_s), c.costs ? 1 : 0);
        EXPECT_EQ(f->cmbItem->findText(u"Old Check"_s), -1); // inactive
        for (QWidget* box : std::initializer_list<QWidget*>{f->txtPriceEach, f->lblPriceExt, f->lblSubTotal,
                                                            f->txtFreight, f->txtMisc, f->lblTotal})
            EXPECT_EQ(!box->isHidden(), c.costs) << qPrintable(box->objectName());
        // Loading a stored order must not bring back the cost columns, so they are counted after
        // it.
        f->OpenPurchaseOrder(po);
        int shown = 0;
        for (int col = 0; col < f->vsfgItems->cols(); ++col)
            shown += f->vsfgItems->isColHidden(col) ? 0 : 1;
        // The grid has 14 columns and the ID is hidden from everyone, which leaves 13. Without
        // costs the two price columns go as well, which leaves 11.
        EXPECT_EQ(shown, c.costs ? 13 : 11);
        EXPECT_EQ(f->vsfgItems->isColHidden(linecol::PriceEach), !c.costs);
        EXPECT_EQ(f->vsfgItems->isColHidden(linecol::PriceExt), !c.costs);
        // Each round needs a window built under its own permissions, so this one is closed and its
        // deferred delete delivered before the next sign-in.
        f->unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WindowTest, TotalsSumTheLinesAndTheChargesReadByTheirNumbers)
{
    addItem(conn(), u"Cord"_s, {{u"Vendor"_s, u"Mill One"_s}, {u"FactoryCost"_s, 2.5}, {u"Weight"_s, 0.1}});
    // The third decimal matters: 50 at 2.505 is 125.25, while a cost rounded to cents first would
    // give 125 or 125.50.
    addItem(conn(), u"Damask"_s, {{u"Vendor"_s, u"Mill One"_s}, {u"FactoryCost"_s, 2.505}, {u"Weight"_s, 0.11}});
    frmPurchaseOrderEntry* f = open();
    chooseVendor(f);
    enterLine(f, u"Cord"_s, u"100"_s);
    enterLine(f, u"Damask"_s, u"50"_s);
    EXPECT_EQ(cell(f, 1, linecol::PriceExt), u"250"_s);
    EXPECT_EQ(cell(f, 2, linecol::PriceExt), u"125.25"_s);
    EXPECT_EQ(cell(f, 2, linecol::WeightExt), u"5.5"_s);
    f->txtFreight->setText(u"10"_s);
    f->txtFreight_LostFocus();
    f->txtMisc->setText(u"2.5"_s);
    f->txtMisc_LostFocus();
    // Weight is 100 x 0.1 plus 50 x 0.11, so 10 + 5.5. The subtotal is 250 + 125.25, and the total
    // adds the freight of 10 and the 2.50 of misc.
    EXPECT_EQ(f->txtTotalWeight->text(), u"15.5"_s);
    EXPECT_EQ(f->txtTotalYards->text(), u"150"_s);
    EXPECT_EQ(f->lblSubTotal->text(), u"375.25"_s);
    // text() gives the plain number, shownText() the same amount with the currency sign and, from
    // a thousand up, the separator.
    EXPECT_EQ(f->lblSubTotal->shownText(), u"$375.25"_s);
    EXPECT_EQ(f->lblTotal->text(), u"387.75"_s);

    const struct {
        QString freight;
        QString total;
        // The misc charge of 2.50 stays in place, so a freight that counts nothing gives 375.25 +
        // 2.50 = 377.75. Text that is no number counts as nothing, while "1,000" is read with its
        // separator as a thousand.
        QString shown;
    } charges[] = {{u"abc"_s, u"377.75"_s, u"$377.75"_s},
                   {u"1,000"_s, u"1377.75"_s, u"$1,377.75"_s},
                   // A negative freight is refused when the box is left: it counts nothing meanwhile.
                   {u"-400"_s, u"377.75"_s, u"$377.75"_s}};
    for (const auto& c : charges) {
        f->txtFreight->setText(c.freight);
        f->txtFreight_LostFocus();
        EXPECT_EQ(f->lblTotal->text(), c.total) << qPrintable(c.freight);
        EXPECT_EQ(f->lblTotal->shownText(), c.shown) << qPrintable(c.freight);
    }
}

TEST_F(WindowTest, ChoosingAVendorStartsTheHeaderAfreshButKeepsLinesLocationAndCharges)
{
    frmPurchaseOrderEntry* f = open();
    chooseVendor(f);
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    enterLine(f, u"Apple Linen"_s, u"10"_s);
    f->txtFreight->setText(u"5"_s);
    f->txtFreight_LostFocus();
    f->dtShipDate->setValue(QDate(2026, 8, 1));
    f->txtETA->setText(u"9/1/2026"_s);
    f->txtMemo->setText(u"call first"_s);
    f->txtTrackNumber->setText(u"T-1"_s);
    f->chkSalesOrder->setChecked(true);
    f->txtDueDate->setText(u"soon"_s);

    // The same vendor again: the choice itself resets the header, even where the vendor does not
    // change.
    chooseVendor(f);
    EXPECT_EQ(f->vsfgItems->rows(), 2);
    // The line's 25 plus the freight of 5, so both outlast the reset.
    EXPECT_EQ(f->lblTotal->text(), u"30"_s);
    EXPECT_EQ(f->txtFreight->text(), u"5"_s);
    EXPECT_EQ(f->cmbLocation->currentText(), u"Annex"_s);
    EXPECT_EQ(f->txtShipto->text(), u"Annex"_s);
    // Annex has a street and a city, so these empty boxes show that the address was cleared
    // although the location and the ship-to name stayed.
    EXPECT_TRUE(f->txtAddress1->text().isEmpty());
    EXPECT_TRUE(f->txtCity->text().isEmpty());
    EXPECT_EQ(f->cmbState->currentIndex(), -1);
    EXPECT_EQ(f->dtShipDate->value(), QDate(2026, 4, 26));
    EXPECT_EQ(f->txtETA->text(), u"5/24/2026"_s);
    EXPECT_EQ(f->dtDueDate2->value(), QDate(2026, 5, 24));
    EXPECT_TRUE(f->txtMemo->text().isEmpty());
    EXPECT_TRUE(f->txtTrackNumber->text().isEmpty());
    EXPECT_TRUE(f->txtDueDate->text().isEmpty());
    // The check mark is not part of the reset, unlike the memo, the tracking number and the due
    // date text.
    EXPECT_TRUE(f->chkSalesOrder->isChecked());
    EXPECT_TRUE(f->cmbItem->isEnabled());
    EXPECT_EQ(f->document().originalLocation, QString());
}

TEST_F(WindowTest, ALocationFillsTheShipToWithItsNameAndTheAddressColumnsItHas)
{
    db::exec(conn(), u"UPDATE Location SET Address1 = NULL, Address2 = '', City = 'Reno', State = 'ZZ' "
                     "WHERE Name = 'VQP - MS'"_s);
    frmPurchaseOrderEntry* f = open();
    // Annex goes first so that the street, state and zip hold values which the next location,
    // lacking them, has to clear.
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    EXPECT_EQ(f->txtShipto->text(), u"Annex"_s);
    EXPECT_EQ(f->txtAddress1->text(), u"12 Loom Street"_s);
    EXPECT_TRUE(f->txtAddress2->text().isEmpty());
    EXPECT_EQ(f->txtCity->text(), u"Dallas"_s);
    EXPECT_EQ(f->cmbState->currentText(), u"TX"_s);
    EXPECT_EQ(f->txtZip->text(), u"75201"_s);

    // A state the list lacks leaves the state empty.
    ASSERT_TRUE(f->cmbLocation->choose(u"VQP - MS"_s));
    EXPECT_EQ(f->txtShipto->text(), u"VQP - MS"_s);
    EXPECT_TRUE(f->txtAddress1->text().isEmpty());
    EXPECT_EQ(f->txtCity->text(), u"Reno"_s);
    EXPECT_EQ(f->cmbState->currentIndex(), -1);
    EXPECT_TRUE(f->txtZip->text().isEmpty());
    // Neither the unknown state nor moving a new order between locations raises a message.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(WindowTest, MovingAStoredOrderWithLinesAsksFirstAndNoKeepsItWhereItWas)
{
    const QString question = u"Changing the location will effect all items on order and received for the "
                             "previous location.  Are you sure you want to change the location?"_s;
    // The stored ship-to differs from the location's own name, so a refused move that refilled it
    // from the location would show "Annex" instead of "Annex Dock".
    const int po = addOrder(u"Annex"_s, {{apple, 10}}, {{u"ShipTo"_s, u"Annex Dock"_s}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    // Loading sets the location too, but that must not count as a move.
    EXPECT_TRUE(messages.shown().empty());

    messages.answerNo(question);
    // choose() succeeds even though the answer is No: the window puts the old location back
    // afterwards.
    ASSERT_TRUE(f->cmbLocation->choose(u"VQP - MS"_s));
    EXPECT_EQ(messages.last().title, u"Confirm Location Change"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::YesNo);
    EXPECT_EQ(f->cmbLocation->currentText(), u"Annex"_s);
    EXPECT_EQ(f->txtShipto->text(), u"Annex Dock"_s);
    EXPECT_EQ(f->txtCity->text(), u"Dallas"_s);

    messages.answerYes(question);
    ASSERT_TRUE(f->cmbLocation->choose(u"VQP - MS"_s));
    EXPECT_EQ(f->cmbLocation->currentText(), u"VQP - MS"_s);
    EXPECT_EQ(f->txtShipto->text(), u"VQP - MS"_s);
    EXPECT_TRUE(f->txtCity->text().isEmpty());

    // Back to the location it was loaded with: no question, the ship-to from the location.
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    EXPECT_EQ(f->txtShipto->text(), u"Annex"_s);
    EXPECT_EQ(f->txtCity->text(), u"Dallas"_s);
    // The two boxes are the ones answered No and Yes above; the way back added none.
    EXPECT_EQ(messages.shown().size(), 2u);

    // An order without lines, and a new one, move without a question.
    const int empty = addOrder(u"Annex"_s, {});
    f->OpenPurchaseOrder(empty);
    ASSERT_TRUE(f->cmbLocation->choose(u"VQP - MS"_s));
    EXPECT_EQ(f->txtShipto->text(), u"VQP - MS"_s);
    // The count still stands at 2, so neither replacing the moved order with another nor this move
    // raised a box.
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(WindowTest, ClosingClearsThePendingCopy)
{
    frmPurchaseOrderEntry* f = open();
    // Set after opening, so that it is the close that has to clear it. Nothing was entered, so no
    // answer to a save question is queued.
    shell::AppState.PurchaseOrderCopyPending = true;
    f->btnExit_Click();
    EXPECT_FALSE(shell::AppState.PurchaseOrderCopyPending);
}

TEST_F(WindowTest, ScreenshotOfAnOpenedOrder)
{
    const int po = addOrder(u"Annex"_s, {{apple, 120}, {twill, 45.5}},
                            {{u"TrackNumber"_s, u"1Z 999 AA1"_s},
                             {u"Memo"_s, u"Hold the second bale for inspection"_s},
                             {u"ETA"_s, u"5/20/2026"_s},
                             {u"Freight"_s, 35}});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 60, DueDate = 'week 18', Note = 'dye lot 7', "
                     "DueDate2 = ? WHERE PO = ? AND ItemNumber = 1"_s,
             {QDate(2026, 5, 20), po});
    figureCheck().rebase(); // received by hand
    addRoll(conn(), apple, 30, u"Annex"_s, {{u"POID"_s, po}, {u"PORow"_s, 1}, {u"ReceiverNumber"_s, u"R-100"_s}});
    addRoll(conn(), apple, 30, u"Annex"_s,
            {{u"POID"_s, po}, {u"PORow"_s, 1}, {u"ReceiverNumber"_s, u"R-101"_s}, {u"Received"_s, 0}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    f->cmbReceiverNumber->chooseIndex(0);
    f->vsfgItems->setCurrentCell(1, linecol::Item);
    // Lets pending layout and paint events run, so that the picture shows the loaded order and the
    // chosen cell.
    QApplication::processEvents();
    const QString file = testOutputDir() + u"/purchase-order-entry.png"_s;
    ASSERT_TRUE(f->subWindow()->grab().save(file));
    // Reads the file back to prove that it decodes as an image. It is compared with no reference
    // picture, so a changed look does not fail the test.
    EXPECT_FALSE(QImage(file).isNull());
}

} // namespace
