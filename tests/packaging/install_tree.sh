#!/usr/bin/env bash
# install_tree.sh BUILD_DIR: `cmake --install` puts exactly the programs and
# the files a desktop program has where Debian keeps them, and nothing of
# the build (no data generator, tests or libraries); the installed program
# runs from there.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
expected="bin/selvage
bin/selvage-scan-recorder
share/applications/selvage.desktop
share/icons/hicolor/128x128/apps/selvage.png
share/icons/hicolor/16x16/apps/selvage.png
share/icons/hicolor/22x22/apps/selvage.png
share/icons/hicolor/24x24/apps/selvage.png
share/icons/hicolor/256x256/apps/selvage.png
share/icons/hicolor/32x32/apps/selvage.png
share/icons/hicolor/48x48/apps/selvage.png
share/icons/hicolor/64x64/apps/selvage.png
share/icons/hicolor/scalable/apps/selvage.svg
share/man/man1/selvage.1.gz
share/metainfo/invalid.selvage.selvage.metainfo.xml"
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$(LC_ALL=C sort <<<"$expected")" ]; then
  echo "FAILED: installed files differ from the expected ones (< installed, > expected):"
  diff <(echo "$installed") <(LC_ALL=C sort <<<"$expected") || true
  exit 1
fi
# Each rendered icon has its size.
for png in "$prefix"/share/icons/hicolor/*x*/apps/selvage.png; do
  size=${png#"$prefix"/share/icons/hicolor/}
  size=${size%%x*}
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || { echo "FAILED: $png is ${w}x$h"; exit 1; }
done
gzip -t "$prefix/share/man/man1/selvage.1.gz"
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/selvage" --version
echo "install tree: passed"
