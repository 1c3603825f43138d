// The stock-take by roll serial number: the list of a location's rolls on
// hand, the scans applied to it, the save that removes the rolls nobody
// found (only while they are still on hand there), the print and the
// clipboard; two workstations saving counts that share a roll; the scan
// recorder that fills the scans.
#include "CapturedPrints.h"
#include "RollsFixture.h"
#include "RunProgram.h"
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
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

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

using ScanRecorderTest = DocumentTest<>;

// What the recorder tells, one "kind line text" entry each.
struct Told {
    QStringList said;
    std::function<void(const CountScanReport&)> tell()
    {
        return [this](const CountScanReport& r) {
            static const char* const kinds[] = {"not a label", "waiting", "stored", "not stored"};
            said << u"%1 %2 %3"_s.arg(QLatin1String(kinds[int(r.kind)])).arg(r.line).arg(r.text)
                        + (r.reason.isEmpty() ? QString() : u" (%1)"_s.arg(r.reason));
        };
    }
};

// The serials in the count's scans, ascending.
QStringList countScans(db::Connection& c)
{
    db::Query q(c, u"SELECT SN, Deleted FROM InventoryCountRoll ORDER BY SN"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << u"%1/%2"_s.arg(q.toInt64(u"SN"_s)).arg(q.toInt(u"Deleted"_s));
    return rows;
}

TEST_F(ScanRecorderTest, StoresEachRollSerialAndReportsOtherLines)
{
    Told told;
    CountScanRecorder recorder(conn(), told.tell());
    for (const QString& line : u"SN00001234\nsn00000077\n\nPT00000001\nSN12x\n  SN0005  \nhello"_s.split(u'\n'))
        recorder.read(line);
    recorder.finish();
    EXPECT_EQ(recorder.stored(), 3);
    EXPECT_EQ(recorder.notStored(), 0);
    EXPECT_EQ(told.said, (QStringList{u"not a label 4 PT00000001"_s, u"not a label 5 SN12x"_s, u"not a label 7 hello"_s}));
    EXPECT_EQ(countScans(conn()), (QStringList{u"5/0"_s, u"77/0"_s, u"1234/0"_s}));
}

// Another workstation's save that holds the count's scans: on SQLite the
// write lock; on PostgreSQL the table itself, as an upgrade of it would.
void holdCountScans(db::Connection& c)
{
    c.begin();
    if (onPostgres())
        c.execDirect(u"LOCK TABLE InventoryCountRoll IN EXCLUSIVE MODE"_s);
    else
        db::exec(c, u"UPDATE InventoryCountRoll SET Deleted = Deleted"_s);
}

using ScanRecorderBesideASave = OnTwoWorkstations<DocumentTest<>>;

// Serials read while the database is held wait, every later one behind the
// first, and are stored in the order read once it answers, each told; at
// the end of the input the one still held waits as a save waits and is then
// given up, told with the reason.
TEST_F(ScanRecorderBesideASave, SerialsWaitInOrderAndAreStoredOrGivenUp)
{
    conn().setBusyTimeout(300);
    Told told;
    CountScanRecorder recorder(conn(), told.tell());
    recorder.read(u"SN00000001"_s);
    holdCountScans(otherWorkstation());
    recorder.read(u"SN00000002"_s);
    recorder.read(u"hello"_s);
    recorder.read(u"SN00000003"_s);
    recorder.retry();
    EXPECT_TRUE(recorder.waiting());
    otherWorkstation().rollback();
    recorder.read(u"SN00000004"_s); // behind those that wait, though the database answers
    EXPECT_TRUE(recorder.waiting());
    recorder.retry();
    EXPECT_FALSE(recorder.waiting());
    holdCountScans(otherWorkstation());
    recorder.read(u"SN00000005"_s);
    recorder.finish();
    otherWorkstation().rollback();
    EXPECT_EQ(told.said, (QStringList{u"waiting 2 SN00000002"_s, u"not a label 3 hello"_s, u"waiting 4 SN00000003"_s,
                                      u"waiting 5 SN00000004"_s, u"stored 2 SN00000002"_s, u"stored 4 SN00000003"_s,
                                      u"stored 5 SN00000004"_s, u"waiting 6 SN00000005"_s,
                                      u"not stored 6 SN00000005 ("_s + QString::fromLatin1(db::BusyMessage) + u")"_s}));
    EXPECT_EQ(recorder.stored(), 4);
    EXPECT_EQ(recorder.notStored(), 1);
    EXPECT_EQ(countScans(conn()), (QStringList{u"1/0"_s, u"2/0"_s, u"3/0"_s, u"4/0"_s}));
}

// The count's scanner types twenty labels into the recorder at once, four
// of them no roll serial: the sixteen serials are stored, the four lines are
// named with the time they were refused, and the recorder reads on without
// waiting for anyone: no scan is lost.
TEST(ScanRecorder, TwentyQuickScansAreEachStoredOrNamedAsRefused)
{
    const SharedDatabase shared;
    QStringList labels;
    QStringList serials;
    for (int i = 1; i <= 16; ++i) {
        labels << (i % 3 ? u"SN%1"_s : u"sn%1"_s).arg(1000 + i, 8, 10, QChar(u'0'));
        serials << QString::number(1000 + i);
    }
    const QStringList refused = {u"PT00001043"_s, u"SN12x"_s, u"Łódź Textiles"_s, u"Ωμέγα Velvet"_s};
    labels.insert(2, refused[0]);
    labels.insert(7, refused[1]);
    labels.insert(8, refused[2]);
    labels.insert(19, refused[3]);
    ASSERT_EQ(labels.size(), 20);

    const ProgramRun recorder = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), {shared.target()}, 30000, Channels::Apart,
                                           (labels.join(u'\n') + u'\n').toUtf8());
    ASSERT_TRUE(recorder.ran()) << recorder.failure.toStdString();
    EXPECT_EQ(recorder.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(recorder.output).trimmed(), u"16 scans stored"_s);
    const QStringList said = QString::fromUtf8(recorder.errors).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(said.size(), refused.size()) << said.join(u'\n').toStdString();
    static const QRegularExpression time(u"^\\d{1,2}:\\d\\d:\\d\\d [AP]M "_s);
    for (int i = 0; i < refused.size(); ++i) {
        const QRegularExpressionMatch at = time.match(said[i]);
        EXPECT_TRUE(at.hasMatch()) << said[i].toStdString();
        EXPECT_EQ(said[i].mid(at.capturedLength()),
                  u"line %1: not a roll label: %2"_s.arg(labels.indexOf(refused[i]) + 1).arg(refused[i]));
    }

    const std::unique_ptr<db::Connection> c = shared.connect();
    db::Query q(*c, u"SELECT SN FROM InventoryCountRoll WHERE Deleted = 0 ORDER BY SN"_s);
    q.exec();
    QStringList stored;
    while (q.next())
        stored << QString::number(q.toInt64(u"SN"_s));
    EXPECT_EQ(stored, serials);
}

// Another workstation holds the count's scans for 20 s, longer than any
// store waits. One scanner types labels into its recorder before, during
// and after the hold: every serial is stored, those that waited as soon as
// the hold ends, each said with its line. Another types only during the
// hold, and its input ends while the hold lasts: its recorder waits as a
// save waits, then names each serial it could not store and says so in its
// exit status. Neither stops reading or drops a label.
TEST(ScanRecorder, OutlastsADatabaseHeldTwentySeconds)
{
    const SharedDatabase shared;
    std::atomic<bool> held = false, released = false;
    std::atomic<qint64> heldAt = 0;
    QString holderFailure;
    std::thread holder([&] {
        try {
            const std::unique_ptr<db::Connection> c = shared.connect();
            // The labels typed before the hold are stored first.
            const QDeadlineTimer patience(60000);
            while (db::scalar(*c, u"SELECT COUNT(*) FROM InventoryCountRoll"_s).toInt() < 2 && !patience.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            holdCountScans(*c);
            heldAt = QDateTime::currentMSecsSinceEpoch();
            held = true;
            std::this_thread::sleep_for(std::chrono::seconds(20));
            c->rollback();
        } catch (const db::Error& e) {
            holderFailure = e.message();
        }
        held = true;
        released = true;
    });
    const auto joined = qScopeGuard([&] { holder.join(); });
    const auto heldFor = [&](qint64 ms) { return held && QDateTime::currentMSecsSinceEpoch() - heldAt >= ms; };

    ProgramRun cutShort;
    std::thread other([&] {
        cutShort = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), {shared.target()}, 60000, Channels::Apart,
                              {{"SN00000101\nSN00000102\n", [&] { return heldFor(0); }}});
    });
    auto otherJoined = qScopeGuard([&] { other.join(); });
    const ProgramRun recorder = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), {shared.target()}, 60000,
                                           Channels::Apart,
                                           {{"SN00000001\nSN00000002\n", {}},
                                            {"SN00000003\nhello\nSN00000004\n", [&] { return heldFor(0); }},
                                            {"SN00000005\n", [&] { return heldFor(10000); }},
                                            {"SN00000006\nSN00000007\n", [&] { return bool(released); }}});
    ASSERT_TRUE(holderFailure.isEmpty()) << holderFailure.toStdString();
    ASSERT_TRUE(recorder.ran()) << recorder.failure.toStdString();

    static const QRegularExpression time(u"^\\d{1,2}:\\d\\d:\\d\\d [AP]M "_s);
    const auto lines = [](const QByteArray& text) {
        QStringList out;
        for (const QString& line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts))
            out << QString(line).remove(time);
        return out;
    };
    // Lines 6 and 7 may come before the retry that finds the database
    // answering again: then they wait too, behind the others.
    const QStringList errors = lines(recorder.errors), output = lines(recorder.output);
    const QStringList labels = {u"SN00000001"_s, u"SN00000002"_s, u"SN00000003"_s, u"hello"_s,
                                u"SN00000004"_s, u"SN00000005"_s, u"SN00000006"_s, u"SN00000007"_s};
    QStringList waited, stored;
    for (int line : {3, 5, 6, 7, 8}) {
        const QString waits = u"line %1: waiting for the database: %2"_s.arg(line).arg(labels[line - 1]);
        if (line <= 6 || errors.contains(waits)) {
            waited << waits;
            stored << u"line %1: stored: %2"_s.arg(line).arg(labels[line - 1]);
        }
    }
    QStringList expectedErrors = waited;
    expectedErrors.insert(1, u"line 4: not a roll label: hello"_s);
    EXPECT_EQ(errors, expectedErrors);
    EXPECT_EQ(output, stored + QStringList{u"7 scans stored"_s});
    EXPECT_EQ(recorder.exitCode, 1);

    other.join();
    otherJoined.dismiss();
    ASSERT_TRUE(cutShort.ran()) << cutShort.failure.toStdString();
    const QString busy = QString::fromLatin1(db::BusyMessage);
    EXPECT_EQ(lines(cutShort.errors), (QStringList{u"line 1: waiting for the database: SN00000101"_s,
                                                   u"line 2: waiting for the database: SN00000102"_s,
                                                   u"line 1: not stored (%1): SN00000101"_s.arg(busy),
                                                   u"line 2: not stored (%1): SN00000102"_s.arg(busy)}));
    EXPECT_EQ(lines(cutShort.output), QStringList{u"0 scans stored"_s});
    EXPECT_EQ(cutShort.exitCode, 3);

    const std::unique_ptr<db::Connection> c = shared.connect();
    EXPECT_EQ(countScans(*c), (QStringList{u"1/0"_s, u"2/0"_s, u"3/0"_s, u"4/0"_s, u"5/0"_s, u"6/0"_s, u"7/0"_s}));
}

// The scanner's program given a SQLite file that is not there refuses it and
// makes none: scans go only into the program's database.
TEST(ScanRecorder, RefusesASQLiteFileThatDoesNotExistAndCreatesNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"missing.db"_s);
    const ProgramRun recorder = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), {path}, 30000, Channels::Apart, "SN00001234\n");
    ASSERT_TRUE(recorder.ran()) << recorder.failure.toStdString();
    EXPECT_EQ(recorder.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(recorder.errors).trimmed(), u"No database at "_s + path);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Its manual page gives 2 to arguments that cannot be used, whichever way.
TEST(ScanRecorder, ArgumentsThatCannotBeUsedAnswerTwo)
{
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{u"--bogus"_s, u"/tmp/x.db"_s}, 2},
        {{}, 2},
        {{u"/tmp/a.db"_s, u"/tmp/b.db"_s}, 2},
        {{u"--help"_s}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.arguments.join(u' ').toStdString());
        const ProgramRun recorder = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), k.arguments, 30000);
        ASSERT_TRUE(recorder.ran()) << recorder.failure.toStdString();
        EXPECT_EQ(recorder.exitCode, k.exitCode);
    }
}

} // namespace
