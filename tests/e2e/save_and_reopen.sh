#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program in a real X server with a window manager: a first start in an
# empty home, a value picked with the keyboard, Ctrl+S through the save dialog,
# a close through the window manager, then a second start that brings the plan
# back. Everything it starts is ended on the way out; it gives up after 60 s.
#   save_and_reopen.sh FUNDSCAPE FUNDSCAPE-REPORT
set -euo pipefail
exe=$1
report=$2
readonly limit=$((SECONDS + 60))
readonly title_prefix="Fundscape  v3.06    "

work=$(mktemp -d)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "e2e: $*" >&2
  exit 1
}

# Runs "$@" until it succeeds or the test's minute is up.
until_ok() {
  local what=$1
  shift
  until "$@"; do
    ((SECONDS < limit)) || fail "gave up waiting for $what"
    sleep 0.1
  done
}

# X calls get a deadline of their own: a wedged server must not hang the test.
x() { timeout 5 "$@"; }

# Nothing started here reads or writes the user's own folders.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The server chooses a free display and says which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_ok "the X server" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# A window manager that ended on its way up (a loaded machine) is started again.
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

export FUNDSCAPE_HOME="$work/home"
mkdir -p "$FUNDSCAPE_HOME"
plan="$FUNDSCAPE_HOME/plans/retire.pln"
settings="$FUNDSCAPE_HOME/$(basename "$exe").ini"

# Starts the program and sets $app (its process) and $wid (its main window,
# found by the title it must have).
start_program() {
  local want=$1
  shift
  "$exe" "$@" >>"$work/program.log" 2>&1 &
  app=$!
  pids+=("$app")
  wid=""
  find_window() {
    kill -0 "$app" 2>/dev/null || fail "the program ended early: $(tail -n 20 "$work/program.log")"
    wid=$(x xdotool search --onlyvisible --pid "$app" --name '^Fundscape' 2>/dev/null | head -n1) || true
    [ -n "$wid" ]
  }
  until_ok "the main window" find_window
  local name
  name=$(x xdotool getwindowname "$wid")
  [ "$name" = "$want" ] || fail "title is '$name', expected '$want'"
  until_ok "the main window to be active" sh -c "timeout 5 xdotool windowactivate --sync $wid >/dev/null 2>&1"
  has_focus() { [ "$(x xdotool getwindowfocus 2>/dev/null)" = "$wid" ]; }
  until_ok "the keyboard focus" has_focus
  # The toolkit learns of the focus from an event of its own; keys sent before
  # it has taken that event in would reach no field.
  sleep 0.5
}

# Closes the main window as its close button would, through the window
# manager (Alt+F4 is Openbox's Close), and waits for the program to end.
close_through_window_manager() {
  x xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  x xdotool key --clearmodifiers alt+F4
  ended() { ! kill -0 "$app" 2>/dev/null; }
  until_ok "the program to end after the close" ended
  local rc=0
  wait "$app" || rc=$?
  [ "$rc" -eq 0 ] || fail "the program ended with $rc: $(tail -n 20 "$work/program.log")"
}

start_program "${title_prefix}<untitled>"

# Waits up to $1 seconds (within the test's minute) for "$2 ..." to succeed.
within() {
  local end=$((SECONDS + $1))
  shift
  ((end < limit)) || end=$limit
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}
windows() { x xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
popup_open() { [ "$(windows)" -gt 1 ]; }
popup_closed() { [ "$(windows)" -eq 1 ]; }

# The current-age list has the focus. Alt+Down opens its list, which shows
# that the key reached the field; Down and Return pick the next age, 31. A
# key that came before the toolkit took the focus is lost: then try again.
until
  x xdotool key alt+Down
  within 5 popup_open
do
  ((SECONDS < limit)) || fail "the age list did not open"
done
x xdotool key Down Return
until_ok "the age list to close" popup_closed

# Ctrl+S on an untitled plan offers the save dialog; its name field has the focus.
x xdotool key ctrl+s
dialog_focused() {
  local focus
  focus=$(x xdotool getwindowfocus 2>/dev/null) || return 1
  [ -n "$focus" ] && [ "$focus" != "$wid" ] && popup_open
}
until_ok "the save dialog" dialog_focused
sleep 0.5
saved_title() { [ "$(x xdotool getwindowname "$wid")" = "${title_prefix}${plan}" ]; }
# A name typed into a dialog that had not yet taken the focus is typed again.
until
  x xdotool key ctrl+a
  x xdotool type --delay 5 "$plan"
  x xdotool key Return
  within 5 saved_title
do
  ((SECONDS < limit)) || fail "the title never named the saved plan: $(x xdotool getwindowname "$wid")"
  popup_open || fail "the save dialog closed, title: $(x xdotool getwindowname "$wid")"
done
until_ok "the plan file" test -s "$plan"

# Where the window manager put the frame: the window's place on the screen
# widened by the frame's extents (left, right, top, bottom).
info=$(x xwininfo -id "$wid")
num() { sed -n "s/^ *$1: *//p" <<<"$info"; }
read -r fl fr ft fb < <(x xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')
frame="$(($(num 'Absolute upper-left X') - fl)) $(($(num 'Absolute upper-left Y') - ft))"
frame+=" $(($(num Width) + fl + fr)) $(($(num Height) + ft + fb))"
close_through_window_manager

size=$(stat -c %s "$plan")
[ "$size" -eq 68585 ] || fail "the plan file has $size bytes"
age=$("$report" --json "$plan" | grep -o '"AgeNow": [0-9]*' | head -n1)
[ "$age" = '"AgeNow": 31' ] || fail "the saved plan holds $age, not the age 31"

[ -f "$settings" ] || fail "no settings file at $settings"
value() { sed -n "s/^$1=[[:space:]]*//p" "$settings" | head -n1 | tr -d '\r'; }
[ "$(value CFN)" = "$plan" ] || fail "CFN is '$(value CFN)', expected '$plan'"
stored="$(value Left) $(value Top) $(value Width) $(value Height)"
[ "$stored" = "$frame" ] || fail "stored placement '$stored', the frame was at '$frame'"
# A first start asks for the default outer size, 830 by 630.
[ "$(value Width) $(value Height)" = "830 630" ] || fail "stored size $(value Width) x $(value Height)"

start_program "${title_prefix}${plan}"
close_through_window_manager
[ "$(value CFN)" = "$plan" ] || fail "CFN after the second start is '$(value CFN)'"
echo "e2e: saved, closed and reopened $plan"
