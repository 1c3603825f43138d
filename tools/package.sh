#!/usr/bin/env bash
# Builds the Debian package of selvage (the programs, the desktop entry,
# icon, metadata, manual pages and documentation; dependencies from the
# libraries it links) and prints its path:
# build-package/selvage_<version>_<arch>.deb.
#   tools/package.sh
#   sudo apt-get install ./build-package/selvage_*.deb
# Two builds of one tree give the same bytes, in whatever folder the tree is.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh --package
# The date everything in the package carries: the latest entry of the
# changelog, as Debian's own builds take it, unless the caller gives one.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l packaging/changelog -STimestamp)}
export SOURCE_DATE_EPOCH
# Debian's build flags with all of its hardening (bind-now linking and the
# fortified functions among it). They map this folder to "." in file names
# and debug information (-ffile-prefix-map), so no build path is kept.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Without debug information: the package strips it anyway, and GCC's
# location lists are not the same bytes from one build to the next, which
# changed the build ID the stripped programs keep.
export DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DSELVAGE_BUILD_TESTS=OFF -DSELVAGE_BUILD_BENCH=OFF >/dev/null
cmake --build build-package
rm -f build-package/selvage_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/selvage_*.deb
