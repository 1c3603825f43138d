#!/usr/bin/env bash
# Installs what is needed, builds, and starts selvage on its embedded SQLite
# database (or on the configuration given with --config PATH).
#
# ./run.sh --demo starts it on a sample business of its own instead: on first
# use a separate SQLite database ($XDG_DATA_HOME/selvage/demo/) is filled with
# tools/gendata (a few hundred customers and items, three years of trading,
# the administrator "demo" with the password "demo"); the program then starts
# on it through a configuration file beside it.
set -euo pipefail
cd "$(dirname "$0")"
demo=false
args=()
for arg in "$@"; do
  if [ "$arg" = "--demo" ]; then demo=true; else args+=("$arg"); fi
done
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! $demo; then
  cmake --build build --target selvage
  exec ./build/src/app/selvage "${args[@]}"
fi

cmake --build build --target selvage selvage-gendata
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
