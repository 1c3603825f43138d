#!/usr/bin/env bash
# run_paths.sh SELVAGE GENDATA RUN_SH: ./run.sh called from another folder
# takes the paths given to it (--backup, --copy-database to a file, --config,
# each as "--option PATH" or "--option=PATH") from the folder it was called
# in, as the user meant them, not from the checkout it runs the program in;
# what the build says is shown only when it fails. The run.sh under test is
# the checkout's own, unchanged, in a checkout of its own whose build is the
# program already built: the packages are there and cmake and ninja are
# stubs, so the test builds nothing.
set -uo pipefail
selvage=$(realpath "$1")
gendata=$2
run_sh=$3
failed=0
fail() { echo "FAILED: $*"; failed=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checkout=$work/checkout
mkdir -p "$checkout/tools" "$checkout/build/src/app" "$work/stubs"
cp "$run_sh" "$checkout/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$checkout/tools/install-deps.sh"
# They say what a build says; ninja fails when STUB_BUILD_FAILS is set.
for tool in cmake ninja; do
  printf '#!/bin/sh\necho "%s: Entering directory build"\necho "[1/1] Linking CXX executable selvage" >&2\n' "$tool" >"$work/stubs/$tool"
done
printf '[ -z "$STUB_BUILD_FAILS" ] || { echo "FAILED: ninja stub" >&2; exit 3; }\n' >>"$work/stubs/ninja"
chmod +x "$checkout/run.sh" "$checkout/tools/install-deps.sh" "$work/stubs"/*
ln -s "$selvage" "$checkout/build/src/app/selvage"

home=$work/home
mkdir -p "$home/data/selvage"
"$gendata" --scale 0.002 "$home/data/selvage/selvage.db" >/dev/null 2>&1 || fail "no business to back up"
caller=$work/elsewhere
mkdir -p "$caller/conf"
printf 'Selvage\nDatabase\n"Driver=SQLite;Database=%s;"\n' "$home/data/selvage/selvage.db" >"$caller/conf/config.txt"

# ./run.sh ARGS..., called in $caller by a user with no configuration of
# their own.
run() {
  (cd "$caller" && env -i PATH="$work/stubs:/usr/bin:/bin" HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" ${STUB_BUILD_FAILS:+STUB_BUILD_FAILS=1} \
    "$checkout/run.sh" "$@")
}

# The arguments, and the file they must have written (from the caller's folder).
while IFS='|' read -r arguments written; do
  read -ra args <<<"$arguments"
  out=$(run "${args[@]}" 2>&1) || { fail "./run.sh $arguments failed: $out"; continue; }
  case $written in /*) ;; *) written=$caller/$written ;; esac
  [ -s "$written" ] || fail "./run.sh $arguments wrote no $written: $out"
done <<CASES
--backup rel.db|rel.db
--backup=sub/equals.db|sub/equals.db
--config conf/config.txt --backup configured.db|configured.db
--config=conf/config.txt --copy-database copied.db|copied.db
--copy-database=conf/copied.db|conf/copied.db
--backup $work/absolute.db|$work/absolute.db
CASES
# What the build says stays out of the program's output when it succeeds
# (cron mails whatever a command prints), and is shown when it fails, the
# program not run.
out=$(run --backup quiet.db 2>&1) || fail "./run.sh --backup quiet.db failed: $out"
[ -z "$out" ] || fail "./run.sh --backup printed: $out"
out=$(run --version 2>&1) || fail "./run.sh --version failed: $out"
[[ $out =~ ^selvage\ [0-9]+\.[0-9.]+$ ]] || fail "./run.sh --version printed: $out"
out=$(STUB_BUILD_FAILS=1 run --backup unbuilt.db 2>&1)
rc=$?
[ $rc -eq 3 ] || fail "./run.sh with a failing build exited $rc, not the build's 3"
[[ $out == *"FAILED: ninja stub"* && $out == *"[1/1] Linking"* ]] || fail "a failing build did not show what it said: $out"
[ ! -e "$caller/unbuilt.db" ] || fail "the program ran after a failing build"

# Nothing went into the checkout the program ran in.
left=$(cd "$checkout" && find . -name '*.db' | sort)
[ -z "$left" ] || fail "files written into the checkout instead: $left"

[ $failed -eq 0 ] && echo "./run.sh's paths from the caller's folder: passed"
exit $failed
