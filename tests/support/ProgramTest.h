#pragma once

#include "ScriptedMessages.h"
#include "TestDatabase.h"

namespace testing_support {

// The base of the tests of the program's windows and commands: DbTest's
// database installed as AppState.DatabaseConnection, fresh program-wide
// state (past-due days 10, the default access date), and scripted message
// boxes.
class ProgramTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedMessages messages;
};

} // namespace testing_support
