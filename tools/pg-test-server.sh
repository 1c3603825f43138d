#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster on loopback for the test suite.
#   tools/pg-test-server.sh start DIR   prints the SELVAGE_TEST_PG connection text
#   tools/pg-test-server.sh start DIR ssl  the same, serving SSL too: its
#                                       certificate for 127.0.0.1 and localhost
#                                       is signed by an authority made for it,
#                                       whose certificate is DIR/root.crt
#   tools/pg-test-server.sh stop DIR
#   tools/pg-test-server.sh halt DIR    stops the server, keeping the cluster
#   tools/pg-test-server.sh resume DIR  starts it again on the same port
#   tools/pg-test-server.sh authority DIR  makes another authority, DIR/root.crt
#                                       (for a client that trusts the wrong one)
# (halt and resume let a test see the server go away and come back).
# Run as root, the cluster belongs to the postgres system user (PostgreSQL
# refuses to run as root); otherwise to the caller.
set -euo pipefail
cmd=${1:?start, stop, halt or resume}
dir=${2:?cluster folder}
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
# A loopback port nothing listens on (bash's /dev/tcp: no other tool needed),
# below the range the system hands out to outgoing connections: a port in
# that range may be held by a client socket of a test running beside this
# one, which no probe sees listening, and the server could not bind it.
free_port() {
  local low=32768 port
  if [ -r /proc/sys/net/ipv4/ip_local_port_range ]; then
    read -r low _ </proc/sys/net/ipv4/ip_local_port_range
  fi
  [ "$low" -gt 12000 ] || low=32768
  for _ in $(seq 1 50); do
    port=$((10000 + RANDOM % (low - 10000)))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  echo "no free loopback port found" >&2
  return 1
}
# Runs the cluster's server on the port it was made with; false when it
# does not start (its log says why).
run_server() {
  local dir=$1 port
  port=$(cat "$dir/port")
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o \
    "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null
}
# A certificate authority of the test's own in DIR: root.key and root.crt.
make_authority() {
  if ! command -v openssl >/dev/null; then
    echo "openssl is missing (Debian package openssl)" >&2
    exit 1
  fi
  openssl req -x509 -new -noenc -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -days 2 \
    -subj "/CN=selvage test authority $RANDOM" -keyout "$1/root.key" -out "$1/root.crt" 2>/dev/null
}
# The server's certificate, signed by the cluster's own authority, with the
# names a client checks under verify-full; the server reads it from its data
# folder, its key readable by the server's user only.
make_server_certificate() {
  local dir=$1 data=$1/data
  make_authority "$dir"
  printf 'subjectAltName = IP:127.0.0.1, DNS:localhost\n' >"$dir/server.ext"
  openssl req -new -noenc -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -subj "/CN=127.0.0.1" \
    -keyout "$dir/server.key" -out "$dir/server.csr" 2>/dev/null
  openssl x509 -req -in "$dir/server.csr" -CA "$dir/root.crt" -CAkey "$dir/root.key" -CAcreateserial \
    -days 2 -extfile "$dir/server.ext" -out "$dir/server.crt" 2>/dev/null
  install -m 600 "$dir/server.key" "$dir/server.crt" "$data/"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$data/server.key" "$data/server.crt"; fi
  echo "ssl = on" >>"$data/postgresql.conf"
}
# Ends the cluster's server if one runs: also one that pg_ctl gave up
# waiting for, which may still be starting and not yet have written the
# file pg_ctl finds it by (a server that ended by itself never writes it:
# that costs the wait, on a start that failed anyway). It waits for the
# server to be gone, however short a wait the caller gave pg_ctl for its
# start (PGCTLTIMEOUT applies to a stop as well).
halt_server() {
  local pidfile=$1/data/postmaster.pid
  for _ in $(seq 1 50); do
    [ -e "$pidfile" ] && break
    sleep 0.1
  done
  as_owner env PGCTLTIMEOUT=60 "$bin/pg_ctl" -D "$1/data" -m immediate stop >/dev/null 2>&1 || true
}
server_failed() {
  echo "The test PostgreSQL server did not start:" >&2
  cat "$1/server.log" >&2 || true
  halt_server "$1"
  exit 1
}
case "$cmd" in
start)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  # The server's own user may not be allowed into the caller's folder.
  cd "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -A trust -U selvage -E UTF8 --locale=C.UTF-8 >/dev/null
  if [ "${3:-}" = ssl ]; then make_server_certificate "$dir"; fi
  # Another listener may still take the port between the probe and the
  # server's bind: then another port.
  for attempt in 1 2 3; do
    port=$(free_port)
    echo "$port" >"$dir/port"
    if run_server "$dir"; then break; fi
    [ "$attempt" -lt 3 ] || server_failed "$dir"
    halt_server "$dir"
  done
  # A start that fails from here on says so and ends the server it began.
  trap 'echo "The test PostgreSQL server in $dir did not start: $BASH_COMMAND exited with status $?" >&2; halt_server "$dir"' ERR
  as_owner "$bin/createdb" -h 127.0.0.1 -p "$port" -U selvage selvage_test
  as_owner "$bin/psql" -q -h 127.0.0.1 -p "$port" -U selvage -d selvage_test -c 'CREATE EXTENSION IF NOT EXISTS citext SCHEMA public' >/dev/null
  trap - ERR
  echo "Driver=PostgreSQL;Server=127.0.0.1;Port=$port;Database=selvage_test;UID=selvage;"
  ;;
halt)
  dir=$(cd "$dir" && pwd)
  cd /
  as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  ;;
resume)
  dir=$(cd "$dir" && pwd)
  cd "$dir"
  run_server "$dir" || server_failed "$dir"
  ;;
authority)
  mkdir -p "$dir"
  make_authority "$dir"
  ;;
stop)
  [ -d "$dir" ] || exit 0
  dir=$(cd "$dir" && pwd)
  cd /
  [ ! -e "$dir/data/postmaster.pid" ] || halt_server "$dir"
  rm -rf "$dir"
  ;;
esac
