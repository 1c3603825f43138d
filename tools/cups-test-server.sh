#!/usr/bin/env bash
# A throw-away CUPS print server for the test suite, listening only on a
# socket in its own folder, so it needs no system service and disturbs
# neither the computer's print server nor the tests running beside it.
#   tools/cups-test-server.sh start DIR   prints the CUPS_SERVER value
#   tools/cups-test-server.sh default DIR QUEUE   makes QUEUE the default
#   tools/cups-test-server.sh stop DIR
# Its two queues, "Office" (the default), which takes jobs, and "Closed",
# which refuses them ("Out of paper"), print nothing: each hands what it
# takes to /dev/null, which the scheduler writes itself, so the server
# serves whoever starts it, root or not (a backend program such as cups-pdf
# runs only for a scheduler started as root). It keeps the files of the
# jobs it took in DIR/spool (d<job>-001), so a test can read what it was
# sent. A start that fails says why and leaves no scheduler running.
set -euo pipefail
cmd=${1:?start, default or stop}
dir=${2:?server folder}
# lpadmin and cupsreject are in /usr/sbin, which an ordinary user's PATH lacks.
PATH=$PATH:/usr/sbin
need() {
  if [ ! -e "$1" ]; then
    echo "$1 is missing: install the Debian package $2 (tools/install-deps.sh --tests)." >&2
    exit 1
  fi
}
# Ends the scheduler of DIR, if one runs, and waits until it has.
halt() {
  local pid
  [ -f "$1/pid" ] || return 0
  pid=$(cat "$1/pid")
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}
case "$cmd" in
start)
  need /usr/sbin/cupsd cups-daemon
  need /usr/bin/lpstat cups-client
  need /usr/sbin/lpadmin cups-client
  need /usr/sbin/cupsreject cups-client
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  mkdir -p "$dir"/{conf,spool,cache,state,tmp,log}
  # The filters run as the server's own user and write their temporary files here.
  chmod 1777 "$dir/tmp"
  if [ "$(id -u)" -eq 0 ]; then
    user=lp group=lp system=root
  else
    user=$(id -un) group=$(id -gn) system=$(id -gn)
  fi
  # The list of its queues it keeps for LPD clients goes in its folder too,
  # not over the computer's own (/run/cups/printcap).
  cat >"$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
User $user
Group $group
SystemGroup $system
EOF
  cat >"$dir/conf/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
  /usr/sbin/cupsd -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" -f >"$dir/log/stdout" 2>&1 &
  started=$!
  echo "$started" >"$dir/pid"
  export CUPS_SERVER=$dir/cups.sock
  # A start that fails says why and stops the server it began.
  fail() {
    {
      echo "The test CUPS server in $dir did not start: $1"
      cat "$dir/log/stdout" 2>/dev/null || true
      # The scheduler's errors (E) and reasons to end (X), not its chatter.
      grep -E '^[EX] ' "$dir/log/error_log" 2>/dev/null || true
    } >&2
    halt "$dir"
    exit 1
  }
  # lpstat -r exits 0 whether or not a scheduler answers: its words tell.
  # A scheduler that runs but cannot serve (it cannot listen on its socket)
  # logs why with an X and never answers.
  answers() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
  for _ in $(seq 1 300); do
    answers && break
    kill -0 "$started" 2>/dev/null || fail "cupsd ended"
    ! grep -q '^X ' "$dir/log/error_log" 2>/dev/null || fail "cupsd cannot serve"
    sleep 0.1
  done
  answers || fail "the scheduler did not answer within 30 s"
  for queue in Office Closed; do
    said=$(lpadmin -p "$queue" -E -v file:///dev/null 2>&1) || fail "lpadmin could not add the queue $queue: $said"
  done
  said=$(lpadmin -d Office 2>&1) || fail "lpadmin could not make Office the default: $said"
  said=$(cupsreject -r "Out of paper" Closed 2>&1) || fail "cupsreject refused the queue Closed: $said"
  echo "$CUPS_SERVER"
  ;;
default)
  dir=$(cd "$dir" && pwd)
  CUPS_SERVER=$dir/cups.sock lpadmin -d "${3:?queue}"
  ;;
stop)
  [ -d "$dir" ] || exit 0
  dir=$(cd "$dir" && pwd)
  halt "$dir"
  rm -rf "$dir"
  ;;
esac
