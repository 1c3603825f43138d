/*
 * Checks the prices a customer keeps for items, both in the editing window and in the load and
 * save functions beneath it. Choosing a customer fills the grid from CustomerPriceHistory; edits,
 * additions and deletions then change only the grid until the save replaces that customer's rows.
 * Headings and columns are crossed throughout: what the grid calls FOB is stored in
 * WarehousePrice, and what it calls factory is stored in FOBPrice. A price may also be NULL, which
 * must stay distinct from zero on the way through the grid and back.
 */
#include "EditorFixture.h"
#include "Text.h"
#include "masterdata/RetainedPrices.h"
#include "masterdata/frmCustomerPriceHistory.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/format/RangeError.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/PermissionNames.h"
#include "Refusals.h"

#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

using PriceCol = frmCustomerPriceHistory::Col;

// ACME retains prices on Velvet (both set) and Linen (no factory price);
// Silk is not in its list yet. The clock stands at 15 March 2026, 10:00.
class RetainedPrices : public EditorTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // The four customers cover the list's two conditions: ACME and Bolt Mills retain prices
        // and are active, Plain Buyer does not retain them, and Gone Away retains them but is
        // inactive.
        addCustomer(conn(), u"ACME"_s, {{u"RetainItemPrice"_s, 1}});
        addCustomer(conn(), u"Bolt Mills"_s, {{u"RetainItemPrice"_s, 1}});
        addCustomer(conn(), u"Plain Buyer"_s);
        addCustomer(conn(), u"Gone Away"_s, {{u"RetainItemPrice"_s, 1}, {u"Inactive"_s, 1}});
        // The items' own prices differ from ACME's retained ones, 8.5 and 7.25 against 8 and 7, so
        // a mix-up of the two sources shows in the grid.
        velvet = addItem(conn(), u"Velvet"_s, {{u"Description"_s, u"Cotton velvet"_s},
                                               {u"WarehousePrice"_s, 8.5},
                                               {u"FOBPrice"_s, 7.25}});
        linen = addItem(conn(), u"Linen"_s, {{u"WarehousePrice"_s, 4}, {u"FOBPrice"_s, 3}});
        silk = addItem(conn(), u"Silk"_s, {{u"WarehousePrice"_s, 20}, {u"FOBPrice"_s, 18.5}});
        addItem(conn(), u"Retired"_s, {{u"Inactive"_s, 1}});
        addRow(u"CustomerPriceHistory"_s, {{u"Customer"_s, u"ACME"_s},
                                           {u"ItemID"_s, velvet},
                                           {u"WarehousePrice"_s, 8},
                                           {u"FOBPrice"_s, 7},
                                           {u"Modified"_s, QDateTime(QDate(2025, 1, 2), QTime(9, 0))}});
        // FOBPrice is left out, so it is NULL. Several tests follow this row as "3.9 / NULL".
        addRow(u"CustomerPriceHistory"_s,
               {{u"Customer"_s, u"ACME"_s}, {u"ItemID"_s, linen}, {u"WarehousePrice"_s, 3.9}});
        // Another customer's row for the same item, there to show that saving ACME leaves it
        // alone.
        addRow(u"CustomerPriceHistory"_s, {{u"Customer"_s, u"Gone Away"_s}, {u"ItemID"_s, linen}, {u"FOBPrice"_s, 1}});
    }
    frmCustomerPriceHistory* open(const QStringList& permissions)
    {
        return openEditor<frmCustomerPriceHistory>(permissions);
    }
    // What a user's edit of a price cell does.
    static void editCell(frmCustomerPriceHistory* f, int row, int col, const QString& typed)
    {
        // Goes through both handlers as an edit in the grid would: the first may refuse the cell,
        // the second turns the typed text into a price. Calling setText alone would skip that
        // conversion. A failed assertion here ends this helper, not the calling test.
        bool cancel = false;
        f->vsfgItems_BeforeEdit(row, col, cancel);
        ASSERT_FALSE(cancel);
        f->vsfgItems->setText(row, col, typed);
        f->vsfgItems_AfterEdit(row, col);
    }
    // The customer's two prices of a stored row ("NULL" for none), "none" without a row.
    QString stored(const QString& customer, int item)
    {
        // The prices come in the order WarehousePrice, FOBPrice, which is the grid's FOB, then
        // factory. Linen reads "3.9 / NULL" at the start, and the NULL is spelled out so that it
        // cannot pass for 0.
        db::Query q(conn(), u"SELECT WarehousePrice, FOBPrice FROM CustomerPriceHistory "
                            "WHERE Customer = ? AND ItemID = ?"_s);
        q.exec({customer, item});
        if (!q.next())
            return u"none"_s;
        auto price = [&](const QString& col) { return q.isNull(col) ? u"NULL"_s : q.money(col).toString(); };
        return price(u"WarehousePrice"_s) + u" / "_s + price(u"FOBPrice"_s);
    }

    int velvet = 0, linen = 0, silk = 0;
};

TEST_F(RetainedPrices, TheListsHoldActiveRetainingCustomersAndActiveItems)
{
    // Opened without permissions: looking at the prices needs none, only the save does.
    frmCustomerPriceHistory* f = open({});
    EXPECT_EQ(f->windowTitle(), u"Customer Price History"_s);
    QStringList customers, items;
    for (int i = 0; i < f->cmbCustomer->count(); ++i)
        customers << f->cmbCustomer->itemText(i);
    for (int i = 0; i < f->cmbItem->count(); ++i)
        items << f->cmbItem->itemText(i);
    EXPECT_EQ(customers, (QStringList{u"ACME"_s, u"Bolt Mills"_s}));
    EXPECT_TRUE(items.contains(u"Silk"_s));
    EXPECT_FALSE(items.contains(u"Retired"_s));
    // Before a customer is chosen the grid has not even its heading row, unlike the state for a
    // customer without prices, which has one row.
    EXPECT_EQ(f->vsfgItems->rows(), 0);
    EXPECT_EQ(f->vsfgItems->cols(), 0);
}

TEST_F(RetainedPrices, ACustomersGridShowsItsPricesBesideTheItemsInNameOrder)
{
    frmCustomerPriceHistory* f = open({});
    // Choosing is enough to load this grid; no further handler has to be called.
    f->cmbCustomer->choose(u"ACME"_s);
    grid::Grid* g = f->vsfgItems;
    // The heading row and ACME's two items.
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->rowCells(0), (QStringList{u"Item ID"_s, u"Name"_s, u"Description"_s, u"Cust. FOB Price"_s,
                                           u"Cust. Fact. Price"_s, u"FOB Price"_s, u"Fact. Price"_s,
                                           u"Last Modified"_s}));
    // Linen comes before Velvet by name, although Velvet's row was stored first.
    EXPECT_EQ(g->text(1, PriceCol::ColName), u"Linen"_s);
    // The customer's FOB cell is filled from WarehousePrice, 3.9, and the customer's factory cell
    // from the NULL FOBPrice.
    EXPECT_EQ(g->text(1, PriceCol::ColCustomerFOB), u"3.9"_s);
    EXPECT_EQ(g->text(1, PriceCol::ColCustomerFactory), QString()) << "NULL shows empty";
    EXPECT_EQ(g->text(2, PriceCol::ColItemID), QString::number(velvet));
    EXPECT_EQ(g->text(2, PriceCol::ColDescription), u"Cotton velvet"_s);
    // The cell's text and what it shows differ: the currency format belongs to the display, while
    // text() gives the plain number, as with 7.25 in the next check.
    EXPECT_EQ(g->shownText(2, PriceCol::ColFOB), u"$8.50"_s);
    EXPECT_EQ(g->text(2, PriceCol::ColFactory), u"7.25"_s);
    EXPECT_EQ(g->text(2, PriceCol::ColModified), u"1/2/2025 9:00:00 AM"_s);
    // The two customer prices are shaded as editable, even where the price is NULL; the item's own
    // prices beside them are not.
    EXPECT_EQ(g->cellBackColor(1, PriceCol::ColCustomerFOB), grid::EditableShade);
    EXPECT_EQ(g->cellBackColor(2, PriceCol::ColCustomerFactory), grid::EditableShade);
    EXPECT_NE(g->cellBackColor(2, PriceCol::ColFOB), grid::EditableShade);

    EXPECT_TRUE(g->view()->updatesEnabled()) << "the filled grid is painted";

    f->cmbCustomer->choose(u"Bolt Mills"_s);
    EXPECT_EQ(g->rows(), 1) << "the header alone";
}

TEST_F(RetainedPrices, OnlyThePriceCellsAreEditedAndWhatIsNotANumberBecomesZero)
{
    frmCustomerPriceHistory* f = open({});
    f->cmbCustomer->choose(u"ACME"_s);
    for (int col = 0; col < PriceCol::ColCount; ++col) {
        // Reset for each column, because the handler's answer is read from this reference.
        bool cancel = false;
        f->vsfgItems_BeforeEdit(1, col, cancel);
        EXPECT_EQ(cancel, col != PriceCol::ColCustomerFOB && col != PriceCol::ColCustomerFactory) << col;
    }
    // Pairs of typed and kept text. "$1,234.50" loses its sign, comma and last zero and becomes
    // "1234.5"; text that is no number, including empty text, becomes "0". A negative number stays
    // in the cell, since the range is tested by the save and not by the edit.
    const QList<QPair<QString, QString>> edits = {
        {u"abc"_s, u"0"_s}, {u""_s, u"0"_s}, {u"12.5"_s, u"12.5"_s}, {u"$1,234.50"_s, u"1234.5"_s}, {u"-2"_s, u"-2"_s}};
    for (const auto& [typed, kept] : edits) {
        editCell(f, 2, PriceCol::ColCustomerFactory, typed);
        EXPECT_EQ(f->vsfgItems->text(2, PriceCol::ColCustomerFactory), kept) << typed.toStdString();
    }
}

TEST_F(RetainedPrices, AddStartsAnItemAtItsOwnPricesOnceAndDeleteAsksFirst)
{
    frmCustomerPriceHistory* f = open({});
    f->cmbItem->choose(u"Silk"_s);
    f->btnAdd_Click(); // no customer chosen: nothing
    EXPECT_EQ(f->vsfgItems->rows(), 0);

    f->cmbCustomer->choose(u"ACME"_s);
    f->cmbItem->choose(u"Silk"_s);
    f->btnAdd_Click();
    grid::Grid* g = f->vsfgItems;
    ASSERT_EQ(g->rows(), 4);
    // The new line is appended in row 3 rather than sorted in between Linen and Velvet. The item's
    // prices, 20 and 18.5, appear twice: as the customer's starting prices and as the item's own.
    // The date is the fixture's clock.
    EXPECT_EQ(g->rowCells(3), (QStringList{QString::number(silk), u"Silk"_s, u"Silk"_s, u"20"_s, u"18.5"_s, u"20"_s,
                                           u"18.5"_s, u"3/15/2026 10:00:00 AM"_s}));
    EXPECT_EQ(g->cellBackColor(3, PriceCol::ColCustomerFOB), grid::EditableShade);
    // A successful addition clears the item list, so the next item has to be chosen afresh.
    EXPECT_EQ(f->cmbItem->currentIndex(), -1);
    EXPECT_TRUE(g->view()->updatesEnabled());

    // Velvet has been in the grid since the load. A second line for it is refused, in keeping with
    // the table's rule of one row per customer and item.
    f->cmbItem->choose(u"Velvet"_s);
    messages.answerOk(u"Item already exists in grid, please modify existing entry."_s);
    f->btnAdd_Click();
    EXPECT_EQ(messages.last().title, u"Item Already Exists"_s);
    EXPECT_EQ(g->rows(), 4);

    // A current cell in the heading row counts as no selection.
    g->setCurrentCell(0, 0);
    messages.answerOk(u"No Item selected."_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"No Row Selected"_s);

    g->setCurrentCell(1, 1);
    // Answering No must leave the four rows as they are; the same row is then deleted with Yes.
    messages.answerNo(u"Are you sure you want to delete the selected Item?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(g->rows(), 4);
    messages.answerYes(u"Are you sure you want to delete the selected Item?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(g->rows(), 3);
    // Linen was in row 1; once it is gone, Velvet moves up into its place.
    EXPECT_EQ(g->text(1, PriceCol::ColName), u"Velvet"_s);
    messages.answerOk(u"No Item selected."_s);
    f->btnDelete_Click(); // the removed row is no longer current, and no other row became it
    EXPECT_EQ(g->rows(), 3);
    // Linen is gone from the grid but still in the table, because the deletion waits for the save.
    EXPECT_EQ(stored(u"ACME"_s, linen), u"3.9 / NULL"_s) << "nothing stored before Save";
}

TEST_F(RetainedPrices, SaveReplacesTheCustomersRowsWithTheGrid)
{
    frmCustomerPriceHistory* f = open({qs(perm::ItemEntry)});
    f->cmbCustomer->choose(u"ACME"_s);
    // This edit would store 0, but its row is deleted below, so it must leave no trace.
    editCell(f, 2, PriceCol::ColCustomerFOB, u"abc"_s); // Velvet
    f->cmbItem->choose(u"Silk"_s);
    f->btnAdd_Click();
    // Row 2 is still Velvet, since Silk was appended below it.
    f->vsfgItems->setCurrentCell(2, 0);
    messages.answerYes();
    f->btnDelete_Click(); // Velvet goes
    f->btnSave_Click();

    // Linen was not edited, so its empty factory cell goes back as NULL and not as 0.
    EXPECT_EQ(stored(u"ACME"_s, linen), u"3.9 / NULL"_s) << "a NULL price stays NULL";
    EXPECT_EQ(stored(u"ACME"_s, velvet), u"none"_s);
    EXPECT_EQ(stored(u"ACME"_s, silk), u"20 / 18.5"_s);
    EXPECT_EQ(stored(u"Gone Away"_s, linen), u"NULL / 1"_s) << "other customers' rows stay";
    // Linen and Silk both carry the time of the save. The unchanged Linen row is stamped too, as
    // it is written again with the others.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM CustomerPriceHistory WHERE Customer = 'ACME' AND Modified = ?"_s,
                     {QDateTime(QDate(2026, 3, 15), QTime(10, 0))}),
              2);
    // A successful save empties the window: no customer is chosen, and the grid has lost even its
    // headings.
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    EXPECT_EQ(f->vsfgItems->rows(), 0);
    EXPECT_EQ(f->vsfgItems->cols(), 0);

    f->cmbCustomer->choose(u"ACME"_s);
    // After Velvet's removal Linen is alone in row 1. The edit turns "abc" into 0, and that zero
    // is stored as a price, while the untouched factory price stays NULL.
    editCell(f, 1, PriceCol::ColCustomerFOB, u"abc"_s);
    f->btnSave_Click();
    EXPECT_EQ(stored(u"ACME"_s, linen), u"0 / NULL"_s) << "an edited cell is never empty";
}

TEST_F(RetainedPrices, SaveRefusesWithoutPermissionCustomerOrRows)
{
    frmCustomerPriceHistory* f = open({});
    // A customer with rows is loaded, so the missing permission is the sole reason for this
    // refusal.
    f->cmbCustomer->choose(u"ACME"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);

    // Only what is missing is named.
    f = open({qs(perm::ItemEntry)});
    // Nothing is chosen yet, so both requirements are missing and the message names both.
    messages.answerOk(u"Customer and an item are required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, u"Customer and an item are required."_s);
    f->cmbCustomer->choose(u"ACME"_s);
    // Row 1 is deleted twice: after the first deletion the second item has moved up into it. What
    // remains is a chosen customer with the headings alone.
    for (int i = 0; i < 2; ++i) {
        f->vsfgItems->setCurrentCell(1, 0);
        messages.answerYes();
        f->btnDelete_Click();
    }
    messages.answerOk(u"An item is required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, u"An item is required."_s);
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);
    // An emptied grid is refused rather than taken as an order to remove the customer's rows, so
    // both are still stored.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM CustomerPriceHistory WHERE Customer = 'ACME'"_s), 2);
}

// The save refuses a price beyond a yard's (or below 0) whoever calls it,
// naming its column, and writes nothing.
TEST_F(RetainedPrices, TheSaveRefusesAPriceBeyondItsLimit)
{
    // Calls the load and save functions without the window, to show that the limit does not depend
    // on the grid.
    const QList<RetainedPrice> loaded = loadRetainedPrices(conn(), u"ACME"_s);
    // The position of Velvet in the loaded list, counted from its start; if it were absent, this
    // would equal the size, and the assertion below would stop the test before the index is used.
    const qsizetype row = std::find_if(loaded.begin(), loaded.end(), [&](const RetainedPrice& p) { return p.ItemID == velvet; })
                          - loaded.begin();
    ASSERT_LT(row, loaded.size());
    // Each case spoils one field of a valid price. The refusal uses the grid's heading, so a bad
    // WarehousePrice is reported as "Cust. FOB Price" and a bad FOBPrice as "Cust. Fact. Price".
    const struct {
        const char* what;
        std::function<void(RetainedPrice&)> spoil;
        QString refusal;
    } cases[] = {
        {"FOB price beyond a yard's", [](RetainedPrice& p) { p.WarehousePrice = Money::fromWhole(99999999999); },
         u"Cust. FOB Price must be a number from 0 to 10,000."_s},
        {"factory price below 0", [](RetainedPrice& p) { p.FOBPrice = -Money::fromCents(1); },
         u"Cust. Fact. Price must be a number from 0 to 10,000."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh copy for each case, so that the first case's bad price does not cause the
        // refusal in the second. The untouched list is passed to the save beside it.
        QList<RetainedPrice> prices = loaded;
        k.spoil(prices[row]);
        EXPECT_EQ(k.refusal, refusalOf([&] {
            saveRetainedPrices(conn(), u"ACME"_s, loaded, prices, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        }));
        // Checks the row with the bad price and also the valid one beside it: the refusal stops
        // the whole save.
        EXPECT_EQ(stored(u"ACME"_s, velvet), u"8 / 7"_s);
        EXPECT_EQ(stored(u"ACME"_s, linen), u"3.9 / NULL"_s);
    }
}

TEST_F(RetainedPrices, AFailedSaveKeepsTheStoredPricesAndTheGrid)
{
    frmCustomerPriceHistory* f = open({qs(perm::ItemEntry)});
    f->cmbCustomer->choose(u"ACME"_s);
    editCell(f, 1, PriceCol::ColCustomerFOB, u"5"_s);
    {
        // Makes inserts into the table fail for as long as this object lives; the block ends that
        // before the stored rows are checked.
        FailingTable failing(conn(), u"CustomerPriceHistory"_s, u"INSERT"_s);
        messages.answerOk(u"injected failure"_s);
        f->btnSave_Click();
    }
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    // The save replaces rows, so a failed insert must also bring back what had been removed. Both
    // rows are there with their old prices, 3.9 and not the edited 5.
    EXPECT_EQ(stored(u"ACME"_s, linen), u"3.9 / NULL"_s);
    EXPECT_EQ(stored(u"ACME"_s, velvet), u"8 / 7"_s);
    // The grid keeps the edit, so the user can try the save again without retyping.
    EXPECT_EQ(f->vsfgItems->text(1, PriceCol::ColCustomerFOB), u"5"_s);
}

TEST_F(RetainedPrices, ARowWhoseItemIsGoneKeepsItsItemIDThroughASave)
{
    // No item has this key, so the row has a price but no name to show.
    addRow(u"CustomerPriceHistory"_s, {{u"Customer"_s, u"ACME"_s}, {u"ItemID"_s, 99999}, {u"FOBPrice"_s, 2}});
    frmCustomerPriceHistory* f = open({qs(perm::ItemEntry)});
    f->cmbCustomer->choose(u"ACME"_s);
    // The headings, Linen, Velvet and the row without an item: it is listed, not dropped for want
    // of a match.
    ASSERT_EQ(f->vsfgItems->rows(), 4);
    // The empty name sorts before "Linen", which puts this row first.
    EXPECT_EQ(f->vsfgItems->text(1, PriceCol::ColItemID), u"99999"_s);
    EXPECT_TRUE(f->vsfgItems->text(1, PriceCol::ColName).isEmpty());
    f->btnSave_Click();
    // A save writes back what the grid holds, so a row left out of the grid would be lost here.
    // Its key and its prices, NULL and 2, come through unchanged.
    EXPECT_EQ(stored(u"ACME"_s, 99999), u"NULL / 2"_s);
}

// One retained price per customer and item: another spelling of the customer is the same customer.
TEST_F(RetainedPrices, TheTableKeepsOneRowPerCustomerAndItem)
{
    // ACME already has a Velvet row from SetUp, so the insert differs from it in nothing but
    // letter case.
    EXPECT_THROW(addRow(u"CustomerPriceHistory"_s, {{u"Customer"_s, u"acme"_s}, {u"ItemID"_s, velvet}}), db::Error);
}

} // namespace
