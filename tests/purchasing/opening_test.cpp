/*
 * Opens stored purchase orders in the entry window and checks what the window then shows, holds in
 * its document and lets the user change. The usual path is to store an order with addOrder, adjust
 * its rows by SQL where needed, get a window from open(), and call OpenPurchaseOrder. Several
 * tests open a second order in the same window, because whatever the first left behind (locks,
 * list entries, loaded lines) must not leak into the next. Rows are changed before the opening
 * that should read them. The grid handlers are called directly, with the row and column that an
 * edit would pass.
 */
#include "PurchasingFixture.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

using OpeningTest = PurchasingTest;

// Copies the item texts in list order, so a comparison with the result catches a wrong order, a
// duplicate and a left-over entry as well as a missing one.
QStringList entries(const ui::ComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// The stored header has to end up on top of whatever choosing the vendor put in the fields. The
// columns therefore get values that differ from the defaults, such as Closed instead of Open and
// dates other than 3/15/2026; a reset that ran last would show up here.
TEST_F(OpeningTest, TheStoredHeaderReplacesWhatChoosingItsVendorReset)
{
    const int po = addOrder(u"Annex"_s, {{apple, 10}},
                            {{u"Status"_s, u"Closed"_s},
                             {u"PODate"_s, QDate(2026, 2, 1)},
                             {u"ShipDate"_s, QDate(2026, 3, 1)},
                             {u"ETA"_s, u"4/1/2026"_s},
                             {u"TrackNumber"_s, u"TRK-9"_s},
                             {u"Memo"_s, u"second shipment"_s},
                             {u"ShipTo"_s, u"Pier 4"_s},
                             {u"ShipToAddress1"_s, u"1 Harbor Road"_s},
                             {u"ShipToCity"_s, u"Galveston"_s},
                             {u"ShipToState"_s, u"CA"_s},
                             {u"ShipToZip"_s, u"77550"_s},
                             {u"Freight"_s, 12.5},
                             {u"Misc"_s, 3}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    EXPECT_EQ(f->cmbVendor->currentText(), u"Mill One"_s);
    // A stored order keeps its vendor and both dates fixed even though its other fields can be
    // edited.
    EXPECT_FALSE(f->cmbVendor->isEnabled());
    EXPECT_EQ(f->txtPONumber->text(), QString::number(po));
    EXPECT_EQ(f->document().po, po);
    // The document holds the number twice: po and loadedPO agree for a stored order, and both are
    // empty for a copy.
    EXPECT_EQ(f->document().loadedPO, po);
    EXPECT_EQ(f->dtPODate->value(), QDate(2026, 2, 1));
    EXPECT_EQ(f->dtShipDate->value(), QDate(2026, 3, 1));
    EXPECT_FALSE(f->dtPODate->isEnabled());
    EXPECT_FALSE(f->dtShipDate->isEnabled());
    EXPECT_EQ(f->txtETA->text(), u"4/1/2026"_s);
    EXPECT_EQ(f->txtTrackNumber->text(), u"TRK-9"_s);
    EXPECT_EQ(f->txtMemo->text(), u"second shipment"_s);
    EXPECT_EQ(f->lblStatus->text(), u"Closed"_s);
    EXPECT_EQ(f->cmbLocation->currentText(), u"Annex"_s);
    EXPECT_EQ(f->document().originalLocation, u"Annex"_s);
    EXPECT_EQ(f->txtShipto->text(), u"Pier 4"_s);
    EXPECT_EQ(f->txtAddress1->text(), u"1 Harbor Road"_s);
    EXPECT_EQ(f->txtCity->text(), u"Galveston"_s);
    EXPECT_EQ(f->cmbState->currentText(), u"CA"_s);
    EXPECT_EQ(f->txtZip->text(), u"77550"_s);
    EXPECT_EQ(f->txtFreight->text(), u"12.5"_s);
    EXPECT_EQ(f->txtMisc->text(), u"3"_s);
    // The 10 yards of apple at 2.5 give 25; freight 12.5 and misc 3 bring the total to 40.5.
    EXPECT_EQ(f->lblSubTotal->text(), u"25"_s);
    EXPECT_EQ(f->lblTotal->text(), u"40.5"_s);
    EXPECT_TRUE(f->cmbItem->isEnabled());
    EXPECT_EQ(f->cmbKit->count(), 0);
    // The loaded lines mirror what was stored and stay apart from the lines being edited. Opening
    // must fill them and leave no removed lines.
    EXPECT_EQ(f->document().loadedLines.size(), 1);
    EXPECT_TRUE(f->document().removedLines.isEmpty());
}

// A null and an empty string both count as nothing stored. Each address field falls back to the
// location separately: the order's own ship-to name stays while the address lines come from the
// Annex row.
TEST_F(OpeningTest, EmptyColumnsShowTheDefaultsAndTheLocationsAddress)
{
    // The order stores an empty second address line, so Suite 9 can reach the window only from
    // this row.
    db::exec(conn(), u"UPDATE Location SET Address2 = 'Suite 9' WHERE Name = 'Annex'"_s);
    const int po = addOrder(u"Annex"_s, {{apple, 10}},
                            {{u"Status"_s, QVariant()},
                             {u"ETA"_s, u""_s},
                             {u"ShipTo"_s, u"Annex Dock"_s},
                             {u"ShipToAddress2"_s, u""_s}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    EXPECT_EQ(f->txtETA->text(), u"5/24/2026"_s);
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    EXPECT_TRUE(f->txtMemo->text().isEmpty());
    EXPECT_TRUE(f->txtTrackNumber->text().isEmpty());
    EXPECT_EQ(f->txtShipto->text(), u"Annex Dock"_s);
    EXPECT_EQ(f->txtAddress1->text(), u"12 Loom Street"_s);
    EXPECT_EQ(f->txtAddress2->text(), u"Suite 9"_s);
    // Starts as true so that the check passes only if the handler clears it. An order without a
    // status is treated as open, which makes Received editable.
    bool cancel = true;
    f->vsfgItems_BeforeEdit(1, linecol::Received, cancel);
    EXPECT_FALSE(cancel);
}

// The location list leaves out inactive locations, yet an order that refers to one must still show
// it. The name is added for that order, without a message.
TEST_F(OpeningTest, AnInactiveOrDeletedLocationIsAddedToTheListAndChosen)
{
    addLocation(conn(), u"Old Mill"_s, {{u"InActive"_s, 1}, {u"City"_s, u"Lowell"_s}});
    const int inactive = addOrder(u"Old Mill"_s, {{apple, 10}});
    const int deleted = addOrder(u"DELETED"_s, {{apple, 10}}, {{u"ShipTo"_s, u"Gone"_s}, {u"ShipToZip"_s, u"01852"_s}});
    frmPurchaseOrderEntry* f = open();
    // Confirms that the name is absent beforehand, so finding it chosen later proves that the
    // opening added it.
    EXPECT_EQ(f->cmbLocation->findText(u"Old Mill"_s), -1);

    f->OpenPurchaseOrder(inactive);
    EXPECT_EQ(f->cmbLocation->currentText(), u"Old Mill"_s);
    EXPECT_EQ(f->txtCity->text(), u"Lowell"_s);

    f->OpenPurchaseOrder(deleted);
    EXPECT_EQ(f->cmbLocation->currentText(), u"DELETED"_s);
    // Old Mill is gone again: a location added for one order does not stay in the list for the
    // next one.
    EXPECT_EQ(entries(f->cmbLocation), (QStringList{u"Annex"_s, u"VQP - MS"_s, u"DELETED"_s}));
    EXPECT_EQ(f->txtShipto->text(), u"Gone"_s);
    // No address is filled in for DELETED; what the order itself stored, the ship-to name and zip,
    // is all that shows.
    EXPECT_TRUE(f->txtAddress1->text().isEmpty());
    EXPECT_TRUE(f->txtCity->text().isEmpty());
    EXPECT_EQ(f->txtZip->text(), u"01852"_s);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(OpeningTest, TheGridWorksOutTheExtensionsAndShowsTheYardsOfTheLinesRolls)
{
    const int po = addOrder(u"Annex"_s, {{apple, 80}, {twill, 2}});
    // The stored extensions are deliberately wrong. The grid must compute its own from quantity
    // and unit figures: 2 x 4.37 = 8.74 for the price and 2 x 0.25 = 0.5 for the weight.
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET PriceExt = 999, WeightExt = 999, DueDate2 = ? "
                     "WHERE PO = ? AND ItemNumber = 2"_s,
             {QDate(2026, 6, 30), po});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET VendorPartNumber = NULL, Note = NULL WHERE PO = ? AND ItemNumber = 1"_s,
             {po});
    addRoll(conn(), apple, 30, u"Annex"_s, {{u"POID"_s, po}, {u"PORow"_s, 1}});
    // This roll is deleted and not received but still counts towards the printed yards: 30 + 45.5
    // = 75.5.
    addRoll(conn(), apple, 45.5, u"Annex"_s, {{u"POID"_s, po}, {u"PORow"_s, 1}, {u"Received"_s, 0}, {u"Deleted"_s, 1}});
    addRoll(conn(), apple, 7, u"Annex"_s, {{u"POID"_s, po + 1}, {u"PORow"_s, 2}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    grid::Grid* g = f->vsfgItems;
    EXPECT_EQ(g->text(1, linecol::Printed), u"75.5"_s);
    EXPECT_EQ(g->text(2, linecol::Printed), u"0"_s);
    EXPECT_TRUE(g->text(1, linecol::PartNo).isEmpty());
    EXPECT_TRUE(g->text(1, linecol::Notes).isEmpty());
    // The shown text is the formatted amount, while value() below gives the exact money, 874
    // cents.
    EXPECT_EQ(g->shownText(2, linecol::PriceEach), u"$4.37"_s);
    EXPECT_EQ(g->shownText(2, linecol::PriceExt), u"$8.74"_s);
    EXPECT_EQ(g->value(2, linecol::PriceExt).money(), Money::fromCents(874));
    EXPECT_EQ(g->text(2, linecol::WeightExt), u"0.5"_s);
    EXPECT_EQ(g->text(2, linecol::ETA), u"6/30/2026"_s);
    EXPECT_TRUE(g->text(1, linecol::ETA).isEmpty());
    EXPECT_EQ(g->text(2, linecol::ID), QString::number(twill));
    for (int row = 1; row <= 2; ++row)
        EXPECT_EQ(g->cellBackColor(row, linecol::Received), grid::EditableShade);
}

// Locks set by a void order belong to that order and not to the window, so opening an open order
// afterwards has to lift them.
TEST_F(OpeningTest, AVoidOrderOpensReadOnlyAndTheNextOrderInTheWindowIsEditableAgain)
{
    const int voided = addOrder(u"Annex"_s, {{apple, 10}}, {{u"Status"_s, u"Void"_s}});
    const int open_ = addOrder(u"VQP - MS"_s, {{twill, 5}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(voided);
    const QList<QWidget*> locked{f->cmbVendor, f->dtPODate,   f->dtShipDate,   f->txtETA,       f->cmbLocation,
                                 f->txtAddress1, f->txtAddress2, f->txtCity,   f->cmbState,     f->txtZip,
                                 f->txtFreight,  f->txtMisc,     f->cmbItem,   f->txtQty,       f->txtPriceEach,
                                 f->btnInsert,   f->btnRemove,   f->btnClear,  f->btnClose,     f->btnOpenOrder,
                                 f->btnVoidOrder, f->btnSave,    f->btnReceive, f->vsfgItems};
    for (QWidget* w : locked)
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    // These stay usable on a void order: memo, tracking number, ship-to name, label printing and
    // the roll controls.
    for (QWidget* w : std::initializer_list<QWidget*>{f->txtMemo, f->txtTrackNumber, f->txtShipto, f->btnUpdateItemETA,
                                                      f->btnPrintRollLabels, f->cmbReceiverNumber,
                                                      f->btnReceiveRolls, f->btnUnReceive, f->chkSalesOrder})
        EXPECT_TRUE(w->isEnabled()) << qPrintable(w->objectName());
    EXPECT_EQ(f->lblStatus->text(), u"Void"_s);
    // Starts as false, the opposite of the expected answer, so a handler that leaves it alone
    // fails.
    bool cancel = false;
    f->vsfgItems_BeforeEdit(1, linecol::Received, cancel);
    EXPECT_TRUE(cancel);

    f->OpenPurchaseOrder(open_);
    for (QWidget* w : locked) {
        // These three are disabled for an open order too, because it is already stored; the other
        // widgets in the list must be enabled again.
        const bool keptByTheOpening = w == f->cmbVendor || w == f->dtPODate || w == f->dtShipDate;
        EXPECT_EQ(w->isEnabled(), !keptByTheOpening) << qPrintable(w->objectName());
    }
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    EXPECT_EQ(f->cmbLocation->currentText(), u"VQP - MS"_s);
    // Row 0 is the header, so two rows mean one line: the void order's line was replaced, not
    // added to.
    EXPECT_EQ(f->vsfgItems->rows(), 2);
    EXPECT_EQ(f->vsfgItems->text(1, linecol::Item), u"Blue Twill"_s);
}

// A copy takes over location, memo, freight and lines, but starts with its own status and dates,
// no number, and no ETA or tracking number.
TEST_F(OpeningTest, ACopyIsANewOrderOfTheSameLinesWithNothingReceived)
{
    const int first = addOrder(u"VQP - MS"_s, {{twill, 5}});
    const int source = addOrder(u"Annex"_s, {{apple, 100}, {twill, 50}},
                                {{u"Status"_s, u"Closed"_s},
                                 {u"PODate"_s, QDate(2026, 1, 5)},
                                 {u"ShipDate"_s, QDate(2026, 2, 5)},
                                 {u"ETA"_s, u"3/1/2026"_s},
                                 {u"TrackNumber"_s, u"TRK-1"_s},
                                 {u"Memo"_s, u"reorder"_s},
                                 {u"Freight"_s, 20}});
    // Leaves 90 and 40 received on the source, 130 together. The copy must show 0 on both lines
    // while the source still sums to 130 afterwards.
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = Quantity - 10 WHERE PO = ?"_s, {source});
    figureCheck().rebase(); // received by hand
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(first); // a window that showed another order first
    // Has to be set before the opening, which otherwise loads the source as a stored order to be
    // edited.
    shell::AppState.PurchaseOrderCopyPending = true;
    f->OpenPurchaseOrder(source);

    EXPECT_TRUE(f->txtPONumber->text().isEmpty());
    EXPECT_FALSE(f->document().po);
    EXPECT_FALSE(f->document().loadedPO);
    // With loaded lines left from the first order, the copy would look like an edit of lines
    // already stored.
    EXPECT_TRUE(f->document().loadedLines.isEmpty());
    EXPECT_TRUE(f->document().removedLines.isEmpty());
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    EXPECT_EQ(f->dtPODate->value(), QDate(2026, 3, 15));
    EXPECT_EQ(f->dtShipDate->value(), QDate(2026, 3, 15));
    EXPECT_TRUE(f->dtPODate->isEnabled());
    EXPECT_TRUE(f->txtETA->text().isEmpty());
    EXPECT_TRUE(f->txtTrackNumber->text().isEmpty());
    EXPECT_EQ(f->txtMemo->text(), u"reorder"_s);
    EXPECT_EQ(f->txtFreight->text(), u"20"_s);
    EXPECT_EQ(f->cmbLocation->currentText(), u"Annex"_s);
    EXPECT_FALSE(f->cmbVendor->isEnabled());
    EXPECT_EQ(f->vsfgItems->rows(), 3);
    EXPECT_EQ(f->vsfgItems->text(1, linecol::Received), u"0"_s);
    EXPECT_EQ(f->vsfgItems->text(2, linecol::Received), u"0"_s);
    EXPECT_EQ(f->vsfgItems->text(2, linecol::Qty), u"50"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT SUM(Received) FROM PurchaseOrderItems WHERE PO = ?"_s, {source}).toDouble(),
              130.0);

    // The copy counts as unsaved work, so leaving asks first. The answer is queued before the
    // click, and the pending flag must be down once the window is left.
    messages.answerDiscard(u"Save the new purchase order?"_s);
    f->btnExit_Click();
    EXPECT_FALSE(shell::AppState.PurchaseOrderCopyPending);
}

TEST_F(OpeningTest, OnlyReceivedCanBeTypedAndOnlyWhileTheOrderIsNewOrOpen)
{
    // An empty status stands for a new order that was never stored; the others are stored with
    // that status. Quantity and notes are refused even on an open order.
    const struct {
        QString status;
        int col;
        bool allowed;
    } cases[] = {{QString(), linecol::Received, true},   {u"Open"_s, linecol::Received, true},
                 {u"Closed"_s, linecol::Received, false}, {u"Void"_s, linecol::Received, false},
                 {u"Open"_s, linecol::Qty, false},        {u"Open"_s, linecol::Notes, false}};
    for (const auto& c : cases) {
        frmPurchaseOrderEntry* f = open();
        if (c.status.isEmpty()) {
            chooseVendor(f);
            enterLine(f, u"Apple Linen"_s, u"10"_s);
        } else {
            f->OpenPurchaseOrder(addOrder(u"Annex"_s, {{apple, 10}}, {{u"Status"_s, c.status}}));
        }
        // Set to the wrong answer for each case, so the handler has to write the flag both when it
        // allows and when it refuses.
        bool cancel = c.allowed;
        f->vsfgItems_BeforeEdit(1, c.col, cancel);
        EXPECT_EQ(cancel, !c.allowed) << qPrintable(c.status) << " " << c.col;
        discardHeldWork();
        f->unload();
    }
}

TEST_F(OpeningTest, ATypedReceivedQuantityBecomesTheLinesValue)
{
    const int po = addOrder(u"Annex"_s, {{apple, 10}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    f->vsfgItems->setText(1, linecol::Received, u"7.5"_s);
    // Setting the cell text does not stand in for the edit itself, so the handler that carries the
    // typed text into the document is called by hand.
    f->vsfgItems_AfterEdit(1, linecol::Received);
    // Grid row 1 is lines[0], because the grid counts its header row. The loaded line must stay at
    // 0, as it records what was stored before the edit.
    EXPECT_EQ(f->document().lines[0].Received, *Money::parse(u"7.5"_s));
    EXPECT_EQ(f->document().loadedLines[0].Received, Money());
}

// The first list offers numbers with rolls still to be received, the second numbers with rolls
// already received. A number can stand in both.
TEST_F(OpeningTest, TheReceiverListsHoldTheOrdersRollsByWhetherTheyWereReceived)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    const int other = addOrder(u"Annex"_s, {{apple, 100}});
    auto roll = [&](int order, const QString& receiver, int received, int deleted = 0) {
        addRoll(conn(), apple, 10, u"Annex"_s,
                {{u"POID"_s, order}, {u"PORow"_s, 1}, {u"ReceiverNumber"_s, receiver}, {u"Received"_s, received},
                 {u"Deleted"_s, deleted}});
    };
    roll(po, u"R-2"_s, 0);
    roll(po, u"R-1"_s, 1);
    roll(po, u"R-3"_s, 0);
    // With the roll before it, R-3 has one roll of each kind and so appears in both lists.
    roll(po, u"R-3"_s, 1);
    // A deleted roll still brings its number into the list.
    roll(po, u"R-4"_s, 0, 1);
    // A second unreceived roll under R-2, which must be listed once.
    roll(po, u"R-2"_s, 0);
    roll(other, u"R-9"_s, 0);
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    EXPECT_EQ(entries(f->cmbReceiverNumber), (QStringList{u"R-2"_s, u"R-3"_s, u"R-4"_s}));
    EXPECT_EQ(entries(f->cmbReceiverNumber2), (QStringList{u"R-1"_s, u"R-3"_s}));

    f->OpenPurchaseOrder(other);
    EXPECT_EQ(entries(f->cmbReceiverNumber), (QStringList{u"R-9"_s}));
    EXPECT_TRUE(entries(f->cmbReceiverNumber2).isEmpty());
}

// An unknown number must leave a half-entered order as it was, including the vendor still being
// open to choice.
TEST_F(OpeningTest, ANumberWithoutAnOrderChangesNothingAndLargeNumbersOpen)
{
    frmPurchaseOrderEntry* f = open();
    chooseVendor(f);
    enterLine(f, u"Apple Linen"_s, u"10"_s);
    f->OpenPurchaseOrder(99999);
    EXPECT_EQ(f->vsfgItems->rows(), 2);
    EXPECT_EQ(f->cmbVendor->currentText(), u"Mill One"_s);
    EXPECT_TRUE(f->cmbVendor->isEnabled());

    // 40000 is above 32767, the largest signed 16-bit value, so an order number squeezed into 16
    // bits anywhere on the way would fail here.
    const int large = addOrder(u"Annex"_s, {{twill, 3}}, {{u"PO"_s, 40000}});
    ASSERT_EQ(large, 40000);
    f->OpenPurchaseOrder(large);
    EXPECT_EQ(f->txtPONumber->text(), u"40000"_s);
    // The stored line has taken the place of the Apple Linen line entered earlier.
    EXPECT_EQ(f->vsfgItems->text(1, linecol::Item), u"Blue Twill"_s);
}

} // namespace
