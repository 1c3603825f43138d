#!/usr/bin/env bash
# Installs what is needed, builds, and starts selvage on its embedded SQLite
# database (or on the configuration given with --config PATH).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target selvage
exec ./build/src/app/selvage "$@"
