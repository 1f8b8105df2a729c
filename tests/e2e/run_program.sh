#!/usr/bin/env bash
# Starts the real program in an X server of its own, answers the name dialog, checks the
# title screen, opens and closes a menu and quits through File, Exit.
#   run_program.sh PROGRAM FIXTURE_MAKER OUTPUT_DIR [installed]
# With "installed" the program is run where it lies and must find its own data.
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
set -uo pipefail

program=$1
fixture_maker=$2
out=$3
installed=${4:-}

for tool in xvfb-run xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

if [ -z "${VANTRELL_E2E_INNER:-}" ]; then
  mkdir -p "$out"
  export VANTRELL_E2E_INNER=1
  exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

# Under a sanitizer build, leaks of the system's D-Bus library are not ours.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d /tmp/vantrell-e2e-XXXXXX)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}

# A fresh user: no settings, so the name dialog comes up.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The generated pictures beside the program when the build made them, else small ones
# written for this test beside a copy of the program.
run=$program
if [ -z "$installed" ] && [ ! -e "$(dirname "$program")/BITMAPS/TITLE_A.BMP" ]; then
  mkdir -p "$work/bin"
  cp "$program" "$work/bin/vantrell"
  "$fixture_maker" "$work/bin" || fail "could not write the fixture pictures"
  run=$work/bin/vantrell
fi

"$run" >"$out/program.log" 2>&1 &
pid=$!

# Polls instead of `search --sync`, which gives up when a window it looks at is destroyed
# meanwhile (the logo video's window comes and goes during start-up).
wait_window() { # title-regex -> window id, waiting up to 20 s
  local id=""
  for _ in $(seq 200); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}

dialog=$(wait_window "^Choose Player Name$")
[ -n "$dialog" ] || fail "the name dialog did not come up"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool type --delay 20 "E2E Tester"
xdotool key Return

frame=$(wait_window "^Vantrell$")
[ -n "$frame" ] || fail "no window titled Vantrell"
[ "$(xdotool getwindowname "$frame")" = "Vantrell" ] || fail "wrong window title"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended after the name dialog"
import -window root "$out/e2e-title.png" || fail "no screenshot"
[ -s "$out/e2e-title.png" ] || fail "empty screenshot"

# Open the File menu by a click on the menu bar, look, and close it with Escape.
xdotool mousemove --window "$frame" 15 10 click 1
sleep 0.5
import -window root "$out/e2e-menu.png"
xdotool key Escape
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "the program ended with the menu"

# File, Exit: open the menu again and take its last item.
xdotool mousemove --window "$frame" 15 10 click 1
sleep 0.5
xdotool key Up Return
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  fail "the program is still running after File, Exit"
fi
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q "PlayerName=E2E Tester" "$XDG_CONFIG_HOME/Quorvex/Vantrell.conf" ||
  fail "the name was not stored"
echo "passed: name dialog, title screen, menu, File Exit"
