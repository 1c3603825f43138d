/*
 * Fills the program-wide state around each test: SetUp resets it before the database comes up and
 * then stores the connection, and TearDown resets it before the database goes, so it does not
 * outlive the connection it points to.
 */
#include "ProgramTest.h"

#include "Fixtures.h"
#include "shell/AppState.h"

namespace testing_support {

void ProgramTest::SetUp()
{
    shell::AppState = shell::ProgramState{};
    DbTest::SetUp();
    shell::AppState.DatabaseConnection = &conn();
    shell::AppState.PastDueDays = 10;
    shell::AppState.CurrentUserAccessDate = shell::defaultAccessDate();
}

int ProgramTest::signIn(const QStringList& permissions, const QString& username, const QString& type)
{
    // Named users count too: a nameless one signed in second is clerk2.
    ++m_signIns;
    const QString name = !username.isEmpty() ? username
                         : m_signIns == 1    ? QStringLiteral("clerk")
                                             : QStringLiteral("clerk%1").arg(m_signIns);
    const int id = addUser(conn(), name, permissions, type);
    shell::AppState.CurrentUserID = id;
    shell::AppState.CurrentUserName = name;
    shell::AppState.CurrentUserType = type;
    return id;
}

void ProgramTest::TearDown()
{
    shell::AppState = shell::ProgramState{};
    DbTest::TearDown();
}

} // namespace testing_support
