#!/bin/sh
# user-guide.sh README OUT SECTION...: README without the named level-2
# sections (those about the source tree, its scripts and the package's own
# build), for the package's documentation folder. A named section that the
# README does not have fails the build, so that a renamed one is not shipped
# by mistake.
set -eu
readme=$1
out=$2
shift 2
awk -v names="$(printf '%s\n' "$@")" '
  BEGIN {
    n = split(names, list, "\n")
    for (i = 1; i <= n; i++) if (list[i] != "") dropped[list[i]] = 0
  }
  /^```/ { fence = !fence }
  !fence && /^## / {
    title = substr($0, 4)
    skip = title in dropped
    if (skip) dropped[title]++
  }
  !skip { print }
  END {
    for (t in dropped) if (dropped[t] == 0) {
      print "README.md has no section \"" t "\"" > "/dev/stderr"
      failed = 1
    }
    exit failed
  }' "$readme" >"$out"
