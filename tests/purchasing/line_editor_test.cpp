/*
 * Drives the line editor of the purchase order window through its own handlers and checks what
 * reaches the grid, the totals and the order's document. A test opens the window, chooses a vendor
 * or loads a stored order, fills the editor and calls Insert, which adds a line, updates the
 * loaded one or brings in a kit. Items, kits and orders are written to the database before the
 * window or order that needs them is opened. An answer to a message box is queued before the step
 * that raises it, so tests that expect silence check the list of messages shown.
 */
#include "PurchasingFixture.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "purchasing/frmPurchaseOrderEntry.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

// A single line and a kit are refused with this same text.
const QString notEnough = u"You must enter Item, Quantity, and Price before saving."_s;

class LineEditorTest : public PurchasingTest {
protected:
    // A new order of vendor "Mill One".
    frmPurchaseOrderEntry* newOrder()
    {
        // The vendor comes first: the item list is expected to be enabled once one is chosen.
        frmPurchaseOrderEntry* f = open();
        chooseVendor(f);
        return f;
    }

    // Reads one column from top to bottom. Row 0 is the header, so a grid without lines gives an
    // empty list.
    QStringList column(frmPurchaseOrderEntry* f, int col)
    {
        QStringList out;
        for (int row = 1; row < f->vsfgItems->rows(); ++row)
            out << cell(f, row, col);
        return out;
    }

    // Loads a line of the grid into the editor, as a click on one of its cells does.
    void addKit(const QString& name, const QList<int>& items)
    {
        // A kit is one active row of Kit and a KitItems row for each item, tied together by the
        // kit's name.
        db::exec(conn(), u"INSERT INTO Kit (KitName, Status) VALUES (?, 'Active')"_s, {name});
        for (int item : items)
            db::exec(conn(), u"INSERT INTO KitItems (KitName, ItemID) VALUES (?, ?)"_s, {name, item});
    }

    static void insertKit(frmPurchaseOrderEntry* f, const QString& kit, const QString& qty)
    {
        // A failed ASSERT leaves this helper and not the calling test, which goes on; the kit's
        // name is printed to tell which call failed.
        ASSERT_TRUE(f->cmbKit->choose(kit)) << qPrintable(kit);
        f->txtQty->setText(qty);
        f->btnInsert_Click();
    }
};

TEST_F(LineEditorTest, ChoosingAnItemAndLeavingTheListTakesItsCostAndQuantityWorksOutTheExtensions)
{
    frmPurchaseOrderEntry* f = newOrder();
    EXPECT_TRUE(f->cmbItem->isEnabled());
    ASSERT_TRUE(f->cmbItem->choose(u"Apple Linen"_s));
    // Choosing alone does not bring the cost; the handler for leaving the list does, so it is
    // called here as the window would.
    f->cmbItem_LostFocus();
    EXPECT_EQ(f->txtPriceEach->text(), u"2.5"_s);
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
    EXPECT_EQ(f->lblPriceExt->text(), u"0"_s);
    EXPECT_EQ(f->lineEditor().VendorPartNumber, u"AL-1"_s);
    EXPECT_EQ(f->lineEditor().ItemID, apple);

    f->txtQty->setText(u"12"_s);
    // 12 yards at 2.5 make 30, and 12 at a weight of 0.5 make 6. Setting the quantity is enough to
    // work both out.
    EXPECT_EQ(f->lblPriceExt->text(), u"30"_s);
    EXPECT_EQ(f->lblWeightExt->text(), u"6"_s);
    f->txtQty->clear(); // an emptied quantity is 0
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
    f->txtQty->setText(u"10"_s);
    f->txtPriceEach->setText(u"3"_s);
    f->txtPriceEach_LostFocus();
    // 10 yards at the new price of 3. At the old 2.5 this would read 25, so the 30 shows that the
    // typed price was taken.
    EXPECT_EQ(f->lblPriceExt->text(), u"30"_s);
    EXPECT_EQ(f->lblWeightExt->text(), u"5"_s);

    // Choosing another item starts its quantity and cost again.
    ASSERT_TRUE(f->cmbItem->choose(u"Blue Twill"_s));
    // The list has not been left yet, so the cost is blank and not 0: the old item's cost is gone
    // and the new one's not yet fetched.
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
    EXPECT_TRUE(f->txtPriceEach->text().isEmpty());
    EXPECT_TRUE(f->lblPriceExt->text().isEmpty());
}

TEST_F(LineEditorTest, NewLinesAreNumberedOnWithNothingReceivedAndTheEditorEmptied)
{
    frmPurchaseOrderEntry* f = newOrder();
    // These three are set before the first line is entered and belong to that line alone.
    f->txtDueDate->setText(u"week 18"_s);
    f->txtNote->setText(u"dye lot 7"_s);
    f->dtDueDate2->setValue(QDate(2026, 6, 1));
    enterLine(f, u"Apple Linen"_s, u"10"_s);
    enterLine(f, u"Blue Twill"_s, u"0"_s); // a quantity of 0 is a line too
    enterLine(f, u"Apple Linen"_s, u"5"_s);
    EXPECT_EQ(column(f, linecol::Number), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(column(f, linecol::Received), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"10"_s, u"0"_s, u"5"_s}));
    // The shade marks the cells of a line that can be typed into.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(f->vsfgItems->cellBackColor(row, linecol::Received), grid::EditableShade) << row;
    // The extensions are 10 x 2.5 = 25 and 10 x 0.5 = 5. The date picked in the editor stands in
    // the ETA column in place of the order's own.
    EXPECT_EQ(f->vsfgItems->rowCells(1),
              (QStringList{u"1"_s, u"Apple Linen"_s, u"AL-1"_s, u"10"_s, u"0"_s, u"2.5"_s, u"25"_s, u"0.5"_s,
                           u"5"_s, QString::number(apple), u"week 18"_s, u"dye lot 7"_s, u"6/1/2026"_s, QString()}));
    // The next line takes the order's ETA and no due date or note.
    EXPECT_EQ(cell(f, 2, linecol::ETA), u"5/24/2026"_s);
    EXPECT_TRUE(cell(f, 2, linecol::Notes).isEmpty());
    // 10 + 0 + 5 yards, all the cost coming from the 15 yards at 2.5; the line of 0 adds nothing
    // to either total.
    EXPECT_EQ(f->txtTotalYards->text(), u"15"_s);
    EXPECT_EQ(f->lblSubTotal->text(), u"37.5"_s);
    EXPECT_TRUE(f->lblItem->text().isEmpty());
    EXPECT_EQ(f->cmbItem->currentIndex(), -1);
    EXPECT_EQ(f->txtQty->text(), u"0"_s);

    enterLine(f, u"Blue Twill"_s, u"1"_s);
    EXPECT_EQ(cell(f, 4, linecol::Number), u"4"_s);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(f->lblStatus->text().isEmpty()); // adding leaves a new order's status alone
}

TEST_F(LineEditorTest, AnIncompleteLineWithoutAKitIsNotEnoughInformation)
{
    // An item whose cost, weight and part number are NULL gives empty boxes.
    addItem(conn(), u"Bare Cloth"_s,
            {{u"Vendor"_s, u"Mill One"_s}, {u"FactoryCost"_s, QVariant()}, {u"Weight"_s, QVariant()},
             {u"VendorPartNumber"_s, QVariant()}});
    // Each row spoils one thing: no item, a quantity that is no number, a price that is no number,
    // and an item that brings no price.
    const struct {
        QString item;
        QString qty;
        QString price;
    } cases[] = {{QString(), u"10"_s, u"2"_s},
                 {u"Apple Linen"_s, u"ten"_s, u"2"_s},
                 {u"Apple Linen"_s, u"10"_s, u"two"_s},
                 {u"Bare Cloth"_s, u"10"_s, QString()}};
    frmPurchaseOrderEntry* f = newOrder();
    for (const auto& c : cases) {
        if (c.item.isEmpty())
            f->cmbItem->chooseIndex(-1);
        else
            ASSERT_TRUE(f->cmbItem->choose(c.item));
        // Must run before the price is typed, as it puts the item's own cost in the box and would
        // overwrite it.
        f->cmbItem_LostFocus();
        f->txtQty->setText(c.qty);
        // This item's price box is left as the lookup filled it, to show that a NULL cost gives an
        // empty box and not a 0 that would pass.
        if (c.item != u"Bare Cloth"_s)
            f->txtPriceEach->setText(c.price);
        messages.answerOk(notEnough);
        f->btnInsert_Click();
        EXPECT_EQ(messages.last().title, u"Not Enough Information"_s) << qPrintable(c.item + c.qty + c.price);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    }
    // The last case's item is still in the editor, because a refused Insert does not empty it.
    EXPECT_TRUE(f->txtPriceEach->text().isEmpty());
    EXPECT_TRUE(f->lineEditor().VendorPartNumber.isEmpty());
    EXPECT_EQ(f->vsfgItems->rows(), 1);
}

TEST_F(LineEditorTest, ALoadedLineIsUpdatedUnlessUnchangedAnotherItemOrBelowWhatWasReceived)
{
    const int po = addOrder(u"Annex"_s, {{apple, 50}, {twill, 30}});
    // Written straight to the table before the order is opened, so that the loaded lines carry
    // these received quantities.
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 20 WHERE PO = ? AND ItemNumber = 1"_s, {po});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 10, Note = 'first bale' WHERE PO = ? AND ItemNumber = 2"_s,
             {po});
    // The two updates above changed figures without the program's doing, so the check takes the
    // present figures as its new starting point.
    figureCheck().rebase(); // received by hand
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);

    selectLine(f, 2);
    EXPECT_EQ(f->lblItem->text(), u"2"_s);
    EXPECT_EQ(f->cmbItem->currentText(), u"Blue Twill"_s);
    EXPECT_EQ(f->txtQty->text(), u"30"_s);
    EXPECT_EQ(f->txtPriceEach->text(), u"4.37"_s);
    // 30 x 4.37 = 131.1.
    EXPECT_EQ(f->lblPriceExt->text(), u"131.1"_s);
    EXPECT_EQ(f->txtNote->text(), u"first bale"_s);
    EXPECT_EQ(f->lineEditor().Received, Money::fromWhole(10));

    const QString refusal = u"Cannot Change Item"_s;
    const struct {
        QString item; // empty: keep the loaded item
        QString qty;
        QString note;
        QString message;
    } refused[] = {
        {QString(), u"9"_s, QString(), u"Quantity ordered can't be less than quantity received."_s},
        {QString(), u"30"_s, u"second bale"_s, u"Line Item data has not changed."_s},
        {u"Apple Linen"_s, u"30"_s, QString(), u"You cannot change the item."_s},
    };
    for (const auto& c : refused) {
        // Empties the editor and loads the line again, so that nothing typed in the case before is
        // left over.
        f->btnClear_Click();
        selectLine(f, 2);
        if (!c.item.isEmpty()) {
            ASSERT_TRUE(f->cmbItem->choose(c.item));
            // Choosing an item empties the price, and an empty price would be refused as not
            // enough information. Typing the loaded price again leaves the item as the only
            // difference.
            f->txtPriceEach->setText(u"4.37"_s);
        }
        f->txtQty->setText(c.qty);
        if (!c.note.isEmpty())
            f->txtNote->setText(c.note);
        messages.answerOk(c.message);
        f->btnInsert_Click();
        EXPECT_EQ(messages.last().title, refusal);
        EXPECT_EQ(f->lblItem->text(), u"2"_s); // the editor keeps the line for correcting
        EXPECT_EQ(cell(f, 2, linecol::Qty), u"30"_s);
        EXPECT_EQ(cell(f, 2, linecol::Notes), u"first bale"_s);
    }

    f->btnClear_Click();
    selectLine(f, 1);
    f->txtQty->setText(u"100"_s);
    f->btnInsert_Click();
    EXPECT_EQ(f->vsfgItems->rowCells(1).mid(0, 9),
              (QStringList{u"1"_s, u"Apple Linen"_s, u"AL-1"_s, u"100"_s, u"20"_s, u"2.5"_s, u"250"_s, u"0.5"_s,
                           u"50"_s}));
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    EXPECT_TRUE(f->lblItem->text().isEmpty());
    EXPECT_EQ(f->txtTotalYards->text(), u"130"_s);
    EXPECT_EQ(f->document().loadedLines[0].Quantity, Money::fromWhole(50)); // the order as loaded stays
}

TEST_F(LineEditorTest, AnUpdateWritesBackTheLineItLoadedWhateverItsNumber)
{
    // Lines numbered 1, 2, 4, as a sales order's lines copied in are.
    const int po = addOrder(u"Annex"_s, {{apple, 10}, {twill, 20}, {apple, 30}});
    // From here the third row carries number 4, so a row mistaken for a number would show.
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET ItemNumber = 4 WHERE PO = ? AND ItemNumber = 3"_s, {po});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    selectLine(f, 3);
    EXPECT_EQ(f->lblItem->text(), u"4"_s);
    f->txtQty->setText(u"35"_s);
    f->btnInsert_Click();
    // The third row took the 35 and kept its number; the update goes by the line that was loaded,
    // not by counting.
    EXPECT_EQ(column(f, linecol::Number), (QStringList{u"1"_s, u"2"_s, u"4"_s}));
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"10"_s, u"20"_s, u"35"_s}));
    EXPECT_EQ(column(f, linecol::Item), (QStringList{u"Apple Linen"_s, u"Blue Twill"_s, u"Apple Linen"_s}));

    // A new line goes on from the last number.
    enterLine(f, u"Blue Twill"_s, u"1"_s);
    // The fourth row gets 5, one more than the last number, and not 4 as a count of the rows would
    // give.
    EXPECT_EQ(cell(f, 4, linecol::Number), u"5"_s);
}

TEST_F(LineEditorTest, UpdatingALineOfANewOrderMakesItOpen)
{
    frmPurchaseOrderEntry* f = newOrder();
    enterLine(f, u"Apple Linen"_s, u"10"_s);
    selectLine(f, 1);
    f->txtQty->setText(u"12"_s);
    f->btnInsert_Click();
    EXPECT_EQ(cell(f, 1, linecol::Qty), u"12"_s);
    // Adding a line leaves the status of a new order empty; it is the update that sets it.
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
}

TEST_F(LineEditorTest, SelectingTheHeaderChangesNothingAndAnInactiveItemIsAddedToTheList)
{
    const int po = addOrder(u"Annex"_s, {{oldCheck, 5}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    // An inactive item is not offered for new lines, so the list lacks it until a line holding it
    // is loaded.
    EXPECT_EQ(f->cmbItem->findText(u"Old Check"_s), -1);
    // The handler is called directly with row 0, the header, as the new row; it must not load
    // anything.
    f->vsfgItems_AfterRowColChange(-1, -1, 0, 1);
    EXPECT_TRUE(f->lblItem->text().isEmpty());
    EXPECT_EQ(f->cmbItem->currentIndex(), -1);
    selectLine(f, 1);
    EXPECT_EQ(f->cmbItem->currentText(), u"Old Check"_s);
    EXPECT_EQ(f->lblItem->text(), u"1"_s);
}

TEST_F(LineEditorTest, AClosedOrderIsReopenedFirstAndAVoidOneTakesNoLine)
{
    const int closed = addOrder(u"Annex"_s, {{apple, 10}}, {{u"Status"_s, u"Closed"_s}});
    frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(closed);
    const QString question = u"Are you sure you want to open this purchase order?"_s;
    messages.answerNo(question);
    enterLine(f, u"Blue Twill"_s, u"5"_s);
    EXPECT_EQ(messages.last().title, u"Open Purchase Order Confirmations"_s);
    EXPECT_EQ(f->lblStatus->text(), u"Closed"_s);
    // The header and the one stored line: answering No keeps the order closed and the new line
    // out.
    EXPECT_EQ(f->vsfgItems->rows(), 2);

    messages.answerYes(question);
    f->btnInsert_Click(); // the editor still holds the line
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    EXPECT_EQ(f->vsfgItems->rows(), 3);

    const int voided = addOrder(u"Annex"_s, {{apple, 10}}, {{u"Status"_s, u"Void"_s}});
    f->OpenPurchaseOrder(voided);
    f->txtQty->setText(u"5"_s);
    f->btnInsert_Click();
    EXPECT_EQ(f->vsfgItems->rows(), 2);
    // Both messages are the question about the closed order. The void order turns the line away
    // silently, and though no item was chosen, nothing is said of that either.
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(LineEditorTest, AKitAddsTheVendorsItemsByNameEachAtTheRoundedQuantity)
{
    const int cord = addItem(conn(), u"Cord"_s, {{u"Vendor"_s, u"Mill One"_s}, {u"FactoryCost"_s, 1}});
    const int bare = addItem(conn(), u"Bare Cloth"_s, {{u"Vendor"_s, u"Mill One"_s}, {u"FactoryCost"_s, QVariant()}});
    const int foreign = addItem(conn(), u"Aaron Silk"_s, {{u"FactoryCost"_s, 9}}); // vendor "Other"
    // The items are stored out of name order, with one of another vendor and an inactive one among
    // them; just the two others should come in, by name.
    addKit(u"Starter"_s, {twill, foreign, apple, oldCheck});
    addKit(u"Refill"_s, {cord, twill});
    addKit(u"Trim"_s, {bare, cord});
    addKit(u"Elsewhere"_s, {foreign});
    frmPurchaseOrderEntry* f = newOrder();
    EXPECT_EQ(f->cmbKit->findText(u"Starter"_s), 2); // by name

    f->txtDueDate->setText(u"week 20"_s);
    f->txtNote->setText(u"as sampled"_s);
    insertKit(f, u"Starter"_s, u"2.5"_s);
    EXPECT_EQ(column(f, linecol::Item), (QStringList{u"Apple Linen"_s, u"Blue Twill"_s}));
    // A half is rounded to the even number: 2.5 gives 2 here, and 3.5 gives 4 further down. The
    // extensions use the rounded quantity, 2 x 2.5 = 5 and 2 x 4.37 = 8.74.
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"2"_s, u"2"_s}));
    EXPECT_EQ(column(f, linecol::PriceExt), (QStringList{u"5"_s, u"8.74"_s}));
    EXPECT_EQ(column(f, linecol::PartNo), (QStringList{u"AL-1"_s, QString()}));
    // Due date and note go to the first line of the kit and not to those after it.
    EXPECT_EQ(column(f, linecol::DueDate), (QStringList{u"week 20"_s, QString()}));
    EXPECT_EQ(column(f, linecol::Notes), (QStringList{u"as sampled"_s, QString()}));
    EXPECT_EQ(f->cmbKit->currentIndex(), -1);
    EXPECT_EQ(f->txtTotalYards->text(), u"4"_s);
    EXPECT_TRUE(f->txtDueDate->text().isEmpty());

    // The last line's own item raises that line.
    insertKit(f, u"Refill"_s, u"3.5"_s);
    EXPECT_EQ(column(f, linecol::Item), (QStringList{u"Apple Linen"_s, u"Blue Twill"_s, u"Cord"_s}));
    // By name the kit brings Blue Twill first, which is also the order's last line, so 2 + 4 = 6
    // on that line. Cord then gets a line of its own with 4.
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"2"_s, u"6"_s, u"4"_s}));
    EXPECT_EQ(cell(f, 2, linecol::PriceExt), u"26.22"_s);
    EXPECT_EQ(cell(f, 2, linecol::WeightExt), u"1.5"_s);

    // An item without a cost is left out and named; the kit ends.
    messages.answerOk(u"Bare Cloth"_s);
    insertKit(f, u"Trim"_s, u"1"_s);
    EXPECT_EQ(messages.last().text, u"These items of the kit have no cost and were not added: Bare Cloth."_s);
    // Leaving out the item without a cost does not stop the kit: Cord, now the last line, still
    // rises from 4 to 5.
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"2"_s, u"6"_s, u"5"_s}));

    // A kit without items of this vendor adds nothing.
    insertKit(f, u"Elsewhere"_s, u"4"_s);
    EXPECT_EQ(f->vsfgItems->rows(), 4);
    // The one message is the earlier one about the missing cost; a kit with nothing to add says
    // nothing.
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(LineEditorTest, AKitNeedsANumericQuantityOtherThanZeroAndLeavesALoadedLineAlone)
{
    addKit(u"Starter"_s, {apple, twill});
    frmPurchaseOrderEntry* f = newOrder();
    // 0.4 rounds to no yards: it would enter lines of nothing.
    for (const QString& qty : {u"0"_s, u"0.4"_s, u"lots"_s}) {
        messages.answerOk(notEnough);
        insertKit(f, u"Starter"_s, qty);
    }
    EXPECT_EQ(f->vsfgItems->rows(), 1);

    enterLine(f, u"Blue Twill"_s, u"10"_s);
    selectLine(f, 1);
    f->txtPriceEach->clear(); // no longer a complete line: the kit is inserted
    insertKit(f, u"Starter"_s, u"3"_s);
    // Just the last line is compared with a kit's item. Apple Linen differs from it and is added,
    // so Blue Twill then meets Apple Linen as the last line and is added too, leaving the first
    // line at 10.
    EXPECT_EQ(column(f, linecol::Item), (QStringList{u"Blue Twill"_s, u"Apple Linen"_s, u"Blue Twill"_s}));
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"10"_s, u"3"_s, u"3"_s}));
    EXPECT_TRUE(f->lblItem->text().isEmpty());

    // "Clear" empties the line but keeps the kit.
    ASSERT_TRUE(f->cmbKit->choose(u"Starter"_s));
    f->txtQty->setText(u"5"_s);
    f->btnClear_Click();
    EXPECT_EQ(f->cmbKit->currentText(), u"Starter"_s);
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
}

TEST_F(LineEditorTest, NamesWithQuotesWorkInEveryListLookupAndKit)
{
    // The doubled quote is needed in this literal statement alone; names passed as values below
    // are written as they read.
    db::exec(conn(), u"INSERT INTO Vendor (Name) VALUES ('O''Brien Mills')"_s);
    addLocation(conn(), u"O'Hare Dock"_s, {{u"City"_s, u"Chicago"_s}});
    const int item = addItem(conn(), u"O'Brien Twill"_s,
                             {{u"Vendor"_s, u"O'Brien Mills"_s}, {u"FactoryCost"_s, 3}, {u"Weight"_s, 0.2}});
    addKit(u"O'Brien Kit"_s, {item});
    frmPurchaseOrderEntry* f = open();
    chooseVendor(f, u"O'Brien Mills"_s);
    ASSERT_TRUE(f->cmbLocation->choose(u"O'Hare Dock"_s));
    EXPECT_EQ(f->txtCity->text(), u"Chicago"_s);
    enterLine(f, u"O'Brien Twill"_s, u"10"_s);
    insertKit(f, u"O'Brien Kit"_s, u"2"_s);
    // The kit's item is that of the last line, so 10 + 2 = 12 on one line, and 12 x 3 = 36.
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"12"_s}));
    EXPECT_EQ(cell(f, 1, linecol::PriceExt), u"36"_s);
    EXPECT_TRUE(messages.shown().empty());

    const int po = addPurchaseOrder(conn(), u"O'Hare Dock"_s, {{item, 4}}, {{u"Vendor"_s, u"O'Brien Mills"_s}});
    f->OpenPurchaseOrder(po);
    EXPECT_EQ(f->cmbVendor->currentText(), u"O'Brien Mills"_s);
    EXPECT_EQ(f->cmbItem->findText(u"O'Brien Twill"_s), 1);
    EXPECT_EQ(f->txtCity->text(), u"Chicago"_s);
}

} // namespace
