#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb, 1366 x 768) managed by a
# real window manager (openbox), as a clerk's desktop stacks and focuses
# windows: the tests of what comes to the front run there, on Qt's xcb
# platform, since the offscreen platform has no stacking.
#
#   tools/window-manager-session.sh COMMAND [ARGUMENTS...]
#
# A program missing: under CI (CI=true) the run fails, naming its package;
# elsewhere it says so and exits 77, which CTest counts as skipped.
set -euo pipefail

missing=()
for need in Xvfb:xvfb openbox:openbox xdotool:xdotool xprop:x11-utils; do
  command -v "${need%%:*}" >/dev/null || missing+=("${need%%:*} (package ${need##*:})")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "window-manager-session: not installed: ${missing[*]}; tools/install-deps.sh installs them." >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/selvage-wm.XXXXXX")
xvfb=""
wm=""
finish() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# Xvfb takes the first free display and writes its number, then a line
# end, once it listens. The number is read whole: with many sessions at once
# it has two digits, and the first alone names another display.
# Without -noreset the server resets whenever its last client leaves, and
# drops a client still connecting: the first probe below, leaving before
# openbox has connected, then made openbox fail to open the display, a few
# sessions in a hundred when many run at once.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
written() { [ -s "$work/display" ] && [ "$(tail -c 1 "$work/display" | wc -l)" -eq 1 ]; }
for _ in $(seq 100); do
  written && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "window-manager-session: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
written || { echo "window-manager-session: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# Openbox as installed (its site configuration, not the user's own), told
# to stay out of any session manager.
config=()
[ -f /etc/xdg/openbox/rc.xml ] && config=(--config-file /etc/xdg/openbox/rc.xml)
openbox --sm-disable "${config[@]}" >"$work/openbox.log" 2>&1 &
wm=$!
# Managing the display, it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$wm" 2>/dev/null || { cat "$work/openbox.log" >&2; echo "window-manager-session: openbox did not start" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
  || { echo "window-manager-session: openbox does not manage $DISPLAY" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$@"
