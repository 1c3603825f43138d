#include "PurchasingFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "purchasing/frmPurchaseOrderEntry.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

// The stock a saved purchase order contributes: its open yards on order and
// its received yards on hand at its location, each save taking out what it
// put in as loaded and putting in what it holds now.
class PostingTest : public SavingTest {
protected:
    // The movements logged since the last call.
    QStringList newMovements()
    {
        const QStringList all = movements();
        const QStringList fresh = all.mid(m_seen);
        m_seen = int(all.size());
        return fresh;
    }
    int m_seen = 0;
};

TEST_F(PostingTest, EachSaveReversesTheOrderAsLoadedAndAppliesItAsItIsNow)
{
    // A new order of 100 at a location without a row for the item.
    save(enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"100"_s}}));
    const int po = scalarInt(u"SELECT MAX(PO) FROM PurchaseOrder"_s);
    const QString entry = u" Purchase Order %1 Entry"_s.arg(po);
    const QString edit = u" Purchase Order %1 Edit"_s.arg(po);
    EXPECT_EQ(stock(apple, u"Annex"_s), u"0/100"_s);
    EXPECT_EQ(newMovements(), QStringList{u"Annex AdjOrder 100"_s + entry});

    // 40 received: nothing was on hand to take out, so no on-hand reversal.
    frmPurchaseOrderEntry* f = openOrder(po);
    typeReceived(f, 1, u"40"_s);
    save(f);
    EXPECT_EQ(stock(apple, u"Annex"_s), u"40/60"_s);
    EXPECT_EQ(newMovements(), (QStringList{u"Annex AdjOrder -100"_s + edit, u"Annex AdjQty 40"_s + edit,
                                           u"Annex AdjOrder 60"_s + edit}));

    // Unchanged: the figures stay, the log pairs opposite amounts.
    save(openOrder(po));
    EXPECT_EQ(stock(apple, u"Annex"_s), u"40/60"_s);
    EXPECT_EQ(newMovements(), (QStringList{u"Annex AdjOrder -60"_s + edit, u"Annex AdjQty -40"_s + edit,
                                           u"Annex AdjQty 40"_s + edit, u"Annex AdjOrder 60"_s + edit}));

    // Moved to another location: its open and received yards go with it.
    f = openOrder(po);
    messages.answerYes(u"Changing the location"_s);
    ASSERT_TRUE(f->cmbLocation->choose(u"VQP - MS"_s));
    save(f);
    EXPECT_EQ(stock(apple, u"Annex"_s), u"0/0"_s);
    EXPECT_EQ(stock(apple, u"VQP - MS"_s), u"40/60"_s);
    EXPECT_EQ(newMovements(), (QStringList{u"Annex AdjOrder -60"_s + edit, u"Annex AdjQty -40"_s + edit,
                                           u"VQP - MS AdjQty 40"_s + edit, u"VQP - MS AdjOrder 60"_s + edit}));

    // Void: only the reversal.
    f = openOrder(po);
    messages.answerYes(u"void"_s);
    f->btnVoidOrder_Click();
    EXPECT_EQ(status(po), u"Void"_s);
    EXPECT_EQ(stock(apple, u"VQP - MS"_s), u"0/0"_s);
    EXPECT_EQ(newMovements(), (QStringList{u"VQP - MS AdjOrder -60"_s + edit, u"VQP - MS AdjQty -40"_s + edit}));
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(PostingTest, ARemovedStoredLineIsTakenOutAtTheLoadedLocationAsItWasLoaded)
{
    save(enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"100"_s}, {u"Blue Twill"_s, u"30"_s}}));
    const int po = scalarInt(u"SELECT MAX(PO) FROM PurchaseOrder"_s);
    const QString edit = u" Purchase Order %1 Edit"_s.arg(po);
    newMovements();

    frmPurchaseOrderEntry* f = openOrder(po);
    // Raised in the window before it goes: the reversal takes out the 30 it put in.
    selectLine(f, 2);
    f->txtQty->setText(u"45"_s);
    f->btnInsert_Click();
    selectLine(f, 2);
    messages.answerYes(u"delete line item 2"_s);
    f->btnRemove_Click();
    save(f);
    EXPECT_EQ(lineCount(po), 1);
    EXPECT_EQ(stock(twill, u"Annex"_s), u"0/0"_s);
    EXPECT_EQ(stock(apple, u"Annex"_s), u"0/100"_s);
    EXPECT_EQ(newMovements(), (QStringList{u"Annex AdjOrder -100"_s + edit, u"Annex AdjOrder -30"_s + edit,
                                           u"Annex AdjOrder 100"_s + edit}));
}

TEST_F(PostingTest, AReversalWhereTheItemHasNoRowOnlyLogsAndOtherWorkstationsPostingsStay)
{
    // Stored without its posting: the reversal finds no row and adds none.
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    const QString edit = u" Purchase Order %1 Edit"_s.arg(po);
    frmPurchaseOrderEntry* f = openOrder(po);
    typeReceived(f, 1, u"10"_s);
    save(f);
    EXPECT_EQ(stock(apple, u"Annex"_s), u"10/90"_s);
    EXPECT_EQ(newMovements(), (QStringList{u"Annex AdjOrder -100"_s + edit, u"Annex AdjQty 10"_s + edit,
                                           u"Annex AdjOrder 90"_s + edit}));

    // Another workstation posts at the location while the order is open:
    // the save moves the figures by its own amounts and keeps that posting.
    f = openOrder(po);
    db::exec(conn(), u"UPDATE ItemLocation SET Quantity = Quantity + 5, OnOrder = OnOrder + 7 WHERE Item = ?"_s, {apple});
    figureCheck().rebase();
    save(f);
    EXPECT_EQ(stock(apple, u"Annex"_s), u"15/97"_s);
}

} // namespace
