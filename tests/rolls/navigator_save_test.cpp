// The roll navigator's writes: Save (and its copies), New, Delete, Print and
// Print Small, with their stock movements, their labels after the save and
// their refusals; two workstations saving one roll.
#include "RollsFixture.h"
#include "ledger/Barcodes.h"
#include "ledger/StockLedger.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "rolls/frmRollNavigator.h"
#include "rolls/rules/RollRecord.h"
#include "rolls/rules/RollSave.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QLineEdit>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace rolls;
using namespace Qt::StringLiterals;

namespace {

// Each test drives one navigator window. Rolls are seeded straight into the database, loaded
// through the window's own search and grid, changed in its fields and saved by calling the button
// handlers. The results are then read back from the tables, the movements, the labels and the
// message list, not only from the window.
class NavigatorSaveTest : public RollsTest {
protected:
    void SetUp() override
    {
        RollsTest::SetUp();
        f = ui::Workspace::open<frmRollNavigator>().first;
    }

    // A received roll of 50 yards of Apple Linen at "VQP - MS", with its
    // stock there.
    int stockedRoll(double yards = 50, const QString& location = u"VQP - MS"_s, const Columns& more = {})
    {
        // The roll and its stock are two separate writes. addRoll alone leaves the location
        // without stock, which the edit test uses for its case with no stock row.
        const int id = addRoll(conn(), apple, yards, location, more);
        ledger::StockLedger::post(conn(), {.item = apple, .location = location, .onHand = Money::fromDouble(yards)},
                                  {u"setup"_s, QDate(2026, 3, 1)});
        // The set-up's own movement goes, so that movements() holds what the tested action posts.
        // A second call within a test also wipes the movements made before it.
        db::exec(conn(), u"DELETE FROM Adjustments"_s);
        // The figures are taken as the new starting point only after the set-up's last write, so
        // seeding does not count as a change made by the window.
        figureCheck().rebase();
        return id;
    }
    // Lists the roll alone and loads it, as a click on its row does.
    void load(int id)
    {
        f->ClearRollFields();
        // The location is emptied on its own because ClearRollFields does not do it, and the
        // quantity filter is unticked below. Either could otherwise keep the wanted roll out of
        // the list.
        f->cmbLocation->chooseIndex(-1);
        f->chkHasQty->setChecked(false);
        f->txtSNSearch->setText(QString::number(id));
        f->SearchRolls();
        // rows() counts the heading row, so 2 means exactly one roll, in row 1. A failed ASSERT
        // leaves only this helper; the calling test runs on.
        ASSERT_EQ(f->vsfgItems->rows(), 2);
        // The handler is called directly, without a real click, so the current row has to be set
        // first.
        f->vsfgItems->setCurrentCell(1, 0);
        f->vsfgItems_Click();
        ASSERT_EQ(f->txtSN->text(), ledger::rollSerialText(id));
    }
    // Expects consecutive IDs, each padded to eight digits: serials(7, 3) gives 00000007, 00000008
    // and 00000009.
    QStringList serials(int first, int count) const
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QString::number(first + i).rightJustified(8, u'0');
        return out;
    }

    // A roll of Apple Linen ("LINEN") at the location, as a save through the rules takes it.
    RollEntry appleRoll(const QString& location, const QString& yards) const
    {
        // Received is not set here; a test that needs a received roll sets it itself. Yards and
        // the number of copies are text, so a test can pass on exactly what a box would hold.
        RollEntry e;
        e.ItemID = apple;
        e.ItemName = u"Apple Linen"_s;
        e.CategoryName = u"LINEN"_s;
        e.Location = location;
        e.Yards = yards;
        e.multipleRolls = u"1"_s;
        return e;
    }

    // Borrowed from the workspace and set again by SetUp for each test; the fixture does not
    // delete it.
    frmRollNavigator* f = nullptr;
};

TEST_F(NavigatorSaveTest, ThreeNewRollsAreStoredLabelledInOrderAndPutInStock)
{
    f->cmbItem->choose(u"Apple Linen"_s);
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    // The item and location chosen before New survive it: the stored rolls checked below carry
    // both.
    f->btnNew_Click();
    EXPECT_TRUE(f->chkReceived->isChecked());
    EXPECT_FALSE(f->chkReceived->isEnabled());
    EXPECT_TRUE(f->txtLine->isEnabled());
    EXPECT_FALSE(f->chkShipped->isEnabled());
    EXPECT_EQ(f->txtReceivedBy->text(), u"clerk"_s);
    f->txtYards->setText(u"50"_s);
    f->txtMultipleRolls->setText(u"3"_s);
    f->btnSave_Click();

    // The first ID is read back, not assumed; the other two are expected to follow it directly.
    const int first = scalarInt(u"SELECT MIN(ID) FROM RollSN"_s);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), 3);
    EXPECT_EQ(labelledSerials(), serials(first, 3));
    EXPECT_EQ(stock(apple, u"Annex"_s), u"150"_s);
    // Each copy posts its own 50 yards under its own ID, instead of one movement of 150, so every
    // roll can be traced in the stock history.
    EXPECT_EQ(movements(), (QStringList{u"Annex 50 Roll Edit:%1 clerk"_s.arg(first),
                                        u"Annex 50 Roll Edit:%1 clerk"_s.arg(first + 1),
                                        u"Annex 50 Roll Edit:%1 clerk"_s.arg(first + 2)}));
    // The last copy is the one checked, because it shows that ALU takes the copy's own ID and not
    // that of the first roll.
    EXPECT_EQ(rollColumns(first + 2, u"ALU, ItemID, ItemName, CategoryName, Yards, Location, Received, ReceivedBy, "
                                     "Shipped, Deleted, PrintedBy"_s),
              u"%1|%2|Apple Linen|LINEN|50|Annex|1|clerk|0|0|clerk"_s.arg(first + 2).arg(apple));
    EXPECT_TRUE(f->txtSN->text().isEmpty());
    EXPECT_EQ(f->txtMultipleRolls->text(), u"1"_s);
}

// An edit takes the stored roll out of stock and puts the shown one in, as two movements. Going
// from 50 to 45 yards posts -50 and then 45, which leaves 45.
TEST_F(NavigatorSaveTest, AnEditMovesStockAsTheRollsStoredAndShownValuesSay)
{
    struct Case {
        const char* what;
        std::function<void(frmRollNavigator*)> edit;
        // False seeds the roll without stock, so there is nothing to take out at its old location.
        bool oldStockRow;
        // %1 stands for the roll's ID, which is filled in once the case has made its roll.
        QStringList moves;
        // Stock expected afterwards, as text: "0" is a stock row that came down to nothing, an
        // empty string means there is no row.
        QString vqp, annex;
    };
    const Case cases[] = {
        {"50 yards become 45", [](frmRollNavigator* f) { f->txtYards->setText(u"45"_s); }, true,
         {u"VQP - MS -50 Roll Edit:%1 clerk"_s, u"VQP - MS 45 Roll Edit:%1 clerk"_s}, u"45"_s, u""_s},
        {"Don't Adjust Inventory moves nothing",
         [](frmRollNavigator* f) {
             f->txtYards->setText(u"45"_s);
             f->chkDontAdjust->setChecked(true);
         },
         true, {}, u"50"_s, u""_s},
        {"moved to another location",
         [](frmRollNavigator* f) {
             f->txtYards->setText(u"45"_s);
             f->cmbLocation->choose(u"Annex"_s);
         },
         true, {u"VQP - MS -50 Roll Edit:%1 clerk"_s, u"Annex 45 Roll Edit:%1 clerk"_s}, u"0"_s, u"45"_s},
        {"no stock row where it was: only the new yards go on",
         [](frmRollNavigator* f) { f->cmbLocation->choose(u"Annex"_s); }, false,
         {u"Annex 50 Roll Edit:%1 clerk"_s}, u""_s, u"50"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Stock is emptied between cases, or the yards left by one would add to the next. Rolls of
        // earlier cases stay, which does no harm because load lists one serial alone.
        db::exec(conn(), u"DELETE FROM ItemLocation"_s);
        const int id = k.oldStockRow ? stockedRoll() : addRoll(conn(), apple, 50, u"VQP - MS"_s);
        // stockedRoll already does this, but the branch that calls addRoll alone does not, and the
        // movements of the case before would still be there.
        db::exec(conn(), u"DELETE FROM Adjustments"_s);
        figureCheck().rebase();
        load(id);
        f->chkDontAdjust->setChecked(false);
        k.edit(f);
        f->btnSave_Click();
        QStringList expected;
        for (const QString& m : k.moves)
            expected << m.arg(id);
        EXPECT_EQ(movements(), expected);
        EXPECT_EQ(stock(apple, u"VQP - MS"_s), k.vqp);
        EXPECT_EQ(stock(apple, u"Annex"_s), k.annex);
        // Labels pile up over the cases, so the newest one is compared.
        EXPECT_EQ(labelledSerials().last(), QString::number(id).rightJustified(8, u'0'));
        EXPECT_FALSE(f->loadedRoll());
        f->chkDontAdjust->setChecked(false);
    }
}

// Only the first of the two saves belongs to the loaded roll. It posts -50 and 50, the copy posts
// another 50, and stock stands at 100 before the further save below brings it to 150.
TEST_F(NavigatorSaveTest, ASecondSaveAfterALoadMakesACopyAndAnUnreceivedRollMovesNothing)
{
    const int id = stockedRoll();
    load(id);
    f->txtMultipleRolls->setText(u"2"_s);
    f->btnSave_Click();
    const int copy = scalarInt(u"SELECT MAX(ID) FROM RollSN"_s);
    EXPECT_NE(copy, id);
    EXPECT_EQ(movements(), (QStringList{u"VQP - MS -50 Roll Edit:%1 clerk"_s.arg(id), u"VQP - MS 50 Roll Edit:%1 clerk"_s.arg(id),
                                        u"VQP - MS 50 Roll Edit:%1 clerk"_s.arg(copy)}));
    EXPECT_EQ(rollColumns(copy, u"ALU"_s), QString::number(copy));
    f->btnSave_Click(); // the serial was emptied: one more new roll
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), 3);
    EXPECT_EQ(stock(apple, u"VQP - MS"_s), u"150"_s);

    // With Received at 0 the change from 30 to 20 yards reaches the roll's row but never the
    // stock.
    const int unreceived = addRoll(conn(), apple, 30, u"VQP - MS"_s, {{u"Received"_s, 0}});
    db::exec(conn(), u"DELETE FROM Adjustments"_s);
    figureCheck().rebase();
    load(unreceived);
    f->txtYards->setText(u"20"_s);
    f->btnSave_Click();
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(rollColumns(unreceived, u"Yards, Received"_s), u"20|0"_s);
}

TEST_F(NavigatorSaveTest, RefusalsWriteNothing)
{
    struct Case {
        const char* what;
        std::function<void(frmRollNavigator*)> set;
        QString text, title;
    };
    // Each case spoils one field after New has filled the rest, so the refusal can only come from
    // that field. 2/30/2026 has the form of a date but names no real day.
    const Case cases[] = {
        {"no category", [](frmRollNavigator* f) { f->cmbCategory->chooseIndex(-1); },
         u"Category is required."_s, u"Not Enough Information"_s},
        {"no location", [](frmRollNavigator* f) { f->cmbLocation->chooseIndex(-1); },
         u"Location is required."_s, u"Not Enough Information"_s},
        {"a printed date that is no date", [](frmRollNavigator* f) { f->txtPrintedDate->setText(u"soon"_s); },
         u"Printed Date must be a date, such as 3/15/2026."_s, u"Invalid Entry"_s},
        {"a printed date that does not exist", [](frmRollNavigator* f) { f->txtPrintedDate->setText(u"2/30/2026"_s); },
         u"Printed Date must be a date, such as 3/15/2026."_s, u"Invalid Entry"_s},
        // Once taken as now without a word.
        {"a received date that is no date", [](frmRollNavigator* f) { f->txtReceivedDate->setText(u"13/45/2026"_s); },
         u"Received Date must be a date, such as 3/15/2026."_s, u"Invalid Entry"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one window, and the one before may have emptied the category or the
        // location, so both choices are made again.
        f->cmbItem->choose(u"Apple Linen"_s);
        f->cmbLocation->choose(u"Annex"_s);
        f->btnNew_Click();
        k.set(f);
        // The answer is queued before the click because the message comes up inside it. The check
        // for no pending answers further down proves that each expected message did appear.
        messages.answerOk(k.text);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().text, k.text);
        EXPECT_EQ(messages.last().title, k.title);
    }
    // The same dates through the rules, as a tool saves a roll.
    RollEntry e = appleRoll(u"Annex"_s, u"10"_s);
    // One date is wrong and the other blank each time. A blank date is not refused, so the result
    // names the wrong one.
    for (auto [printed, received, check] : {std::tuple{u"soon"_s, QString(), RollCheck::PrintedDateNotADate},
                                            std::tuple{u"2/30/2026"_s, QString(), RollCheck::PrintedDateNotADate},
                                            std::tuple{QString(), u"13/45/2026"_s, RollCheck::ReceivedDateNotADate}}) {
        e.PrintedDate = printed;
        e.ReceivedDate = received;
        EXPECT_EQ(saveRoll(conn(), std::nullopt, e, {u"tool"_s, QDate(2026, 3, 15)}, QDateTime()).check, check);
    }

    // "Create Multiple Rolls" that is no number saves nothing and says nothing.
    f->txtPrintedDate->clear();
    // Both dates are emptied first; the received date left by the last case would otherwise be
    // refused before the number of copies matters.
    f->txtReceivedDate->clear();
    f->txtMultipleRolls->setText(u"abc"_s);
    f->btnSave_Click();
    EXPECT_EQ(f->txtMultipleRolls->text(), u"1"_s);
    // No roll is added anywhere in this test, so the zero covers all the refusals above as well.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), 0);
    EXPECT_TRUE(labels().isEmpty());
    EXPECT_EQ(messages.pending(), 0);

    // Print Small with no roll listed saves the shown roll: nothing chosen, so refused.
    f->ClearRollFields();
    f->cmbLocation->chooseIndex(-1);
    messages.answerOk(u"are required."_s);
    f->btnPrintSmall_Click();
    EXPECT_TRUE(messages.last().text.endsWith(u"and Location are required."_s)) << messages.last().text.toStdString();
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(NavigatorSaveTest, DeleteTakesTheStoredRollOutAndItNeverComesBack)
{
    const int id = stockedRoll();
    load(id);
    // What the fields show does not matter: the roll as stored leaves stock.
    f->txtYards->setText(u"999"_s);
    f->cmbLocation->choose(u"Annex"_s);
    // Answering No comes first, to show that the roll stays until the question is confirmed.
    messages.answerNo(u"Are you sure you want to delete this Roll?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(rollColumns(id, u"Deleted"_s), u"0"_s);
    messages.answerYes(u"Are you sure you want to delete this Roll?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(rollColumns(id, u"Deleted, DeletedBy, DeletedDate"_s), u"1|clerk|2026-03-15 10:00:00"_s);
    // The movement is -50 at "VQP - MS", although the window shows 999 yards at Annex.
    EXPECT_EQ(movements(), (QStringList{u"VQP - MS -50 Roll Deleted: %1 clerk"_s.arg(id)}));
    EXPECT_EQ(stock(apple, u"VQP - MS"_s), u"0"_s);
    EXPECT_EQ(f->vsfgItems->rows(), 1) << "the deleted roll leaves the list";
    EXPECT_TRUE(f->txtSN->text().isEmpty());

    // With Don't Adjust ticked, or for an unreceived roll, only the flags.
    const int kept = stockedRoll();
    const int unreceived = addRoll(conn(), apple, 10, u"VQP - MS"_s, {{u"Received"_s, 0}});
    for (const int roll : {kept, unreceived}) {
        load(roll);
        // The box is ticked for the received roll only. For the unreceived one it stays clear, so
        // there the Received flag alone holds back the movement.
        f->chkDontAdjust->setChecked(roll == kept);
        messages.answerYes();
        f->btnDelete_Click();
        EXPECT_EQ(rollColumns(roll, u"Deleted"_s), u"1"_s);
    }
    EXPECT_EQ(movements().size(), 0);

    // A roll stored as deleted (by another program) is never saved back.
    const int gone = stockedRoll();
    load(gone);
    // Written after the load, so the window still shows the roll as present and the save has to go
    // by the stored row.
    db::exec(conn(), u"UPDATE RollSN SET Deleted = 1 WHERE ID = ?"_s, {gone});
    messages.answerOk(u"This Roll has been deleted."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Roll Deleted"_s);
    EXPECT_EQ(rollColumns(gone, u"Deleted"_s), u"1"_s);
    EXPECT_TRUE(movements().isEmpty());

    // Delete with no roll shown clears the fields without asking.
    f->ClearRollFields();
    f->txtDescription->setText(u"x"_s);
    f->btnDelete_Click();
    EXPECT_TRUE(f->txtDescription->text().isEmpty());
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(NavigatorSaveTest, PrintLabelsTheSelectedRowsInListOrderDraggedEitherWay)
{
    QList<int> ids;
    for (int n = 0; n < 6; ++n)
        ids << addRoll(conn(), apple, 10 + n, u"VQP - MS"_s, {{u"WarehouseLocation"_s, u"B%1"_s.arg(n)}});
    f->SearchRolls();
    ASSERT_EQ(f->vsfgItems->rows(), 7);
    // Row 0 is the heading, so grid row n holds ids[n - 1] and rows 3 to 5 are ids[2] to ids[4].
    const QStringList rows345 = {QString::number(ids[2]).rightJustified(8, u'0'),
                                 QString::number(ids[3]).rightJustified(8, u'0'),
                                 QString::number(ids[4]).rightJustified(8, u'0')};
    dragSelect(f->vsfgItems, 3, 5);
    f->btnPrint_Click();
    // Dragging upwards starts the selection at its lower end, yet the labels must still come out
    // from row 3 to row 5.
    dragSelect(f->vsfgItems, 5, 3);
    f->btnPrintSmall_Click();
    QStringList expected = rows345;
    for (const QString& s : rows345)
        expected << s + u" small"_s;
    EXPECT_EQ(labelledSerials(), expected);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), 6) << "printing saves nothing";
}

using TwoWorkstationsTest = OnTwoWorkstations<NavigatorSaveTest>;

TEST_F(TwoWorkstationsTest, TheSecondSaveOfOneRollIsRefusedAndStockHoldsTheFirsts)
{
    const int id = stockedRoll();
    // The window must load before the other workstation saves, so that it holds the 50 yards that
    // are about to be out of date.
    load(id);

    // The other workstation loaded the same roll and saves 45 yards first.
    db::Connection& other = otherWorkstation();
    const std::optional<StoredRoll> theirs = loadRoll(other, id);
    ASSERT_TRUE(theirs);
    RollEntry e = appleRoll(u"VQP - MS"_s, u"45"_s);
    e.Received = true;
    EXPECT_EQ(saveRoll(other, theirs->loadedRow(), e, {u"other"_s, QDate(2026, 3, 15)}, QDateTime()).check,
              RollCheck::Ok);

    f->txtYards->setText(u"40"_s);
    messages.answerOk(u"changed on another workstation"_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    EXPECT_EQ(rollColumns(id, u"Yards"_s), u"45"_s);
    // The first save posted -50 and 45. Had the refused one gone through, stock would no longer
    // stand at 45.
    EXPECT_EQ(stock(apple, u"VQP - MS"_s), u"45"_s);
    EXPECT_EQ(f->txtSN->text(), ledger::rollSerialText(id)) << "the window keeps its input";
    EXPECT_TRUE(labels().isEmpty());
}

} // namespace
