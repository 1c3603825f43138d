/*
 * Checks the rules for payment terms twice: first checkTerm alone, over a table of texts, then the
 * entry window on a database holding known terms. The window tests type into the boxes, call the
 * leave and save handlers directly, and read back the boxes, the messages shown and the Term
 * table. An answer to a message is queued before the step that raises it. A name has to be left
 * before the other boxes are filled, because leaving it loads or resets them.
 */
#include "EditorFixture.h"
#include "Text.h"
#include "masterdata/Terms.h"
#include "masterdata/frmTermsEntry.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Workspace.h"
#include "shell/PermissionNames.h"
#include "Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// One row of the table below: the texts go to checkTerm in this order, after the name and an empty
// description.
struct TermCheckCase {
    const char* due;
    const char* days;
    const char* percent;
    TermCheck expected;
};

// The boxes as they are left: numbers, or "0" for anything else.
TEST(TermCheck, TheDiscountIsBothDaysAndPercentOrNeitherAndDaysAreWhole)
{
    // The pairing rule compares values, not text: "00" days with 2 percent counts as no days, and
    // "0.0" percent as no discount. Both ends of the percent range are allowed, so 100 passes and
    // 100.01 does not. Days too large for a 32-bit integer, such as 99999999999, are reported as
    // not whole. An empty due box is Required, while empty discount boxes pass.
    const TermCheckCase cases[] = {
        {"30", "0", "0", TermCheck::Ok},
        {"30", "10", "2", TermCheck::Ok},
        {"30", "10", "2.5", TermCheck::Ok},
        {"30", "0", "2", TermCheck::DiscountDaysRequired},
        {"30", "10", "0", TermCheck::DiscountPercentRequired},
        {"30", "0", "0.0", TermCheck::Ok},          // no discount, however it is written
        {"30", "00", "2", TermCheck::DiscountDaysRequired},
        {"30", "10", "0.00", TermCheck::DiscountPercentRequired},
        {"", "0", "0", TermCheck::Required},
        {"0", "0", "0", TermCheck::Ok},
        {"30.5", "0", "0", TermCheck::DaysNotWhole},
        {"-1", "0", "0", TermCheck::DaysNotWhole},
        {"30", "-10", "2", TermCheck::DaysNotWhole},
        {"30", "1.5", "2", TermCheck::DaysNotWhole},
        {"99999999999", "0", "0", TermCheck::DaysNotWhole},
        {"30", "10", "-2", TermCheck::PercentOutOfRange},
        {"30", "10", "100.01", TermCheck::PercentOutOfRange},
        {"30", "10", "100", TermCheck::Ok},
        {"30", "", "", TermCheck::Ok}, // empty stores 0
    };
    for (const TermCheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.due) + " / " + c.days + " / " + c.percent);
        EXPECT_EQ(checkTerm({u"Net 30"_s, {}, qs(c.due), qs(c.days), qs(c.percent)}), c.expected);
    }
    // A name of blanks alone counts as missing, even with valid numbers beside it.
    EXPECT_EQ(checkTerm({u"   "_s, {}, u"30"_s, u"0"_s, u"0"_s}), TermCheck::Required);
}

// Adds two terms: one with every column filled, and one without due days, which the window shows
// as an empty box. With the two that are there already, the table starts with 4 rows, the count
// the save tests compare against.
class TermsEditor : public EditorTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        addRow(u"Term"_s, {{u"Name"_s, u"2% 10 Net 30"_s},
                           {u"Description"_s, u"Early payment"_s},
                           {u"DueDays"_s, 30},
                           {u"DiscountDays"_s, 10},
                           {u"Discount"_s, 2.5}});
        addRow(u"Term"_s, {{u"Name"_s, u"Open"_s}}); // no due days
    }
    frmTermsEntry* open(const QStringList& permissions) { return openEditor<frmTermsEntry>(permissions); }
    // Sets the texts without moving the focus, so no leave rule runs and a save meets the values
    // as given, such as "45.5".
    void fill(frmTermsEntry* f, const QString& due, const QString& days, const QString& percent)
    {
        f->txtDueDays->setText(due);
        f->txtDiscountDays->setText(days);
        f->txtDiscountPercent->setText(percent);
    }
    int terms() { return number(u"SELECT COUNT(*) FROM Term"_s); }

};

TEST_F(TermsEditor, AStoredNameFillsTheBoxesAndAnyOtherStartsFromZeros)
{
    frmTermsEntry* f = open({});
    EXPECT_EQ(f->windowTitle(), u"Terms Entry/Edit"_s);
    EXPECT_TRUE(f->btnSave->isDefault());
    EXPECT_EQ(f->btnSave->text(), u"Save And Close"_s);
    EXPECT_EQ(f->cmbName->count(), terms());
    EXPECT_EQ(f->txtDueDays->text(), u"0"_s);

    // The lookup ignores letter case, then puts the stored spelling in the box.
    f->cmbName->setEditText(u"2% 10 net 30"_s);
    leaveBox(f->cmbName);
    EXPECT_EQ(f->cmbName->currentText(), u"2% 10 Net 30"_s) << "the stored spelling";
    EXPECT_EQ(f->txtDescription->toPlainText(), u"Early payment"_s);
    EXPECT_EQ(f->txtDueDays->text(), u"30"_s);
    EXPECT_EQ(f->txtDiscountDays->text(), u"10"_s);
    EXPECT_EQ(f->txtDiscountPercent->text(), u"2.5"_s);

    // Only a whole name matches: this one is the stored name less its last character, so the
    // values loaded above must give way to zeros and an empty description.
    f->cmbName->setEditText(u"2% 10 Net 3"_s);
    leaveBox(f->cmbName);
    EXPECT_EQ(f->cmbName->currentText(), u"2% 10 Net 3"_s);
    EXPECT_TRUE(f->txtDescription->toPlainText().isEmpty());
    EXPECT_EQ(f->txtDueDays->text(), u"0"_s);
    EXPECT_EQ(f->txtDiscountPercent->text(), u"0"_s);

    f->cmbName->choose(u"Open"_s);
    EXPECT_TRUE(f->txtDueDays->text().isEmpty()) << "NULL due days";
    EXPECT_EQ(f->txtDiscountDays->text(), u"0"_s);

    // The apostrophe is taken out and the rest of the name stays, so "COD'" becomes "COD".
    messages.answerOk(u"You cannot use apostrophe in term names"_s);
    f->cmbName->setEditText(u"COD'"_s);
    leaveBox(f->cmbName);
    EXPECT_EQ(f->cmbName->currentText(), u"COD"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Input"_s);
}

TEST_F(TermsEditor, LeavingANumberBoxTurnsTextIntoZeroAndRefusesImpossibleValues)
{
    frmTermsEntry* f = open({});
    // All three handlers run for each box; the two boxes not under test hold "0", which the
    // handlers leave alone without a message.
    for (QLineEdit* box : {f->txtDueDays, f->txtDiscountDays, f->txtDiscountPercent}) {
        box->setText(u"abc"_s);
        f->txtDueDays_LostFocus();
        f->txtDiscountDays_LostFocus();
        f->txtDiscountPercent_LostFocus();
        EXPECT_EQ(box->text(), u"0"_s);
        box->clear();
        f->txtDueDays_LostFocus();
        f->txtDiscountDays_LostFocus();
        f->txtDiscountPercent_LostFocus();
        EXPECT_EQ(box->text(), u"0"_s);
    }
    EXPECT_TRUE(messages.shown().empty());

    // A negative or fractional value is still a number, so it is refused with a message instead of
    // being turned into 0.
    f->txtDueDays->setText(u"-5"_s);
    messages.answerOk(u"Days must be a whole number of 0 or more."_s);
    f->txtDueDays_LostFocus();
    f->txtDiscountDays->setText(u"7.5"_s);
    messages.answerOk(u"Days must be a whole number of 0 or more."_s);
    f->txtDiscountDays_LostFocus();
    f->txtDiscountPercent->setText(u"150"_s);
    messages.answerOk(u"Discount (%) must be a number from 0 to 100."_s);
    f->txtDiscountPercent_LostFocus();
    EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
    EXPECT_EQ(f->txtDueDays->text(), u"-5"_s) << "kept for the user to correct";
}

TEST_F(TermsEditor, TheSaveRefusesInTheOrderOfItsChecksAndWritesNothing)
{
    frmTermsEntry* f = open({});
    // An unknown name leaves zeros in the number boxes, which checkTerm accepts, so the missing
    // permission is the only reason for this refusal.
    f->cmbName->setEditText(u"Net 45"_s);
    leaveBox(f->cmbName);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);

    f = open({qs(perm::TermsEntry)});
    // This term's due days are NULL, so the box is empty and the save stops at the required
    // fields.
    f->cmbName->choose(u"Open"_s);
    messages.answerOk(u"Due (Days) is required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, u"Due (Days) is required."_s) << "the name is there";
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);

    f->cmbName->setEditText(u"Net 45"_s);
    leaveBox(f->cmbName);
    fill(f, u"45"_s, u"0"_s, u"2"_s);
    messages.answerOk(u"Discount(Days) is required if Discount(%) is selected."_s);
    f->btnSave_Click();
    fill(f, u"45"_s, u"10"_s, u"0"_s);
    messages.answerOk(u"Discount(%) is required if Discount(Days) is selected."_s);
    f->btnSave_Click();
    fill(f, u"45.5"_s, u"0"_s, u"0"_s);
    messages.answerOk(u"Days must be a whole number of 0 or more."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
    EXPECT_FALSE(f->isUnloaded());
    // Still the starting count: none of the refused saves added "Net 45".
    EXPECT_EQ(terms(), 4);
    EXPECT_EQ(f->txtDiscountDays->text(), u"0"_s) << "the boxes stay as they were";
}

TEST_F(TermsEditor, ANewTermIsStoredTrimmedAndTheWindowCloses)
{
    frmTermsEntry* f = open({qs(perm::TermsEntry)});
    f->cmbName->setEditText(u"  1% 15 Net 45 "_s);
    // Has to come before the description and numbers are set: leaving an unknown name clears them.
    leaveBox(f->cmbName);
    f->txtDescription->setPlainText(u"Discount within 15 days"_s);
    fill(f, u"45"_s, u"15"_s, u"1.25"_s);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    // Looks the term up without the blanks typed around it, so a name stored untrimmed would give
    // no row.
    db::Query q(conn(), u"SELECT Description, DueDays, DiscountDays, Discount FROM Term WHERE Name = '1% 15 Net 45'"_s);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"Description"_s), u"Discount within 15 days"_s);
    EXPECT_EQ(q.toInt(u"DueDays"_s), 45);
    EXPECT_EQ(q.toInt(u"DiscountDays"_s), 15);
    EXPECT_DOUBLE_EQ(q.toDouble(u"Discount"_s), 1.25);
}

TEST_F(TermsEditor, AnExistingTermKeepsItsNameAndAnEmptiedDescription)
{
    frmTermsEntry* f = open({qs(perm::TermsEntry)});
    f->cmbName->choose(u"2% 10 Net 30"_s);
    f->txtDescription->clear();
    // 75 due days occur in no other term here, so the queries below use them to find the row
    // whatever its name has become.
    fill(f, u"75"_s, u"0"_s, u"0"_s);
    // Typed afresh with other letters and blanks after it, the name still finds the term.
    ui::setQuietly(f->cmbName, u"2% 10 NET 30  "_s);
    f->btnSave_Click();
    // The count shows that the save updated the stored term; a second one under the new spelling
    // would make 5.
    EXPECT_EQ(terms(), 4);
    EXPECT_EQ(text(u"SELECT Name FROM Term WHERE DueDays = 75"_s), u"2% 10 Net 30"_s);
    // An emptied description does not overwrite the stored one, whereas the discount days do go
    // from 10 to 0.
    EXPECT_EQ(text(u"SELECT Description FROM Term WHERE DueDays = 75"_s), u"Early payment"_s);
    EXPECT_EQ(number(u"SELECT DiscountDays FROM Term WHERE DueDays = 75"_s), 0);
}

TEST_F(TermsEditor, EnterInsideANumberBoxSavesWithItsLeaveRuleApplied)
{
    frmTermsEntry* f = open({qs(perm::TermsEntry)});
    // A box can hold the focus only in the active window, and the activation arrives with the
    // events processed below.
    f->activateWindow();
    f->cmbName->setEditText(u"Net 10"_s);
    leaveBox(f->cmbName);
    fill(f, u"10"_s, u"0"_s, u"abc"_s);
    f->txtDiscountPercent->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f->txtDiscountPercent->hasFocus());
    // Saving with the focus still in the box must first turn "abc" into 0, as leaving it would;
    // with 0 days and 0 percent the term then passes without a message.
    f->btnSave_Click();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(number(u"SELECT Discount FROM Term WHERE Name = 'Net 10'"_s), 0);
}

} // namespace
