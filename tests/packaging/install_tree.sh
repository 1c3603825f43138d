#!/usr/bin/env bash
# install_tree.sh BUILD_DIR FIRST_WINDOWS: `cmake --install` puts exactly the
# programs and the files a Debian desktop program has where Debian keeps
# them (manual pages, copyright, changelog, the user's part of the README),
# and nothing of the build (no data generator, tests or libraries); the
# installed program runs from there, looks for no config.txt beside itself,
# and a missing database driver is named by its package.
set -euo pipefail
build=$1
first_windows=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
expected="bin/selvage
bin/selvage-scan-recorder
share/applications/selvage.desktop
share/doc/selvage/README.md.gz
share/doc/selvage/changelog.gz
share/doc/selvage/copyright
share/icons/hicolor/128x128/apps/selvage.png
share/icons/hicolor/16x16/apps/selvage.png
share/icons/hicolor/22x22/apps/selvage.png
share/icons/hicolor/24x24/apps/selvage.png
share/icons/hicolor/256x256/apps/selvage.png
share/icons/hicolor/32x32/apps/selvage.png
share/icons/hicolor/48x48/apps/selvage.png
share/icons/hicolor/64x64/apps/selvage.png
share/icons/hicolor/scalable/apps/selvage.svg
share/man/man1/selvage-scan-recorder.1.gz
share/man/man1/selvage.1.gz
share/metainfo/org.example.selvage.metainfo.xml"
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

# The manual pages: dated, and without a complaint from groff, which is how
# Debian's checks read them.
if ! command -v groff >/dev/null; then
  echo "FAILED: groff is not installed: install the Debian package groff-base (tools/install-deps.sh --tests does)."
  exit 1
fi
for page in "$prefix"/share/man/man1/*.1.gz; do
  gzip -t "$page"
  zcat "$page" | grep -Eq '^\.TH [^ ]+ 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" "selvage [0-9.]+"' ||
    { echo "FAILED: ${page##*/} has no date or version: $(zcat "$page" | grep '^\.TH')"; exit 1; }
  said=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 -k 2>&1)
  [ -z "$said" ] || { echo "FAILED: groff on ${page##*/}: $said"; exit 1; }
done

# The documentation folder: a machine-readable copyright file, the changelog
# and the README's part for the people who run the program, without the
# sections about the source tree.
doc=$prefix/share/doc/selvage
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "FAILED: the copyright file is not in the machine-readable format"; exit 1; }
zcat "$doc/changelog.gz" | head -n 1 | grep -q '^selvage (' || { echo "FAILED: changelog.gz is no Debian changelog"; exit 1; }
headings=$(zcat "$doc/README.md.gz" | grep '^## ')
for kept in "## Starting the program" "## First steps" "## Where the program keeps its files" "## Limits"; do
  grep -qxF "$kept" <<<"$headings" || { echo "FAILED: the README in the package lacks \"$kept\""; exit 1; }
done
for dropped in "## Start" "## Installing" "## Checking on a clean machine" "## Layout"; do
  if grep -qxF "$dropped" <<<"$headings"; then
    echo "FAILED: the README in the package holds \"$dropped\", which is about the source tree"
    exit 1
  fi
done

env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/selvage" --version

# Installed, it reads no config.txt beside itself: one there naming a folder
# that does not exist would stop the start. A fresh user starts on the
# embedded default database instead.
printf 'x\nDatabase\n"Driver=SQLite;Database=/nonexistent/folder/selvage.db;"\n' >"$prefix/bin/config.txt"
home=$prefix/home
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$home" \
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
  bash "$first_windows" --timeout 60 "$prefix/bin/selvage" >/dev/null ||
  { echo "FAILED: the installed program did not start on the default database beside a config.txt"; exit 1; }
[ -s "$home/data/selvage/selvage.db" ] || { echo "FAILED: no default database in \$XDG_DATA_HOME/selvage"; exit 1; }
rm "$prefix/bin/config.txt"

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
