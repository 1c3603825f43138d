// The stock-take by roll serial number: the list of a location's rolls on
// hand, the scans applied to it, the save that removes the rolls nobody
// found (only while they are still on hand there), the print and the
// clipboard; two workstations saving counts that share a roll.
#include "CapturedPrints.h"
#include "RollsFixture.h"
#include "ledger/Barcodes.h"
#include "ledger/OpenOrderWeights.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "rolls/frmInventoryAdjustmentNew.h"
#include "rolls/rules/RollCount.h"
#include "rolls/rules/RollRecord.h"
#include "rolls/rules/RollSave.h"
#include "rolls/rules/RollSplit.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace rolls;
using namespace Qt::StringLiterals;

namespace {

class RollCountTest : public RollsTest {
protected:
    void SetUp() override
    {
        RollsTest::SetUp();
        db::Connection& c = conn();
        a1 = addRoll(c, apple, 40, u"Annex"_s, {{u"POID"_s, 77}, {u"PORow"_s, 2}});
        a2 = addRoll(c, apple, 30, u"Annex"_s);
        t1 = addRoll(c, twill, 60, u"Annex"_s);
        elsewhere = addRoll(c, apple, 25, u"VQP - MS"_s);
        addRoll(c, twill, 10, u"Annex"_s, {{u"Shipped"_s, 1}});
        addRoll(c, twill, 10, u"Annex"_s, {{u"Received"_s, 0}});
        addRoll(c, twill, 10, u"Annex"_s, {{u"Deleted"_s, 1}});
        addStock(c, apple, u"Annex"_s, {.onHand = 70});
        addStock(c, twill, u"Annex"_s, {.onHand = 60});
        f = ui::Workspace::open<frmInventoryAdjustmentNew>().first;
    }

    void addScan(qint64 sn, int deleted = 0)
    {
        db::exec(conn(), u"INSERT INTO InventoryCountRoll (SN, Deleted) VALUES (?, ?)"_s, {sn, deleted});
    }
    void list(const QString& location, const QString& sku = {})
    {
        ASSERT_TRUE(f->cmbLocation->choose(location));
        f->txtSKU->setText(sku);
        f->btnLoad_Click();
    }
    QStringList listed() const
    {
        QStringList out;
        for (int row = 1; row < f->vsfgItems->rows(); ++row)
            out << f->vsfgItems->text(row, rollcountcol::SN) + (f->vsfgItems->isChecked(row, 0) ? u"+"_s : u""_s);
        return out;
    }
    void save(const QString& description)
    {
        f->txtAdjDesc->setPlainText(description);
        f->btnSave_Click();
    }
    QString deleted(int roll) { return rollColumns(roll, u"Deleted"_s); }
    // A serial as the list shows it: as the roll's label prints it.
    QString s(qint64 roll) const { return ledger::rollSerialText(roll); }

    int a1 = 0, a2 = 0, t1 = 0, elsewhere = 0;
    frmInventoryAdjustmentNew* f = nullptr;
};

TEST_F(RollCountTest, LoadItemsListsTheLocationsRollsOnHand)
{
    EXPECT_FALSE(f->btnLoadBCInventoryCount->isEnabled());
    messages.answerOk(u"You must select a location."_s);
    f->btnLoad_Click();
    EXPECT_EQ(messages.last().title, u"No Location Selected"_s);

    list(u"Annex"_s);
    EXPECT_TRUE(f->btnLoadBCInventoryCount->isEnabled());
    EXPECT_EQ(listed(), (QStringList{s(a1), s(a2), s(t1)}));
    EXPECT_EQ(f->lblCount->text(), u"Count: 3"_s);
    EXPECT_EQ(f->vsfgItems->rowCells(0), (QStringList{u"Scanned"_s, u"SN"_s, u"ALU"_s, u"SKU"_s, u"Yards"_s,
                                                      u"PO-Row"_s, u"Received Date"_s, u"Scanned Date"_s, u"SKUID"_s}));
    // The day the roll was received, without the time of day it was stored with.
    EXPECT_EQ(f->vsfgItems->rowCells(1), (QStringList{u"False"_s, s(a1), QString::number(a1), u"Apple Linen"_s, u"40"_s,
                                                      u"77-2"_s, u"3/15/2026"_s, u""_s, QString::number(apple)}));
    bool cancel = false;
    f->vsfgItems_BeforeEdit(1, rollcountcol::Yards, cancel);
    EXPECT_TRUE(cancel);

    f->btnClipboard_Click();
    EXPECT_TRUE(ui::Clipboard::text().startsWith(u"Scanned\tSN\tALU\tSKU\tYards\tPO-Row\tReceived Date\tScanned Date"
                                                 "\tSKUID\r\nFalse\t"_s + s(a1)));
    EXPECT_EQ(ui::Clipboard::text().count(u"\r\n"_s), 3);

    // Another location: the list is emptied, so a save cannot log the wrong one.
    f->cmbLocation->choose(u"VQP - MS"_s);
    EXPECT_EQ(f->vsfgItems->rows(), 1);
    EXPECT_TRUE(f->listedLocation().isEmpty());
    EXPECT_TRUE(f->btnLoadBCInventoryCount->isEnabled());
}

TEST_F(RollCountTest, ScansTickTheirRollsOnceAndNameTheOnesNotListedOnce)
{
    addScan(a1);
    addScan(a1); // scanned twice
    addScan(t1);
    addScan(elsewhere);
    addScan(4242);
    addScan(4242); // not listed, scanned twice
    addScan(a2, 1); // a scan of an earlier count
    list(u"Annex"_s);
    messages.answerOk(u"The following Serial Numbers are not in the list: "_s);
    f->btnLoadBCInventoryCount_Click();
    // Each serial once, separated so that a long list wraps in the box.
    const QString notFound = u"The following Serial Numbers are not in the list: %1, %2"_s;
    EXPECT_EQ(messages.last().text,
              elsewhere < 4242 ? notFound.arg(s(elsewhere), s(4242)) : notFound.arg(s(4242), s(elsewhere)));
    EXPECT_EQ(messages.last().title, u"Serial Numbers Not Found"_s);
    EXPECT_EQ(listed(), (QStringList{s(a1) + u"+"_s, s(a2), s(t1) + u"+"_s}));
    EXPECT_EQ(f->lblCount->text(), u"Count: 3   Scanned: 2   Yards: 100"_s);
    // Again: the same ticks, the same report, the same count line.
    messages.answerOk();
    f->btnLoadBCInventoryCount_Click();
    EXPECT_EQ(f->lblCount->text(), u"Count: 3   Scanned: 2   Yards: 100"_s);
}

TEST_F(RollCountTest, TheCountLineFollowsTicksMadeByHand)
{
    list(u"Annex"_s);
    EXPECT_EQ(f->lblCount->text(), u"Count: 3"_s);
    // As the user clicks a box: through the grid's own edit.
    auto tickByHand = [&](int row, bool on) {
        QAbstractItemModel* model = f->vsfgItems->view()->model();
        model->setData(model->index(row - f->vsfgItems->fixedRows(), rollcountcol::Scanned),
                       on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    };
    tickByHand(2, true);
    EXPECT_EQ(f->lblCount->text(), u"Count: 3   Scanned: 1   Yards: 30"_s);
    tickByHand(3, true);
    EXPECT_EQ(f->lblCount->text(), u"Count: 3   Scanned: 2   Yards: 90"_s);
    tickByHand(2, false);
    EXPECT_EQ(f->lblCount->text(), u"Count: 3   Scanned: 1   Yards: 60"_s);
}

TEST_F(RollCountTest, TheSaveRemovesTheUntickedListedRollsStillOnHandAndLogsThem)
{
    CapturedPrints prints;
    f->chkPrint->setChecked(true);
    addScan(a1);
    list(u"Annex"_s, u"apple"_s);
    EXPECT_EQ(listed(), (QStringList{s(a1), s(a2)}));
    f->btnLoadBCInventoryCount_Click();
    // A roll ticked by hand stays; the filter keeps the twill out of the count.
    f->vsfgItems->setChecked(1, 0, false);
    f->vsfgItems->setChecked(2, 0, true);
    // Meanwhile the first roll leaves on another workstation's shipment.
    db::exec(conn(), u"UPDATE RollSN SET Shipped = 1 WHERE ID = ?"_s, {a1});
    f->dtDate->setValue(QDate(2026, 3, 14));
    messages.answerYes(u"1 roll was not scanned and will be removed from stock. Continue?"_s);
    save(u"Annex count"_s);
    EXPECT_EQ(workspace.status(), u"Count saved: 0 rolls removed"_s);
    EXPECT_EQ(deleted(a1), u"0"_s) << "shipped meanwhile: not removed";
    EXPECT_EQ(deleted(a2), u"0"_s);
    EXPECT_EQ(deleted(t1), u"0"_s);
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(stock(apple, u"Annex"_s), u"70"_s);
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_EQ(prints.jobs()[0].name, u"3/15/2026  - Annex count"_s);
    EXPECT_EQ(prints.jobs()[0].layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(f->vsfgItems->rows(), 1);
    EXPECT_EQ(f->cmbLocation->currentIndex(), -1);
    EXPECT_EQ(f->txtSKU->text(), u"apple"_s);

    db::exec(conn(), u"UPDATE RollSN SET Shipped = 0 WHERE ID = ?"_s, {a1});
    db::exec(conn(), u"UPDATE RollSN SET Yards = NULL WHERE ID = ?"_s, {a2});
    list(u"Annex"_s);
    f->dtDate->setValue(QDate(2026, 3, 14));
    messages.answerYes(u"3 rolls were not scanned and will be removed from stock. Continue?"_s);
    save(u"Annex count"_s);
    EXPECT_EQ(workspace.status(), u"Count saved: 3 rolls removed"_s);
    EXPECT_EQ(rollColumns(a1, u"Deleted, DeletedBy, DeletedDate"_s), u"1|clerk|2026-03-15 10:00:00"_s);
    EXPECT_EQ(movements(), (QStringList{u"Annex -40 Annex count SN: %1 clerk"_s.arg(a1),
                                        u"Annex 0 Annex count SN: %1 clerk"_s.arg(a2),
                                        u"Annex -60 Annex count SN: %1 clerk"_s.arg(t1)}));
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Adjustments WHERE AdjDate IS NOT NULL AND EntryDate = ?"_s,
                        {QDate(2026, 3, 14)}),
              3);
    // The yards leave on hand as the count is saved (a2 had none left).
    EXPECT_EQ(stock(apple, u"Annex"_s), u"30"_s);
    EXPECT_EQ(stock(twill, u"Annex"_s), u"0"_s);
}

TEST_F(RollCountTest, TheSaveAsksBeforeRemovingAndANoKeepsEveryRollAndTheList)
{
    // Saved before the scans were loaded: every listed roll would go.
    list(u"Annex"_s);
    f->txtAdjDesc->setPlainText(u"Annex count"_s);
    messages.answerNo(u"3 rolls were not scanned and will be removed from stock. Continue?"_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().kind, ui::BoxKind::YesNo);
    for (int roll : {a1, a2, t1})
        EXPECT_EQ(deleted(roll), u"0"_s);
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(f->listedLocation(), u"Annex"_s);
    EXPECT_EQ(f->txtAdjDesc->toPlainText(), u"Annex count"_s);
    EXPECT_EQ(workspace.status(), QString());

    // Every roll ticked: nothing to remove, nothing asked.
    for (int row = 1; row < f->vsfgItems->rows(); ++row)
        f->vsfgItems->setChecked(row, rollcountcol::Scanned, true);
    f->btnSave_Click();
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(workspace.status(), u"Count saved: 0 rolls removed"_s);
    EXPECT_TRUE(movements().isEmpty());
}

TEST_F(RollCountTest, DescriptionsTheRebuildWouldSkipAreRefused)
{
    list(u"Annex"_s);
    const struct {
        QString description, text, title;
    } cases[] = {
        {u""_s, u"Description is a required fields"_s, u"Required Fields"_s},
        {u"  "_s, u"Description is a required fields"_s, u"Required Fields"_s},
        {u"Shipping dock"_s, u"The description may not begin with Ship, Purc or Orde."_s, u"Invalid Entry"_s},
        {u"purchase check"_s, u"The description may not begin with Ship, Purc or Orde."_s, u"Invalid Entry"_s},
        {u"ORDERLY COUNT"_s, u"The description may not begin with Ship, Purc or Orde."_s, u"Invalid Entry"_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.description.toStdString());
        messages.answerOk(k.text);
        save(k.description);
        EXPECT_EQ(messages.last().title, k.title);
    }
    EXPECT_EQ(deleted(a1), u"0"_s);
    EXPECT_EQ(listed().size(), 3);
}

using TwoCountsTest = OnTwoWorkstations<RollCountTest>;

TEST_F(TwoCountsTest, CountsThatShareARollRemoveAndLogItOnce)
{
    const int shared = a2;
    int removed[2] = {0, 0};
    db::Connection& mine = conn();
    db::Connection& theirs = otherWorkstation();
    // Each workstation's count leaves the shared roll unticked.
    removed[0] = saveRollCount(theirs, u"Annex"_s, u"Count B"_s, QDate(2026, 3, 15), {shared, t1},
                               {u"b"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), QTime(11, 0)))
                     .removed;
    removed[1] = saveRollCount(mine, u"Annex"_s, u"Count A"_s, QDate(2026, 3, 15), {a1, shared},
                               {u"a"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), QTime(11, 1)))
                     .removed;
    EXPECT_EQ(removed[0] + removed[1], 3);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Adjustments WHERE Notes LIKE ?"_s, {u"% SN: %1"_s.arg(shared)}), 1);
    EXPECT_EQ(rollColumns(shared, u"DeletedBy"_s), u"b"_s);
    EXPECT_EQ(stock(apple, u"Annex"_s), u"0"_s);
    EXPECT_EQ(stock(twill, u"Annex"_s), u"0"_s);
}

// A roll scanned for a shipment is leaving with it: the count does not
// remove it (the shipment's save would find it gone) and says so.
TEST_F(RollCountTest, ARollScannedForAShipmentIsLeftOutAndNamed)
{
    db::exec(conn(), u"INSERT INTO BCScanShipment (OrderID, OrderRow, SN, Deleted) VALUES (7, 1, ?, 0)"_s, {a2});
    db::exec(conn(), u"INSERT INTO BCScanShipment (OrderID, OrderRow, SN, Deleted) VALUES (7, 1, ?, 1)"_s, {t1});
    list(u"Annex"_s);
    FigureCheck figures(conn());
    // Asked of the two rolls that leave, told of the one that stays.
    messages.answerYes(u"2 rolls were not scanned and will be removed from stock. Continue?"_s)
        .answerOk(u"1 roll is scanned for shipment and was not counted.\nSN"_s + QString::number(a2).rightJustified(8, u'0'));
    save(u"Annex count"_s);
    EXPECT_EQ(messages.last().title, u"Rolls Not Counted"_s);
    EXPECT_EQ(deleted(a1), u"1"_s);
    EXPECT_EQ(deleted(a2), u"0"_s);
    EXPECT_EQ(deleted(t1), u"1"_s) << "its shipment scan was used up";
    EXPECT_TRUE(figures.unchanged());

    const SavedRollCount again = saveRollCount(conn(), u"Annex"_s, u"Again"_s, QDate(2026, 3, 15), {a2, elsewhere},
                                               {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), QTime(11, 0)));
    EXPECT_EQ(again.removed, 0);
    EXPECT_EQ(again.scannedForShipment, QList<qint64>{a2});
    EXPECT_EQ(scannedForShipmentText({a2, t1}).section(u'\n', 0, 0), u"2 rolls are scanned for shipment and were not counted."_s);
}

// "Clear Previous Inventory Scans" on another workstation after the count
// matched its scans changes nothing of what the count removes: the window
// matched the scans live then.
TEST_F(TwoCountsTest, ScansClearedAfterTheMatchLeaveTheCountAsTicked)
{
    addScan(a1);
    list(u"Annex"_s);
    f->btnLoadBCInventoryCount_Click();
    ledger::ClearPreviousInventoryScans(otherWorkstation());
    FigureCheck figures(conn());
    messages.answerYes(u"2 rolls were not scanned"_s);
    save(u"Annex count"_s);
    EXPECT_EQ(deleted(a1), u"0"_s);
    EXPECT_EQ(deleted(a2), u"1"_s);
    EXPECT_EQ(deleted(t1), u"1"_s);
    EXPECT_TRUE(figures.unchanged());
}

// A roll split on another workstation while the count's save waits for it
// (the split holds the roll): the count removes what the roll holds then,
// and the new roll of the split, which it never listed, stays. A count
// saved first leaves the split nothing to split.
TEST_F(TwoCountsTest, ACountAndASplitOfItsRollTakeTurns)
{
    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    const QDateTime now(QDate(2026, 3, 15), QTime(11, 0));
    auto split = [&](db::Connection& c) {
        const ScannedRoll scan = scanRollToSplit(c, u"SN%1"_s.arg(a1));
        EXPECT_TRUE(scan.roll);
        if (!scan.roll)
            return SplitRolls{};
        return saveRollSplit(
            c, {*scan.roll, {Money::fromWhole(25), {}, u"Annex"_s}, {Money::fromWhole(15), {}, u"Annex"_s}, {}}, by, now);
    };
    FigureCheck figures(conn());
    SplitRolls pieces;
    const bool waited = whileHeldOpen(sharedDatabase(), conn(), [&](db::Connection& c) { pieces = split(c); }, [&] {
        EXPECT_EQ(saveRollCount(conn(), u"Annex"_s, u"Count"_s, by.today, {a1}, by, now).removed, 1);
    });
    EXPECT_EQ(waited, onPostgres());
    ASSERT_TRUE(pieces.first);
    EXPECT_EQ(rollColumns(a1, u"Deleted, Yards"_s), u"1|25"_s);
    EXPECT_EQ(rollColumns(*pieces.first, u"Deleted, Yards"_s), u"0|15"_s);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Adjustments WHERE Notes = ? AND AdjQty = -25"_s,
                        {u"Count SN: %1"_s.arg(a1)}),
              1);

    // The count first: a split scanned before it finds the roll removed.
    const ScannedRoll before = scanRollToSplit(otherWorkstation(), u"SN%1"_s.arg(a2));
    ASSERT_TRUE(before.roll);
    EXPECT_EQ(saveRollCount(conn(), u"Annex"_s, u"Count"_s, by.today, {a2}, by, now).removed, 1);
    const int rolls = scalarInt(u"SELECT COUNT(*) FROM RollSN"_s);
    const RollSplit late{*before.roll, {Money::fromWhole(20), {}, u"Annex"_s}, {Money::fromWhole(10), {}, u"Annex"_s}, {}};
    EXPECT_EQ(saveRollSplit(otherWorkstation(), late, by, now).check, RollScanCheck::Deleted);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), rolls);
    EXPECT_EQ(rollColumns(a2, u"Yards"_s), u"30"_s);
    EXPECT_TRUE(figures.unchanged());
}

// The count holds the roll first: a split saved on another workstation
// while the count's save is under way waits for it (on SQLite the count's
// save holds the whole file, so the split comes after it), then finds the
// roll removed and stores nothing: the roll written off keeps its yards
// off the stock and no new roll appears.
TEST_F(TwoCountsTest, ASplitSavedWhileTheCountHoldsTheRollFindsItRemoved)
{
    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    const QDateTime now(QDate(2026, 3, 15), QTime(11, 0));
    FigureCheck figures(conn());
    const ScannedRoll scanned = scanRollToSplit(conn(), u"SN%1"_s.arg(a1));
    ASSERT_TRUE(scanned.roll);
    const int rolls = scalarInt(u"SELECT COUNT(*) FROM RollSN"_s);
    const QString onHand = stock(apple, u"Annex"_s);
    SplitRolls pieces;
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(),
        [&](db::Connection& c) { EXPECT_EQ(saveRollCount(c, u"Annex"_s, u"Count"_s, by.today, {a1}, by, now).removed, 1); },
        [&] {
            pieces = saveRollSplit(conn(),
                                   {*scanned.roll, {Money::fromWhole(25), {}, u"Annex"_s}, {Money::fromWhole(15), {}, u"Annex"_s}, {}},
                                   by, now);
        });
    EXPECT_EQ(waited, onPostgres()) << "the split waits for the count's lock";
    EXPECT_EQ(pieces.check, RollScanCheck::Deleted);
    EXPECT_FALSE(pieces.first);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), rolls);
    EXPECT_EQ(rollColumns(a1, u"Deleted, Yards"_s), u"1|40"_s);
    EXPECT_EQ(stock(apple, u"Annex"_s).toDouble(), onHand.toDouble() - 40);
    EXPECT_TRUE(figures.unchanged());
}

// The roll navigator's edit of a roll the count removed meanwhile is
// refused (its version rose); a roll the navigator moved to another
// location meanwhile is not removed by the count of the old one.
TEST_F(TwoCountsTest, ACountAndTheRollNavigatorTakeTurns)
{
    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    const QDateTime now(QDate(2026, 3, 15), QTime(11, 0));
    FigureCheck figures(conn());
    const std::optional<StoredRoll> opened = loadRoll(otherWorkstation(), a1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(saveRollCount(conn(), u"Annex"_s, u"Count"_s, by.today, {a1}, by, now).removed, 1);
    EXPECT_THROW(saveRoll(otherWorkstation(), opened->loadedRow(), appleRoll(u"Annex"_s, u"45"_s), by, now),
                 db::RecordChanged);
    EXPECT_EQ(rollColumns(a1, u"Deleted, Yards"_s), u"1|40"_s);

    const std::optional<StoredRoll> moving = loadRoll(otherWorkstation(), a2);
    ASSERT_TRUE(moving);
    EXPECT_EQ(saveRoll(otherWorkstation(), moving->loadedRow(), appleRoll(u"VQP - MS"_s, u"30"_s), by, now).check,
              RollCheck::Ok);
    EXPECT_EQ(saveRollCount(conn(), u"Annex"_s, u"Count"_s, by.today, {a2}, by, now).removed, 0);
    EXPECT_EQ(rollColumns(a2, u"Deleted, Location"_s), u"0|VQP - MS"_s);
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
