#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The success rate in a real X server with a window manager and the
# accessibility bus: success_rate.py turns it on with its key, reads the line
# and hears it change after a new value is typed. Everything started here is
# ended on the way out; it gives up after 60 s.
#   success_rate.sh FUNDSCAPE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
readonly limit=$((SECONDS + 60))

work=$(mktemp -d)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "e2e: $*" >&2
  [ -f "$work/program.log" ] && tail -n 20 "$work/program.log" >&2
  exit 1
}
until_ok() {
  local what=$1
  shift
  until "$@"; do
    ((SECONDS < limit)) || fail "gave up waiting for $what"
    sleep 0.1
  done
}

export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_ok "the X server" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# The window manager first, on no session bus, as in the other end-to-end test;
# one that ended on its way up is started again.
start_window_manager() {
  openbox --sm-disable >>"$work/openbox.log" 2>&1 &
  wm=$!
  pids+=("$wm")
}
start_window_manager
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
  kill -0 "$wm" 2>/dev/null || start_window_manager
  return 1
}
until_ok "the window manager ($(tail -n 3 "$work/openbox.log" 2>/dev/null))" wm_ready

# A session bus of our own, and the accessibility bus on it.
eval "$(timeout 10 dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)

export FUNDSCAPE_HOME="$work/home"
mkdir -p "$FUNDSCAPE_HOME"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
find_window() {
  kill -0 "$app" 2>/dev/null || fail "the program ended early"
  wid=$(timeout 5 xdotool search --onlyvisible --pid "$app" --name '^Fundscape' 2>/dev/null | head -n1) || true
  [ -n "$wid" ]
}
until_ok "the main window" find_window
until_ok "the main window to be active" sh -c "timeout 5 xdotool windowactivate --sync $wid >/dev/null 2>&1"
sleep 0.5

# The system's Python, which has the bus's bindings.
timeout $((limit - SECONDS)) /usr/bin/python3 "$here/success_rate.py" "$app" || fail "the success line was not read on the bus"
