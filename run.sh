#!/usr/bin/env bash
# Installs what is needed, builds, and starts selvage on its embedded SQLite
# database (or on the configuration given with --config PATH, a relative
# PATH taken from the folder it is called from).
#
# ./run.sh --demo starts it on a sample business of its own instead: on first
# use a separate SQLite database ($XDG_DATA_HOME/selvage/demo/) is filled with
# tools/gendata (a few hundred customers and items, three years of trading,
# the administrator "demo" with the password "demo"); the program then starts
# on it through a configuration file beside it.
#
# A second start does no more than it must: one question to dpkg, the build
# configured only when it never was (or differently), ninja building only
# what changed.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
demo=false
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --demo) demo=true ;;
    --config=?*) set -- --config "${1#--config=}" "${@:2}"; continue ;;
    --config)
      if [ $# -ge 2 ]; then
        path=$2
        shift
        case $path in /*) ;; *) path=$caller/$path ;; esac
        args+=(--config "$path")
      else
        args+=("$1") # the program says that a value is missing
      fi
      ;;
    *) args+=("$1") ;;
  esac
  shift
done
./tools/install-deps.sh
# The build reconfigures by itself when a CMakeLists.txt changed; a new
# configure is needed only for a build folder that has none, or another
# generator or build type.
build_type=RelWithDebInfo
cache=build/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  rm -rf "$cache" build/CMakeFiles # cmake keeps a folder's first generator
fi
if [ ! -f "$cache" ] || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$build_type" "$cache"; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$build_type >/dev/null
fi
targets=(selvage selvage-scan-recorder)
if $demo; then targets+=(selvage-gendata); fi
# Ninja itself, not through cmake --build: the same build, one process less.
ninja -C build "${targets[@]}"
if ! $demo; then
  exec ./build/src/app/selvage "${args[@]}"
fi

folder="${XDG_DATA_HOME:-$HOME/.local/share}/selvage/demo"
mkdir -p "$folder"
if [ ! -f "$folder/filled" ]; then
  echo "Filling the sample business (first use only)..." >&2
  rm -f "$folder"/selvage.db*
  ./build/tools/selvage-gendata --scale 0.1 --sign-in demo:demo "$folder/selvage.db" >/dev/null
  touch "$folder/filled"
fi
printf 'Selvage\nDatabase\n"Driver=SQLite;Database=%s;"\n' "$folder/selvage.db" >"$folder/config.txt"
exec ./build/src/app/selvage --config "$folder/config.txt" "${args[@]}"
