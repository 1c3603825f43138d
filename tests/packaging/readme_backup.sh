#!/usr/bin/env bash
# readme_backup.sh SELVAGE GENDATA README: the README's backup commands run
# as written, on a new user's machine: the command line of "Backing up" in a
# shell, and its crontab line as cron runs it (the five time fields gone, an
# unescaped % the end of the command, \% a %, through /bin/sh). Neither may
# need a folder the README never makes.
set -uo pipefail
selvage=$1
gendata=$2
readme=$3
failed=0
fail() { echo "FAILED: $*"; failed=1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
bin=$home/bin
mkdir -p "$bin" "$home/data/selvage"
ln -s "$selvage" "$bin/selvage"
"$gendata" --scale 0.002 "$home/data/selvage/selvage.db" >/dev/null 2>&1 || fail "no business to back up"
today=$(date +%F)

# The user's environment: no configuration, the embedded default database.
as_user() {
  env -i PATH="$bin:/usr/bin:/bin" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" /bin/sh -c "$1"
}

shell_line=$(grep -E '^selvage --backup ' "$readme")
[ "$(wc -l <<<"$shell_line")" -eq 1 ] || fail "the README has no one shell line for --backup: $shell_line"
out=$(as_user "$shell_line" 2>&1) || fail "\"$shell_line\" failed: $out"
[ -s "$home/backups/selvage-$today.db" ] || fail "\"$shell_line\" wrote no backups/selvage-$today.db"
[ "$(stat -c %a "$home/backups")" = 700 ] || fail "the folder it made is not its owner's only"
[[ $out == *"Made the folder"* ]] || fail "it did not say it made the folder: $out"
rm -rf "$home/backups"

cron_line=$(grep -E '^[0-9*]+ [0-9*]+ [0-9*]+ [0-9*]+ [0-9*]+ .*--backup' "$readme")
[ "$(wc -l <<<"$cron_line")" -eq 1 ] || fail "the README has no one crontab line for --backup: $cron_line"
# cron: the command after the five fields; up to the first unescaped % it is
# the command, \% stands for %.
command=$(awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' <<<"$cron_line")
command=$(sed -E 's/(^|[^\\])%.*$/\1/; s/\\%/%/g' <<<"$command")
command=${command//\/usr\/bin\/selvage/selvage}
out=$(as_user "$command" 2>&1) || fail "the crontab line ($command) failed: $out"
[ -s "$home/backups/selvage-$today.db" ] || fail "the crontab line wrote no backups/selvage-$today.db"

[ $failed -eq 0 ] && echo "the README's backup commands: passed"
exit $failed
