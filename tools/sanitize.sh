#!/usr/bin/env bash
# Builds the tests with sanitizers (in a folder of their own, beside the
# ordinary build) and runs them on SQLite, and on PostgreSQL too when
# SELVAGE_TEST_PG names a server (tools/pg-test-server.sh start DIR prints
# one). Any report fails the run.
#   tools/sanitize.sh            every test under AddressSanitizer and
#                                UndefinedBehaviorSanitizer (build-sanitize/)
#   tools/sanitize.sh --thread   the tests whose work crosses threads under
#                                ThreadSanitizer (build-tsan/): the reports and
#                                their PDF files, the count run apart, the
#                                database copy, the scanning and the file
#                                transfers, and races of ours made on purpose,
#                                which the checker must report
# CMAKE_BUILD_PARALLEL_LEVEL sizes the build, CTEST_PARALLEL_LEVEL the tests
# run at once, as for ./test.sh:
#   CMAKE_BUILD_PARALLEL_LEVEL=2 CTEST_PARALLEL_LEVEL=2 tools/sanitize.sh --thread
set -euo pipefail
cd "$(dirname "$0")/.."
mode=address
case "${1:-}" in
  "") ;;
  --thread) mode=thread ;;
  *)
    echo "usage: $0 [--thread]" >&2
    exit 2
    ;;
esac
./tools/install-deps.sh --tests
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
pg=${SELVAGE_TEST_PG:-}
unset SELVAGE_TEST_PG

if [ "$mode" = address ]; then
  sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DSELVAGE_BUILD_BENCH=OFF -DSELVAGE_TEST_TIMEOUT=2400 >/dev/null
  cmake --build build-sanitize

  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leaks that lie wholly outside our code (each is explained in the file).
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt"

  echo "== Sanitized tests on SQLite"
  (cd build-sanitize && ctest -j "$jobs" --output-on-failure --no-tests=error)
  if [ -n "$pg" ]; then
    echo "== Sanitized tests on PostgreSQL"
    (cd build-sanitize && SELVAGE_TEST_PG=$pg ctest -j "$jobs" --output-on-failure --no-tests=error)
  fi
  echo "== The sanitizers reported nothing"
  exit 0
fi

# Each test binary (one CTest entry) and the GoogleTest filter of its tests
# that run here.
selected=(
  "test_reports=*"
  "test_platform=ReportEngine.*:ReportViewer.*:TextMeasures.*:PrintService.*:GridCount.*:Transfers.*"
  "test_partner=ImportWindow.*:Window.*"
  "test_schema=Copy.*"
  "test_app=DatabaseCommand.*Copy*"
  "test_rolls=ScanRecorder*.*:RollCount*.*:TwoCounts*.*"
  "test_shipping=Scan*.*"
  "test_threads=*"
)
sanitizers="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DSELVAGE_BUILD_BENCH=OFF -DSELVAGE_TEST_TIMEOUT=2400 >/dev/null
cmake --build build-tsan --target "${selected[@]%%=*}"

# Qt is not built with ThreadSanitizer: the suppressions name the reports
# that lie wholly inside it (each is explained in the file).
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=7:suppressions=$PWD/tools/tsan-suppressions.txt"

# The binaries run side by side, `jobs` at a time, each with its filter; any
# that fails fails the run.
run_selected() {
  local entry running=0 failed=0
  for entry in "${selected[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    (cd build-tsan && GTEST_FILTER=${entry#*=} ctest -R "^${entry%%=*}\$" --output-on-failure --no-tests=error) &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return $failed
}
echo "== Tests under ThreadSanitizer on SQLite"
run_selected
if [ -n "$pg" ]; then
  echo "== Tests under ThreadSanitizer on PostgreSQL"
  SELVAGE_TEST_PG=$pg run_selected
fi
echo "== ThreadSanitizer reported nothing"
