// Yards and counts no roll holds, typed into the roll windows or handed to
// their rules: refused where they are typed and again by the save, never
// stored as 0 yards or as a roll longer than any. The roll split keeps its
// pieces to the roll's yards, a measured gain of the roll itself up to a
// roll's limit.
#include "FigureCheck.h"
#include "RollsFixture.h"
#include "ledger/StockLedger.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "rolls/frmInventoryAdjustment.h"
#include "rolls/frmRollNavigator.h"
#include "rolls/frmRollSplit.h"
#include "rolls/rules/QuantityCount.h"
#include "rolls/rules/RollSave.h"
#include "rolls/rules/RollSearch.h"
#include "rolls/rules/RollSplit.h"
#include "Refusals.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace rolls;
using namespace Qt::StringLiterals;

namespace {

const QString PieceRefusal = u"Qty on Roll must be a number from 0 to 10,000."_s;
const QString LongerRefusal = u"The new rolls hold more yards than the roll."_s;

class RollLimits : public RollsTest {
protected:
    void SetUp() override
    {
        RollsTest::SetUp();
        roll = addRoll(conn(), apple, 50, u"VQP - MS"_s);
        ledger::StockLedger::post(conn(), {.item = apple, .location = u"VQP - MS"_s, .onHand = Money::fromWhole(50)},
                                  {u"setup"_s, QDate(2026, 3, 1)});
        db::exec(conn(), u"DELETE FROM Adjustments"_s);
        figureCheck().rebase();
    }
    frmRollSplit* split()
    {
        frmRollSplit* f = ui::Workspace::open<frmRollSplit>().first;
        f->txtSN->setText(u"SN"_s + QString::number(roll));
        f->LoadScannedRoll();
        EXPECT_TRUE(f->scannedRoll());
        return f;
    }
    QString yards() { return rollColumns(roll, u"Yards"_s); }
    int rolls() { return scalarInt(u"SELECT COUNT(*) FROM RollSN"_s); }

    int roll = 0;
};

// Each piece's box with a figure no piece holds: refused when it is left,
// kept as typed, and refused again by Save, which writes nothing.
TEST_F(RollLimits, ASplitPieceThatIsNoNumberOrBeyondARollIsRefused)
{
    FigureCheck figures(conn());
    frmRollSplit* f = split();
    const struct {
        ui::NumberBox* box;
        QString typed;
    } cases[] = {{f->txtQtyNew1, u"abc"_s},    {f->txtQtyNew2, u"-5"_s},    {f->txtQtyNew1, u"1e308"_s},
                 {f->txtQtyOrig2, u"abc"_s},   {f->txtQtyOrig2, u"10000.5"_s}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.box->objectName().toStdString() + " " + k.typed.toStdString());
        k.box->setText(k.typed);
        messages.answerOk(PieceRefusal);
        EXPECT_FALSE(ui::FocusChecks::leave(k.box));
        EXPECT_EQ(k.box->text(), k.typed);
        messages.answerOk(PieceRefusal);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_EQ(k.box->text(), k.typed);
        EXPECT_TRUE(f->scannedRoll());
        EXPECT_EQ(yards(), u"50"_s);
        EXPECT_EQ(rolls(), 1);
        k.box->clear();
    }
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_TRUE(figures.unchanged());
}

// New pieces that alone hold more than the roll are refused, also when the
// roll's own yards are typed afterwards as a gain; a gain of the roll itself
// is stored up to a roll's limit.
TEST_F(RollLimits, NewPiecesLongerThanTheRollAreRefusedAMeasuredGainIsNot)
{
    FigureCheck figures(conn());
    frmRollSplit* f = split();
    f->txtQtyNew1->setText(u"60"_s);
    f->txtQtyOrig2->setText(u"15"_s);
    messages.answerOk(LongerRefusal);
    f->btnSave_Click();
    EXPECT_EQ(rolls(), 1);
    EXPECT_EQ(yards(), u"50"_s);

    f->txtQtyNew1->setText(u"20"_s);
    f->txtQtyOrig2->setText(u"10000"_s);
    EXPECT_EQ(f->txtQtyTotal->text(), u"10020"_s);
    f->btnSave_Click();
    EXPECT_EQ(yards(), u"10000"_s);
    EXPECT_EQ(rolls(), 2);
    EXPECT_EQ(stock(apple, u"VQP - MS"_s), u"10020"_s);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(figures.unchanged());
}

// The split's rules refuse the same pieces whoever calls them.
TEST_F(RollLimits, TheSplitsRulesRefuseWhatTheWindowRefuses)
{
    FigureCheck figures(conn());
    const StoredRoll scanned = *scanRollToSplit(conn(), u"SN"_s + QString::number(roll)).roll;
    const struct {
        const char* what;
        Money existing, first;
        QString refusal;
    } cases[] = {
        {"a new piece longer than the roll", Money::fromWhole(10), Money::fromWhole(51), LongerRefusal},
        {"the roll beyond a roll's yards", Money::fromWhole(99999999999), Money(), PieceRefusal},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        RollSplit s{.scanned = scanned,
                    .existing = {k.existing, {}, u"VQP - MS"_s},
                    .first = {k.first, {}, u"VQP - MS"_s},
                    .second = {}};
        EXPECT_EQ(k.refusal, refusalOf([&] {
            saveRollSplit(conn(), s, {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), {}));
        }));
        EXPECT_EQ(rolls(), 1);
    }
    EXPECT_TRUE(figures.unchanged());
}

// The roll navigator: yards that are no number or beyond a roll's, and more
// copies than a label run, are refused and nothing is saved.
TEST_F(RollLimits, TheNavigatorRefusesYardsAndCopiesBeyondTheirLimits)
{
    FigureCheck figures(conn());
    frmRollNavigator* f = ui::Workspace::open<frmRollNavigator>().first;
    const struct {
        QString yards, copies, refusal;
    } cases[] = {
        {u"abc"_s, u"1"_s, u"Yards must be a number from 0 to 10,000."_s},
        {u"1e308"_s, u"1"_s, u"Yards must be a number from 0 to 10,000."_s},
        {u"-40"_s, u"1"_s, u"Yards must be a number from 0 to 10,000."_s},
        {u"40"_s, u"10000"_s, u"Create Multiple Rolls must be a number from 0 to 9,999."_s},
        {u"40"_s, u"-2"_s, u"Create Multiple Rolls must be a number from 0 to 9,999."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE((k.yards + u'/' + k.copies).toStdString());
        f->cmbItem->choose(u"Apple Linen"_s);
        ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
        f->btnNew_Click();
        f->txtYards->setText(k.yards);
        f->txtMultipleRolls->setText(k.copies);
        messages.answerOk(k.refusal);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_EQ(f->txtYards->text(), k.yards);
        EXPECT_EQ(rolls(), 1);
    }
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(figures.unchanged());
}

// A purchase order or line number that is no whole number its box takes
// ("abc", 1e16) is refused as typed by the rules, for any caller, and by the
// navigator's boxes, its Save and its Search: never stored or searched as 0.
TEST_F(RollLimits, APurchaseOrderOrLineThatIsNoWholeNumberIsRefusedAsTyped)
{
    const QString poRefusal = u"PO must be a whole number from 0 to 2,147,483,647."_s;
    const QString lineRefusal = u"Line must be a whole number from 0 to 9,999."_s;
    const struct {
        QString po, line, refusal;
    } typed[] = {
        {u"abc"_s, u"3"_s, poRefusal},     {u"1e16"_s, u"3"_s, poRefusal},     {u"2.5"_s, u"3"_s, poRefusal},
        {u"-512"_s, u"3"_s, poRefusal},    {u"512"_s, u"abc"_s, lineRefusal}, {u"512"_s, u"1e16"_s, lineRefusal},
        {u"512"_s, u"10000"_s, lineRefusal},
    };
    for (const auto& k : typed) {
        SCOPED_TRACE((k.po + u'/' + k.line).toStdString());
        RollEntry e = appleRoll(u"Annex"_s, u"40"_s);
        e.Received = true;
        e.POID = k.po;
        e.PORow = k.line;
        EXPECT_EQ(k.refusal, refusalOf([&] {
            saveRoll(conn(), std::nullopt, e, {u"tool"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), {}));
        }));
        EXPECT_EQ(rolls(), 1);
    }
    for (const QString& po : {u"abc"_s, u"1e16"_s}) {
        SCOPED_TRACE(po.toStdString());
        EXPECT_THROW(rollSearchList({.po = po}), format::RangeError);
    }

    frmRollNavigator* f = ui::Workspace::open<frmRollNavigator>().first;
    const struct {
        QLineEdit* box;
        QString typed, refusal;
    } boxes[] = {{f->txtPO, u"abc"_s, poRefusal},
                 {f->txtPO, u"1e16"_s, poRefusal},
                 {f->txtLine, u"abc"_s, lineRefusal},
                 {f->txtLine, u"1e16"_s, lineRefusal}};
    for (const auto& k : boxes) {
        SCOPED_TRACE(k.box->objectName().toStdString() + " " + k.typed.toStdString());
        f->cmbItem->choose(u"Apple Linen"_s);
        ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
        f->btnNew_Click();
        f->txtYards->setText(u"40"_s);
        k.box->setText(k.typed);
        messages.answerOk(k.refusal);
        EXPECT_FALSE(ui::FocusChecks::leave(k.box));
        EXPECT_EQ(k.box->text(), k.typed);
        messages.answerOk(k.refusal);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_EQ(k.box->text(), k.typed);
        EXPECT_EQ(rolls(), 1);
        k.box->clear();
    }
    // Searching by a purchase order that is no number says so and lists nothing.
    f->txtPO->setText(u"abc"_s);
    messages.answerOk(poRefusal);
    f->btnSearch_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
    EXPECT_EQ(f->vsfgItems->rows(), 0);
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(messages.pending(), 0);
}

// The same refusals by the roll save itself, whoever calls it.
TEST_F(RollLimits, TheRollSaveRefusesYardsAndCopiesBeyondTheirLimits)
{
    FigureCheck figures(conn());
    const struct {
        QString yards, copies, refusal;
    } cases[] = {
        {u"1e308"_s, u"1"_s, u"Yards must be a number from 0 to 10,000."_s},
        {u"-0.0001"_s, u"1"_s, u"Yards must be a number from 0 to 10,000."_s},
        {u"40"_s, u"10000"_s, u"Create Multiple Rolls must be a number from 0 to 9,999."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE((k.yards + u'/' + k.copies).toStdString());
        RollEntry entry = appleRoll(u"Annex"_s, k.yards);
        entry.multipleRolls = k.copies;
        EXPECT_EQ(k.refusal, refusalOf([&] {
            saveRoll(conn(), std::nullopt, entry, {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        }));
        EXPECT_EQ(rolls(), 1);
    }
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_TRUE(figures.unchanged());
}

// The count by quantity: an adjustment beyond a line's yards is refused in
// its cell and by the count's rules.
TEST_F(RollLimits, ACountsAdjustmentBeyondALinesYardsIsRefused)
{
    FigureCheck figures(conn());
    frmInventoryAdjustment* f = ui::Workspace::open<frmInventoryAdjustment>().first;
    ASSERT_TRUE(f->cmbLocation->choose(u"VQP - MS"_s));
    const int row = f->vsfgItems->findRow(u"Apple Linen"_s, countcol::Item);
    ASSERT_GT(row, 0);
    QAbstractItemModel* model = f->vsfgItems->view()->model();
    const QModelIndex cell = model->index(row - 1, countcol::Adjustment);
    for (const QString& typed : {u"250000000000000"_s, u"-100000.01"_s, u"1e308"_s}) {
        SCOPED_TRACE(typed.toStdString());
        messages.answerOk(u"Adjustment must be a number from -100,000 to 100,000."_s);
        EXPECT_FALSE(model->setData(cell, typed, Qt::EditRole));
        EXPECT_EQ(f->vsfgItems->text(row, countcol::Adjustment), u"0"_s);
    }
    EXPECT_TRUE(model->setData(cell, u"-100000"_s, Qt::EditRole));

    EXPECT_THROW(saveQuantityCount(conn(), u"VQP - MS"_s, u"Spring count"_s, QDate(2026, 3, 15),
                                   {{apple, Money::fromWhole(250000000000000)}}, {u"clerk"_s, QDate(2026, 3, 15)}),
                 format::RangeError);
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
