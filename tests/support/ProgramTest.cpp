#include "ProgramTest.h"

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

void ProgramTest::TearDown()
{
    shell::AppState = shell::ProgramState{};
    DbTest::TearDown();
}

} // namespace testing_support
