#!/usr/bin/env bash
# cups_test_server.sh SCRIPT: tools/cups-test-server.sh, as the suite's user
# runs it (root, or the ordinary user of the README). A start that fails
# after the scheduler began (a scheduler that runs but cannot listen, its
# socket's path longer than a socket address holds; a queue lpadmin refuses)
# says why, with the scheduler's or lpadmin's own words, and leaves no
# scheduler running (as root that scheduler idles, as a user it ends). A scheduler that serves takes a job on its default
# queue and refuses one on the closed queue, whoever started it.
set -uo pipefail
script=$1
failed=0
fail() { echo "FAILED: $*"; failed=1; }
work=$(mktemp -d)
finish() {
  for d in "$work"/*/; do [ -e "$d/pid" ] && bash "$script" stop "$d"; done
  rm -rf "$work"
}
trap finish EXIT

# An lpadmin that refuses every queue, as lpadmin refused cups-pdf's to a
# scheduler not run by root.
mkdir "$work/refusing"
printf '#!/bin/sh\necho "lpadmin: Bad device-uri scheme \\"cups-pdf\\"." >&2\nexit 1\n' >"$work/refusing/lpadmin"
chmod +x "$work/refusing/lpadmin"

failures=(
  "$work/$(printf 'x%.0s' $(seq 1 110))|$PATH|cupsd|No listener sockets present"
  "$work/refused|$work/refusing:$PATH|lpadmin could not add the queue Office|Bad device-uri scheme"
)
for failure in "${failures[@]}"; do
  IFS='|' read -r dir path reason words <<<"$failure"
  if out=$(PATH=$path bash "$script" start "$dir" 2>&1); then
    fail "a start that should fail started: $out"
  fi
  [[ $out == *"did not start: $reason"* ]] || fail "the failed start did not say \"$reason\": $out"
  [[ $out == *"$words"* ]] || fail "the failed start did not give the words \"$words\": $out"
  pid=$(cat "$dir/pid" 2>/dev/null)
  if [ -z "$pid" ]; then
    fail "no scheduler was started in $dir"
  elif kill -0 "$pid" 2>/dev/null; then
    fail "the failed start ($reason) left its scheduler ($pid) running"
  fi
done

served=$work/served
if socket=$(bash "$script" start "$served" 2>&1); then
  printf 'label\n' >"$work/job"
  CUPS_SERVER=$socket lp -t "Roll label" "$work/job" >/dev/null 2>&1 || fail "the default queue refused a job"
  CUPS_SERVER=$socket lp -d Closed "$work/job" >/dev/null 2>&1 && fail "the closed queue took a job"
  pid=$(cat "$served/pid")
  bash "$script" stop "$served"
  ! kill -0 "$pid" 2>/dev/null || fail "stop left the scheduler running"
  [ ! -e "$served" ] || fail "stop left its folder"
else
  fail "the server did not start: $socket"
fi

[ $failed -eq 0 ] && echo "tools/cups-test-server.sh: passed"
exit $failed
