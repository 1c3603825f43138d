#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on SQLite and on a
# throw-away PostgreSQL server of its own.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh --tests
# Tests build unoptimised and without debug information: it halves a clean
# build on a two-core machine, and nothing the tests measure depends on it.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null
cmake --build build-test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

unset SELVAGE_TEST_PG
echo "== Tests on SQLite"
(cd build-test && ctest -j "$jobs" --output-on-failure --no-tests=error)

echo "== Tests on PostgreSQL"
pgdir=$(mktemp -d /tmp/selvage-pg.XXXXXX)
trap './tools/pg-test-server.sh stop "$pgdir"' EXIT
SELVAGE_TEST_PG=$(./tools/pg-test-server.sh start "$pgdir")
export SELVAGE_TEST_PG
(cd build-test && ctest -j "$jobs" --output-on-failure --no-tests=error)
echo "== All tests passed on SQLite and PostgreSQL (${SECONDS}s in all)"
