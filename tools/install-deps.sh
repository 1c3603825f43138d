#!/usr/bin/env bash
# Installs the Debian 12 packages selvage needs, including every program a
# test or script starts:
#   tools/install-deps.sh            what building and running need (./run.sh)
#   tools/install-deps.sh --tests    that, and what the tests add (./test.sh)
#   tools/install-deps.sh --package  that, and what the Debian package's
#                                    build and check add (tools/package.sh)
# Modes add up: --tests --package installs all three lists. It exits with 0
# only when everything it says it does is done.
set -euo pipefail
# Root's commands (update-rc.d, and what apt and dpkg call) are in the sbin
# folders, which the PATH of a user who became root with `su -c` (without
# `-`) has not: they are found whatever PATH it is given.
for dir in /usr/local/sbin /usr/sbin /sbin; do
  case ":$PATH:" in *":$dir:"*) ;; *) PATH=$PATH:$dir ;; esac
done
export PATH
# Building and running: no server, no service is installed for these.
packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql
  qt6-image-formats-plugins
  libzint-dev libcups2-dev libcurl4-openssl-dev
  libdeflate-dev # compressing the pages of the reports' PDF files
  libharfbuzz-dev # hb-subset: the fonts the PDF files embed, reduced to the glyphs used
  libfontconfig-dev # the files of those fonts, read only as far as the glyphs used
  libcsv-dev # reading the partner's order files
  librsvg2-bin # rsvg-convert: the icon's sizes, rendered at build time
  libxcb1-dev # the message boxes' window type, asked of the window manager on X
)
tests=(
  libgtest-dev libbenchmark-dev
  postgresql postgresql-contrib
  openssl # the certificates of the PostgreSQL test server that serves SSL (tools/pg-test-server.sh)
  poppler-utils # pdftotext: tests read the text of the PDFs they print
  fonts-noto-cjk # what the package recommends: the Chinese, Japanese and Korean letters the report fonts lack (DejaVu has Hebrew and Arabic; Noto's Latin fonts would become the windows' own font)
  fonts-noto-color-emoji # a font of coloured emoji, as Debian's desktops have: the PDF files draw its glyphs as pictures (tests/support/script-fonts.conf)
  fonts-tlwg-garuda-ttf # one Thai font, whose clusters draw more glyphs than they have letters (tests/support/script-fonts.conf)
  qpdf python3-pypdf # readers the tests hold every layout's PDF file to (qpdf --check, pypdf strict)
  mupdf-tools # mutool: a second reader of the PDF files' text, in the order their glyphs are drawn
  cups-daemon cups-client # the printing tests' own print server (tools/cups-test-server.sh)
  python3-pyftpdlib python3-openssl # the transfer tests' loopback FTP and FTPS server
  desktop-file-utils appstream # the validators of the desktop entry and its metadata
  groff-base # the manual pages' check (tests/packaging)
  xvfb openbox xdotool x11-utils # the window tests' own desktop (tools/window-manager-session.sh)
)
package=(
  dpkg-dev file # dpkg-buildflags, dpkg-parsechangelog, dpkg-shlibdeps and file: the package's flags, date and dependencies
  lintian # Debian's check of the package (tools/ci-bare.sh)
)
for mode in "$@"; do
  case $mode in
    --tests) packages+=("${tests[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    *)
      echo "usage: $0 [--tests] [--package]" >&2
      exit 2
      ;;
  esac
done
# One question to dpkg for all of them: a second start stays quick.
declare -A installed
while read -r name state; do
  [ "$state" = installed ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    # The command that installs them, as root types it (su keeps the folder).
    self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, with root's password:" >&2
    echo "  su -c '$self${*:+ $*}'" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# The tests want the PostgreSQL and CUPS programs, not the machine's
# services: they start servers of their own. A service package this
# installs is neither started (a policy that refuses every start, unless
# the machine has a policy of its own) nor left enabled.
services=(postgresql-common:postgresql cups-daemon:cups)
fresh=()
for s in "${services[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "${s%%:*}" 2>/dev/null | grep -qx installed || fresh+=("$s")
done
policy=/usr/sbin/policy-rc.d
own_policy=false
if [ ${#fresh[@]} -gt 0 ] && [ ! -e "$policy" ]; then
  own_policy=true
  trap '$sudo rm -f "$policy"' EXIT
  printf '#!/bin/sh\n# tools/install-deps.sh: packages it installs start no service\nexit 101\n' |
    $sudo tee "$policy" >/dev/null
  $sudo chmod 755 "$policy"
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
# Disabled as the package's own scripts would disable them, with or without
# systemd: Debian's helper acts only when told which package it serves, and
# remembers the choice, so that an upgrade of the package leaves them off.
# A service left enabled fails the run, after every other is seen to.
left_on=0
for s in "${fresh[@]}"; do
  package=${s%%:*}
  dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed || continue
  if ! $sudo update-rc.d "${s#*:}" disable >/dev/null; then
    echo "The service ${s#*:} of $package could not be disabled: it may start at boot." >&2
    left_on=1
  fi
  for unit in $(dpkg -L "$package" | grep -E '^/lib/systemd/system/[^/]+\.(service|socket|path)$' | grep -v '@'); do
    if ! $sudo env DPKG_MAINTSCRIPT_PACKAGE="$package" DPKG_MAINTSCRIPT_NAME=postinst deb-systemd-helper disable "${unit##*/}"; then
      echo "The unit ${unit##*/} of $package could not be disabled: it may start at boot." >&2
      left_on=1
    fi
  done
done
if $own_policy; then
  $sudo rm -f "$policy"
  trap - EXIT
fi
if [ "$left_on" -ne 0 ]; then
  echo "The packages are installed, but a service above is left enabled: disable it before the machine starts again." >&2
  exit 1
fi
