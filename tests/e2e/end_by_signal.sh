#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program, ended by the signals of a logout, kill and Ctrl+C: each
# run ends by itself with status 0 and leaves the settings, the session and a
# plan that would be lost where the next start finds them. Offscreen, with a
# deadline for every wait; whatever it started is killed on the way out.
#   end_by_signal.sh FUNDSCAPE
set -euo pipefail
exe=$1
readonly limit=$((SECONDS + 50))

work=$(mktemp -d)
app=""
cleanup() {
  if [ -n "$app" ]; then
    kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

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
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
export FUNDSCAPE_HOME="$work/home"
mkdir -p "$FUNDSCAPE_HOME"
settings="$FUNDSCAPE_HOME/$(basename "$exe").ini"
lock="$FUNDSCAPE_HOME/$(basename "$exe").lock"
files="$FUNDSCAPE_HOME/files"

# Starts the program with the settings text $1, lets it come up (the lock file
# shows that it runs; the pause lets the start-up reach its loop or question),
# sends signal $2 and waits for the program to end.
run_and_signal() {
  printf '%b' "$1" >"$settings"
  "$exe" >>"$work/program.log" 2>&1 &
  app=$!
  until_ok "the program to start" test -e "$lock"
  sleep 1
  kill -0 "$app" 2>/dev/null || fail "the program ended before the signal"
  kill "-$2" "$app"
  ended() { ! kill -0 "$app" 2>/dev/null; }
  until_ok "the program to end after SIG$2" ended
  local rc=0
  wait "$app" || rc=$?
  app=""
  [ "$rc" -eq 0 ] || fail "SIG$2 ended the program with status $rc"
}
value() { sed -n "s/^$1=[[:space:]]*//p" "$settings" | head -n1 | tr -d '\r'; }

# A logout with sessions on: the session and the settings are written.
run_and_signal '[All]\nAutoSaveSession= 1\n' TERM
[ "$(stat -c %s "$files/session.pln" 2>/dev/null)" = 68585 ] || fail "SIGTERM left no session"
[ "$(value Width)" != "" ] || fail "SIGTERM left no settings"
no_recovery() { ! ls "$files"/recovery* >/dev/null 2>&1; }
no_recovery || fail "a plan in the session also went to a recovery file"

# A plan kept from an earlier end is offered at start; a hangup while the
# question is open turns it down without losing the plan.
cp "$files/session.pln" "$files/recovery.pln"
run_and_signal '[All]\nAutoSaveSession= 0\n' HUP
[ -e "$files/recovery.pln" ] || fail "the unanswered question lost the recovery file"
[ "$(value Width)" != "" ] || fail "SIGHUP left no settings"

# Ctrl+C on an unchanged plan: the settings, and no recovery file.
rm "$files/recovery.pln" "$settings"
run_and_signal '[All]\nAutoSaveSession= 0\nShowPie= 0\n' INT
[ "$(value ShowPie)" = 0 ] && [ "$(value Width)" != "" ] || fail "SIGINT left no settings"
no_recovery || fail "an unchanged plan went to a recovery file"
echo "e2e: ended by TERM, HUP and INT with the session, the settings and the recovery file kept"
