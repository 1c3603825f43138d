/*
 * Drives the order entry form the way a clerk does, picking items or kits, typing quantity and
 * price and pressing Insert, then compares the entry boxes, the form's line list and the retained
 * price table with worked figures. Data goes from a pick into the entry boxes, from there through
 * the Insert handler into a line, and back into the boxes when a grid row is selected. Expected
 * message boxes are answered in advance, so an answer must be queued before the action that raises
 * its box; shown() counts boxes so far and pending() the answers left unused. Handlers such as the
 * LostFocus ones are called directly.
 */
#include "OrderEntryFixture.h"
#include "orders/HandOffs.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;


namespace {

// Raised by an item pick, by leaving the item or kit list, and by inserting a kit, so the wording
// is shared here.
const QString SaleType = u"You must select a Sales Type before adding items."_s;
// The same refusal covers a single item and a kit, whether a field is blank, not a number or, for
// a kit, a quantity that comes to nothing.
const QString NotEnough = u"You must enter Item, Quantity, and Price before saving."_s;

class LineEntry : public OrderEntryTest {
protected:
    // The lines' item names and quantities, "Velvet Blue 10".
    static QStringList shown(const frmOrderEntry* f)
    {
        QStringList out;
        for (const orders::OrderLine& l : f->lines())
            out << u"%1 %2"_s.arg(l.ItemName, l.Quantity.toString());
        return out;
    }
    // The user clicks grid line `row` (also the line clicked last).
    static void select(frmOrderEntry* f, int row)
    {
        // Clearing the current cell first makes the next call a real change of cell. Without it,
        // selecting a row that is already current could raise no change and leave the entry boxes
        // as they were; the update test selects row 1 three times.
        f->vsfgItems->setCurrentCell(-1, -1);
        f->vsfgItems->setCurrentCell(row, 1);
    }
};

// The sales type decides which pair of catalogue figures a pick loads: 8.5 and 5.1 for the exact
// spelling, 7.25 and 4.2 for the other two cases. The match is case-sensitive, so a change to a
// case-blind comparison fails the third case.
TEST_F(LineEntry, APickTakesThePriceAndCostOfTheSalesType)
{
    struct Case {
        QString salesType, price, cost;
    };
    // Only "Regular" spelled so takes the warehouse price and landed cost.
    const Case cases[] = {
        {u"Regular"_s, u"8.5"_s, u"5.1"_s},
        {u"Container"_s, u"7.25"_s, u"4.2"_s},
        {u"regular"_s, u"7.25"_s, u"4.2"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.salesType.toStdString());
        frmOrderEntry* f = openOrder();
        // The type is added to the list if it is not there, so that a spelling such as "regular"
        // can be chosen at all.
        f->cmbSalesType->chooseIndex(f->cmbSalesType->ensureItem(k.salesType));
        // Typed before the pick on purpose: the 0 expected below shows that a pick discards the
        // quantity left from before.
        f->txtQty->setText(u"12"_s);
        ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
        EXPECT_EQ(f->txtQty->text(), u"0"_s);
        EXPECT_EQ(f->txtPriceEach->text(), k.price);
        EXPECT_EQ(f->txtCostEach->text(), k.cost);
        // The form remembers the price it loaded next to the one in the box; Insert compares the
        // two to decide whether the price was changed by hand.
        EXPECT_EQ(f->LoadedItemPrice, money(k.price.toLatin1().constData()));
        EXPECT_EQ(f->txtItemID->text(), QString::number(velvet));
        EXPECT_EQ(f->txtWeightEach->text(), u"0.75"_s);
        EXPECT_EQ(f->txtVendorPartNumber->text(), u"VB-1"_s);
        EXPECT_EQ(f->txtCategory->text(), u"UPHOLSTERY"_s);
        EXPECT_EQ(f->txtDescription->text(), u"Cotton velvet"_s);
        EXPECT_EQ(f->txtYardsPerRoll->text(), u"40"_s);
        EXPECT_EQ(f->lblQtyAvail->text(), u"0"_s);
    }
}

TEST_F(LineEntry, ARetainedPriceReplacesTheCataloguePriceForACustomerWhoRetains)
{
    // The buyer who does not retain prices also gets a row, at 1 and 1, far from the catalogue's
    // 8.5. If the form read that row, the third case would show 1.
    db::exec(conn(), u"INSERT INTO CustomerPriceHistory (Customer, ItemID, WarehousePrice, FOBPrice) VALUES "
                     "('ACME', ?, 8, NULL), ('Plain Buyer', ?, 1, 1)"_s,
             {velvet, velvet});
    struct Case {
        QString customer, salesType, price;
    };
    const Case cases[] = {
        {u"ACME"_s, u"Regular"_s, u"8"_s},           // retained
        {u"ACME"_s, u"Container"_s, u"7.25"_s},      // nothing retained in the FOB column
        {u"Plain Buyer"_s, u"Regular"_s, u"8.5"_s},  // does not retain: never read
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.customer + u" "_s + k.salesType).toStdString());
        frmOrderEntry* f = openOrder(k.customer, k.salesType);
        ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
        EXPECT_EQ(f->txtPriceEach->text(), k.price);
        EXPECT_EQ(f->LoadedItemPrice, money(k.price.toLatin1().constData()));
    }
}

TEST_F(LineEntry, AvailabilityIsOnHandLessCommittedAtTheOrdersLocation)
{
    // 120 on hand less 40.5 committed gives the 79.5 expected below; the 10 on order are not
    // counted.
    addStock(conn(), velvet, u"MAIN"_s, {.onHand = 120, .committed = 40.5, .onOrder = 10});
    // Linen has 7 on hand, but at another location. The 0 expected for it shows that stock
    // elsewhere is not offered to an order at MAIN.
    addStock(conn(), linen, u"VQP - MS"_s, {.onHand = 7});
    frmOrderEntry* f = openOrder();
    ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
    EXPECT_EQ(f->lblQtyAvail->text(), u"79.5"_s);
    ASSERT_TRUE(f->cmbItem->choose(u"Linen Grey"_s));
    EXPECT_EQ(f->lblQtyAvail->text(), u"0"_s) << "no stock row at MAIN";
    // With the location cleared there is nothing to look stock up by; the label must then read 0
    // and not keep an earlier figure or fail.
    f->cmbLocationOE->chooseIndex(-1);
    f->ShowQtyAvailable();
    EXPECT_EQ(f->lblQtyAvail->text(), u"0"_s) << "no location";
    f->ResetLineEntry();
    f->ShowQtyAvailable();
    EXPECT_EQ(f->lblQtyAvail->text(), u"0"_s) << "no item";
}

TEST_F(LineEntry, WithoutASalesTypeNothingIsLoadedAndTheSalesTypeAsked)
{
    // Opened without the helper that sets customer and sales type, so the pick meets an empty
    // sales type.
    frmOrderEntry* f = open();
    messages.answerOk(SaleType);
    ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
    EXPECT_EQ(messages.last().title, u"Select Sales Type"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_TRUE(f->txtItemID->text().isEmpty());
    EXPECT_TRUE(f->txtPriceEach->text().isEmpty());
    // Empty, not 0: the pick stops before availability is worked out. A 0 here would mean that
    // part of the item had been loaded.
    EXPECT_TRUE(f->lblQtyAvail->text().isEmpty());

    // Leaving the item list or the kit list (a kit chosen or not) asks again
    // and sends the user to the sales type.
    for (auto leave : {&frmOrderEntry::cmbItem_LostFocus, &frmOrderEntry::cmbKit_LostFocus}) {
        // Focus is first put on the item list, so that finding it on the sales type afterwards
        // proves the handler moved it.
        f->cmbItem->setFocus();
        messages.answerOk(SaleType);
        (f->*leave)();
        // Runs waiting events, so that a focus change the handler has posted takes effect before
        // it is checked.
        QApplication::processEvents();
        EXPECT_TRUE(f->cmbSalesType->hasFocus());
    }
    // One box from the pick and one from each of the two handlers.
    EXPECT_EQ(messages.shown().size(), 3u);
}

// Leaving the list runs the same load as a pick, so whatever was typed over the catalogue's values
// is lost: 9.99 goes back to 8.5. A price must therefore be typed after the item list is left.
TEST_F(LineEntry, LeavingTheItemListLoadsTheItemAgain)
{
    frmOrderEntry* f = openOrder();
    ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
    f->txtPriceEach->setText(u"9.99"_s);
    f->txtDescription->setText(u"typed"_s);
    f->cmbItem_LostFocus();
    EXPECT_EQ(f->txtPriceEach->text(), u"8.5"_s);
    EXPECT_EQ(f->txtDescription->text(), u"Cotton velvet"_s);
}

TEST_F(LineEntry, QuantityAndPriceKeepTheExtensionsCurrent)
{
    frmOrderEntry* f = openOrder(u"Plain Buyer"_s, u"Container"_s);
    ASSERT_TRUE(f->cmbItem->choose(u"Linen Grey"_s));
    // The price is set first because setting its text does not recompute anything; the change of
    // quantity after it does, giving 10 x 2.5 = 25.
    f->txtPriceEach->setText(u"2.5"_s);
    f->txtQty->setText(u"10"_s);
    EXPECT_EQ(f->lblPriceExt->text(), u"25"_s);
    EXPECT_EQ(f->lblWeightExt->text(), u"5"_s);
    EXPECT_EQ(f->txtCostExt->text(), u"20"_s);
    f->txtPriceEach->setText(u"3.125"_s);
    EXPECT_EQ(f->lblPriceExt->text(), u"25"_s) << "the price box recomputes when it is left";
    // The quantity box recomputes as its text changes, the price box on leaving. After this call
    // the extension is 10 x 3.125 = 31.25.
    f->txtPriceEach_LostFocus();
    EXPECT_EQ(f->lblPriceExt->text(), u"31.25"_s);
    // A quantity that is no number, or blank, counts as 0 in the three extensions, so the figures
    // of the last good quantity do not stay on screen.
    for (const QString& bad : {u"abc"_s, QString()}) {
        f->txtQty->setText(bad);
        EXPECT_EQ(f->lblPriceExt->text(), u"0"_s);
        EXPECT_EQ(f->lblWeightExt->text(), u"0"_s);
        EXPECT_EQ(f->txtCostExt->text(), u"0"_s);
    }
}

TEST_F(LineEntry, InsertNumbersTheLinesAndResetsTheEntry)
{
    frmOrderEntry* f = openOrder();
    ASSERT_TRUE(f->cmbSalesType->isEnabled());
    // Set before the first line is entered, because a new line takes its promise and expected ship
    // dates from here.
    f->dtRequestedShipDate->setDate(QDate(2026, 4, 1));
    ASSERT_TRUE(f->cmbItemStatus->choose(u"BACKORDERED"_s));
    enterLine(f, u"Velvet Blue"_s, u"10"_s);
    enterLine(f, u"Linen Grey"_s, u"2.5"_s);
    // The thousands separator is accepted and stored as 1500. It also gives the order a second
    // line of the same item: single items are not merged, unlike a kit's items.
    enterLine(f, u"Velvet Blue"_s, u"1,500"_s);
    EXPECT_TRUE(messages.shown().empty());
    const QList<orders::OrderLine> lines = f->lines();
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].ItemNumber, i + 1);
    const orders::OrderLine& first = lines[0];
    EXPECT_EQ(first.ItemName, u"Velvet Blue"_s);
    EXPECT_EQ(first.Item, velvet);
    EXPECT_EQ(first.VendorPartNumber, u"VB-1"_s);
    EXPECT_EQ(first.ItemDescription, u"Cotton velvet"_s);
    EXPECT_EQ(first.Quantity, money("10"));
    EXPECT_EQ(first.Shipped, Money());
    EXPECT_EQ(first.PriceEach, money("8.5"));
    EXPECT_EQ(first.PriceExt, money("85"));
    // The extensions come from the quantity of 10: weight 10 x 0.75 = 7.5, price 10 x 8.5 = 85 and
    // cost 10 x 5.1 = 51.
    EXPECT_EQ(first.WeightExt, money("7.5"));
    EXPECT_EQ(first.CostEach, money("5.1"));
    EXPECT_EQ(first.CostExt, money("51"));
    EXPECT_EQ(first.YardsPerRoll, money("40"));
    EXPECT_EQ(first.PromiseDate, QDate(2026, 4, 1));
    EXPECT_EQ(first.ExpectedShipDate, QDate(2026, 4, 1));
    EXPECT_EQ(first.ItemStatus, u"BACKORDERED"_s) << "the status stays chosen for other customers";
    EXPECT_EQ(lines[2].Quantity, money("1500"));

    // The entry is ready for the next line and the totals follow.
    EXPECT_TRUE(f->lblItem->text().isEmpty());
    EXPECT_TRUE(f->txtItemID->text().isEmpty());
    EXPECT_EQ(f->cmbItem->currentIndex(), -1);
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
    EXPECT_TRUE(f->txtPriceEach->text().isEmpty());
    // 10 x 8.5 = 85, 2.5 x 4 = 10 and 1500 x 8.5 = 12750, together 12845.
    EXPECT_EQ(f->lblSubTotal->text(), u"12845"_s);
    // The sales type is locked once the order has a line, since the prices already entered were
    // loaded by it.
    EXPECT_FALSE(f->cmbSalesType->isEnabled());

    // Numbering goes on from the lines already there, although the entry was reset in between.
    enterLine(f, u"Linen Grey"_s, u"1"_s);
    EXPECT_EQ(f->lines().last().ItemNumber, 4);
}

TEST_F(LineEntry, PartnerOrdersConfirmTheNextLineFromStock)
{
    // No status is chosen in this test, so the one found after the insert was set by the form for
    // this customer. For other customers the reset leaves the chosen status alone.
    frmOrderEntry* f = openOrder(u"ZUROVE CONTRACT"_s);
    enterLine(f, u"Linen Grey"_s, u"3"_s);
    EXPECT_EQ(ui::chosenText(f->cmbItemStatus), u"CONFIRMED-IN STOCK"_s);
}

TEST_F(LineEntry, AZeroPriceIsConfirmedAndNoKeepsTheFields)
{
    frmOrderEntry* f = openOrder();
    messages.answerNo(u"Are you sure you want to add the item at a price of $0.00?"_s);
    enterLine(f, u"Velvet Blue"_s, u"5"_s, u"0"_s);
    EXPECT_EQ(messages.last().title, u"Zero Price"_s);
    EXPECT_TRUE(f->lines().isEmpty());
    // A No ends the insert before the entry is reset, so the user can correct the price or press
    // Insert again without typing the line anew, as the second half does.
    EXPECT_EQ(f->txtQty->text(), u"5"_s);
    EXPECT_EQ(ui::chosenText(f->cmbItem), u"Velvet Blue"_s);
    EXPECT_TRUE(f->cmbSalesType->isEnabled()) << "a failed insert into an empty grid";

    // Part of the message is enough to match it; the full wording was checked above.
    messages.answerYes(u"$0.00"_s);
    f->btnInsert_Click();
    ASSERT_EQ(f->lines().size(), 1);
    EXPECT_EQ(f->lines()[0].PriceEach, Money());

    // Negative prices and quantities of 0 or less pass without a question.
    enterLine(f, u"Linen Grey"_s, u"0"_s, u"-2"_s);
    enterLine(f, u"Linen Grey"_s, u"-3"_s);
    EXPECT_EQ(f->lines().size(), 3);
    // Just the two zero-price questions. The line at -2 and the one of -3 yards added none, so the
    // question is tied to a price of exactly 0.
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(LineEntry, InsertRefusesWhatIsNoLine)
{
    // Stands in for the item editor while the test runs: picking "(Add New Item)" calls this empty
    // function, so no window opens.
    handoff::Provided editor{orders::itemEntryWindow, {.openForNewItem = [] {}}};
    // Added before the form opens so that its name gets into the item list; the rename further
    // down then leaves that list out of date.
    addItem(conn(), u"Gone Soon"_s, {{u"WarehousePrice"_s, 3}});
    frmOrderEntry* f = openOrder();

    ASSERT_TRUE(f->cmbItem->choose(u"(Add New Item)"_s));
    messages.answerOk(u"You must select an item to add."_s);
    f->btnInsert_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Item"_s);

    // An item renamed since the list was filled loads nothing: no ID, no line.
    db::exec(conn(), u"UPDATE Item SET Name = 'Gone Later' WHERE Name = 'Gone Soon'"_s);
    ASSERT_TRUE(f->cmbItem->choose(u"Gone Soon"_s));
    EXPECT_TRUE(f->txtItemID->text().isEmpty());
    // Quantity and price are valid here, which leaves the missing item ID as the reason for the
    // refusal.
    f->txtQty->setText(u"5"_s);
    f->txtPriceEach->setText(u"3"_s);
    f->txtItemID->setText(QString()); // as the pick left it
    messages.answerOk(NotEnough);
    f->btnInsert_Click();
    EXPECT_EQ(messages.last().title, u"Not Enough Information"_s);

    // Incomplete or non-numeric fields, no kit.
    for (const auto& [qty, price] : {std::pair{u"5"_s, QString()}, std::pair{u"abc"_s, u"3"_s},
                                     std::pair{u"5"_s, u"three"_s}, std::pair{QString(), u"3"_s}}) {
        // Picking again gives a valid item and resets the boxes, so the one bad field of the pair
        // is what gets refused. Quantity and price must be set after it, as the pick overwrites
        // both.
        ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
        f->txtQty->setText(qty);
        f->txtPriceEach->setText(price);
        messages.answerOk(NotEnough);
        f->btnInsert_Click();
    }
    EXPECT_TRUE(f->lines().isEmpty());
    EXPECT_TRUE(f->cmbSalesType->isEnabled());
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(LineEntry, NamesWithApostrophesAreJustNames)
{
    // An apostrophe would end the text early in SQL put together from the name. The pick must find
    // the item and its price by the whole name: 4 x 6 = 24.
    const int brien = addItem(conn(), u"O'Brien Twill"_s, {{u"WarehousePrice"_s, 6}});
    frmOrderEntry* f = openOrder();
    enterLine(f, u"O'Brien Twill"_s, u"4"_s);
    ASSERT_EQ(f->lines().size(), 1);
    EXPECT_EQ(f->lines()[0].Item, brien);
    EXPECT_EQ(f->lines()[0].PriceExt, money("24"));
}

TEST_F(LineEntry, SelectingALineLoadsItWithoutRepricingIt)
{
    // The catalogue price of 99 is far from the line's 2, and being inactive keeps the item out of
    // the list until a line that holds it is selected.
    const int old = addItem(conn(), u"Old Stock"_s, {{u"Inactive"_s, 1}, {u"WarehousePrice"_s, 99}});
    const int order = addOrder(conn(), u"ACME"_s,
                               {{.item = velvet, .quantity = 10, .priceEach = money("7.9"), .more = {{u"Shipped"_s, 4}}},
                                {.item = old, .quantity = 3, .priceEach = money("2"),
                                 .more = {{u"PromiseDate"_s, QVariant()}, {u"ExpectedShipDate"_s, QVariant()}}}});
    addStock(conn(), velvet, u"MAIN"_s, {.onHand = 50, .committed = 20});
    frmOrderEntry* f = openOrder();
    // Chosen so that the empty status expected after selecting the first line shows that the old
    // choice was cleared and not merely absent.
    ASSERT_TRUE(f->cmbItemStatus->choose(u"BACKORDERED"_s));
    // The grid loads its lines by the order ID in this label, so the label must be set before
    // RefreshGrid is called.
    f->lblID->setText(QString::number(order));
    f->RefreshGrid();

    select(f, 1);
    EXPECT_EQ(f->lblItem->text(), u"1"_s);
    EXPECT_EQ(ui::chosenText(f->cmbItem), u"Velvet Blue"_s);
    EXPECT_EQ(f->txtItemID->text(), QString::number(velvet));
    EXPECT_EQ(f->txtQty->text(), u"10"_s);
    EXPECT_EQ(f->txtShipped->text(), u"4"_s);
    EXPECT_EQ(f->txtPriceEach->text(), u"7.9"_s) << "the line's own price, not the catalogue's";
    // The line's price also becomes the loaded price, so a later change is judged against 7.9 and
    // not against the catalogue's 8.5.
    EXPECT_EQ(f->LoadedItemPrice, money("7.9"));
    EXPECT_EQ(f->lblPriceExt->text(), u"79"_s);
    EXPECT_EQ(f->txtCostEach->text(), u"5.1"_s);
    // 50 on hand less 20 committed; selecting a line refreshes availability as a pick does.
    EXPECT_EQ(f->lblQtyAvail->text(), u"30"_s);
    EXPECT_EQ(f->cmbItemStatus->currentIndex(), -1) << "the line has no status";

    select(f, 2);
    EXPECT_EQ(ui::chosenText(f->cmbItem), u"Old Stock"_s) << "an inactive item is added to the list";
    // Both dates are null in the stored line, and the pickers then show the tests' own day, 15
    // March 2026, not a date left from the line before.
    EXPECT_EQ(f->dtPromiseDate->date(), QDate(2026, 3, 15));
    EXPECT_EQ(f->dtExpectedShipDate->date(), QDate(2026, 3, 15));

    // A pick while a line is being edited empties the fields and loads nothing.
    ASSERT_TRUE(f->cmbItem->choose(u"Linen Grey"_s));
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
    // The cast gives the braced list a single element type, which the loop needs: the price box is
    // a class derived from QLineEdit.
    for (QLineEdit* box : {static_cast<QLineEdit*>(f->txtPriceEach), f->txtCostEach, f->txtWeightEach,
                           f->txtVendorPartNumber, f->txtCategory, f->txtDescription})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    // Keeping the ID lets Insert see that the item picked is not the line's own and refuse the
    // change, as the update test shows.
    EXPECT_EQ(f->txtItemID->text(), QString::number(old)) << "the line's item ID stays";
}

TEST_F(LineEntry, UpdatingALineKeepsItsItemAndItsShippedYards)
{
    // 5 of the 10 yards are shipped, which makes 5 the lowest quantity the line may be changed to:
    // 4.5 is refused and 5 itself accepted below.
    const int order = addOrder(conn(), u"Plain Buyer"_s,
                               {{.item = velvet, .quantity = 10, .priceEach = money("8.5"),
                                 .more = {{u"Shipped"_s, 5}, {u"ItemDescription"_s, u"Cotton velvet"_s}}}});
    frmOrderEntry* f = openOrder();
    f->lblID->setText(QString::number(order));
    f->RefreshGrid();

    const QString cannot = u"Cannot Change Item"_s;
    select(f, 1);
    messages.answerOk(u"Line Item data has not changed."_s);
    f->btnInsert_Click();
    EXPECT_EQ(messages.last().title, cannot);

    f->txtQty->setText(u"4.5"_s);
    messages.answerOk(u"Quantity ordered can't be less than quantity shipped."_s);
    f->btnInsert_Click();
    EXPECT_EQ(messages.last().title, cannot);
    // The refusal comes before the line is written, so the grid still holds the old quantity.
    EXPECT_EQ(f->lines()[0].Quantity, money("10"));

    f->txtQty->setText(u"5"_s);
    f->btnInsert_Click();
    ASSERT_EQ(f->lines().size(), 1);
    EXPECT_EQ(f->lines()[0].Quantity, money("5"));
    EXPECT_EQ(f->lines()[0].Shipped, money("5"));
    // The extension follows the new quantity: 5 x 8.5 = 42.5, which is also the subtotal of this
    // one-line order.
    EXPECT_EQ(f->lines()[0].PriceExt, money("42.5"));
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    EXPECT_TRUE(f->lblItem->text().isEmpty());
    EXPECT_EQ(f->lblSubTotal->text(), u"42.5"_s);

    // Another item is refused; a new description alone is a change.
    select(f, 1);
    ASSERT_TRUE(f->cmbItem->choose(u"Linen Grey"_s));
    // The pick emptied quantity and price. Both are filled in again so that the refusal is about
    // the item and not about missing fields.
    f->txtQty->setText(u"6"_s);
    f->txtPriceEach->setText(u"4"_s);
    messages.answerOk(u"You cannot change the item."_s);
    f->btnInsert_Click();
    EXPECT_EQ(messages.last().title, cannot);

    // Selecting the line again reloads its stored values and drops the refused edits, so the
    // description is the one thing that differs at the next Insert.
    select(f, 1);
    f->txtDescription->setText(u"Velvet, navy"_s);
    f->btnInsert_Click();
    EXPECT_EQ(f->lines()[0].ItemDescription, u"Velvet, navy"_s);
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(LineEntry, AnOrderThatIsNeitherNewNorOpenTakesNoLineUntilItIsReopened)
{
    frmOrderEntry* f = openOrder();
    // The form reads the order's status from this label, so setting the text is enough to bring up
    // the reopening question. Answering No must leave the order without a line.
    f->lblStatus->setText(u"Partially Shipped"_s);
    messages.answerNo(u"Are you sure you want to open this order?"_s);
    enterLine(f, u"Velvet Blue"_s, u"3"_s);
    EXPECT_TRUE(f->lines().isEmpty());
    EXPECT_EQ(messages.shown().size(), 1u);
}

// Kit "Trio": Alpha Cord, Beta Sateen and the inactive Gamma Felt, entered
// in the order of their names.
class KitLines : public LineEntry {
protected:
    // Besides the items of "Trio" this adds one item with no price (null) and one priced 0, which
    // the form treats differently, and a kit with an apostrophe in its name.
    void SetUp() override
    {
        LineEntry::SetUp();
        const int alpha = addItem(conn(), u"Alpha Cord"_s, {{u"WarehousePrice"_s, 2}, {u"Weight"_s, 0.5}});
        const int beta = addItem(conn(), u"Beta Sateen"_s, {{u"WarehousePrice"_s, 3}});
        const int gamma = addItem(conn(), u"Gamma Felt"_s, {{u"WarehousePrice"_s, 4}, {u"Inactive"_s, 1}});
        const int bare = addItem(conn(), u"Bare Muslin"_s, {{u"WarehousePrice"_s, QVariant()}});
        const int free = addItem(conn(), u"Free Swatch"_s, {{u"WarehousePrice"_s, 0}});
        db::exec(conn(), u"INSERT INTO Kit (KitName, Status) VALUES ('Trio', 'Active'), ('Bob''s Bundle', 'Active')"_s);
        // The items of "Trio" are stored in reverse order of name, so results that begin with
        // Alpha Cord do not come from the order of these rows.
        db::exec(conn(), u"INSERT INTO KitItems (KitName, ItemID) VALUES ('Trio', ?), ('Trio', ?), ('Trio', ?), "
                         "('Bob''s Bundle', ?), ('Bob''s Bundle', ?), ('Bob''s Bundle', ?)"_s,
                 {gamma, beta, alpha, bare, free, beta});
    }

    frmOrderEntry* kitOrder()
    {
        frmOrderEntry* f = openOrder();
        // Fills the kit list, without which no kit could be chosen by name.
        f->BindKits();
        return f;
    }
    static void enterKit(frmOrderEntry* f, const QString& kit, const QString& qty)
    {
        // A failed ASSERT returns from this helper alone; the calling test goes on, so its later
        // checks may fail too.
        ASSERT_TRUE(f->cmbKit->choose(kit));
        f->txtQty->setText(qty);
        f->btnInsert_Click();
    }
};

TEST_F(KitLines, EveryActiveItemComesWithTheWholeKitQuantity)
{
    struct Case {
        QString before; // a line entered first
        QString qty;
        QStringList lines;
    };
    // A kit's quantity is rounded to whole yards with halves going to the even number: 2.5 becomes
    // 2 and 3.5 becomes 4. Gamma Felt is missing from each result because it is inactive. In the
    // last case the 3 yards already on the last line grow by 2 to 5 and no second Alpha Cord line
    // is made.
    const Case cases[] = {
        {{}, u"2"_s, {u"Alpha Cord 2"_s, u"Beta Sateen 2"_s}},
        {{}, u"2.5"_s, {u"Alpha Cord 2"_s, u"Beta Sateen 2"_s}},
        {{}, u"3.5"_s, {u"Alpha Cord 4"_s, u"Beta Sateen 4"_s}},
        // The last line holds Alpha Cord: it takes the kit's yards.
        {u"Alpha Cord"_s, u"2"_s, {u"Alpha Cord 5"_s, u"Beta Sateen 2"_s}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.before + u" / "_s + k.qty).toStdString());
        frmOrderEntry* f = kitOrder();
        if (!k.before.isEmpty())
            enterLine(f, k.before, u"3"_s);
        enterKit(f, u"Trio"_s, k.qty);
        EXPECT_EQ(shown(f), k.lines);
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(f->cmbKit->currentIndex(), -1);
        EXPECT_FALSE(f->cmbSalesType->isEnabled());
    }
    // The merged line's extensions follow its new quantity.
    frmOrderEntry* f = kitOrder();
    enterLine(f, u"Alpha Cord"_s, u"3"_s);
    enterKit(f, u"Trio"_s, u"2"_s);
    // The merged line holds 3 + 2 = 5 yards: 5 x 2 = 10 in price and 5 x 0.5 = 2.5 in weight. With
    // Beta Sateen at 2 x 3 = 6 the subtotal is 16.
    EXPECT_EQ(f->lines()[0].PriceExt, money("10"));
    EXPECT_EQ(f->lines()[0].WeightExt, money("2.5"));
    EXPECT_EQ(f->lblSubTotal->text(), u"16"_s);
}

TEST_F(KitLines, AnIncompleteKitOrMissingSalesTypeAddsNothing)
{
    frmOrderEntry* f = kitOrder();
    // 0.4 rounds to no yards: it would enter lines of nothing.
    for (const QString& qty : {u"0"_s, u"0.4"_s, QString(), u"lots"_s}) {
        SCOPED_TRACE(qty.toStdString());
        messages.answerOk(NotEnough);
        enterKit(f, u"Trio"_s, qty);
        EXPECT_EQ(messages.last().title, u"Not Enough Information"_s);
    }
    EXPECT_TRUE(f->lines().isEmpty());
    // No line was added, so the sales type is still free to change; the next step relies on that
    // to clear it.
    EXPECT_TRUE(f->cmbSalesType->isEnabled());

    // Without a sales type the kit stops at once.
    f->cmbSalesType->chooseIndex(-1);
    messages.answerOk(SaleType);
    enterKit(f, u"Trio"_s, u"2"_s);
    EXPECT_TRUE(f->lines().isEmpty());
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(KitLines, AnItemWithoutPriceIsLeftOutAndAZeroPriceAsked)
{
    frmOrderEntry* f = kitOrder();
    // Bare Muslin has no price: left out. Free Swatch at 0: asked, No leaves it out alone.
    messages.answerNo(u"$0.00"_s);
    // The question concerns Free Swatch alone, and No skips that item without stopping the kit, so
    // Beta Sateen still gets its line.
    enterKit(f, u"Bob's Bundle"_s, u"1"_s);
    EXPECT_EQ(shown(f), QStringList{u"Beta Sateen 1"_s});
    // A null price raises no box: Bare Muslin is dropped silently, and the single question is the
    // one for the price of 0.
    EXPECT_EQ(messages.shown().size(), 1u);
}

// Insert compares the price typed with the one loaded. For a customer who retains prices a
// difference brings up the question, and Yes writes the price to the history at once, apart from
// the order's own save.
TEST_F(LineEntry, AChangedPriceBecomesTheRetainedPriceOnYes)
{
    frmOrderEntry* f = openOrder(u"ACME"_s);
    enterLine(f, u"Velvet Blue"_s, u"10"_s); // at the loaded price: nothing asked
    EXPECT_TRUE(messages.shown().empty());

    messages.answerNo(u"Would you like to set this as the default price"_s);
    // 9.5 differs from the loaded 8.5, so the question comes; after No the history table is still
    // empty.
    enterLine(f, u"Velvet Blue"_s, u"10"_s, u"9.5"_s);
    EXPECT_EQ(messages.last().title, u"Set Price Change?"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::YesNo);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM CustomerPriceHistory"_s).toInt(), 0);

    messages.answerYes(u"default price"_s);
    enterLine(f, u"Velvet Blue"_s, u"10"_s, u"9"_s);
    messages.answerDiscard(u"Save the new order?"_s);
    f->btnExit_Click(); // the order is never saved; the price stays kept
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM CustomerPriceHistory"_s).toInt(), 1);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT WarehousePrice FROM CustomerPriceHistory WHERE Customer = 'ACME' AND ItemID = ?"_s, {velvet})),
              money("9"));
    // The order was of type Regular, so just the warehouse column was filled; the FOB column stays
    // null and not 0, which would read as a retained price.
    EXPECT_TRUE(scalar(u"SELECT FOBPrice FROM CustomerPriceHistory"_s).isNull());
    // The stamp comes from the tests' fixed clock, 10:00 on 15 March 2026, so it can be compared
    // exactly.
    EXPECT_EQ(db::toDateTime(scalar(u"SELECT Modified FROM CustomerPriceHistory"_s)),
              QDateTime(QDate(2026, 3, 15), QTime(10, 0)));

    // The other sales type fills the other column of the same row.
    f = openOrder(u"ACME"_s, u"Container"_s);
    ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
    // The customer now has a history row, but its FOB column is null, so the catalogue's 7.25 is
    // loaded.
    EXPECT_EQ(f->txtPriceEach->text(), u"7.25"_s);
    messages.answerYes(u"default price"_s);
    f->txtQty->setText(u"4"_s);
    f->txtPriceEach->setText(u"7.5"_s);
    f->btnInsert_Click();
    // Still one row: the second Yes updated the row for this customer and item, and the warehouse
    // price of 9 must survive it.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM CustomerPriceHistory"_s).toInt(), 1);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT FOBPrice FROM CustomerPriceHistory"_s)), money("7.5"));
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT WarehousePrice FROM CustomerPriceHistory"_s)), money("9"));

    // Changing the price of a line asks against the line's price before the change.
    f->vsfgItems->setCurrentCell(1, 1);
    // The line was entered at 7.5, so 7.75 counts as a change. No declines the new default but
    // does not undo the edit: the line still takes 7.75.
    f->txtPriceEach->setText(u"7.75"_s);
    messages.answerNo(u"default price"_s);
    f->btnInsert_Click();
    EXPECT_EQ(f->lines()[0].PriceEach, money("7.75"));

    // A customer who does not retain prices is never asked.
    f = openOrder(u"Plain Buyer"_s);
    enterLine(f, u"Linen Grey"_s, u"2"_s, u"1"_s);
    EXPECT_EQ(f->lines().size(), 1);
    EXPECT_EQ(messages.pending(), 0);
    // Four price questions, for 9.5, 9, 7.5 and 7.75, and the one about saving the abandoned
    // order. The last customer's line at 1 in place of the catalogue's 4 added none.
    EXPECT_EQ(messages.shown().size(), 5u);
}

} // namespace
