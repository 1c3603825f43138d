#!/usr/bin/env bash
# readme_backup.sh SELVAGE GENDATA README: the README's commands of "Backing
# up" and "Moving to PostgreSQL" run as written, on a new user's machine (no
# configuration, the embedded default database in ~/.local/share/selvage):
# the backup line in a shell, its crontab line as cron runs it (the five
# time fields gone, an unescaped % the end of the command, \% a %, through
# /bin/sh), each quiet when it succeeds, and the restore of that backup.
# Neither may need a folder the README never makes. When SELVAGE_TEST_PG
# names a server, the PostgreSQL parts too, on that server (its address,
# and databases of this run's own in place of the README's names; what the
# README runs as root through runuser, the server's own superuser runs):
# the empty database made as "Sharing one PostgreSQL database between
# workstations" makes it, the move into it, the copy back into a SQLite
# file, and the pg_dump backup and its restore. "Upgrading" sends a SQLite
# file back through "Backing up"'s restore, run here; the upgrade itself is
# the start-up tests'.
set -uo pipefail
selvage=$1
gendata=$2
readme=$3
failed=0
fail() { echo "FAILED: $*"; failed=1; }

home=$(mktemp -d)
pg_databases=()
finish() {
  for d in "${pg_databases[@]}"; do pg dropdb --if-exists "$d" >/dev/null 2>&1; done
  rm -rf "$home"
}
trap finish EXIT
bin=$home/bin
data=$home/.local/share/selvage
mkdir -p "$bin" "$data"
ln -s "$selvage" "$bin/selvage"
"$gendata" --scale 0.002 "$data/selvage.db" >/dev/null 2>&1 || fail "no business to back up"
today=$(date +%F)

# The user's environment: HOME alone, no configuration, the embedded default
# database; commands run from the home folder.
as_user() {
  (cd "$home" && env -i PATH="$bin:/usr/bin:/bin" HOME="$home" /bin/sh -c "$1")
}

# The shell blocks (```sh) of a section of the README, also those of a list
# item (indented): the Nth of them, without the indentation.
block() {
  awk -v section="$1" -v n="$2" '
    /^## / { inside = substr($0, 4) == section }
    /^ *```/ {
      if (fence) { fence = 0; next }
      fence = 1
      indent = index($0, "`") - 1
      shell = inside && substr($0, indent + 1) == "```sh"
      if (shell) count++
      next
    }
    fence && shell && count == n { print substr($0, indent + 1) }' "$readme"
}

shell_line=$(grep -E '^selvage --backup ' "$readme")
[ "$(wc -l <<<"$shell_line")" -eq 1 ] || fail "the README has no one shell line for --backup: $shell_line"
out=$(as_user "$shell_line" 2>&1) || fail "\"$shell_line\" failed: $out"
[ -s "$home/backups/selvage-$today.db" ] || fail "\"$shell_line\" wrote no backups/selvage-$today.db"
[ "$(stat -c %a "$home/backups")" = 700 ] || fail "the folder it made is not its owner's only"
# Quiet on success: cron mails whatever a command prints.
[ -z "$out" ] || fail "\"$shell_line\" succeeded and printed: $out"
rm -rf "$home/backups"

cron_line=$(grep -E '^[0-9*]+ [0-9*]+ [0-9*]+ [0-9*]+ [0-9*]+ .*--backup' "$readme")
[ "$(wc -l <<<"$cron_line")" -eq 1 ] || fail "the README has no one crontab line for --backup: $cron_line"
# cron: the command after the five fields; up to the first unescaped % it is
# the command, \% stands for %.
command=$(awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' <<<"$cron_line")
command=$(sed -E 's/(^|[^\\])%.*$/\1/; s/\\%/%/g' <<<"$command")
command=${command//\/usr\/bin\/selvage/selvage}
out=$(as_user "$command" 2>&1) || fail "the crontab line ($command) failed: $out"
backup=$home/backups/selvage-$today.db
[ -s "$backup" ] || fail "the crontab line wrote no backups/selvage-$today.db"
[ -z "$out" ] || fail "the crontab line succeeded and printed, which cron mails: $out"

# The restore, of the backup the evening made (the README's is of a day of
# its own): the database set aside with its -wal and -shm, the backup in its
# place, the program working on it.
restore=$(block "Backing up" 2)
[ -n "$restore" ] || fail "the README's \"Backing up\" has no restore block"
grep -q 'selvage-2026-12-14.db' <<<"$restore" || fail "the restore block names another backup than the README's day: $restore"
as_user "selvage --backup $home/before-restore.db" >/dev/null 2>&1
out=$(as_user "${restore//selvage-2026-12-14.db/selvage-$today.db}" 2>&1) || fail "the restore failed: $out"
cmp -s "$backup" "$data/selvage.db" || fail "after the restore selvage.db is not the backup"
[ "$(stat -c %a "$data/selvage.db")" = 600 ] || fail "the restored selvage.db is not its owner's only"
[ -s "$data/set-aside/selvage.db" ] || fail "the restore set no selvage.db aside"
out=$(as_user "selvage --backup $home/after-restore.db" 2>&1) || fail "the program cannot read the restored database: $out"

if [ -n "${SELVAGE_TEST_PG:-}" ]; then
  field() { sed -nE "s/.*(^|;)$1=([^;]*).*/\\2/Ip" <<<"$SELVAGE_TEST_PG"; }
  host=$(field Server)
  port=$(field Port)
  user=$(field UID)
  # The server's own superuser, as root is on the README's server.
  pg() { env PGHOST="$host" PGPORT="$port" PGUSER="$user" PGDATABASE=postgres "$@"; }
  moved=selvage_readme_$$
  restored=${moved}_restored
  pg_databases=("$moved" "$restored")
  # The README's server, role and database names as this server has them.
  on_server() {
    sed -E "s/^runuser -u postgres -- //; s/dbhost/$host/g; s/Port=5432/Port=$port/g; s/--host=$host/--host=$host --port=$port/g
            s/selvage_restored/$restored/g; s/Database=selvage;/Database=$moved;/g; s/UID=selvage;/UID=$user;/g
            s/--username=selvage/--username=$user/g; s/(createdb -O )selvage selvage$/\\1$user $moved/; s/ selvage(\\)?)$/ $moved\\1/"
  }
  as_pg_user() {
    (cd "$home" && env -i PATH="$bin:/usr/bin:/bin" HOME="$home" PGHOST="$host" PGPORT="$port" PGUSER="$user" /bin/sh -c "$1")
  }

  # The empty database, made as the README makes it (its role is the
  # server's), in the section's second block: the first installs and starts
  # the server.
  made=$(block "Sharing one PostgreSQL database between workstations" 2 | grep createdb | on_server)
  out=$(as_pg_user "$made" 2>&1) || fail "\"$made\" failed: $out"
  move=$(block "Moving to PostgreSQL" 1)
  [ -n "$move" ] || fail "the README's \"Moving to PostgreSQL\" has no copy line"
  move=$(on_server <<<"$move")
  out=$(as_user "$move" 2>&1) || fail "the move ($move) failed: $out"
  [[ $out == *"Every table holds as many rows in the copy"* ]] || fail "the move did not say it counted: $out"

  # The workstation then names the new database (the README's config.txt,
  # on this server, which serves no SSL).
  mkdir -p "$home/.config/selvage"
  awk '/^```/ { if (fence) fence = 0; else { fence = 1; plain = $0 == "```" } next }
       fence && plain && /Driver=PostgreSQL/' "$readme" | head -n 1 | on_server |
    sed 's/SSLMode=require;//' | { printf 'Selvage\nDatabase\n'; cat; } >"$home/.config/selvage/config.txt"
  grep -q "Database=$moved;" "$home/.config/selvage/config.txt" || fail "the README has no config.txt for PostgreSQL"
  back=$(grep -oE '`selvage --copy-database ~/[^`]+`' "$readme" | tr -d '`')
  out=$(as_user "$back" 2>&1) || fail "the copy back into a file ($back) failed: $out"
  [ -s "$home/selvage-copy.db" ] || fail "\"$back\" wrote no ~/selvage-copy.db"

  # Its backup with pg_dump, and the restore of the dump into a new database.
  dump=$(grep -E '^\(umask 077 && pg_dump ' "$readme" | on_server)
  [ -n "$dump" ] || fail "the README has no private pg_dump line"
  out=$(as_pg_user "$dump" 2>&1) || fail "\"$dump\" failed: $out"
  [ -s "$home/selvage-$today.dump" ] || fail "\"$dump\" wrote no selvage-$today.dump"
  # It holds every user's password: its owner's alone.
  mode=$(stat -c %a "$home/selvage-$today.dump")
  [ "$mode" = 600 ] || fail "\"$dump\" wrote selvage-$today.dump readable by others (mode $mode)"
  restore=$(block "Backing up" 4 | on_server)
  out=$(as_pg_user "${restore//selvage-2026-12-14.dump/selvage-$today.dump}" 2>&1) || fail "the dump's restore failed: $out"
  count() { pg psql -d "$1" -tAc "SELECT (SELECT count(*) FROM orders) || ' ' || (SELECT count(*) FROM shipment)" 2>&1; }
  in_moved=$(count "$moved")
  [[ $in_moved =~ ^[1-9][0-9]*\ [1-9][0-9]*$ ]] || fail "the moved database holds no orders and shipments: $in_moved"
  [ "$(count "$restored")" = "$in_moved" ] || fail "the restored dump differs: $(count "$restored") against $in_moved"
fi

[ $failed -eq 0 ] && echo "the README's backup, restore and moving commands: passed"
exit $failed
