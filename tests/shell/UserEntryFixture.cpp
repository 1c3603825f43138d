/*
 * Prepares the signed-in state that user editor tests start from, and reads back what the editor
 * shows and stores. SetUp signs in an Admin user, after which a test opens the form, loads a name
 * and fills the boxes a save needs. The query helpers go to the database and not to the form, so a
 * test can tell a stored value from one that is only displayed.
 */
#include "UserEntryFixture.h"

#include "platform/ui/ComboBox.h"

using namespace Qt::StringLiterals;

namespace testing_support {

void UserEntryTest::SetUp()
{
    ShellTest::SetUp();
    admin = addUser(conn(), u"boss"_s, {}, u"Admin"_s);
    signInAs(admin);
}

shell::frmUserEntry* UserEntryTest::open() { return ui::Workspace::open<shell::frmUserEntry>().first; }

shell::frmUserEntry* UserEntryTest::load(const QString& name)
{
    shell::frmUserEntry* f = open();
    f->cmbName->setEditText(name);
    // Setting the text moves no focus, so the handler that reacts to leaving the box is called by
    // hand.
    f->cmbName_LostFocus();
    return f;
}

void UserEntryTest::fillRequired(shell::frmUserEntry* f, const QString& type)
{
    f->cmbType->choose(type);
    f->cmbState->choose(u"NC"_s);
}

QStringList UserEntryTest::texts(const ui::ListBox* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->text(i);
    return all;
}

QStringList UserEntryTest::grantsOf(int userId)
{
    QStringList names;
    db::Query q(conn(), u"SELECT Permission.Name AS Name FROM UserPermission JOIN Permission ON Permission.ID = "
                        "UserPermission.PermissionID WHERE UserPermission.UserID = ? ORDER BY Permission.Name"_s);
    q.exec({userId});
    while (q.next())
        names << q.text(u"Name"_s);
    return names;
}

QStringList UserEntryTest::webCustomersOf(int userId)
{
    QStringList names;
    db::Query q(conn(), u"SELECT CustomerName FROM WebUserCustomers WHERE UserID = ? ORDER BY CustomerName"_s);
    q.exec({userId});
    while (q.next())
        names << q.text(u"CustomerName"_s);
    return names;
}

QVariant UserEntryTest::column(int userId, const QString& column)
{
    // A placeholder can bind a value but not a column name, so the name is pasted into the SQL and
    // must be a real column of the table.
    db::Query q(conn(), u"SELECT "_s + column + u" AS Value FROM \"user\" WHERE ID = ?"_s);
    q.exec({userId});
    return q.next() ? q.value(u"Value"_s) : QVariant();
}

std::optional<int> UserEntryTest::userIdOf(const QString& name)
{
    const QVariant id = db::scalar(conn(), u"SELECT ID FROM \"user\" WHERE Name = ?"_s, {name});
    // A name that is not found gives nullopt, where toInt alone would turn it into 0.
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

} // namespace testing_support
