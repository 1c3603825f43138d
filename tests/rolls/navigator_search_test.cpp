// The roll navigator's search, its list and the fields a row loads: the
// filters as the user sets them, the list's columns, the copy to the
// clipboard, the row load and the controls it locks.
#include "RollsFixture.h"
#include "ledger/Barcodes.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "records/Lists.h"
#include "rolls/frmRollNavigator.h"
#include "shell/AppState.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace rolls;
using namespace Qt::StringLiterals;

namespace {

// Drives the roll navigator window against a small stock of rolls and compares what it lists,
// copies and loads with the expected values. SetUp stores seven rolls that differ in item,
// location, yards, warehouse place and flags, then opens the window, so a test starts with its
// filters at their defaults and nothing listed. The tests set filter controls, call SearchRolls
// and read the grid back through listed(), or put the grid on a row and call vsfgItems_Click to
// load that roll into the fields. Answers to message boxes are queued before the search that shows
// the box.
class NavigatorSearchTest : public RollsTest {
protected:
    void SetUp() override
    {
        RollsTest::SetUp();
        db::Connection& c = conn();
        // Set before the window is opened at the end of SetUp, because the window takes its
        // starting location filter from here.
        shell::AppState.DefaultLocationName = u"VQP - MS"_s;
        r1 = addRoll(c, apple, 40, u"VQP - MS"_s, {{u"WarehouseLocation"_s, u"A1"_s}, {u"POID"_s, 512}, {u"PORow"_s, 3}});
        r2 = addRoll(c, apple, 0, u"VQP - MS"_s);
        r3 = addRoll(c, twill, 60, u"Annex"_s, {{u"WarehouseLocation"_s, u"B-A1-3"_s}});
        // The percent sign is part of the place's name: it shows whether the search escapes SQL
        // wildcards.
        r4 = addRoll(c, twill, 60, u"VQP - MS"_s, {{u"WarehouseLocation"_s, u"A%1"_s}, {u"ReceiverNumber"_s, u"R-9"_s}});
        r5 = addRoll(c, apple, 30, u"VQP - MS"_s, {{u"Shipped"_s, 1}, {u"ShipmentID"_s, 77}});
        // Its ID is not kept because no search may list it; if it turned up, the exact list
        // comparisons would fail.
        addRoll(c, apple, 20, u"VQP - MS"_s, {{u"Deleted"_s, 1}});
        r7 = addRoll(c, twill, 10, u"VQP - MS"_s, {{u"Received"_s, 0}});
        f = ui::Workspace::open<frmRollNavigator>().first;
    }

    // The serials listed, by the ID each row holds.
    QStringList listed() const
    {
        QStringList out;
        // Row 0 is the header. Only rows the grid has read so far are seen, so a long list must be
        // scrolled through first; a cell without an integer comes out as "0".
        for (int row = 1; row < f->vsfgItems->rows(); ++row)
            out << QString::number(f->vsfgItems->value(row, rollcol::SN).integer().value_or(0));
        return out;
    }
    QString id(int roll) const { return QString::number(roll); }
    // A serial as the roll's label prints it.
    QString label(int roll) const { return ledger::rollSerialText(roll); }
    // Expected lists come back as strings in the query's own order, so they compare directly with
    // listed().
    QStringList ids(const QString& sql) { return records::firstColumn(conn(), sql); }

    int r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r7 = 0;
    frmRollNavigator* f = nullptr;
};

TEST_F(NavigatorSearchTest, EachFilterAsTheUserSetsIt)
{
    // One search: set changes the controls from the common starting state, and found holds the IDs
    // in list order, not as a set.
    struct Case {
        const char* what;
        std::function<void(frmRollNavigator*)> set;
        QStringList found;
    };
    // The order is item name, then warehouse place with empty ones first, then ID. So r2 (Apple
    // Linen, no place) comes before r1 (Apple Linen, A1), and r7 (Blue Twill, no place) before r4
    // (Blue Twill, A%1).
    const Case cases[] = {
        {"the default location, rolls with yards, received or not", [](frmRollNavigator*) {},
         {id(r1), id(r7), id(r4)}},
        {"rolls without yards too", [](frmRollNavigator* f) { f->chkHasQty->setChecked(false); },
         {id(r2), id(r1), id(r7), id(r4)}},
        {"a category chosen but not ticked filters nothing", [](frmRollNavigator* f) { f->cmbCategory->choose(u"TWILL"_s); },
         {id(r1), id(r7), id(r4)}},
        {"a category ticked",
         [](frmRollNavigator* f) {
             f->cmbCategory->choose(u"TWILL"_s);
             f->chkCategory->setChecked(true);
         },
         {id(r7), id(r4)}},
        {"an item", [](frmRollNavigator* f) { f->cmbItem->choose(u"Apple Linen"_s); }, {id(r1)}},
        {"a warehouse place found anywhere, in every location",
         [](frmRollNavigator* f) {
             // r3 is in Annex, so the location filter has to be emptied before its place B-A1-3
             // can match A1.
             f->cmbLocation->chooseIndex(-1);
             f->txtWarehouseLocation->setText(u"A1"_s);
         },
         {id(r1), id(r3)}},
        {"a warehouse place taken literally",
         [](frmRollNavigator* f) {
             f->cmbLocation->chooseIndex(-1);
             // Read as a LIKE pattern, A%1 would match A1 as well, since % also stands for no
             // characters, and r1 and r3 would be listed beside r4.
             f->txtWarehouseLocation->setText(u"A%1"_s);
         },
         {id(r4)}},
        {"a serial as its label prints it",
         [this](frmRollNavigator* f) {
             f->cmbLocation->chooseIndex(-1);
             f->txtSNSearch->setText(label(r3));
         },
         {id(r3)}},
        {"a shipment's rolls, whatever Shipped says", [](frmRollNavigator* f) { f->txtShipmentID->setText(u"77"_s); },
         {id(r5)}},
        {"shipped rolls", [](frmRollNavigator* f) { f->chkShipped->setChecked(true); }, {id(r5)}},
        {"a receiver number", [](frmRollNavigator* f) { f->txtReceiverNumber->setText(u"R-9"_s); }, {id(r4)}},
        {"a purchase order", [](frmRollNavigator* f) { f->txtPO->setText(u"512"_s); }, {id(r1)}},
        {"purchase order 0: rolls without one", [](frmRollNavigator* f) { f->txtPO->setText(u"0"_s); },
         {id(r7), id(r4)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Puts the location back to the default and empties the text filters, so a case that
        // cleared the location does not widen the next one. The purchase order 0 case depends on
        // it: r3 has no order either, but is in Annex.
        f->ClearRollFields();
        // These two boxes are set here explicitly, so that no case inherits them from the one
        // before.
        f->chkHasQty->setChecked(true);
        f->chkCategory->setChecked(false);
        k.set(f);
        f->SearchRolls();
        EXPECT_EQ(listed(), k.found);
    }
}

// "SN Search" takes a serial as the label prints it and the scanner types
// it, or as its number with or without the label's zeros; other text is
// refused, and a search that finds no roll says why.
TEST_F(NavigatorSearchTest, TheSerialAsPrintedOrBareAndASearchThatFindsNothingSaysSo)
{
    // r3 is in Annex; with the default location still chosen, none of the typed forms could find
    // it.
    f->cmbLocation->chooseIndex(-1);
    for (const QString& typed : {label(r3), label(r3).toLower(), u"sn"_s + id(r3), id(r3),
                                 u"000"_s + id(r3), u" "_s + label(r3) + u"\r"_s}) {
        SCOPED_TRACE(typed.toStdString());
        f->txtSNSearch->setText(typed);
        f->SearchRolls();
        EXPECT_EQ(listed(), QStringList{id(r3)});
    }

    // The answers go from the most specific reason to the least: text that is no serial, a serial
    // no roll has, a roll the other filters exclude, and, with no serial typed, filters that match
    // nothing.
    const struct {
        QString typed, said;
    } refused[] = {
        {u"SN 123"_s, u"SN Search must be a roll serial, such as SN00001234 or 1234."_s},
        {u"PT10002"_s, u"SN Search must be a roll serial, such as SN00001234 or 1234."_s},
        {u"99999"_s, u"There is no roll SN00099999."_s},
        {label(r5), u"Roll %1 does not meet the other filters of the search."_s.arg(label(r5))},
        {QString(), u"No roll meets the filters of the search."_s},
    };
    // No roll has this receiver number, so r5 exists yet fails the filters, and the case with an
    // empty serial finds nothing.
    f->txtReceiverNumber->setText(u"no such receiver"_s);
    for (const auto& k : refused) {
        SCOPED_TRACE(k.typed.toStdString());
        f->txtSNSearch->setText(k.typed);
        // Queued before the search, which shows the box; a pending count of 0 afterwards proves
        // that the box really appeared.
        messages.answerOk(k.said);
        f->SearchRolls();
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(messages.last().text, k.said);
    }
    // This looks at the last case of the loop, the one with the empty serial.
    EXPECT_EQ(messages.last().title, u"No Roll Found"_s);
    EXPECT_TRUE(listed().isEmpty());

    // A roll removed from stock is never listed, and the search says so.
    const int removed = addRoll(conn(), apple, 20, u"VQP - MS"_s, {{u"Deleted"_s, 1}});
    // With the receiver number gone and the location still empty, its removal is the reason left
    // for not listing the roll.
    f->txtReceiverNumber->clear();
    f->txtSNSearch->setText(label(removed));
    messages.answerOk(u"Roll %1 was removed from stock."_s.arg(label(removed)));
    f->SearchRolls();
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(NavigatorSearchTest, OpensOnTheDefaultLocationAndListsTheColumnsOfEachRoll)
{
    EXPECT_EQ(f->cmbLocation->currentText(), u"VQP - MS"_s);
    EXPECT_TRUE(f->chkHasQty->isChecked());
    EXPECT_FALSE(f->chkCategory->isChecked());
    EXPECT_EQ(f->txtMultipleRolls->text(), u"1"_s);
    EXPECT_FALSE(f->txtLine->isEnabled());
    // Before the first search there is not even a header row; after one, the header counts as a
    // row.
    EXPECT_EQ(f->vsfgItems->rows(), 0);

    f->SearchRolls();
    // The header and r1, r7 and r4, in that order.
    ASSERT_EQ(f->vsfgItems->rows(), 4);
    EXPECT_EQ(f->vsfgItems->rowCells(0),
              (QStringList{u"SN"_s, u"Item"_s, u"Description"_s, u"Category"_s, u"Yards"_s, u"Received"_s, u"Shipped"_s,
                           u"Whse Location"_s, u"Reciever Number"_s, u"PO/Line"_s, u"Printed"_s}));
    // Two columns join stored values: order 512 and its row 3 show as 512-3, and the printing user
    // and time share the Printed column.
    EXPECT_EQ(f->vsfgItems->rowCells(1),
              (QStringList{label(r1), u"Apple Linen"_s, u"Apple green linen"_s, u"LINEN"_s, u"40"_s, u"True"_s,
                           u"False"_s, u"A1"_s, u""_s, u"512-3"_s, u"tester - 3/15/2026 10:00:00 AM"_s}));
    EXPECT_TRUE(f->vsfgItems->isChecked(1, rollcol::Received));
    EXPECT_FALSE(f->vsfgItems->isChecked(2, rollcol::Received)); // r7, not received

    f->btnClipboard_Click();
    const QStringList lines = ui::Clipboard::text().split(u"\r\n"_s);
    // The header and three rolls. A line break after the last roll would make a fifth, empty part,
    // so this also checks that there is none.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], u"SN\tItem\tDescription\tCategory\tYards\tReceived\tShipped\tWhse Location\tReciever Number"
                        "\tPO/Line\tPrinted"_s);
    EXPECT_TRUE(lines[1].startsWith(label(r1) + u"\tApple Linen\t"_s));

    f->btnClear_Click();
    EXPECT_EQ(f->vsfgItems->rows(), 0);
    EXPECT_EQ(f->cmbLocation->currentText(), u"VQP - MS"_s);
}

// A long list shows its first screen and reads on as the view scrolls: every
// roll once, in the list's order, counted a moment later; Ctrl+End reads the
// last screen alone, a sort asks the database again, and the copy to the
// clipboard holds every roll.
TEST_F(NavigatorSearchTest, ALongListIsReadAScreenAtATimeEveryRollOnce)
{
    // An empty place and two that differ only in case make the order depend on null handling and
    // on the database's collation.
    const QVariantList places{u"B2"_s, QVariant(), u"a1"_s, u"A1"_s};
    for (int i = 0; i < 240; ++i)
        addRoll(conn(), i % 3 ? apple : twill, 10 + i % 7, u"Annex"_s, {{u"WarehouseLocation"_s, places[i % 4]}});
    const QString found = u"SELECT ID FROM RollSN WHERE Deleted = 0 AND Yards > 0 AND COALESCE(Shipped, 0) = 0 "_s;
    // The database itself supplies the expected order, so its collation decides between a1 and A1.
    // Many rolls share item and place, and ID breaks those ties; without it, successive reads
    // could repeat or skip a roll.
    const QStringList expected = ids(found + u"ORDER BY ItemName NULLS FIRST, WarehouseLocation NULLS FIRST, ID"_s);
    // The 240 added here, with 10 to 16 yards each, and r1, r3, r4 and r7 from SetUp. r2 has no
    // yards, r5 is shipped and the seventh roll is deleted.
    ASSERT_EQ(expected.size(), 244);

    f->cmbLocation->chooseIndex(-1);
    // Watching starts before the search, so the signal cannot be missed.
    QSignalSpy counted(f->vsfgItems, &grid::Grid::listCounted);
    f->SearchRolls();
    EXPECT_EQ(f->vsfgItems->rows(), 1 + grid::GridModel::FirstScreenRows) << "the first screen";
    EXPECT_EQ(f->vsfgItems->listCount(), -1) << "counted a moment later";
    ASSERT_TRUE(counted.wait(10000));
    EXPECT_EQ(f->vsfgItems->listCount(), 244);
    // Scrolls to the bottom until a pass adds no row. Events are processed each time so the grid
    // can read on; starting from 0 makes sure the body runs at least once.
    for (int before = 0; before != f->vsfgItems->rows();) {
        before = f->vsfgItems->rows();
        f->vsfgItems->view()->scrollToBottom();
        QApplication::processEvents();
    }
    EXPECT_EQ(listed(), expected);

    f->SearchRolls();
    f->vsfgItems->setCurrentCell(1, 0);
    QTest::keyClick(f->vsfgItems->view(), Qt::Key_End, Qt::ControlModifier);
    // The last 100 of 244: positions 144 to 243. The rolls between the first screen and the last
    // are not read.
    EXPECT_EQ(listed(), expected.mid(144));

    f->vsfgItems->sort(rollcol::Yards, Qt::DescendingOrder);
    EXPECT_EQ(f->vsfgItems->rows(), 101);
    // A descending sort turns the ID tie-break round too, so rolls with equal yards come highest
    // ID first.
    EXPECT_EQ(listed(), ids(found + u"ORDER BY Yards DESC, ID DESC LIMIT 100"_s));

    f->btnClipboard_Click();
    // The grid holds just 100 rolls at this point, so the copy has to fetch the other 144 itself.
    EXPECT_EQ(ui::Clipboard::text().split(u"\r\n"_s).size(), 245) << "the header and every roll";
}

TEST_F(NavigatorSearchTest, ARowLoadsItsRollAndLocksWhatAStoredRollKeeps)
{
    f->SearchRolls();
    // Row 1 is r1, the first of the default list.
    f->vsfgItems->setCurrentCell(1, 0);
    f->vsfgItems_Click();
    EXPECT_EQ(f->txtSN->text(), label(r1));
    EXPECT_EQ(f->txtALU->text(), id(r1));
    EXPECT_EQ(f->cmbItem->currentText(), u"Apple Linen"_s);
    EXPECT_EQ(f->cmbCategory->currentText(), u"LINEN"_s);
    EXPECT_EQ(f->txtYards->text(), u"40"_s);
    EXPECT_EQ(f->txtPO->text(), u"512"_s);
    EXPECT_EQ(f->txtLine->text(), u"3"_s);
    EXPECT_EQ(f->txtPrintedDate->text(), u"3/15/2026 10:00:00 AM"_s);
    EXPECT_TRUE(f->chkReceived->isChecked());
    ASSERT_TRUE(f->loadedRoll());
    // The element type is spelled out because a braced list of line edits and check boxes has no
    // common type to deduce.
    for (QWidget* locked : std::initializer_list<QWidget*>{f->txtPO, f->txtLine, f->chkShipped, f->txtShipmentID,
                                                           f->chkReceived})
        EXPECT_FALSE(locked->isEnabled()) << qPrintable(locked->objectName());

    // Clear: the flags enabled and unticked again, the rest as it was.
    f->btnClear_Click();
    EXPECT_TRUE(f->chkReceived->isEnabled());
    EXPECT_FALSE(f->chkReceived->isChecked());
    EXPECT_FALSE(f->txtPO->isEnabled());
    EXPECT_FALSE(f->txtShipmentID->isEnabled());

    // A click where there is no roll forgets the one loaded.
    f->SearchRolls();
    f->vsfgItems->setCurrentCell(1, 0);
    f->vsfgItems_Click();
    // Clear empties the list, so the click that follows falls on no roll.
    f->btnClear_Click();
    f->vsfgItems_Click();
    EXPECT_FALSE(f->loadedRoll());
}

TEST_F(NavigatorSearchTest, ARollWhoseItemCategoryOrLocationIsNotListedLoadsWithItAdded)
{
    db::exec(conn(), u"UPDATE Item SET Inactive = 1 WHERE ID = ?"_s, {twill});
    const int odd = addRoll(conn(), twill, 5, u"Old Store"_s, {{u"CategoryName"_s, u"GONE"_s}});
    // The window filled its lists in SetUp while the item was still active; only reading them
    // again drops it.
    f->LoadRollLists();
    EXPECT_EQ(f->cmbItem->findText(u"Blue Twill"_s), -1);
    f->cmbLocation->chooseIndex(-1);
    f->txtSNSearch->setText(id(odd));
    f->SearchRolls();
    ASSERT_EQ(f->vsfgItems->rows(), 2);
    f->vsfgItems->setCurrentCell(1, 0);
    f->vsfgItems_Click();
    EXPECT_EQ(f->cmbItem->currentText(), u"Blue Twill"_s);
    // The added entry carries the item's ID as its key, not just its name as text.
    EXPECT_EQ(f->cmbItem->chosenKey().toInt(), twill);
    EXPECT_EQ(f->cmbCategory->currentText(), u"GONE"_s);
    EXPECT_EQ(f->cmbLocation->currentText(), u"Old Store"_s);
}

TEST_F(NavigatorSearchTest, ChoosingAnItemFillsItsDefaultsAndANewRollsYards)
{
    // No serial is in the window yet, so this counts as a new roll and takes the item's 60 yards.
    f->cmbItem->choose(u"Blue Twill"_s);
    EXPECT_EQ(f->cmbCategory->currentText(), u"TWILL"_s);
    EXPECT_EQ(f->txtYards->text(), u"60"_s);
    f->txtSN->setText(u"5"_s); // a stored roll keeps its yards
    f->txtYards->setText(u"12"_s);
    // The description follows the newly chosen item, while the 12 yards typed for the stored roll
    // stay.
    f->cmbItem->choose(u"Apple Linen"_s);
    EXPECT_EQ(f->txtDescription->text(), u"Apple green linen"_s);
    EXPECT_EQ(f->txtYards->text(), u"12"_s);
}

} // namespace
