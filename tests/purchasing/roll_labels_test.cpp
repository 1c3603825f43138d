// The roll label window of a purchase order line: the rolls it stores (one
// transaction each) and labels, the question when the rolls exceed the line,
// its refusals, and what it reads and writes of purchase order entry, only
// while that window shows the same order.
#include "FigureCheck.h"
#include "PurchasingFixture.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/frmPrintRollLabelFromPO.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "shell/AppState.h"
#include "shell/LabelPrinterSetting.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

const QString exceeded = u"Roll Qty would exceed the original quantity Ordered, would you like to increase the "
                         "Quanitty Ordered on the PO to match?"_s;
const QString invalidInfo = u"you must enter a Roll Quantity, Number of Rolls, and Receiver Number."_s;

class RollLabelsTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        shell::AppState.LabelPrinterName = u"file:"_s + dir.filePath(u"labels.zpl"_s);
        db::exec(conn(), u"UPDATE Item SET YardsPerRoll = 60, Category = 'LINEN', Description = 'Apple green' "
                         "WHERE ID = ?"_s,
                 {apple});
        po = addOrder(u"Annex"_s, {{apple, 150}, {twill, 40}});
    }

    // The window opened from purchase order entry showing order `po`.
    frmPrintRollLabelFromPO* openFromEntry()
    {
        entry = openOrder(po);
        entry->btnPrintRollLabels_Click();
        return ui::Workspace::find<frmPrintRollLabelFromPO>();
    }
    void press(frmPrintRollLabelFromPO* w, const QString& size, const QString& rolls, const QString& receiver = u"R-1"_s)
    {
        w->txtQtyThisBox->setText(size);
        w->txtNumberOfRolls->setText(rolls);
        w->txtReceiverNumber->setText(receiver);
        w->btnPrint_Click();
    }
    QStringList labelSerials() const
    {
        QFile f(dir.filePath(u"labels.zpl"_s));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression serial(u"\\^FO300,565\\^A0N,30,30\\^FDSN (\\d+)\\^FS"_s);
        QStringList out;
        for (auto it = serial.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext();)
            out << QString::number(it.next().captured(1).toLongLong());
        return out;
    }
    QStringList rolls()
    {
        db::Query q(conn(), u"SELECT ID, Yards FROM RollSN ORDER BY ID"_s);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.money(u"Yards"_s).toString();
        return out;
    }
    QStringList serials()
    {
        db::Query q(conn(), u"SELECT ID FROM RollSN ORDER BY ID"_s);
        q.exec();
        QStringList out;
        while (q.next())
            out << QString::number(q.toInt64(u"ID"_s));
        return out;
    }

    QTemporaryDir dir;
    int po = 0;
    frmPurchaseOrderEntry* entry = nullptr;
};

TEST_F(RollLabelsTest, RollsBeyondTheLineAskAndYesRaisesTheOrderedYardsInEntry)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        db::exec(conn(), u"DELETE FROM RollSN"_s);
        frmPrintRollLabelFromPO* w = openFromEntry();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->txtItem->text(), u"Apple Linen"_s);
        EXPECT_EQ(w->txtQtyOrdered->text(), u"150"_s);
        EXPECT_EQ(w->txtQtyReceived->text(), u"0"_s);
        EXPECT_EQ(w->txtQtyThisBox->text(), u"60"_s);
        EXPECT_EQ(w->txtNumberOfRolls->text(), u"1"_s);
        yes ? messages.answerYes(exceeded) : messages.answerNo(exceeded);
        press(w, u"60"_s, u"3"_s);
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(rolls(), yes ? QStringList({u"60"_s, u"60"_s, u"60"_s}) : QStringList({u"60"_s, u"60"_s}));
        EXPECT_EQ(w->txtQtyReceived->text(), yes ? u"180"_s : u"120"_s);
        EXPECT_EQ(cell(entry, 1, linecol::Qty), yes ? u"180"_s : u"150"_s);
        EXPECT_EQ(cell(entry, 1, linecol::Received), yes ? u"180"_s : u"120"_s);
        EXPECT_EQ(lineFigure(po, 1, u"Quantity"_s), Money::fromWhole(150)) << "nothing of the order is stored";
        EXPECT_EQ(w->txtNumberOfRolls->text(), u"1"_s);
        EXPECT_EQ(labelSerials().mid(labelSerials().size() - serials().size()), serials());
        w->btnClose_Click();
        // The yards ordered raised on Yes are the clerk's answer, work to
        // keep; the labels' count of received yards is taken back.
        EXPECT_EQ(cell(entry, 1, linecol::Qty), yes ? u"180"_s : u"150"_s);
        EXPECT_EQ(cell(entry, 1, linecol::Received), u"0"_s);
        if (yes)
            messages.answerDiscard(u"Save the changes to purchase order %1?"_s.arg(po));
        entry->btnExit_Click();
        EXPECT_TRUE(entry->isUnloaded());
        EXPECT_EQ(messages.pending(), 0);
    }
}

// The yards the rolls add up to are worked out exactly, never read back from
// the boxes' text through a double: a line whose received yards (as purchase
// order entry shows them) have more digits than a double keeps still counts
// each roll to the ten-thousandth.
TEST_F(RollLabelsTest, TheRollsAddToTheReceivedYardsExactly)
{
    frmPrintRollLabelFromPO* w = openFromEntry();
    entry->showReceived(po, 1, *Money::parse(u"12345678901234.0625"_s));
    w->LoadItem(po, 1);
    EXPECT_EQ(w->txtQtyReceived->text(), u"12345678901234.0625"_s);
    messages.answerYes(exceeded);
    press(w, u"60"_s, u"1"_s);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(w->txtQtyReceived->text(), u"12345678901294.0625"_s);
    EXPECT_EQ(cell(entry, 1, linecol::Received), u"12345678901294.0625"_s);
    EXPECT_EQ(rolls(), QStringList{u"60"_s});
}

TEST_F(RollLabelsTest, ALineRemovedOnAnotherWorkstationMakesNoRollAndIsSaid)
{
    frmPrintRollLabelFromPO* w = openFromEntry();
    ASSERT_TRUE(w);
    w->btnForward_Click(); // line 2, the twill
    // Another workstation removes line 2 and saves the order.
    db::exec(conn(), u"DELETE FROM PurchaseOrderItems WHERE PO = ? AND ItemNumber = 2"_s, {po});
    db::exec(conn(), u"UPDATE PurchaseOrder SET Version = Version + 1 WHERE PO = ?"_s, {po});
    FigureCheck figures(conn());
    messages.answerOk(u"This record was deleted on another workstation after you opened it. Nothing was saved."_s);
    press(w, u"20"_s, u"2"_s);
    EXPECT_EQ(messages.last().title, u"Record Deleted"_s);
    EXPECT_TRUE(rolls().isEmpty());
    EXPECT_TRUE(labelSerials().isEmpty());
    EXPECT_EQ(w->txtQtyThisBox->text(), u"20"_s) << "the window keeps its input";
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(RollLabelsTest, EachRollIsOneRowOfTheStoredOrdersVendorAndLocation)
{
    frmPrintRollLabelFromPO* w = openFromEntry();
    // The order's location is changed in the window, not stored: the rolls go where it is stored.
    messages.answerYes(u"Changing the location will effect all items"_s);
    entry->cmbLocation->choose(u"VQP - MS"_s);
    press(w, u"45.5"_s, u"2.5"_s, u"R-7"_s);
    const QStringList made = serials();
    ASSERT_EQ(made.size(), 2);
    db::Query q(conn(), u"SELECT * FROM RollSN WHERE ID = ?"_s);
    q.exec({made[1].toLongLong()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"ALU"_s), made[1]);
    EXPECT_EQ(q.toInt(u"ItemID"_s), apple);
    EXPECT_EQ(q.text(u"ItemName"_s), u"Apple Linen"_s);
    EXPECT_EQ(q.text(u"Description"_s), u"Apple green"_s);
    EXPECT_EQ(q.text(u"CategoryName"_s), u"LINEN"_s);
    EXPECT_EQ(q.text(u"Vendor"_s), u"Mill One"_s);
    EXPECT_EQ(q.text(u"VendorPartNumber"_s), u"AL-1"_s);
    EXPECT_EQ(q.money(u"Weight"_s), Money::fromCents(50));
    EXPECT_EQ(q.money(u"CostPerYard"_s), Money::fromCents(250));
    EXPECT_EQ(q.money(u"Yards"_s), Money::fromCents(4550));
    EXPECT_EQ(q.text(u"ReceiverNumber"_s), u"R-7"_s);
    EXPECT_EQ(q.toInt(u"POID"_s), po);
    EXPECT_EQ(q.toInt(u"PORow"_s), 1);
    EXPECT_EQ(q.text(u"Location"_s), u"Annex"_s);
    EXPECT_EQ(q.text(u"PrintedBy"_s), u"clerk"_s);
    EXPECT_EQ(q.dateTime(u"PrintedDate"_s), QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    EXPECT_EQ(q.toInt(u"Received"_s), 0);
    EXPECT_TRUE(q.isNull(u"ReceivedDate"_s));
    EXPECT_EQ(q.toInt(u"Shipped"_s), 0);
    EXPECT_EQ(q.toInt(u"Deleted"_s), 0);
    EXPECT_EQ(q.text(u"WarehouseLocation"_s), u""_s);
    EXPECT_EQ(labelSerials(), made);

    // "Reprint Last": the last roll's label again, from any line.
    w->btnForward_Click();
    EXPECT_EQ(w->txtLine->text(), u"2"_s);
    w->btnReprint_Click();
    EXPECT_EQ(labelSerials().last(), made[1]);
}

TEST_F(RollLabelsTest, RefusedOrEmptyPressesStoreNothing)
{
    frmPrintRollLabelFromPO* w = openFromEntry();
    w->btnReprint_Click(); // no roll made yet
    for (const QStringList& entered : {QStringList{u"60"_s, u"1"_s, u""_s}, QStringList{u""_s, u"1"_s, u"R-1"_s},
                                       QStringList{u"60"_s, u""_s, u"R-1"_s}, QStringList{u"abc"_s, u"1"_s, u"R-1"_s},
                                       QStringList{u"0"_s, u"1"_s, u"R-1"_s}}) {
        SCOPED_TRACE(entered.join(u'/').toStdString());
        messages.answerOk(invalidInfo);
        press(w, entered[0], entered[1], entered[2]);
        EXPECT_EQ(messages.last().title, u"Invalid Info"_s);
    }
    for (const QString& none : {u"0"_s, u"many"_s}) {
        press(w, u"60"_s, none);
        EXPECT_EQ(w->txtNumberOfRolls->text(), u"1"_s);
    }
    // A number of rolls or a roll's yards beyond their limits, or below 0, is
    // refused with its field's words and stays as typed.
    const struct {
        QString yards, rolls, refusal;
    } refused[] = {{u"60"_s, u"-2"_s, u"Number of Rolls must be a number from 0 to 9,999."_s},
                   {u"60"_s, u"1e308"_s, u"Number of Rolls must be a number from 0 to 9,999."_s},
                   {u"10000.5"_s, u"1"_s, u"Qty This Roll must be a number from 0 to 10,000."_s}};
    for (const auto& r : refused) {
        SCOPED_TRACE((r.yards + u'/' + r.rolls).toStdString());
        messages.answerOk(r.refusal);
        press(w, r.yards, r.rolls);
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_EQ(w->txtNumberOfRolls->text(), r.rolls);
        EXPECT_EQ(w->txtQtyThisBox->text(), r.yards);
    }
    EXPECT_TRUE(serials().isEmpty());
    EXPECT_TRUE(labelSerials().isEmpty());
    w->btnBack_Click(); // at line 1
    EXPECT_EQ(w->txtLine->text(), u"1"_s);
    w->btnForward_Click();
    w->btnForward_Click(); // past the last line
    EXPECT_EQ(w->txtLine->text(), u"2"_s);
    EXPECT_EQ(messages.pending(), 0);
}

// No label printer set: one press says so once and makes no roll. A label
// printer that fails: the roll made stays, and the message names the
// printer, the reason and the roll; no further roll is made.
TEST_F(RollLabelsTest, ALabelThatCannotPrintIsSaidOncePerPress)
{
    FigureCheck figures(conn());
    frmPrintRollLabelFromPO* w = openFromEntry();
    shell::AppState.LabelPrinterName = u" "_s;
    messages.answerOk(u"No label printer is set: set the Label Printer line (field 5) of config.txt (%1)."_s.arg(
        shell::configFileToChange()));
    press(w, u"60"_s, u"3"_s);
    EXPECT_TRUE(serials().isEmpty());
    EXPECT_EQ(w->txtQtyReceived->text(), u"0"_s);

    const QString printer = u"file:"_s + dir.filePath(u"no/such/folder/labels.zpl"_s);
    shell::AppState.LabelPrinterName = printer;
    messages.answerOk(u"The label of roll SN"_s);
    press(w, u"60"_s, u"3"_s);
    ASSERT_EQ(serials().size(), 1);
    EXPECT_TRUE(messages.last().text.contains(u"\"%1\": "_s.arg(printer)));
    EXPECT_TRUE(messages.last().text.contains(u"cannot be written"_s));
    EXPECT_EQ(messages.last().title, u"Label Printer"_s);
    EXPECT_EQ(w->txtQtyReceived->text(), u"60"_s);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(RollLabelsTest, EntryShowingAnotherOrderIsNeitherReadNorWritten)
{
    const int other = addOrder(u"VQP - MS"_s, {{apple, 10}});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 30 WHERE PO = ? AND ItemNumber = 1"_s, {po});
    figureCheck().rebase(); // received by hand
    frmPrintRollLabelFromPO* w = openFromEntry();
    EXPECT_EQ(w->txtQtyReceived->text(), u"30"_s);
    entry->OpenPurchaseOrder(other);
    w->LoadItem(po, 1);
    EXPECT_EQ(w->txtQtyReceived->text(), u"30"_s) << "the stored yards received";
    messages.answerYes(exceeded);
    press(w, u"60"_s, u"3"_s);
    EXPECT_EQ(serials().size(), 3);
    EXPECT_EQ(w->txtQtyReceived->text(), u"210"_s);
    EXPECT_EQ(cell(entry, 1, linecol::Qty), u"10"_s);
    EXPECT_EQ(cell(entry, 1, linecol::Received), u"0"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT MIN(Location) FROM RollSN"_s).toString(), u"Annex"_s);
    w->btnClose_Click();
    EXPECT_EQ(entry->document().po, other);
    EXPECT_EQ(cell(entry, 1, linecol::Qty), u"10"_s);
}

// Closing the label window, purchase order entry reads what it made (the
// yards printed per line, its receiver number) and takes back the labels'
// count of received yards; the lines keep what the clerk did to them. Rolls
// labelled and nothing else leave the order unchanged: Escape closes it.
TEST_F(RollLabelsTest, ClosingReadsWhatTheLabelsMadeAndKeepsTheClerksWork)
{
    frmPrintRollLabelFromPO* w = openFromEntry();
    typeReceived(entry, 2, u"15"_s); // unsaved
    entry->vsfgItems->setCurrentCell(2, linecol::Item);
    press(w, u"60"_s, u"2"_s);
    EXPECT_EQ(cell(entry, 1, linecol::Received), u"120"_s);
    w->btnClose_Click();
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(cell(entry, 1, linecol::Received), u"0"_s);
    EXPECT_EQ(cell(entry, 2, linecol::Received), u"15"_s) << "typed: the clerk's work";
    EXPECT_EQ(cell(entry, 1, linecol::Printed), u"120"_s);
    for (const PurchaseOrderLine& loaded : entry->document().loadedLines)
        EXPECT_EQ(loaded.Received, Money()) << "the save measures against the order as stored";
    EXPECT_EQ(entry->cmbReceiverNumber->findText(u"R-1"_s), 0) << "the new receiver number can be received";
    EXPECT_TRUE(entry->heldWork().changed());

    typeReceived(entry, 2, u"0"_s);
    EXPECT_FALSE(entry->heldWork().changed()) << "the yards printed are the rolls', no change of the order";
    entry->btnExit_Click();
    EXPECT_TRUE(entry->isUnloaded());
}

// "Receive All", then the label window opened and closed, however: the
// grid still shows the yards received, and leaving the order asks about them.
TEST_F(RollLabelsTest, ReceivedYardsStayAcrossTheLabelWindowAndLeavingAsks)
{
    const std::pair<const char*, std::function<void(frmPrintRollLabelFromPO*)>> closings[] = {
        {"Close", [](frmPrintRollLabelFromPO* w) { w->btnClose->click(); }},
        {"Escape", [](frmPrintRollLabelFromPO* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"the title bar's close box", [](frmPrintRollLabelFromPO* w) { w->unload(); }},
    };
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        entry = openOrder(po);
        entry->btnReceive->click();
        ASSERT_EQ(cell(entry, 1, linecol::Received), u"150"_s);
        ASSERT_EQ(cell(entry, 2, linecol::Received), u"40"_s);
        entry->btnPrintRollLabels_Click();
        QPointer<frmPrintRollLabelFromPO> w = ui::Workspace::find<frmPrintRollLabelFromPO>();
        ASSERT_TRUE(w);
        close(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(cell(entry, 1, linecol::Received), u"150"_s);
        EXPECT_EQ(cell(entry, 2, linecol::Received), u"40"_s);
        EXPECT_EQ(entry->txtTotalYards->text(), u"190"_s);

        messages.answerCancel(u"Save the changes to purchase order %1?"_s.arg(po));
        QTest::keyClick(entry, Qt::Key_Escape);
        EXPECT_EQ(messages.pending(), 0) << "Escape asked nothing";
        ASSERT_FALSE(entry->isUnloaded());
        EXPECT_EQ(cell(entry, 1, linecol::Received), u"150"_s);
        messages.answerDiscard(u"Save the changes to purchase order %1?"_s.arg(po));
        entry->btnExit_Click();
        EXPECT_TRUE(entry->isUnloaded());
    }
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money()) << "nothing received was stored";
}

} // namespace
