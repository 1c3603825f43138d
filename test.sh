#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on SQLite and on a
# throw-away PostgreSQL server of its own. CMAKE_BUILD_PARALLEL_LEVEL sizes
# the build (ninja's own choice without it: the processors, and two), and
# CTEST_PARALLEL_LEVEL the tests run at once (the processors without it).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh --tests
# Tests build unoptimised and without debug information: it halves a clean
# build on a two-core machine, and nothing the tests measure depends on it.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null
cmake --build build-test
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

# Both halves run whatever the first one found, and both are reported before
# the command fails: a fault on SQLite must not hide the PostgreSQL results.
unset SELVAGE_TEST_PG
echo "== Tests on SQLite"
sqlite=passed
(cd build-test && ctest -j "$jobs" --output-on-failure --no-tests=error) || sqlite=FAILED

echo "== Tests on PostgreSQL"
pgdir=$(mktemp -d /tmp/selvage-pg.XXXXXX)
trap './tools/pg-test-server.sh stop "$pgdir"' EXIT
postgresql=passed
if SELVAGE_TEST_PG=$(./tools/pg-test-server.sh start "$pgdir"); then
  export SELVAGE_TEST_PG
  (cd build-test && ctest -j "$jobs" --output-on-failure --no-tests=error) || postgresql=FAILED
else
  postgresql="FAILED (the test server did not start)"
fi
echo "== Tests on SQLite: $sqlite; on PostgreSQL: $postgresql (${SECONDS}s in all)"
[ "$sqlite" = passed ] && [ "$postgresql" = passed ]
