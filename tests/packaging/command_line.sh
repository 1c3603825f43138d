#!/usr/bin/env bash
# command_line.sh SELVAGE FIRST_WINDOWS: the program's command line and first
# start, as a process: --help and --version need no display, arguments that
# cannot be used are named (exit 2) before the display is asked for, a start
# without a graphical session says so in one line, and an offscreen start on
# a new SQLite file reaches the First Administrator window. A display that
# cannot be opened is said in one line too.
set -uo pipefail
selvage=$1
first_windows=$2
failed=0
fail() { echo "FAILED: $*"; failed=1; }
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

out=$("${nodisplay[@]}" "$selvage" --version 2>&1) || fail "--version exited $?"
[[ $out =~ ^selvage\ [0-9]+\.[0-9]+ ]] || fail "--version printed: $out"

out=$("${nodisplay[@]}" "$selvage" --help 2>&1) || fail "--help exited $?"
[[ $out == *"--config <PATH>"* && $out == *"--version"* ]] || fail "--help printed: $out"

# Arguments, checked before anything else: "ARGUMENTS|exit status|what the
# one line it prints holds". Qt's own options pass the check.
while IFS='|' read -r arguments status said; do
  read -ra argv <<<"$arguments"
  out=$("${nodisplay[@]}" "$selvage" "${argv[@]}" 2>&1)
  rc=$?
  [ $rc -eq "$status" ] || fail "selvage $arguments exited $rc, not $status"
  [ "$(wc -l <<<"$out")" -eq 1 ] && [[ $out == *"$said"* ]] || fail "selvage $arguments printed: $out"
done <<'CASES'
--bogus|2|Unknown option 'bogus'.
--config|2|Missing value after '--config'.
--config /tmp/c.txt --bogus=1|2|Unknown option 'bogus'.
--version=3|2|Unexpected value after '--version'.
stray|2|Unexpected argument 'stray'.
--verbose|2|--verbose goes with --backup or --copy-database.
-platform offscreen -style=fusion --version|0|selvage
--platform offscreen -reverse --version|0|selvage
CASES

out=$("${nodisplay[@]}" "$selvage" 2>&1)
rc=$?
[ $rc -eq 2 ] || fail "without a display it exited $rc, not 2"
[ "$(wc -l <<<"$out")" -eq 1 ] && [[ $out == *"needs a graphical session"* ]] ||
  fail "without a display it printed: $out"

# A display that does not answer, or a platform Qt does not have, is named
# in one line with the same status, not Qt's abort: "ENVIRONMENT|what the
# line holds". No X server listens on display 1999.
while IFS='|' read -r environment said; do
  read -ra set <<<"$environment"
  out=$("${nodisplay[@]}" "${set[@]}" "$selvage" 2>&1)
  rc=$?
  [ $rc -eq 2 ] || fail "with $environment it exited $rc, not 2"
  [ "$(wc -l <<<"$out")" -eq 1 ] && [[ $out == *"$said"* ]] || fail "with $environment it printed: $out"
done <<'CASES'
DISPLAY=:1999|cannot open the display ":1999"
QT_QPA_PLATFORM=bogus|cannot start Qt's platform "bogus"
WAYLAND_DISPLAY=wayland-1999|cannot open the Wayland display "wayland-1999"
CASES

# A fresh user: no configuration, so the embedded default database is made.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
shown=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$home" \
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
  bash "$first_windows" --timeout 60 "$selvage") || fail "the offscreen start showed no window"
echo "$shown"
[[ $shown == *frmFirstAdministrator* ]] || fail "a new database did not ask for its first administrator"
[ -s "$home/data/selvage/selvage.db" ] || fail "no database in \$XDG_DATA_HOME/selvage"

[ $failed -eq 0 ] && echo "command line and first start: passed"
exit $failed
