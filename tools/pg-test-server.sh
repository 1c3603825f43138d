#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster on loopback for the test suite.
#   tools/pg-test-server.sh start DIR   prints the SELVAGE_TEST_PG connection text
#   tools/pg-test-server.sh stop DIR
#   tools/pg-test-server.sh halt DIR    stops the server, keeping the cluster
#   tools/pg-test-server.sh resume DIR  starts it again on the same port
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
# A loopback port nothing listens on (bash's /dev/tcp: no other tool needed).
free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  echo "no free loopback port found" >&2
  return 1
}
# Runs the cluster's server on the port it was made with.
run_server() {
  local dir=$1 port
  port=$(cat "$dir/port")
  if ! as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o \
    "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null; then
    echo "The test PostgreSQL server did not start:" >&2
    cat "$dir/server.log" >&2 || true
    exit 1
  fi
}
case "$cmd" in
start)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  # The server's own user may not be allowed into the caller's folder.
  cd "$dir"
  port=$(free_port)
  as_owner "$bin/initdb" -D "$dir/data" -A trust -U selvage -E UTF8 --locale=C.UTF-8 >/dev/null
  echo "$port" >"$dir/port"
  run_server "$dir"
  as_owner "$bin/createdb" -h 127.0.0.1 -p "$port" -U selvage selvage_test
  as_owner "$bin/psql" -q -h 127.0.0.1 -p "$port" -U selvage -d selvage_test -c 'CREATE EXTENSION IF NOT EXISTS citext SCHEMA public' >/dev/null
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
  run_server "$dir"
  ;;
stop)
  [ -d "$dir" ] || exit 0
  dir=$(cd "$dir" && pwd)
  cd /
  as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
esac
