// Two workstations on one database: a user or the company settings that the
// other workstation saved or deleted after this one showed them are never
// written over unseen or stored again.
#include "UserEntryFixture.h"
#include "platform/ui/ComboBox.h"
#include "shell/CompanySettings.h"
#include "shell/UserEditor.h"
#include "shell/frmCompanyInfo.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;
using namespace Qt::StringLiterals;

namespace {

class TwoWorkstations : public OnTwoWorkstations<UserEntryTest> {
protected:
    // The other workstation saves the user as it loads it, with a city of its own.
    void saveThere(const QString& name, const QString& city)
    {
        db::Connection& a = otherWorkstation();
        const std::optional<UserRecord> u = UserEditor::findByName(a, name);
        UserEdits e;
        e.Name = u->Name;
        e.Type = u->Type;
        e.State = u->State;
        e.City = city;
        ASSERT_EQ(UserEditor::save(a, u->loadedRow(), e).result, UserEditor::SaveResult::Saved);
    }
};

// The editor shows a user and the user's city is changed; meanwhile the other
// workstation saves the user, then deletes it. Each save here is refused
// with the window open and its input kept; the deleted user is not stored again.
TEST_F(TwoWorkstations, AUserChangedOrDeletedElsewhereSinceItWasShownIsNotWrittenOver)
{
    const int ann = addUser(conn(), u"ann"_s, {}, u"User"_s, {{u"State"_s, u"NC"_s}, {u"City"_s, u"Raleigh"_s}});
    frmUserEntry* f = load(u"ann"_s);
    ASSERT_EQ(f->userId(), ann);
    f->txtCity->setText(u"Durham"_s);

    saveThere(u"ann"_s, u"Cary"_s);
    messages.answerOk(db::recordChangedText());
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    EXPECT_EQ(ui::Workspace::find<frmUserEntry>(), f) << "the window stays open";
    EXPECT_EQ(f->txtCity->text(), u"Durham"_s);
    EXPECT_EQ(column(ann, u"City"_s).toString(), u"Cary"_s);

    // Loaded again, then deleted there: this one's save and delete say so.
    f = load(u"ann"_s);
    f->txtCity->setText(u"Durham"_s);
    UserEditor::remove(otherWorkstation(), loaded(otherWorkstation(), u"User"_s, ann));
    messages.answerOk(db::recordDeletedText());
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Deleted"_s);
    EXPECT_FALSE(userIdOf(u"ann"_s));
    messages.answerYes().answerOk(db::recordDeletedText());
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Record Deleted"_s);
}

// Only the own password may change here; a change of the own row made
// elsewhere since it was shown is not written over either.
TEST_F(TwoWorkstations, TheOwnPasswordIsNotWrittenOverAChangeMadeElsewhere)
{
    const int clerk = addUser(conn(), u"clerk"_s, {}, u"User"_s, {{u"State"_s, u"NC"_s}});
    signInAs(clerk);
    frmUserEntry* f = open();
    ASSERT_TRUE(f->isRestricted());
    f->txtPassword->setText(u"mine"_s);
    saveThere(u"clerk"_s, u"Cary"_s);
    messages.answerOk(db::recordChangedText());
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    EXPECT_EQ(column(clerk, u"Password"_s).toString(), u"secret"_s);
}

// Setup shows the company row, or an empty table; the other workstation saves
// first. This one's save is refused and the table keeps one row, the other's.
TEST_F(TwoWorkstations, TheCompanySettingsSavedElsewhereSinceTheyWereShownAreNotWrittenOver)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "a stored row" : "an empty table");
        db::exec(conn(), u"DELETE FROM Company"_s);
        if (stored)
            db::exec(conn(), u"INSERT INTO Company (Name, State) VALUES ('Weft', 'NC')"_s);
        auto* f = ui::Workspace::open<frmCompanyInfo>().first;
        f->txtCompany->setText(u"Warp"_s);
        ASSERT_TRUE(f->cmbState->choose(u"NC"_s));
        for (QLineEdit* box : {f->txtKeyPressDelay, f->txtSalesOrderPrintQty, f->txtInvoicePrintQty,
                               f->txtPackingSlipPrintQty, f->txtPickTicketPrintQty})
            box->setText(u"1"_s);

        db::Connection& a = otherWorkstation();
        const std::optional<CompanySettingsRecord> theirs = CompanySettings::load(a);
        CompanySettingsRecord r = theirs.value_or(CompanySettingsRecord{});
        r.Name = u"Loom"_s;
        r.State = u"NC"_s;
        CompanySettings::save(a, theirs ? std::optional(theirs->loadedRow()) : std::nullopt, r);

        messages.answerOk(db::recordChangedText());
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Record Changed"_s);
        EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM Company"_s).toInt(), 1);
        EXPECT_EQ(db::scalar(conn(), u"SELECT Name FROM Company"_s).toString(), u"Loom"_s);
        // What the refused save held is let go.
        messages.answerDiscard(u"company settings"_s);
        f->unload();
        settle();
    }
}

} // namespace
