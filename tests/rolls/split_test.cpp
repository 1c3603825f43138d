// The roll split: the scan and its refusals, the quantity rule, the save
// with its new rolls, labels and stock difference, and the roll tested again
// at the save.
#include "RollsFixture.h"
#include "ledger/StockLedger.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Refused.h"
#include "platform/ui/Workspace.h"
#include "rolls/frmRollSplit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace rolls;
using namespace Qt::StringLiterals;

namespace {

// Drives the split window against a roll of 50 yards and checks the outcome in the roll rows, the
// stock movements, the printed labels and the messages. Each test starts from the fixture's roll
// and open window, scans a serial, types quantities and saves. A test that expects a message
// queues its answer before the step that shows it. The tables that save several times put the same
// roll back to 50 yards before each case, since the cases share one database and one window.
class SplitTest : public RollsTest {
protected:
    // The base set-up comes first because the connection and items used here belong to it. The
    // roll and its stock of 50 are made to agree, the log is then emptied so that movements()
    // shows only what a test causes, and the figure check is rebased on that state before the
    // window opens.
    void SetUp() override
    {
        RollsTest::SetUp();
        roll = addRoll(conn(), apple, 50, u"VQP - MS"_s,
                       {{u"POID"_s, 512}, {u"PORow"_s, 3}, {u"WarehouseLocation"_s, u"A1"_s},
                        {u"ReceiverNumber"_s, u"R-7"_s}, {u"ReceivedDate"_s, QDateTime(QDate(2026, 2, 2), QTime(9, 0))}});
        ledger::StockLedger::post(conn(), {.item = apple, .location = u"VQP - MS"_s, .onHand = Money::fromWhole(50)},
                                  {u"setup"_s, QDate(2026, 3, 1)});
        db::exec(conn(), u"DELETE FROM Adjustments"_s);
        figureCheck().rebase();
        f = ui::Workspace::open<frmRollSplit>().first;
    }

    // Pads the number with zeros to eight digits behind the prefix, so roll 12 gives SN00000012. A
    // longer number would keep all its digits.
    static QString scanOf(int id) { return u"SN"_s + QString::number(id).rightJustified(8, u'0'); }
    // Calls the load directly, without key events; the scanner test covers the path through the
    // keyboard.
    void scan(const QString& text)
    {
        f->txtSN->setText(text);
        f->LoadScannedRoll();
    }
    // The same eight digits without the prefix, as the status line and the label checks expect
    // them.
    QString serial(qint64 id) const { return QString::number(id).rightJustified(8, u'0'); }

    int roll = 0;
    // Comes from the workspace and is not deleted here. The permission test closes every window
    // and must not use this pointer afterwards.
    frmRollSplit* f = nullptr;
};

// The window tests "Inventory Roll Split" whichever way it is opened, not
// the permissions of the inventory windows beside it: a clerk who holds
// those but not this one is refused with the screen text, and a clerk who
// holds only this one opens it.
TEST_F(SplitTest, TheWindowTestsInventoryRollSplitItself)
{
    // The fixture's window has to go first, or opening would find it again instead of making one,
    // and neither the refusal nor the created flag would be tested.
    ui::Workspace::closeAll();
    signIn({u"Item Navigator"_s, u"Inventory Adjustment"_s, u"Item Entry"_s}, u"łukasz"_s);
    messages.answerOk(u"You do not have permission to view this screen."_s);
    EXPECT_THROW(ui::Workspace::open<frmRollSplit>(), ui::Refused);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    // A refused opening must not leave a half-made window behind for a later find to return.
    EXPECT_EQ(ui::Workspace::find<frmRollSplit>(), nullptr);

    signIn({u"Inventory Roll Split"_s}, u"splitter"_s);
    const auto [opened, created] = ui::Workspace::open<frmRollSplit>();
    EXPECT_NE(opened, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(SplitTest, ScansThatAreRefusedLeaveTheRollLoadedBefore)
{
    // Each of these three rolls fails just one condition, so the message received tells which test
    // refused it.
    const int unreceived = addRoll(conn(), apple, 10, u"VQP - MS"_s, {{u"Received"_s, 0}});
    const int shipped = addRoll(conn(), apple, 10, u"VQP - MS"_s, {{u"Shipped"_s, 1}});
    const int deleted = addRoll(conn(), apple, 10, u"VQP - MS"_s, {{u"Deleted"_s, 1}});
    // Typed in lower case on purpose: the prefix is accepted either way. This is the only
    // successful scan in the test, so every refusal below is checked against the roll it loaded.
    scan(u"sn%1"_s.arg(roll, 8, 10, QChar(u'0')));
    ASSERT_TRUE(f->scannedRoll());
    EXPECT_EQ(f->txtQtyOrig->text(), u"50"_s);
    EXPECT_TRUE(f->txtSN->text().isEmpty());

    const struct {
        QString scan, text, title;
    } cases[] = {
        {u""_s, u"Invalid Roll SN Scanned."_s, u"Invalid SN"_s},
        {u"S"_s, u"Invalid Roll SN Scanned."_s, u"Invalid SN"_s},
        {u"SN"_s, u"Invalid Roll SN Scanned."_s, u"Invalid SN"_s},
        {u"SNabc"_s, u"Invalid Roll SN Scanned."_s, u"Invalid SN"_s},
        {u"PT00001234"_s, u"Invalid Roll SN Scanned."_s, u"Invalid SN"_s},
        {u"SN99999999"_s, u"Roll SN Not found."_s, u"Roll SN Not Found"_s},
        {scanOf(unreceived), u"This Roll has not been received."_s, u"Roll Not Received"_s},
        {scanOf(shipped), u"This Roll has already been shipped."_s, u"Roll Already Shipped"_s},
        {scanOf(deleted), u"This Roll has been deleted."_s, u"Roll Deleted"_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.scan.toStdString());
        messages.answerOk(k.text);
        scan(k.scan);
        EXPECT_EQ(messages.last().title, k.title);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
        EXPECT_TRUE(f->txtSN->text().isEmpty());
        ASSERT_TRUE(f->scannedRoll());
        EXPECT_EQ(f->scannedRoll()->ID, roll);
    }
}

// The box takes a serial as the label prints it or as its number, typed by
// hand with or without the label's zeros.
TEST_F(SplitTest, TheSerialAsPrintedOrTypedAsItsNumberFindsTheRoll)
{
    // For roll 7 these would be SN00000007, sn7, 7 and 00000007.
    for (const QString& typed : {scanOf(roll), u"sn"_s + QString::number(roll), QString::number(roll), serial(roll)}) {
        SCOPED_TRACE(typed.toStdString());
        // Without the clearing, a spelling that found nothing would still pass on the roll loaded
        // by the one before.
        f->ClearSplitForm();
        scan(typed);
        ASSERT_TRUE(f->scannedRoll());
        EXPECT_EQ(f->scannedRoll()->ID, roll);
    }
    messages.answerOk(u"Invalid Roll SN Scanned."_s);
    scan(QString::number(roll) + u"x"_s);
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(SplitTest, AScannerTypesTheLabelAndEnterWhichScansAndNeverSaves)
{
    // Real key events are sent to the box, because what matters is where Enter ends up: it has to
    // load the roll and not set off Save.
    f->txtSN->setFocus();
    QTest::keyClicks(f->txtSN, scanOf(roll));
    QTest::keyClick(f->txtSN, Qt::Key_Return);
    ASSERT_TRUE(f->scannedRoll());
    EXPECT_EQ(f->txtItemName->text(), u"Apple Linen"_s);
    EXPECT_EQ(f->txtPONumber->text(), u"512"_s);
    EXPECT_EQ(f->txtLine->text(), u"3"_s);
    EXPECT_EQ(f->txtBinLocationOrig->text(), u"A1"_s);
    EXPECT_EQ(f->txtLocationOrig->text(), u"VQP - MS"_s);
    EXPECT_EQ(f->txtQtyTotal->text(), u"50"_s);
    EXPECT_EQ(f->txtBinLocationNew1->text(), u"A1"_s);
    // A second scan, ended by the keypad's Enter: scanned again, nothing saved.
    f->txtSN->setFocus();
    QTest::keyClicks(f->txtSN, scanOf(roll));
    QTest::keyClick(f->txtSN, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f->txtSN->text().isEmpty());
    EXPECT_TRUE(labels().isEmpty());
    // A save stamps the signed-in clerk here, so the set-up's value shows that neither Enter
    // saved.
    EXPECT_EQ(rollColumns(roll, u"PrintedBy"_s), u"tester"_s);
}

TEST_F(SplitTest, PiecesDivideTheRollAndADifferenceMovesStock)
{
    // One save: type fills the boxes after the scan, and the remaining fields are what must
    // follow. A %1 in moves is replaced by the roll's ID.
    struct Case {
        const char* what;
        std::function<void(frmRollSplit*)> type;
        QString total;    // the total the window shows
        QString existing; // the split roll's yards stored
        QStringList made; // the new rolls' yards
        QStringList moves;
        QString stock;
    };
    const Case cases[] = {
        {"20 yards cut off", [](frmRollSplit* f) { f->txtQtyNew1->setText(u"20"_s); }, u"50"_s, u"30"_s, {u"20"_s}, {},
         u"50"_s},
        {"then 29.5 measured on the roll",
         [](frmRollSplit* f) {
             // 20 cut off and 29.5 measured make 49.5, half a yard short of 50, so stock moves by
             // -0.5.
             f->txtQtyNew1->setText(u"20"_s);
             f->txtQtyOrig2->setText(u"29.5"_s);
         },
         u"49.5"_s, u"29.5"_s, {u"20"_s}, {u"VQP - MS -0.5 Roll Split: SN%1 clerk"_s}, u"49.5"_s},
        {"two pieces take it all",
         [](frmRollSplit* f) {
             f->txtQtyNew1->setText(u"20"_s);
             f->txtQtyNew2->setText(u"30"_s);
         },
         u"50"_s, u"0"_s, {u"20"_s, u"30"_s}, {}, u"50"_s},
        {"a difference beyond the cents moves nothing",
         [](frmRollSplit* f) {
             // 10 and 40.004 make 50.004. The roll keeps the exact 40.004, but the excess of 0.004
             // is nothing in cents, so stock stays at 50 and no movement is logged.
             f->txtQtyNew1->setText(u"10"_s);
             f->txtQtyOrig2->setText(u"40.004"_s);
         },
         u"50.004"_s, u"40.004"_s, {u"10"_s}, {}, u"50"_s},
        {"pieces of 0 make no roll",
         [](frmRollSplit* f) {
             f->txtQtyNew1->setText(u"0"_s);
             f->txtQtyNew2->setText(u"0"_s);
         },
         u"50"_s, u"50"_s, {}, {}, u"50"_s},
        {"nothing typed relabels the roll", [](frmRollSplit*) {}, u"50"_s, u"50"_s, {}, {}, u"50"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The case before has changed the roll, the stock and the log. All are put back by plain
        // SQL, so the figure check has to be rebased afterwards.
        db::exec(conn(), u"UPDATE RollSN SET Yards = 50 WHERE ID = ?"_s, {roll});
        db::exec(conn(), u"UPDATE ItemLocation SET Quantity = 50"_s);
        db::exec(conn(), u"DELETE FROM Adjustments"_s);
        figureCheck().rebase();
        // Taken before the save, so that any higher ID afterwards is a roll this save made.
        const int before = scalarInt(u"SELECT MAX(ID) FROM RollSN"_s);
        // Labels pile up over the cases; only those beyond this count belong to the present save.
        const int labelsBefore = int(labels().size());
        scan(scanOf(roll));
        k.type(f);
        EXPECT_EQ(f->txtQtyTotal->text(), k.total);
        f->btnSave_Click();
        // The split roll stays received and undeleted even when the pieces leave it 0 yards.
        EXPECT_EQ(rollColumns(roll, u"Yards, PrintedBy, PrintedDate, Received, Deleted"_s),
                  k.existing + u"|clerk|2026-03-15 10:00:00|1|0"_s);
        QList<qint64> newRolls;
        QStringList made;
        db::Query q(conn(), u"SELECT ID, Yards FROM RollSN WHERE ID > ? ORDER BY ID"_s);
        q.exec({before});
        while (q.next()) {
            newRolls << q.toInt64(u"ID"_s);
            made << q.money(u"Yards"_s).toString();
        }
        // Expected label order: the split roll first, then the new rolls by ID. With nothing cut
        // off, the roll's own label is still printed.
        QStringList serials{serial(roll)};
        for (qint64 id : newRolls) {
            serials << serial(id);
            // A new roll takes over the order line, location and receipt of the roll it came from,
            // but its ALU is its own ID.
            EXPECT_EQ(rollColumns(id, u"ItemID, ItemName, POID, PORow, Location, ReceiverNumber, ReceivedDate, "
                                      "Received, Shipped, Deleted, ALU"_s),
                      u"%1|Apple Linen|512|3|VQP - MS|R-7|2026-02-02 09:00:00|1|0|0|%2"_s.arg(apple).arg(id));
        }
        EXPECT_EQ(made, k.made);
        // The count includes the split roll, so two pieces read as 3 rolls.
        EXPECT_EQ(workspace.status(), made.isEmpty() ? u"Roll SN%1 saved"_s.arg(serial(roll))
                                                     : u"Roll SN%1 split into %2 rolls"_s.arg(serial(roll)).arg(made.size() + 1));
        EXPECT_EQ(labelledSerials().mid(labelsBefore), serials);
        QStringList moves;
        for (const QString& m : k.moves)
            moves << m.arg(roll);
        EXPECT_EQ(movements(), moves);
        EXPECT_EQ(stock(apple, u"VQP - MS"_s), k.stock);
        // A save empties the window, which is why each case scans again.
        EXPECT_FALSE(f->scannedRoll());
        EXPECT_TRUE(f->txtQtyTotal->text().isEmpty());
    }
}

TEST_F(SplitTest, ARollWithoutVendorWeightOrStockRowAndTheSmallLabelTicks)
{
    // The empty columns test that the copying copes with nulls: the new roll must read as empty
    // text and zeros.
    const int bare = addRoll(conn(), twill, 40, u"Annex"_s,
                             {{u"Vendor"_s, QVariant()}, {u"VendorPartNumber"_s, QVariant()}, {u"Weight"_s, QVariant()},
                              {u"CostPerYard"_s, QVariant()}, {u"ReceivedBy"_s, QVariant()}});
    // Ticked before the scan and checked after the save, so the ticks have to outlast both.
    f->chkSmallOrig2->setChecked(true);
    f->chkSmallNew2->setChecked(true);
    scan(scanOf(bare));
    f->txtQtyNew1->setText(u"10"_s);
    f->txtQtyNew2->setText(u"10"_s);
    // Two pieces of 10 leave 20 of the 40 yards; measuring 19 makes a difference of -1.
    f->txtQtyOrig2->setText(u"19"_s);
    f->btnSave_Click();
    const int first = scalarInt(u"SELECT MIN(ID) FROM RollSN WHERE ID > ?"_s, {bare});
    EXPECT_EQ(rollColumns(first, u"Vendor, VendorPartNumber, Weight, CostPerYard, ReceivedBy"_s), u"||0|0|"_s);
    EXPECT_EQ(labelledSerials(), (QStringList{serial(bare) + u" small"_s, serial(first), serial(first + 1) + u" small"_s}));
    // No stock row at the roll's item and location: none is made, the log row is written.
    EXPECT_EQ(stock(twill, u"Annex"_s), u""_s);
    EXPECT_EQ(movements(), (QStringList{u"Annex -1 Roll Split: SN%1 clerk"_s.arg(bare)}));
    EXPECT_TRUE(f->chkSmallOrig2->isChecked());
    EXPECT_FALSE(f->chkSmallNew1->isChecked());
    EXPECT_TRUE(f->chkSmallNew2->isChecked());
}

TEST_F(SplitTest, RefusedSavesWriteNothing)
{
    // Nothing scanned: Save does nothing.
    f->btnSave_Click();
    EXPECT_TRUE(messages.shown().empty());

    // meanwhile changes the row directly after the scan, so the window still shows the old roll
    // and only a fresh look at the save can notice.
    struct Case {
        const char* what;
        std::function<void()> meanwhile; // another workstation, between the scan and the save
        QString text, title;
    };
    const Case cases[] = {
        {"the new rolls hold more than the roll", [] {}, u"The new rolls hold more yards than the roll."_s,
         u"Invalid Entry"_s},
        {"shipped since the scan",
         [this] { db::exec(conn(), u"UPDATE RollSN SET Shipped = 1, Version = Version + 1 WHERE ID = ?"_s, {roll}); },
         u"This Roll has already been shipped."_s, u"Roll Already Shipped"_s},
        {"deleted since the scan",
         [this] { db::exec(conn(), u"UPDATE RollSN SET Deleted = 1 WHERE ID = ?"_s, {roll}); },
         u"This Roll has been deleted."_s, u"Roll Deleted"_s},
        {"moved since the scan",
         [this] { db::exec(conn(), u"UPDATE RollSN SET Location = 'Annex' WHERE ID = ?"_s, {roll}); },
         u"Roll SN Not found."_s, u"Roll SN Not Found"_s},
        {"measured anew since the scan",
         [this] { db::exec(conn(), u"UPDATE RollSN SET Yards = 48 WHERE ID = ?"_s, {roll}); }, u"Roll SN Not found."_s,
         u"Roll SN Not Found"_s},
    };
    bool first = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Undoes the change of the case before; otherwise the scan itself would be refused.
        db::exec(conn(), u"UPDATE RollSN SET Shipped = 0, Deleted = 0, Location = 'VQP - MS', Yards = 50 WHERE ID = ?"_s,
                 {roll});
        scan(scanOf(roll));
        // Only the first case types 60, more than the 50 on the roll. The others type a valid 20,
        // so that the changed row is the only reason to refuse.
        f->txtQtyNew1->setText(first ? u"60"_s : u"20"_s);
        first = false;
        k.meanwhile();
        messages.answerOk(k.text);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, k.title);
        // The fixture's roll is the only one in the table, so a count of 1 means no piece was
        // written.
        EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), 1);
        EXPECT_TRUE(movements().isEmpty());
        EXPECT_TRUE(labels().isEmpty());
        EXPECT_TRUE(f->scannedRoll()) << "the window keeps what it shows";
    }
    // The last case left 48 yards on the row. PrintedBy is not touched here, so its old value
    // shows that no refused save stamped the roll.
    db::exec(conn(), u"UPDATE RollSN SET Shipped = 0, Deleted = 0, Location = 'VQP - MS', Yards = 50 WHERE ID = ?"_s,
             {roll});
    EXPECT_EQ(rollColumns(roll, u"Yards, PrintedBy"_s), u"50|tester"_s);
}

} // namespace
