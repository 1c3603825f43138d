/*
 * Drives the item editor window inside a test workspace and checks what it stores in the test
 * database, shows in its grids and asks in message boxes. The fixture seeds items, lookup lists
 * and a temporary picture folder, and answers the file dialog in place of a user. Tests put text
 * into the widgets, call the button and focus handlers directly, then read the result back from
 * the widgets or by SQL. Expected boxes are queued on messages before the call that raises them,
 * and signIn changes the user in the middle of a test, so the order of statements matters
 * throughout.
 */
#include "ItemsFixture.h"
#include "TestWorkspace.h"
#include "items/HandOffs.h"
#include "items/ItemPicture.h"
#include "items/ItemPictureBox.h"
#include "items/ItemsMenu.h"
#include "items/frmItemEntry.h"
#include "items/frmItemNameChange.h"
#include "items/frmKitEntry.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// The editor in a workspace, with a picture folder of its own and the
// file-open dialog answered by the test.
class ItemEditor : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        ASSERT_TRUE(pictures.isValid());
        // Stored pictures end up in this subfolder: the picture test reads its file back from
        // items below the temporary directory.
        ASSERT_TRUE(QDir(pictures.path()).mkdir(u"items"_s));
        AppState.ImageDirectory = pictures.path() + u"\\"_s;
        // The lambda holds this, so it must not stay installed after the fixture is gone; TearDown
        // puts the earlier answerer back. It reads dialogAnswer at the moment of the call, so a
        // test sets the answer just before the click and clears it to act out a cancelled dialog.
        previousAnswerer = ui::FileDialogs::setAnswerer([this](const ui::FileOpenRequest& r) {
            requests.append(r);
            return dialogAnswer;
        });
        // Tests count on this seed. Together with Zurove Item Not Found, which is not added here,
        // the Item table holds three rows, two of them active, so another seeded item would shift
        // the expected counts and row numbers.
        addItem(conn(), u"Apple Linen"_s, {{u"Vendor"_s, u"Mill One"_s}, {u"WarehousePrice"_s, 4.5}});
        addItem(conn(), u"Blue Twill"_s, {{u"Inactive"_s, 1}});
        db::exec(conn(), u"INSERT INTO Category (Name) VALUES ('UPHOLSTERY')"_s);
        db::exec(conn(), u"INSERT INTO Vendor (Name) VALUES ('Mill One')"_s);
        addCustomer(conn(), u"ACME"_s);
        // The apostrophe would end an SQL string literal early, so this customer shows whether the
        // lists and the continuity code cope with quotes in names.
        addCustomer(conn(), u"O'Hara Mills"_s);
    }
    void TearDown() override
    {
        // Without this the next file dialog would call into a fixture that no longer exists.
        ui::FileDialogs::setAnswerer(previousAnswerer);
        shell::withdrawMenuCommands();
        ItemsTest::TearDown();
    }

    frmItemEntry* open()
    {
        // The first part of the returned pair is the window. The check below is EXPECT and not
        // ASSERT because GoogleTest's fatal checks can only stand in functions that return void.
        frmItemEntry* f = ui::Workspace::open<frmItemEntry>().first;
        EXPECT_NE(f, nullptr);
        return f;
    }

    // Types a complete new item into the editor.
    static void typeItem(frmItemEntry* f, const QString& name)
    {
        f->txtItem->setText(name);
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_TRUE(f->cmbCategory->choose(u"UPHOLSTERY"_s));
        ASSERT_TRUE(f->cmbVendor->choose(u"Mill One"_s));
        // The name goes in as given, outer blanks included, so the vendor number of " O'Brien
        // Twill " is typed as "MO- O'Brien Twill ".
        f->txtVendorPart->setText(u"MO-"_s + name);
        f->txtDescription->setText(name + u" cloth"_s);
    }

    // Gives 0 when no item has the name, because an empty result converts to 0. The tests use that
    // 0 as proof that nothing was stored, and a value above 0 as proof that something was.
    int idOf(const QString& name)
    {
        return db::scalar(conn(), u"SELECT ID FROM Item WHERE Name = ?"_s, {name}).toInt();
    }

    void show(frmItemEntry* f, int id)
    {
        f->showItem(id);
    }

    // Writes a picture 600 by 300 pixels, red on the left half and blue on the right, and returns
    // its path. The width differs from the 800, 280 and 150 that the tests expect, so a picture
    // passed on without scaling would fail them. The name may contain a subfolder, as in
    // items/apple.png.
    QString swatchFile(const QString& name)
    {
        QImage img(600, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.fillRect(0, 0, 300, 300, QColor(180, 30, 40));
        p.fillRect(300, 0, 300, 300, QColor(30, 60, 170));
        // Painting has to end before the image is saved, so that the file gets the finished
        // pixels.
        p.end();
        const QString path = pictures.path() + u"/"_s + name;
        EXPECT_TRUE(img.save(path));
        return path;
    }

    TestWorkspace workspace;
    QTemporaryDir pictures;
    QString dialogAnswer;
    // Keeps the requests in call order, so a test can look at the title, the filters and the start
    // file the window asked for.
    QList<ui::FileOpenRequest> requests;
    ui::FileDialogs::Answerer previousAnswerer;
};

// Without the permission a menu command must end in the refusal box and leave no window behind.
// With it, both windows open, and choosing the command a second time must lead to the same window.
TEST_F(ItemEditor, TheMenuOpensTheWindowsOnlyForUsersHoldingItemEntry)
{
    registerMenuActions();
    signIn({}, u"viewer"_s);
    for (const QString& command : {u"ItemEntry"_s, u"KitEntry"_s}) {
        // Queued ahead of the command because the box comes up while chooseMenuItem is still
        // running.
        messages.answerOk(u"You do not have permission to view this screen."_s);
        shell::chooseMenuItem(command);
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    }
    EXPECT_EQ(ui::Workspace::find<frmItemEntry>(), nullptr);
    EXPECT_EQ(ui::Workspace::find<frmKitEntry>(), nullptr);

    signIn({u"Item Entry"_s}, u"buyer"_s);
    shell::chooseMenuItem(u"ItemEntry"_s);
    shell::chooseMenuItem(u"KitEntry"_s);
    frmItemEntry* editor = ui::Workspace::find<frmItemEntry>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"Item Entry/Edit"_s);
    ASSERT_NE(ui::Workspace::find<frmKitEntry>(), nullptr);
    // This text is the marker for the second choice below: it would be gone if the command reset
    // the window or built a new one.
    editor->txtItem->setText(u"typed"_s);
    shell::chooseMenuItem(u"ItemEntry"_s);
    EXPECT_EQ(ui::Workspace::find<frmItemEntry>(), editor);
    EXPECT_EQ(editor->txtItem->text(), u"typed"_s) << "choosing it again leaves the window as it is";
}

TEST_F(ItemEditor, OpensEmptyWithTheListsFilled)
{
    frmItemEntry* f = open();
    EXPECT_EQ(f->itemId(), 0);
    EXPECT_TRUE(f->txtItem->isEnabled());
    EXPECT_EQ(f->cmbCategory->findText(u"UPHOLSTERY"_s) >= 0, true);
    EXPECT_EQ(f->cmbVendor->findText(u"Mill One"_s) >= 0, true);
    EXPECT_EQ(f->cmbCustomer->findText(u"O'Hara Mills"_s) >= 0, true);
    for (ui::ComboBox* list : {f->cmbCategory, f->cmbVendor, f->cmbCustomer})
        EXPECT_TRUE(list->typeAhead()) << list->objectName().toStdString();
    QStringList tabs;
    for (int i = 0; i < f->SSTab1->count(); ++i)
        tabs << f->SSTab1->tabText(i);
    EXPECT_EQ(tabs, QStringList({u"Details"_s, u"Pricing/Inventory"_s, u"Continuity"_s, u"Notes"_s}));
    // The active items only, by name.
    ASSERT_EQ(f->vsfgItems->rows(), 3);
    // Row 0 is the header, so three rows mean two items. Blue Twill is missing because it is
    // seeded as inactive.
    EXPECT_EQ(f->vsfgItems->text(1, 1), u"Apple Linen"_s);
    EXPECT_EQ(f->vsfgItems->text(2, 1), u"Zurove Item Not Found"_s);
    // shownText is the formatted form of the cell: the seeded price of 4.5 appears as $4.50.
    EXPECT_EQ(f->vsfgItems->shownText(1, 10), u"$4.50"_s);
    // The stock grid of the unsaved item: the header and a total row of zeros.
    ASSERT_EQ(f->vsfgLocations->rows(), 2);
    EXPECT_EQ(f->vsfgLocations->rowCells(1), QStringList({u"Total"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
}

TEST_F(ItemEditor, SaveIsRefusedWithoutThePermissionAndWithABlankName)
{
    frmItemEntry* f = open();
    typeItem(f, u"Velvet Blue"_s);
    // The user changes while the window is open, so the permission has to be looked up at the
    // click and not remembered from when the window was built.
    signIn({}, u"viewer"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(idOf(u"Velvet Blue"_s), 0);

    signIn({u"Item Entry"_s}, u"buyer"_s);
    // Blanks alone count as no name. typeItem has filled the other boxes, so the message must name
    // the item name by itself.
    f->txtItem->setText(u"    "_s);
    messages.answerOk(u"Item Name is required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, u"Item Name is required."_s) << "the boxes filled are not named";
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);
    // Still the three items present after set-up.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Item"_s), 3);

    f->txtItem->setText(u"Velvet Blue"_s);
    // A number followed by a unit is refused as a whole; it is not read as 0.75.
    f->txtWeight->setText(u"0.75 lb"_s);
    messages.answerOk(u"This field must be numeric."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
    EXPECT_EQ(idOf(u"Velvet Blue"_s), 0);
}

TEST_F(ItemEditor, ANewItemIsSavedAndTheEditorClearedForTheNext)
{
    frmItemEntry* f = open();
    // The outer blanks are typed on purpose: the item is looked up below without them, so the save
    // has to trim the name.
    typeItem(f, u" O'Brien Twill "_s);
    // The currency sign and the thousands comma are accepted as input. When the item is shown
    // again, the box holds the bare number 1234.5.
    f->txtFactoryCost->setText(u"$1,234.50"_s);
    f->txtYards->setText(u"40"_s);
    f->chkNonInventory->setChecked(true);
    f->txtNotes->setPlainText(u"from the spring show"_s);
    f->btnSave_Click();
    EXPECT_TRUE(messages.shown().empty());

    const int id = idOf(u"O'Brien Twill"_s);
    ASSERT_GT(id, 0);
    EXPECT_EQ(itemText(id, u"Notes"_s), u"from the spring show"_s);
    // An item ID of 0 means the editor holds no stored item, so the next save adds one instead of
    // changing this one.
    EXPECT_EQ(f->itemId(), 0);
    EXPECT_EQ(f->txtItem->text(), QString());
    EXPECT_EQ(f->cmbVendor->currentText(), QString());
    // The list follows the save: the new item is in it without Refresh.
    EXPECT_GE(f->vsfgItems->findRow(u"O'Brien"_s, 1), 1);

    show(f, id);
    // The name box is locked once an item is stored; a new name goes through the window that
    // btnChangeName_Click opens.
    EXPECT_FALSE(f->txtItem->isEnabled());
    EXPECT_EQ(f->txtFactoryCost->text(), u"1234.5"_s);
    EXPECT_EQ(f->txtYards->text(), u"40"_s);
    EXPECT_TRUE(f->chkNonInventory->isChecked());
    EXPECT_EQ(f->cmbCategory->currentText(), u"UPHOLSTERY"_s);
}

TEST_F(ItemEditor, TheNameCheckRunsWhenTheBoxIsLeftAndCopyEmptiesTheName)
{
    frmItemEntry* f = open();
    // Matches the seeded Apple Linen in spite of the leading blanks and the other letter case, so
    // the check has to trim and to ignore case. The refused name is emptied and must not reach the
    // vendor number either.
    f->txtItem->setText(u"  apple LINEN"_s);
    messages.answerOk(u"An item with this name already exists"_s);
    // The handler is called directly because setting text from code does not move the focus.
    f->txtItem_LostFocus();
    EXPECT_EQ(messages.last().title, u"Item Exists"_s);
    EXPECT_EQ(f->txtItem->text(), QString());
    EXPECT_EQ(f->txtVendorPart->text(), QString());

    f->txtItem->setText(u" Velvet Blue "_s);
    f->txtItem_LostFocus();
    EXPECT_EQ(f->txtVendorPart->text(), u"Velvet Blue"_s) << "an empty vendor number takes the name";
    f->txtItem->setText(u"Velvet Red"_s);
    f->txtItem_LostFocus();
    EXPECT_EQ(f->txtVendorPart->text(), u"Velvet Blue"_s) << "a typed vendor number is kept";

    show(f, idOf(u"Apple Linen"_s));
    // A copy turns the shown item into an unsaved one: its ID drops to 0 and the name box opens
    // again. CopyPending stays set until later, and the save is refused while the name is missing.
    f->btnCopy_Click();
    EXPECT_EQ(f->itemId(), 0);
    EXPECT_TRUE(f->txtItem->isEnabled());
    EXPECT_TRUE(f->CopyPending);
    messages.answerOk(u"Item Name and Vendor No. are required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);

    f->txtYards->setText(u"40 yds"_s);
    messages.answerOk(u"This field must be numeric."_s);
    f->txtYards_LostFocus();
    // A decimal passes without a box. The final count of three covers the existing name, the
    // required fields and "40 yds"; a fourth box would mean that 32.5 had been refused.
    f->txtYards->setText(u"32.5"_s);
    f->txtYards_LostFocus();
    EXPECT_EQ(messages.shown().size(), 3u);
}

// One picture passes through three sizes. The 600 pixel file is scaled to 800 for the box and for
// the stored file, a thumbnail 150 wide goes into the ImageBlob column, and showing the item again
// gives 280. The later steps check that neither a cancelled dialog nor an unreadable file disturbs
// that state.
TEST_F(ItemEditor, APictureIsChosenStoredShownAgainAndKeptWhenTheDialogIsCancelled)
{
    frmItemEntry* f = open();
    typeItem(f, u"Velvet Blue"_s);
    dialogAnswer = swatchFile(u"velvet blue.png"_s);
    f->btnSelect_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, u"Select Image"_s);
    ASSERT_EQ(requests[0].filters.size(), 9);
    // Filters count from 0, so 8 is the last of the nine, the one labelled All Image Files.
    EXPECT_EQ(requests[0].selectedFilter, 8);
    EXPECT_EQ(requests[0].filters[8].label, u"All Image Files"_s);
    EXPECT_EQ(requests[0].filters[1].patterns, u"*.jpg;*.jpeg"_s);
    EXPECT_EQ(f->txtImage->text(), u"velvet blue.png"_s);
    EXPECT_EQ(f->ImageBox1->picture().width(), 800);
    f->btnSave_Click();
    EXPECT_TRUE(messages.shown().empty());

    const QString stored = pictures.path() + u"/items/velvet blue.png"_s;
    EXPECT_EQ(loadPicture(stored).width(), 800);
    const int id = idOf(u"Velvet Blue"_s);
    EXPECT_EQ(itemText(id, u"Image"_s), u"velvet blue.png"_s);
    // Kept for the comparison after the second save, which must leave the same bytes in the
    // column.
    const QByteArray thumb = db::scalar(conn(), u"SELECT ImageBlob FROM Item WHERE ID = ?"_s, {id}).toByteArray();
    EXPECT_EQ(QImage::fromData(thumb).width(), 150);

    // Shown again at 280 pixels; the dialog starts at the file it gave last.
    show(f, id);
    EXPECT_EQ(f->ImageBox1->picture().width(), 280);
    EXPECT_EQ(f->loadedImage(), u"velvet blue.png"_s);
    EXPECT_EQ(f->chosenImage(), u"velvet blue.png"_s);

    // Cancelling the dialog changes nothing, and the save writes no picture.
    ASSERT_TRUE(QFile::remove(stored));
    dialogAnswer.clear();
    f->btnSelect_Click();
    // The start file is the path the dialog gave earlier, in the folder it was picked from, and
    // not the stored copy under items.
    EXPECT_EQ(requests.last().startFile, pictures.path() + u"/velvet blue.png"_s);
    EXPECT_EQ(f->txtImage->text(), u"velvet blue.png"_s);
    EXPECT_EQ(f->ImageBox1->picture().width(), 280);
    f->btnSave_Click();
    // The stored file was removed above, so a save that wrote the picture out again would bring it
    // back.
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_EQ(itemText(id, u"Image"_s), u"velvet blue.png"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ImageBlob FROM Item WHERE ID = ?"_s, {id}).toByteArray(), thumb);

    // A file that is no picture is refused and changes nothing.
    const QString notPicture = pictures.path() + u"/notes.png"_s;
    // The name ends in .png but the content is plain text, so a check of the extension alone would
    // let it through.
    QFile text(notPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closing writes the buffered text to disk before the window tries to read the file.
    text.close();
    show(f, id);
    dialogAnswer = notPicture;
    messages.answerOk(u"is not a picture"_s);
    f->btnSelect_Click();
    EXPECT_EQ(f->txtImage->text(), u"velvet blue.png"_s);
}

TEST_F(ItemEditor, ScreenshotOfTheEditorWithAPicture)
{
    db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, 'VQP - MS', 120, 40, 60)"_s,
             {idOf(u"Apple Linen"_s)});
    frmItemEntry* f = open();
    f->subWindow()->resize(900, 760);
    typeItem(f, u"Velvet Blue"_s);
    f->txtWeight->setText(u"0.75"_s);
    f->txtYards->setText(u"40"_s);
    f->txtWarehousePrice->setText(u"12.5"_s);
    dialogAnswer = swatchFile(u"velvet.png"_s);
    f->btnSelect_Click();
    f->btnSave_Click();
    f->btnRefresh_Click();
    const int row = f->vsfgItems->findRow(u"Velvet Blue"_s, 1);
    ASSERT_GE(row, 1);
    // Moving the current cell is what loads an item, so no click has to be simulated. The picture
    // comes back at the width used for stored items.
    f->vsfgItems->setCurrentCell(row, 1);
    EXPECT_EQ(f->itemId(), idOf(u"Velvet Blue"_s));
    EXPECT_EQ(f->ImageBox1->picture().width(), 280);
    // Lets queued layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QString file = testOutputDir() + u"/item-editor.png"_s;
    ASSERT_TRUE(f->subWindow()->grab().save(file));
    EXPECT_FALSE(QImage(file).isNull());
}

TEST_F(ItemEditor, ChoosingARowLoadsTheItemWithItsStockAndInactivesShowAfterRefresh)
{
    const int apple = idOf(u"Apple Linen"_s);
    db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, 'VQP - MS', 10, 4, 6), "
                     "(?, 'Annex', 2.25, 0, 0)"_s,
             {apple, apple});
    frmItemEntry* f = open();
    // Column 3 and not the name column: the row alone decides which item is loaded.
    f->vsfgItems->setCurrentCell(1, 3);
    EXPECT_EQ(f->txtItem->text(), u"Apple Linen"_s);
    EXPECT_EQ(f->cmbVendor->currentText(), u"Mill One"_s);
    ASSERT_EQ(f->vsfgLocations->rows(), 4);
    // The cells are location, quantity, spoken for, the difference of these two, and on order; VQP
    // - MS has 10 - 4 = 6 available. Annex comes first although it was inserted second, because
    // the rows go by location name.
    EXPECT_EQ(f->vsfgLocations->rowCells(1), QStringList({u"Annex"_s, u"2.25"_s, u"0"_s, u"2.25"_s, u"0"_s}));
    EXPECT_EQ(f->vsfgLocations->rowCells(2), QStringList({u"VQP - MS"_s, u"10"_s, u"4"_s, u"6"_s, u"6"_s}));
    // The total row is shown in whole numbers: 10 + 2.25 = 12.25 reads 12, and 6 + 2.25 = 8.25
    // reads 8.
    EXPECT_EQ(f->vsfgLocations->rowCells(3), QStringList({u"Total"_s, u"12"_s, u"4"_s, u"8"_s, u"6"_s}));

    // Ticking the box takes effect at the next rebuild.
    f->chkShowInactives->setChecked(true);
    EXPECT_EQ(f->vsfgItems->rows(), 3);
    f->btnRefresh_Click();
    ASSERT_EQ(f->vsfgItems->rows(), 4);
    // The inactive item takes its place by name, between Apple Linen and Zurove Item Not Found.
    EXPECT_EQ(f->vsfgItems->text(2, 1), u"Blue Twill"_s);
    EXPECT_EQ(f->vsfgItems->text(2, 3), u"Inactive"_s);

    f->chkHideCosts->setChecked(true);
    // isHidden reports whether the widget itself was hidden. isVisible would not do here, since it
    // is also false for a box on a tab that is not in front.
    EXPECT_TRUE(f->txtFactoryCost->isHidden());
    EXPECT_TRUE(f->txtLandedCost->isHidden());
    EXPECT_FALSE(f->lblFactoryCost->isHidden());
    EXPECT_FALSE(f->txtFOBPrice->isHidden());
}

TEST_F(ItemEditor, TheQuickSearchScrollsToTheFirstNameBeginningWithTheTextAndLoadsNothing)
{
    for (const char* name : {"AA-1", "AB-2", "XAB-3"})
        addItem(conn(), QString::fromLatin1(name));
    // Adds M-00 to M-59. The padding to two digits makes name order equal number order, and the
    // rows after M-30 leave room to scroll it to the top.
    for (int i = 0; i < 60; ++i)
        addItem(conn(), u"M-%1"_s.arg(i, 2, 10, QLatin1Char('0')));
    frmItemEntry* f = open();
    const int m30 = f->vsfgItems->findRow(u"M-30"_s, 1);
    ASSERT_GT(m30, 5);

    // Names M-30 to M-39 begin with this text and M-03 does not, so the first match is M-30. The
    // lower-case letter shows that case is ignored.
    f->txtSearch->setText(u"m-3"_s);
    EXPECT_EQ(f->vsfgItems->topRow(), m30);
    f->txtSearch->setText(u"ab"_s);
    EXPECT_EQ(f->vsfgItems->text(f->vsfgItems->topRow(), 1), u"AB-2"_s) << "not XAB-3";
    // Brings M-30 back to the top, so that the failed search after it has a known position to
    // keep.
    f->txtSearch->setText(u"m-30"_s);
    f->txtSearch->setText(u"zz"_s);
    EXPECT_EQ(f->vsfgItems->topRow(), m30) << "no match leaves the list where it was";
    f->txtSearch->clear();
    EXPECT_EQ(f->vsfgItems->topRow(), 1);
    EXPECT_EQ(f->itemId(), 0) << "nothing is loaded";
}

TEST_F(ItemEditor, AFileNameWithoutAThumbnailIsNoPictureAndTheNextSaveForgetsIt)
{
    const int apple = idOf(u"Apple Linen"_s);
    // The file really exists under items, so it is the NULL thumbnail and not a missing file that
    // makes the editor show no picture.
    swatchFile(u"items/apple.png"_s);
    // The other columns are filled as well, so that the save below goes through without a message
    // about required fields.
    db::exec(conn(), u"UPDATE Item SET Image = 'apple.png', ImageBlob = NULL, Category = 'UPHOLSTERY', "
                     "VendorPartNumber = 'AL', Description = 'green' WHERE ID = ?"_s,
             {apple});
    frmItemEntry* f = open();
    show(f, apple);
    EXPECT_EQ(f->txtImage->text(), QString());
    EXPECT_TRUE(f->ImageBox1->isEmpty());
    f->btnSave_Click();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(db::scalar(conn(), u"SELECT Image FROM Item WHERE ID = ?"_s, {apple}).isNull());
}

TEST_F(ItemEditor, DeleteNeedsThePermissionAndRefusesAUsedItemNamingTheUse)
{
    const int apple = idOf(u"Apple Linen"_s);
    // This roll is the use that stops the deletion until it is removed further down.
    addRoll(conn(), apple, 40, u"VQP - MS"_s);
    frmItemEntry* f = open();
    f->btnDelete_Click(); // nothing shown: an unsaved item
    show(f, apple);

    signIn({}, u"viewer"_s);
    // Only the refusal is queued: without the permission the user is not even asked to confirm.
    messages.answerOk(u"You do not have permission to delete this record."_s);
    f->btnDelete_Click();

    signIn({u"Item Entry"_s}, u"buyer"_s);
    messages.answerNo(u"Are you sure you want to delete the selected Item: Apple Linen"_s);
    f->btnDelete_Click();
    // Two boxes follow each other here, first the question and then the refusal, and the answers
    // are queued in that order.
    messages.answerYes().answerOk(u"It cannot be deleted."_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Cannot Delete Item"_s);
    EXPECT_TRUE(messages.last().text.contains(u"rolls"_s));
    EXPECT_EQ(f->itemId(), apple) << "the item stays shown";

    // With the roll gone, the same click on the same shown item goes through.
    db::exec(conn(), u"DELETE FROM RollSN"_s);
    messages.answerYes(u"Apple Linen"_s);
    f->btnDelete_Click();
    EXPECT_EQ(idOf(u"Apple Linen"_s), 0);
    EXPECT_EQ(f->itemId(), 0);
    EXPECT_EQ(f->vsfgItems->findRow(u"Apple"_s, 1), -1);
}

TEST_F(ItemEditor, RenameOpensOnlyForAStoredItemAndNeedsItsPermission)
{
    addCustomer(conn(), u"Beta"_s);
    const int apple = idOf(u"Apple Linen"_s);
    // The order line keeps the item's name in a column of its own, which the rename has to change
    // along with the Item row.
    const int order = addOrder(conn(), u"Beta"_s, {{.item = apple, .quantity = 3}});
    frmItemEntry* f = open();
    // A typed name without a stored item behind it has nothing to rename, so no window may open.
    f->txtItem->setText(u"Typed Only"_s);
    f->btnChangeName_Click();
    EXPECT_EQ(ui::Workspace::find<frmItemNameChange>(), nullptr);

    show(f, apple);
    f->btnChangeName_Click();
    frmItemNameChange* rename = ui::Workspace::find<frmItemNameChange>();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->windowTitle(), u"Change Item Name"_s);
    EXPECT_EQ(rename->txtOldName->text(), u"Apple Linen"_s);
    EXPECT_EQ(rename->itemId(), apple);

    // The permission that lets a user save items is not enough for a rename, which asks for Item
    // Name Change.
    signIn({u"Item Entry"_s}, u"buyer"_s);
    rename->txtNewName->setText(u"O'Brien Linen"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    rename->btnChange_Click();

    signIn({u"Item Name Change"_s}, u"renamer"_s);
    rename->txtNewName->setText(u"   "_s);
    messages.answerOk(u"New Name is a required field."_s);
    rename->btnChange_Click();
    EXPECT_EQ(messages.last().title, u"Required Field"_s);

    // This is the item's own name in other letter case. It is refused all the same, because the
    // comparison ignores case and makes no exception for the item being renamed.
    rename->txtNewName->setText(u"APPLE linen"_s);
    messages.answerOk(u"The new item name you have entered already exists in the database.  Please choose another name."_s);
    rename->btnChange_Click();

    rename->txtNewName->setText(u" O'Brien Linen "_s);
    // The question quotes the new name exactly as typed, which explains the two blanks before it
    // and the one before the question mark. The stored name is trimmed.
    messages.answerNo(u"Are you sure you want to change this item's name to  O'Brien Linen ?"_s);
    rename->btnChange_Click();
    EXPECT_EQ(itemText(apple, u"Name"_s), u"Apple Linen"_s);

    messages.answerYes(u"O'Brien Linen"_s).answerOk(u"The item's name has been changed"_s);
    rename->btnChange_Click();
    EXPECT_EQ(messages.last().title, u"Name Changed"_s);
    EXPECT_EQ(itemText(apple, u"Name"_s), u"O'Brien Linen"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ItemName FROM OrderItems WHERE OrderID = ?"_s, {order}).toString(),
              u"O'Brien Linen"_s);
    EXPECT_EQ(f->itemId(), apple) << "the editor shows the item renamed";
    EXPECT_EQ(f->txtItem->text(), u"O'Brien Linen"_s);
    EXPECT_EQ(f->vsfgItems->text(f->vsfgItems->row(), itemlistcol::Item), u"O'Brien Linen"_s);
    // The rename window is removed by a deferred delete, which Qt carries out from an event loop.
    // None runs here, so the pending deletions are sent by hand before the window is looked for.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::Workspace::find<frmItemNameChange>(), nullptr);
}

TEST_F(ItemEditor, ContinuityPeriodsAreAddedChangedAndDeletedFromTheTab)
{
    frmItemEntry* f = open();
    f->cmbCustomer->choose(u"ACME"_s);
    f->txtStartDate->setText(u"1/1/2026"_s);
    f->txtEndDate->setText(u"6/30/2026"_s);
    messages.answerOk(u"You must save the Item before adding Continuity."_s);
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(messages.last().title, u"Required Information"_s);

    const int apple = idOf(u"Apple Linen"_s);
    show(f, apple);
    // Only the field left empty is asked for.
    f->cmbCustomer->choose(u"O'Hara Mills"_s);
    f->txtStartDate->setText(u"1/1/2026"_s);
    f->txtEndDate->clear();
    messages.answerOk(u"End Date is required."_s);
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(messages.last().text, u"End Date is required."_s);
    EXPECT_EQ(messages.last().title, u"Required Information"_s);
    f->txtEndDate->setText(u"someday"_s);
    messages.answerOk(u"must be dates"_s);
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 0);
    EXPECT_EQ(f->txtEndDate->text(), u"someday"_s) << "the fields keep what was typed";

    // A date in ISO form is accepted too, and the grid shows it as 6/30/2026.
    f->txtEndDate->setText(u"2026-06-30"_s);
    f->txtContinuityNotes->setText(u"spring"_s);
    f->btnContinuityUpdate_Click();
    ASSERT_EQ(f->vsfgCont->rows(), 2);
    EXPECT_EQ(f->vsfgCont->text(1, 1), u"O'Hara Mills"_s);
    EXPECT_EQ(f->vsfgCont->text(1, 3), u"6/30/2026"_s);
    EXPECT_EQ(f->vsfgCont->text(1, 5), u"clerk - 3/15/2026 10:00:00 AM"_s);
    EXPECT_TRUE(f->vsfgCont->isColHidden(0));
    // After an update no period is selected, so the fields are ready for a further one.
    EXPECT_EQ(f->continuityId(), 0);

    // Choosing a row loads its period into the fields and makes the next update change that period
    // instead of adding one, which is why the count stays at 1.
    f->vsfgCont->setCurrentCell(1, 2);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"O'Hara Mills"_s);
    EXPECT_EQ(f->txtContinuityNotes->text(), u"spring"_s);
    f->txtEndDate->setText(u"7/31/2026"_s);
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 1);
    EXPECT_EQ(f->vsfgCont->text(1, 3), u"7/31/2026"_s);

    // Copy, then save: the listed periods go with the new item.
    f->btnCopy_Click();
    typeItem(f, u"Apple Linen II"_s);
    f->btnSave_Click();
    // One period under the new item's ID means it was copied and not moved. The original keeps its
    // own, which is deleted below.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity WHERE ItemID = ?"_s, {idOf(u"Apple Linen II"_s)}), 1);

    show(f, apple);
    f->vsfgCont->setCurrentCell(1, 1);
    messages.answerNo(u"Are you sure you want to delete the selected Continuity?"_s);
    f->btnContinuityDelete_Click();
    EXPECT_EQ(messages.last().title, u"Delete Comfirmation"_s);
    // Answering No must leave the period selected, because the second click deletes without
    // choosing the row again.
    EXPECT_NE(f->continuityId(), 0);
    messages.answerYes();
    f->btnContinuityDelete_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity WHERE ItemID = ?"_s, {apple}), 0);
    EXPECT_EQ(f->vsfgCont->rows(), 1);
}

TEST_F(ItemEditor, APeriodEndingBeforeItStartsAndAUserWithoutItemEntryStoreNoContinuity)
{
    frmItemEntry* f = open();
    const int apple = idOf(u"Apple Linen"_s);
    show(f, apple);
    f->cmbCustomer->choose(u"ACME"_s);
    f->txtStartDate->setText(u"6/30/2026"_s);
    f->txtEndDate->setText(u"1/1/2026"_s);
    messages.answerOk(u"End Date must not be earlier than Start Date."_s);
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 0);
    f->txtEndDate->setText(u"6/30/2026"_s);
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 1) << "a period of one day";

    // The window stays open for the next user, who may not store periods.
    signIn({}, u"viewer"_s);
    f->vsfgCont->setCurrentCell(1, 1);
    f->txtEndDate->setText(u"7/31/2026"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnContinuityUpdate_Click();
    messages.answerOk(u"You do not have permission to delete this record."_s);
    f->btnContinuityDelete_Click();
    // Both refused clicks would have shown here: the update would have changed the date and the
    // deletion would have left no row.
    EXPECT_EQ(db::scalar(conn(), u"SELECT EndDate FROM ItemContinuity"_s).toString(), u"6/30/2026"_s);
    // No answer is left over, so each of the queued boxes really came up.
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(ItemEditor, ACostOrYardsPerRollBelowZeroIsRefusedNamingTheField)
{
    frmItemEntry* f = open();
    typeItem(f, u"Velvet Blue"_s);
    // Pairs a box with the message that must name it.
    struct Case {
        QLineEdit* box;
        const char* text;
    };
    for (const Case& c : {Case{f->txtFactoryCost, "Factory Cost must not be negative."},
                          Case{f->txtLandedCost, "Landed Cost must not be negative."},
                          Case{f->txtYards, "Yards/Roll must not be negative."}}) {
        c.box->setText(u"-2.5"_s);
        messages.answerOk(QString::fromLatin1(c.text));
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s) << c.text;
        EXPECT_EQ(idOf(u"Velvet Blue"_s), 0) << c.text;
        EXPECT_EQ(c.box->text(), u"-2.5"_s) << "the window keeps its input";
        // Puts the field right before the next pass, so that each refusal comes from one field
        // alone. Zero is allowed, as the save after the loop shows.
        c.box->setText(u"0"_s);
    }
    f->btnSave_Click();
    EXPECT_GT(idOf(u"Velvet Blue"_s), 0);
}

TEST_F(ItemEditor, ASaveHandsTheNewItemBackToTheWindowThatAskedAndCloses)
{
    // Stand-ins for the order and purchase order windows: what the editor hands a new item to.
    QStringList toOrder, toPurchaseOrder;
    // The handlers write to the two lists by reference, so the lists are declared first and
    // outlive them.
    handoff::Provided order{newItemToOrderEntry, {.itemSaved = [&](const QString& name) { toOrder << name; }}};
    handoff::Provided purchase{newItemToPurchaseOrder,
                               {.itemSaved = [&](const QString& name) { toPurchaseOrder << name; }}};
    frmItemEntry* f = openItemEntryFromOrderEntry();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(AppState.ItemEntryFromOrderEntry);
    typeItem(f, u"  Velvet Blue "_s);
    f->btnSave_Click();
    // The window that asked gets the trimmed name, the one under which the item is stored, and the
    // other window hears nothing.
    EXPECT_EQ(toOrder, QStringList{u"Velvet Blue"_s});
    EXPECT_TRUE(toPurchaseOrder.isEmpty());
    // The object can still be asked after closing itself; the flag in AppState is reset in the
    // same step.
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_FALSE(AppState.ItemEntryFromOrderEntry);
    EXPECT_GT(idOf(u"Velvet Blue"_s), 0);
}

TEST_F(ItemEditor, OpenedForAPurchaseOrderTheVendorIsFixedAndRefreshKeepsToIt)
{
    addItem(conn(), u"Cotton Duck"_s, {{u"Vendor"_s, u"Mill One"_s}});
    frmItemEntry* f = openItemEntryFromPurchaseOrder(u"Mill One"_s);
    EXPECT_TRUE(AppState.ItemEntryFromPurchaseOrder);
    // The list is closed to the user only: typeItem below still chooses the same vendor from code.
    EXPECT_FALSE(f->cmbVendor->isEnabled());
    EXPECT_EQ(f->cmbVendor->currentText(), u"Mill One"_s);
    EXPECT_EQ(f->vsfgItems->rows(), 4) << "the list first shown is the ordinary one";
    f->btnRefresh_Click();
    // The header and the two items of Mill One. Zurove Item Not Found was in the first list and
    // drops out once the list keeps to the vendor.
    ASSERT_EQ(f->vsfgItems->rows(), 3);
    EXPECT_EQ(f->vsfgItems->text(1, 1), u"Apple Linen"_s);
    EXPECT_EQ(f->vsfgItems->text(2, 1), u"Cotton Duck"_s);
    // No purchase order window takes the item back: the save still closes the editor.
    typeItem(f, u"Canvas"_s);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_FALSE(AppState.ItemEntryFromPurchaseOrder);
    EXPECT_EQ(itemText(idOf(u"Canvas"_s), u"Vendor"_s), u"Mill One"_s);
}

} // namespace
