#!/usr/bin/env bash
# CI on a clean machine: builds a bare Debian 12 root (debootstrap minbase,
# from the Debian mirror this machine's apt is configured with), copies the
# working tree into it (tracked and not ignored files: no build folders) and
# runs .ci/run there, first as the ordinary user the README speaks to, then
# as root, as CI does. The user follows the README: in a copy of the tree of
# its own, its first ./test.sh stops at the missing packages and names the
# command root runs to install them; the user runs the README's root step
# (su -c '…', keeping the user's environment), which must install them and
# leave the print and database services it installs disabled (no systemd
# there to start them); the user runs .ci/run, and root runs it again in the same
# tree (the build done), then starts PostgreSQL with the README's commands
# for a shared server, which must show its cluster online. Only what the project's own scripts install is
# there, so a program they forget fails here. In a second, fresh
# copy of the bare root it runs `./run.sh --version`, which must build and
# run with only the packages building and running need (no test server).
# Then it builds the Debian package (tools/package.sh), has lintian check
# it (any error or warning fails), builds it again from a copy of the tree
# in another folder and compares the two byte for byte, and installs it with
# apt-get into a third fresh root, which has none of the build's packages,
# so a dependency the package does not declare fails; there it runs
# `selvage --version` and an offscreen start on a new SQLite file up to the
# First Administrator window, then purges it, which keeps that database.
# Nothing is kept but, when asked, the package. Every command runs in the
# environment a fresh root's login gives a new user: PATH and HOME, no LANG.
#   tools/ci-bare.sh [--keep-package DIR]        (as root)
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when set, are passed
# on to the builds and the tests.
set -euo pipefail
keep=
while [ $# -gt 0 ]; do
  case $1 in
    --keep-package)
      [ $# -ge 2 ] || { echo "--keep-package needs a folder" >&2; exit 2; }
      keep=$2
      shift 2
      ;;
    --keep-package=?*)
      keep=${1#--keep-package=}
      shift
      ;;
    *)
      echo "usage: $0 [--keep-package DIR]" >&2
      exit 2
      ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "tools/ci-bare.sh builds a root file system and needs to run as root." >&2
  exit 1
fi
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  keep=$(cd "$keep" && pwd)
fi
src=$(cd "$(dirname "$0")/.." && pwd)
export DEBIAN_FRONTEND=noninteractive

# "URI SUITE" for every enabled binary Debian 12 source of the host's apt,
# from one-line lists and deb822 .sources files alike.
host_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/ && i < NF) i++; i++ } print $i, $(i + 1) }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush(  n, m, a, b, u, s) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b]
        }
        types = uris = suites = enabled = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      { key = tolower($1); $1 = "" }
      key == "types:" { types = $0 }
      key == "uris:" { uris = $0 }
      key == "suites:" { suites = $0 }
      key == "enabled:" { enabled = tolower($2) }
      END { flush() }' "$f"
  done | awk '$2 ~ /^bookworm(-[a-z]+)?$/' | sort -u
}

sources=$(host_sources)
mirror=$(awk '$2 == "bookworm" { print $1; exit }' <<<"$sources")
if [ -z "$mirror" ]; then
  mirror=http://deb.debian.org/debian
  sources="$mirror bookworm"
  echo "No Debian 12 (bookworm) source in the host's apt configuration; using $mirror" >&2
fi

if ! command -v debootstrap >/dev/null; then
  echo "== Installing debootstrap on this machine" >&2
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/selvage-bare.XXXXXX")
root=$work/root
finish() {
  local status=$?
  # The mounts belong to the run's own mount namespace and ended with it;
  # never remove a tree that still has something mounted inside it.
  if findmnt -rn -o TARGET | grep -qF "$work/"; then
    echo "Something is still mounted under $work; it is left in place." >&2
  else
    rm -rf "$work"
  fi
  if [ "$status" -eq 0 ]; then
    echo "== ci-bare: passed in ${SECONDS}s"
  else
    echo "== ci-bare: FAILED (exit $status) after ${SECONDS}s" >&2
  fi
  exit "$status"
}
trap finish EXIT

echo "== Bare Debian 12 root from $mirror"
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 30 "$work/debootstrap.log" >&2
  exit 1
fi
# The sources a fresh install has (release, updates, security), main only.
awk '{ print "deb", $1, $2, "main" }' <<<"$sources" >"$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# Packages install without starting their services, which would compete with
# this machine's own (PostgreSQL's port); the tests start what they need.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
# The roots ./run.sh and the package are installed into: as fresh as this
# one is now.
cp -a "$root" "$work/fresh"
cp -a "$root" "$work/runonly"
echo "== Roots ready after ${SECONDS}s"

(
  cd "$src"
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null --no-recursion -T - -cf -
) >"$work/tree.tar"
for r in "$root/selvage" "$root/home/clerk/selvage" "$work/runonly/selvage"; do
  mkdir -p "$r"
  tar -C "$r" -xf "$work/tree.tar"
done
rm "$work/tree.tar"

# A private mount and process namespace: its mounts and any process left
# inside (a test server) end with the run, however it ends.
unshare --mount --propagation private --pid --fork --kill-child -- bash -euo pipefail -c '
  root=$1
  fresh=$2
  runonly=$3
  keep=$4
  SECONDS=$5 # the times it says count from the start of the whole run
  shift 5
  # The kernel file systems and devices a root needs.
  prepare() {
    local root=$1
    mount -t proc proc "$root/proc"
    mount -t sysfs -o ro sysfs "$root/sys"
    mount -t tmpfs -o mode=755,nosuid dev "$root/dev"
    for d in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
      IFS=: read -r name major minor <<<"$d"
      mknod -m 666 "$root/dev/$name" c "$major" "$minor"
    done
    ln -s /proc/self/fd "$root/dev/fd"
    ln -s /proc/self/fd/0 "$root/dev/stdin"
    ln -s /proc/self/fd/1 "$root/dev/stdout"
    ln -s /proc/self/fd/2 "$root/dev/stderr"
    mkdir "$root/dev/pts" "$root/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
    ln -s pts/ptmx "$root/dev/ptmx"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  }
  prepare "$root"
  # The README'"'"'s user, with the environment a login gives it, in its own copy.
  # The tree was copied in before the user existed, so useradd found its
  # home made by root and left it to root: give the user the whole home, as
  # a real user has it (the build cache goes under ~/.cache).
  chroot "$root" useradd --create-home --shell /bin/bash clerk
  chroot "$root" chown -R clerk: /home/clerk
  as_clerk() {
    chroot --userspec=clerk:clerk "$root" /usr/bin/env -i "$@" HOME=/home/clerk USER=clerk LOGNAME=clerk \
      PATH=/usr/local/bin:/usr/bin:/bin /bin/bash -c "cd ~/selvage && $command"
  }
  echo "== ./test.sh as an ordinary user, before root installed anything"
  command="./test.sh" as_clerk "$@" >"$root/tmp/first-test" 2>&1 && {
    cat "$root/tmp/first-test"
    echo "./test.sh passed without its packages" >&2
    exit 1
  }
  if ! grep -qE "^ +su -c '"'"'[^'"'"']*tools/install-deps.sh --tests'"'"'$" "$root/tmp/first-test"; then
    cat "$root/tmp/first-test" >&2
    echo "./test.sh did not name the command root runs to install what it needs" >&2
    exit 1
  fi
  # The README'"'"'s root step as it writes it, typed by the user in the source
  # tree: su without "-" keeps the user'"'"'s environment, whose PATH has no sbin
  # folder. Root has no password here, so su asks for none.
  install=$(grep -m 1 -E "^su -c '"'"'[^'"'"']+'"'"'$" "$root/home/clerk/selvage/README.md" || true)
  if [ -z "$install" ]; then
    echo "The README gives no su -c command for root'"'"'s step" >&2
    exit 1
  fi
  chroot "$root" passwd --delete root >/dev/null
  echo "== The user, as root: $install"
  command="$install" as_clerk "$@"
  # Without systemd nothing starts them now, but nothing may at the next boot either.
  enabled=$(find "$root/etc/systemd/system" "$root"/etc/rc[2-5].d \( -lname "*cups*" -o -lname "*postgresql*" \) \
    \( -path "*.wants/*" -o -name "S*" \) 2>/dev/null || true)
  if [ -n "$enabled" ]; then
    echo "The test servers'"'"' services are left enabled: $enabled" >&2
    exit 1
  fi
  echo "== .ci/run as the ordinary user after ${SECONDS}s"
  command=".ci/run" as_clerk "$@"
  echo "== CI passed as the ordinary user after ${SECONDS}s; .ci/run as root in the same tree"
  chroot "$root" /usr/bin/env -i "$@" /bin/bash -c "cd /home/clerk/selvage && .ci/run"
  # The README starts the shared server with these commands, as root, on a
  # machine where the tests left it off. In a network of its own, so the
  # port it takes is its own whatever this machine runs.
  echo "== CI passed after ${SECONDS}s; the README starts PostgreSQL"
  unshare --net -- bash -euo pipefail -c '"'"'
    ip link set lo up
    chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c \
      "update-rc.d postgresql enable && service postgresql start && pg_lsclusters" | tee "$1/tmp/clusters"
    online=$(grep -cE "^15 +main +[0-9]+ +online " "$1/tmp/clusters" || true)
    chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin service postgresql stop
    [ "$online" = 1 ] || { echo "pg_lsclusters shows no online 15 main" >&2; exit 1; }
  '"'"' bash "$root"
  echo "== ./run.sh --version in a fresh root after ${SECONDS}s"
  prepare "$runonly"
  chroot "$runonly" /usr/bin/env -i "$@" /bin/bash -c "cd /selvage && ./run.sh --version" | tee "$runonly/tmp/version"
  grep -Eq "^selvage [0-9]+\.[0-9]+" "$runonly/tmp/version"
  # What the tests need is not what running needs: none of it came along.
  for p in postgresql cups-daemon libgtest-dev libbenchmark-dev python3-pyftpdlib poppler-utils lintian; do
    if chroot "$runonly" dpkg-query -W -f="\${db:Status-Status}" "$p" 2>/dev/null | grep -qx installed; then
      echo "./run.sh installed $p, which building and running do not need" >&2
      exit 1
    fi
  done
  echo "== ./run.sh built and ran after ${SECONDS}s; building the Debian package"
  deb=$(chroot "$root" /usr/bin/env -i "$@" /bin/bash -c "cd /selvage && tools/package.sh" | tail -n 1)
  echo "== Built ${deb##*/} after ${SECONDS}s; lintian"
  chroot "$root" /usr/bin/env -i "$@" lintian --fail-on error,warning --display-info "$deb"
  echo "== lintian passed after ${SECONDS}s; the package again, from another folder"
  # The same tree in another folder, built afresh (no compiler cache): every
  # byte of the package must come out the same.
  mkdir -p "$root/tmp/again/selvage"
  tar -C "$root/selvage" --exclude="./build*" -cf - . | tar -C "$root/tmp/again/selvage" -xf -
  again=$(chroot "$root" /usr/bin/env -i "$@" CCACHE_DISABLE=1 /bin/bash -c "cd /tmp/again/selvage && tools/package.sh" | tail -n 1)
  if ! cmp -s "$root$deb" "$root$again"; then
    echo "== The two packages of one tree differ; the files that differ:" >&2
    diff <(dpkg-deb -I "$root$deb" md5sums) <(dpkg-deb -I "$root$again" md5sums) >&2 || true
    diff <(dpkg-deb -c "$root$deb") <(dpkg-deb -c "$root$again") >&2 || true
    exit 1
  fi
  echo "== Both builds gave the same package after ${SECONDS}s; installing it into a fresh root"
  if [ -n "$keep" ]; then
    cp "$root$deb" "$keep/"
    echo "== Kept $keep/${deb##*/}"
  fi
  cp "$root$deb" "$root/selvage/tools/first-windows.sh" "$fresh/tmp/"
  prepare "$fresh"
  chroot "$fresh" /usr/bin/env -i "$@" DEB="/tmp/${deb##*/}" /bin/bash -euo pipefail -c "
    apt-get update -qq
    # What the package depends on must be enough: no recommended package helps.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \"\$DEB\" >/dev/null
    selvage --version
    QT_QPA_PLATFORM=offscreen /tmp/first-windows.sh selvage | tee /tmp/shown
    grep -q frmFirstAdministrator /tmp/shown
    test -s ~/.local/share/selvage/selvage.db
    # It holds every password: the data folder and the database are private to their owner.
    test \"\$(stat -c %a ~/.local/share/selvage)\" = 700
    test \"\$(stat -c %a ~/.local/share/selvage/selvage.db)\" = 600
    # Removing the package, purged even, keeps the database of its user.
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq selvage >/dev/null
    ! command -v selvage
    test -s ~/.local/share/selvage/selvage.db
  "
  echo "== The installed package started after ${SECONDS}s"
' ci-bare "$root" "$work/fresh" "$work/runonly" "$keep" "$SECONDS" \
  HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
  ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL}
