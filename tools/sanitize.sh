#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-sanitize/, beside the ordinary build) and runs it on SQLite, and
# on PostgreSQL too when SELVAGE_TEST_PG names a server
# (tools/pg-test-server.sh start DIR prints one). Any report fails the run.
#   SELVAGE_JOBS=4 tools/sanitize.sh     limits the build and test jobs
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh --tests
jobs=${SELVAGE_JOBS:-$(nproc)}
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DSELVAGE_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pg=${SELVAGE_TEST_PG:-}
unset SELVAGE_TEST_PG
echo "== Sanitized tests on SQLite"
(cd build-sanitize && ctest -j "$jobs" --output-on-failure --no-tests=error)
if [ -n "$pg" ]; then
  echo "== Sanitized tests on PostgreSQL"
  (cd build-sanitize && SELVAGE_TEST_PG=$pg ctest -j "$jobs" --output-on-failure --no-tests=error)
fi
echo "== The sanitizers reported nothing"
