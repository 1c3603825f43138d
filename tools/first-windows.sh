#!/usr/bin/env bash
# Starts a command that starts selvage (the program, ./run.sh, an installed
# copy), waits until the program's first windows are on the screen, prints
# the line that names them ("selvage.start: shown after N ms: frmLogin"),
# and stops it.
#   tools/first-windows.sh [--timeout SECONDS] COMMAND [ARG ...]
# It answers 0 when the windows showed, 1 when the program ended or the time
# ran out first (what it printed is shown). Under a display, or offscreen:
#   QT_QPA_PLATFORM=offscreen tools/first-windows.sh build/src/app/selvage
set -euo pipefail
timeout=60
if [ "${1:-}" = "--timeout" ]; then
  timeout=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--timeout SECONDS] COMMAND [ARG ...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/selvage-start.XXXXXX")
pid=
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
mkfifo "$work/err"
# The program says when its windows showed through its logging category.
QT_LOGGING_RULES="selvage.start.info=true${QT_LOGGING_RULES:+;$QT_LOGGING_RULES}" \
  "$@" </dev/null >"$work/out" 2>"$work/err" &
pid=$!
deadline=$((SECONDS + timeout))
while [ "$SECONDS" -lt "$deadline" ] && IFS= read -r -t $((deadline - SECONDS + 1)) line; do
  case $line in
    "selvage.start: shown"*)
      echo "$line"
      exit 0
      ;;
  esac
  printf '%s\n' "$line" >>"$work/said"
done <"$work/err"
echo "selvage showed no window within ${timeout}s; it said:" >&2
cat "$work/out" "$work/said" 2>/dev/null >&2 || true
exit 1
