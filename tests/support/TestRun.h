#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// Whether the tests run in CI (CI=true), where every test is expected to
// run: a server that cannot start fails its test instead of skipping it,
// and a test skipped fails its binary.
bool inCi();

// The engines a test means something on.
struct Engines {
    bool sqlite = true;
    bool postgres = true;
};
inline constexpr Engines SQLiteOnly{true, false};
inline constexpr Engines PostgreSQLOnly{false, true};

// Whether a test of `engines` is registered where the tests run now; when
// not, it is noted as left out, and runAllTests() names it.
bool registersOn(Engines engines, const char* suite, const char* name);

// RUN_ALL_TESTS, with what did not run told apart from what passed, so that
// CTest (SKIP_RETURN_CODE 77) reports it as not run rather than passed:
//   1   a test failed; or, in CI, a test was skipped; or no test matched
//   77  every test selected is left out on this engine, or (outside CI)
//       some test was skipped
//   0   every test selected ran and passed
int runAllTests();

} // namespace testing_support

// A test that means something on one engine only (a SQLite file's pages, a
// PostgreSQL server's sessions) is registered there alone: on the other the
// binary neither runs it nor counts it as passed.
//   TEST_ON(testing_support::PostgreSQLOnly, Suite, Name) { ... }   as TEST
//   TEST_F_ON(testing_support::SQLiteOnly, Fixture, Name) { ... }  as TEST_F
#define SELVAGE_TEST_ON_(engines, suite, name, fixture)                                                                \
    class suite##_##name##_OnEngine : public fixture {                                                                 \
    public:                                                                                                            \
        void TestBody() override;                                                                                      \
    };                                                                                                                 \
    [[maybe_unused]] static const bool suite##_##name##_registered =                                                   \
        ::testing_support::registersOn(engines, #suite, #name)                                                         \
        && (::testing::RegisterTest(#suite, #name, nullptr, nullptr, __FILE__, __LINE__,                               \
                                    []() -> fixture* { return new suite##_##name##_OnEngine; }),                       \
            true);                                                                                                     \
    void suite##_##name##_OnEngine::TestBody()
#define TEST_ON(engines, suite, name) SELVAGE_TEST_ON_(engines, suite, name, ::testing::Test)
#define TEST_F_ON(engines, fixture, name) SELVAGE_TEST_ON_(engines, fixture, name, fixture)
