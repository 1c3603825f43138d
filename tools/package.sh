#!/usr/bin/env bash
# Builds the Debian package of selvage (the programs, the desktop entry,
# icon, metadata and manual page; dependencies from the libraries it links)
# and prints its path: build-package/selvage_<version>_<arch>.deb.
#   tools/package.sh
#   sudo apt-get install ./build-package/selvage_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh --package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSELVAGE_BUILD_TESTS=OFF -DSELVAGE_BUILD_BENCH=OFF >/dev/null
cmake --build build-package
rm -f build-package/selvage_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/selvage_*.deb
