#!/usr/bin/env bash
# pg_test_server.sh SCRIPT: tools/pg-test-server.sh, as the suite's user
# runs it. A start that fails says why and leaves no server running: here
# pg_ctl gives up waiting at once (PGCTLTIMEOUT=0), each time leaving a
# server still starting, which the script must end before it tries again
# and before it gives up.
set -uo pipefail
script=$1
failed=0
fail() { echo "FAILED: $*"; failed=1; }
work=$(mktemp -d)
chmod 755 "$work" # run as root, the cluster is the postgres user's
dir=$work/cluster
trap 'bash "$script" stop "$dir"; rm -rf "$work"' EXIT
# The servers of this cluster: the processes given its folder (-D DIR/data).
servers() {
  local f args
  for f in /proc/[0-9]*/cmdline; do
    mapfile -d '' args 2>/dev/null <"$f" || continue
    [[ " ${args[*]} " == *" -D $dir/data "* ]] && echo "${f//[^0-9]/}"
  done
}

if out=$(PGCTLTIMEOUT=0 bash "$script" start "$dir" 2>&1); then
  fail "a start pg_ctl gave up on printed a connection: $out"
fi
[[ $out == *"The test PostgreSQL server did not start"* ]] || fail "the failed start did not say so: $out"
left=$(servers)
[ -z "$left" ] || fail "the failed start left servers running: $left"

[ $failed -eq 0 ] && echo "tools/pg-test-server.sh: passed"
exit $failed
