#!/usr/bin/env bash
# validate.sh PACKAGE PROGRAM ARG...: runs a validator; any complaint, a
# warning included, fails, and so does a validator that is not installed.
set -uo pipefail
package=$1
program=$2
shift 2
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
# desktop-file-validate prints warnings and hints but exits 0 for them;
# appstreamcli prints the informational notes it exits 0 for as "I:" lines.
if grep -vE '^(I: |$|✔ Validation was successful)' <<<"$said" | grep -q .; then
  echo "FAILED: $program complained"
  exit 1
fi
