#!/usr/bin/env bash
# install_tree.sh BUILD_DIR: `cmake --install` puts exactly the programs and
# the files a desktop program has where Debian keeps them, and nothing of
# the build (no data generator, tests or libraries); the installed program
# runs from there, and a missing database driver is named by its package.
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

# A machine without Qt's driver for the database (qt.conf beside the
# programs points Qt at an empty plugin folder): the message names the
# Debian package to install, not "Driver not loaded".
mkdir "$prefix/no-plugins"
printf '[Paths]\nPlugins = %s\n' "$prefix/no-plugins" >"$prefix/bin/qt.conf"
: >"$prefix/existing.db"
while IFS='|' read -r target package; do
  set +e
  said=$("$prefix/bin/selvage-scan-recorder" "$target" </dev/null 2>&1)
  rc=$?
  set -e
  [ $rc -eq 2 ] && [[ $said == *"install the package $package"* ]] ||
    { echo "FAILED: without its driver, $target answered $rc: $said"; exit 1; }
done <<CASES
Driver=PostgreSQL;Server=localhost;Database=selvage;UID=selvage;|libqt6sql6-psql
$prefix/existing.db|libqt6sql6-sqlite
CASES
rm "$prefix/bin/qt.conf"
echo "install tree: passed"
