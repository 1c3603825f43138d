#include "ItemsFixture.h"

#include "shell/AppState.h"
#include "shell/PermissionNames.h"

namespace testing_support {

void ItemsTest::SetUp()
{
    ProgramTest::SetUp();
    signIn({QString::fromUtf8(perm::ItemEntry), QString::fromUtf8(perm::ItemNameChange)});
}

QString ItemsTest::itemText(int id, const QString& column)
{
    // The column name is the test's own constant, never typed text.
    return db::scalar(conn(), QStringLiteral("SELECT %1 FROM Item WHERE ID = ?").arg(column), {id}).toString();
}

int ItemsTest::count(const QString& sql, std::initializer_list<QVariant> values)
{
    return db::scalar(conn(), sql, values).toInt();
}

} // namespace testing_support
