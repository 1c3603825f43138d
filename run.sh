#!/usr/bin/env bash
# Installs what is needed, builds, and starts selvage on its embedded SQLite
# database (or on the configuration given with --config PATH; a relative
# PATH, and that of --backup or --copy-database, taken from the folder it is
# called from).
#
# ./run.sh --demo starts it on a sample business of its own instead: on first
# use a separate SQLite database ($XDG_DATA_HOME/selvage/demo/) is filled with
# tools/gendata (a few hundred customers and items, three years of trading up
# to today, the administrator "demo" with the password "demo"), and made
# afresh once it is more than 30 days old; the program then starts on it
# through a configuration file beside it, its roll labels written to
# labels.zpl there.
#
# A second start does no more than it must: one question to dpkg, the build
# configured only when it never was (or differently), ninja building only
# what changed.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
demo=false
args=()
# The program runs from the checkout: a relative path given to it is taken
# from the folder ./run.sh was called in, as the user meant it. A copy's
# target that is a connection text ("Driver=…;") is no path.
while [ $# -gt 0 ]; do
  case $1 in
    --demo) demo=true ;;
    --config=?* | --backup=?* | --copy-database=?*) set -- "${1%%=*}" "${1#*=}" "${@:2}"; continue ;;
    --config | --backup | --copy-database)
      if [ $# -ge 2 ]; then
        path=$2
        case $path in /* | *=*) ;; *) path=$caller/$path ;; esac
        args+=("$1" "$path")
        shift
      else
        args+=("$1") # the program says that a value is missing
      fi
      ;;
    *) args+=("$1") ;;
  esac
  shift
done
# What building and running need, and no more: the tests' servers and
# libraries are ./test.sh's.
./tools/install-deps.sh
# The build reconfigures by itself when a CMakeLists.txt changed; a new
# configure is needed only for a build folder that has none, or another
# generator, build type or choice of tests and benchmarks (which need
# packages only ./test.sh installs).
build_type=RelWithDebInfo
cache=build/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  rm -rf "$cache" build/CMakeFiles # cmake keeps a folder's first generator
fi
# What configuring and building say stays out of the program's output
# (./run.sh --version, a backup that cron mails when it prints anything):
# it is shown only when they fail. While it builds, a terminal shows how
# far it got on one line, which goes once the build is done.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed() {
  cat "$log" >&2
  exit "$1"
}
if [ ! -f "$cache" ] || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$build_type" "$cache" ||
  ! grep -qx 'SELVAGE_BUILD_TESTS:BOOL=OFF' "$cache" || ! grep -qx 'SELVAGE_BUILD_BENCH:BOOL=OFF' "$cache"; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$build_type \
    -DSELVAGE_BUILD_TESTS=OFF -DSELVAGE_BUILD_BENCH=OFF >"$log" 2>&1 || failed $?
fi
targets=(selvage selvage-scan-recorder)
if $demo; then targets+=(selvage-gendata); fi
# Ninja itself, not through cmake --build: the same build, one process less.
# As many jobs as CMAKE_BUILD_PARALLEL_LEVEL says, as cmake --build would
# run; without it, ninja's own choice (the processors, and two).
jobs=()
if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then jobs=(-j "$CMAKE_BUILD_PARALLEL_LEVEL"); fi
set +e
if [ -t 2 ]; then
  NINJA_STATUS='[%f/%t] ' ninja -C build "${jobs[@]}" "${targets[@]}" 2>&1 | tee "$log" | while IFS= read -r line; do
    case $line in "["*) printf '\r\033[KBuilding %s' "${line%%]*}]" >&2 ;; esac
  done
  built=${PIPESTATUS[0]}
  printf '\r\033[K' >&2
else
  ninja -C build "${jobs[@]}" "${targets[@]}" >"$log" 2>&1
  built=$?
fi
set -e
[ "$built" -eq 0 ] || failed "$built"
rm -f "$log"
trap - EXIT
if ! $demo; then
  exec ./build/src/app/selvage "${args[@]}"
fi

folder="${XDG_DATA_HOME:-$HOME/.local/share}/selvage/demo"
# Its database holds the sample's passwords: the folders made on the way are
# their owner's only, as the program makes its own data folder.
(umask 077 && mkdir -p "$folder")
# The sample trades up to the day it is made; once that is more than 30 days
# ago it is made afresh, the old one kept beside it under the day it was made.
today=$(date +%F)
made=
if [ -f "$folder/filled" ]; then
  made=$(cat "$folder/filled")
  [ -n "$made" ] || made=$(date -r "$folder/filled" +%F)
fi
if [ -z "$made" ] || [ $(( ($(date -d "$today" +%s) - $(date -d "$made" +%s)) / 86400 )) -gt 30 ]; then
  echo "Filling the sample business, trading up to $today..." >&2
  if [ -f "$folder/selvage.db" ]; then
    for f in "$folder"/selvage.db*; do mv "$f" "${f/selvage.db/selvage-${made:-old}.db}"; done
  fi
  rm -f "$folder"/selvage.db*
  ./build/tools/selvage-gendata --scale 0.1 --today "$today" --sign-in demo:demo "$folder/selvage.db" >/dev/null
  echo "$today" >"$folder/filled"
fi
# Roll labels of the sample go to a file beside it: no label printer needed.
printf 'Selvage\nDatabase\n"Driver=SQLite;Database=%s;"\nLabel Printer\n"file:%s"\n' \
  "$folder/selvage.db" "$folder/labels.zpl" >"$folder/config.txt"
exec ./build/src/app/selvage --config "$folder/config.txt" "${args[@]}"
