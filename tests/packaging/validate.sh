#!/usr/bin/env bash
# validate.sh JUDGED-BY PACKAGE PROGRAM ARG...: runs a validator; any
# complaint, a warning included, fails, and so does a validator that is not
# installed. JUDGED-BY says how a complaint shows:
#   status  the validator's exit status says it all (appstreamcli --strict);
#           what it prints is decoration that changes with the locale
#   silent  it exits 0 for warnings and hints, so anything printed is one
#           (desktop-file-validate prints nothing for a clean file)
set -uo pipefail
judged_by=$1
package=$2
program=$3
shift 3
if ! command -v "$program" >/dev/null; then
  echo "FAILED: $program is not installed: install the Debian package $package (tools/install-deps.sh --tests does)."
  exit 1
fi
said=$("$program" "$@" 2>&1)
rc=$?
printf '%s\n' "$said"
if [ $rc -ne 0 ]; then
  echo "FAILED: $program exited $rc"
  exit 1
fi
if [ "$judged_by" = silent ] && [ -n "$said" ]; then
  echo "FAILED: $program complained"
  exit 1
fi
