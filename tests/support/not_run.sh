#!/usr/bin/env bash
# not_run.sh TEST_PLATFORM TEST_WM: a test binary's exit status tells what
# did not run from what passed (TestRun.h), as CTest reads it (77: not run).
# A test of one engine, on the other, is left out and named; a filter that
# selects nothing fails; a test skipped (a window test off X) is not run,
# and fails the binary in CI, where every test runs.
set -uo pipefail
platform=$1
wm=$2
failed=0
check() {
  local want=$1 what=$2 said status
  shift 2
  said=$(env "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ]; then
    echo "FAILED: $what: exit status $status, not $want"
    printf '%s\n' "$said" | tail -n 5
    failed=1
  fi
}
check 77 "a SQLite test on PostgreSQL" SELVAGE_TEST_PG="Driver=PostgreSQL;Server=127.0.0.1;Database=none;" CI=true \
  "$platform" --gtest_filter=SharedDatabaseTest.ASqliteFileIsReadPageByPageNeverThroughAMapping
check 1 "a filter that selects nothing" -u SELVAGE_TEST_PG "$platform" --gtest_filter=NoSuchSuite.NoSuchTest
check 77 "a window test off X" -u SELVAGE_TEST_PG -u CI QT_QPA_PLATFORM=offscreen "$wm" --gtest_filter='MessageBoxes.*'
check 1 "a window test off X in CI" -u SELVAGE_TEST_PG CI=true QT_QPA_PLATFORM=offscreen "$wm" --gtest_filter='MessageBoxes.*'
[ $failed -eq 0 ] && echo "what did not run is told apart: passed"
exit $failed
