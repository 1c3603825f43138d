#include "ShellFixture.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;

namespace {

class Permissions : public ShellTest {};

TEST_F(Permissions, TheNamesHeaderMatchesTheSeededRowsOneForOne)
{
    QStringList header;
    for (const char* name : perm::All)
        header << QString::fromUtf8(name);
    QStringList rows;
    db::Query q(conn(), QStringLiteral("SELECT Name FROM Permission ORDER BY ID"));
    q.exec();
    while (q.next())
        rows << q.text(QStringLiteral("Name"));
    EXPECT_EQ(header.size(), 68);
    EXPECT_EQ(header.size(), int(QSet<QString>(header.begin(), header.end()).size())) << "a name is listed twice";
    header.sort(Qt::CaseSensitive);
    rows.sort(Qt::CaseSensitive);
    // Spelt exactly, letter case included.
    EXPECT_EQ(rows, header);
}

TEST_F(Permissions, GrantsAreReadAfreshAndOnlyExactAdminPassesEverything)
{
    const int ann = addUser(conn(), QStringLiteral("ann"));
    signInAs(ann);
    EXPECT_FALSE(HasPermission(QString::fromUtf8(perm::OrderEntry)));
    // A grant made elsewhere counts at the next test, without a new login.
    grant(ann, QString::fromUtf8(perm::OrderEntry));
    EXPECT_TRUE(HasPermission(QString::fromUtf8(perm::OrderEntry)));
    EXPECT_FALSE(HasPermission(QString::fromUtf8(perm::ItemEntry)));
    db::exec(conn(), QStringLiteral("DELETE FROM UserPermission WHERE UserID = ?"), {ann});
    EXPECT_FALSE(HasPermission(QString::fromUtf8(perm::OrderEntry)));

    // Another user's grant is not ann's.
    const int bob = addUser(conn(), QStringLiteral("bob"));
    grant(bob, QString::fromUtf8(perm::ItemEntry));
    EXPECT_FALSE(HasPermission(QString::fromUtf8(perm::ItemEntry)));

    // A name without a Permission row refuses everyone but an administrator;
    // a quote in it is only a character.
    grant(ann, QString::fromUtf8(perm::OrderEntry));
    EXPECT_FALSE(HasPermission(QStringLiteral("No Such Permission")));
    EXPECT_FALSE(HasPermission(QStringLiteral("x' OR '1'='1")));

    // "admin" in other letters is tested against grants.
    AppState.CurrentUserType = QStringLiteral("admin");
    EXPECT_FALSE(HasPermission(QString::fromUtf8(perm::ItemEntry)));
    EXPECT_TRUE(HasPermission(QString::fromUtf8(perm::OrderEntry)));

    // "Admin" passes every test, even with no Permission rows at all.
    db::exec(conn(), QStringLiteral("DELETE FROM UserPermission"));
    db::exec(conn(), QStringLiteral("DELETE FROM Permission"));
    AppState.CurrentUserType = QStringLiteral("Admin");
    for (const char* name : perm::All)
        EXPECT_TRUE(HasPermission(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(HasPermission(QStringLiteral("No Such Permission")));
}

TEST_F(Permissions, EachRefusalShowsItsTextTitleAndIcon)
{
    struct Case {
        Refusal refusal;
        const char* text;
        const char* title;
        ui::BoxKind kind;
    };
    const Case cases[] = {
        {Refusal::Screen, "You do not have permission to view this screen.", "Invalid Permission", ui::BoxKind::OkExclamation},
        {Refusal::Report, "You do not have permission to view this report.", "Invalid Permission", ui::BoxKind::OkExclamation},
        {Refusal::RunReport, "You do not have permission to run this report.", "Invalid Permission", ui::BoxKind::OkExclamation},
        {Refusal::Save, "You do not have permission to save this record.", "Invalid Permission", ui::BoxKind::OkExclamation},
        {Refusal::Delete, "You do not have permission to delete this record.", "Invalid Permission", ui::BoxKind::OkExclamation},
        {Refusal::Denied, "You do not have permission.", "Permission Denied", ui::BoxKind::Ok},
    };
    for (const Case& c : cases) {
        messages.answerOk();
        showRefusal(c.refusal);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages.last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(messages.last().kind, c.kind) << c.text;
    }
    const size_t shown = messages.shown().size();
    showRefusal(Refusal::None);
    EXPECT_EQ(messages.shown().size(), shown);

    // The guard of a handler: refused with its message, granted silently.
    const int ann = addUser(conn(), QStringLiteral("ann"));
    signInAs(ann);
    messages.answerOk(QStringLiteral("delete this record"));
    EXPECT_FALSE(requirePermission(QString::fromUtf8(perm::OrderTypeEntry), Refusal::Delete));
    grant(ann, QString::fromUtf8(perm::OrderTypeEntry));
    EXPECT_TRUE(requirePermission(QString::fromUtf8(perm::OrderTypeEntry), Refusal::Delete));
    EXPECT_EQ(messages.shown().size(), shown + 1);
}

} // namespace
