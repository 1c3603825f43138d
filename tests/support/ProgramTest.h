#pragma once

#include "ScriptedMessages.h"
#include "TestDatabase.h"

#include <QString>
#include <QStringList>

namespace testing_support {

// The base of the tests of the program's windows and commands: DbTest's
// database installed as AppState.DatabaseConnection, fresh program-wide
// state (past-due days 10, the default access date), and scripted message
// boxes.
class ProgramTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs a new user in as a login leaves the program's identity, without
    // the login window: adds an active user of that user name and type
    // holding `permissions` (perm:: names) and makes it the current user
    // (AppState's user ID, user name and type). Without a name, the users
    // signed in are "clerk", "clerk2", … in turn. Returns the user's ID.
    int signIn(const QStringList& permissions = {}, const QString& username = {},
               const QString& type = QStringLiteral("User"));

    ScriptedMessages messages;

private:
    int m_signIns = 0;
};

} // namespace testing_support
