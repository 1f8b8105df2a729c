#!/usr/bin/env bash
# 31 with the real program: start it from the title screen, choose opponents, and play
# the human's turn by clicking: draw from the stock, then discard a card of the hand
# (screenshots compared at each step); then Game, Quit back to the title screen.
#   thirtyone_game.sh PROGRAM FIXTURE_MAKER OUTPUT_DIR
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
set -uo pipefail

program=$1
fixture_maker=$2
out=$3

for tool in xvfb-run xdotool import compare; do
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

export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d /tmp/vantrell-thirtyone-XXXXXX)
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

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

run=$program
if [ ! -e "$(dirname "$program")/BITMAPS/TITLE_A.BMP" ]; then
  mkdir -p "$work/bin"
  cp "$program" "$work/bin/vantrell"
  "$fixture_maker" "$work/bin" || fail "could not write the fixture pictures"
  run=$work/bin/vantrell
fi

"$run" >"$out/thirtyone.log" 2>&1 &
pid=$!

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
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended $1"; }

dialog=$(wait_window "^Choose Player Name$")
[ -n "$dialog" ] || fail "the name dialog did not come up"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool type --delay 20 "Tester"
xdotool key Return
frame=$(wait_window "^Vantrell$")
[ -n "$frame" ] || fail "no title screen"
sleep 1

# The 1280-pixel screen gives the 1024 x 768 table: 31 is the ninth title button.
xdotool mousemove --window "$frame" 832 99 click 1
[ -n "$(wait_window "^Choose your 3 opponents$")" ] || { import -window root "$out/thirtyone-title.png"; fail "no opponent screen"; }
sleep 1
for p in "89 125" "405 125" "725 125"; do
  xdotool mousemove $p click 1
  sleep 0.4
done
sleep 1.5
xdotool mousemove 369 653 click 1
sleep 2
alive "at the deal"
[ "$(xdotool getwindowname "$frame")" = "Vantrell - 31" ] || fail "no 31 title"

# The three computer seats go first, a second apart; the human's turn comes after.
hand() { import -window root -crop 700x150+170+530 +repage "$work/hand.png"; }
sleep 8
alive "during the computers' turns"
import -window root "$out/thirtyone-pickup.png"
hand
cp "$work/hand.png" "$work/hand0.png"

# Draw: the middle of the stock (client 547, 321 below the menu bar).
drawn=
for _ in 1 2 3 4 5; do
  xdotool mousemove --window "$frame" 547 356 click 1
  sleep 1.5
  hand
  diff=$(compare -metric AE "$work/hand0.png" "$work/hand.png" null: 2>&1)
  if [ "${diff%% *}" != "0" ]; then
    drawn=1
    break
  fi
  sleep 2 # not the human's turn yet
done
[ -n "$drawn" ] || fail "the stock could not be drawn from"
import -window root "$out/thirtyone-discard.png"
cp "$work/hand.png" "$work/hand1.png"

# Discard: try the cards from the left until the hand changes.
played=
for x in 400 430 460 490 520 550 580 610 640; do
  xdotool mousemove --window "$frame" $x 650 click 1
  sleep 0.8
  hand
  diff=$(compare -metric AE "$work/hand1.png" "$work/hand.png" null: 2>&1)
  if [ "${diff%% *}" != "0" ]; then
    played=$x
    break
  fi
done
[ -n "$played" ] || fail "no card of the hand could be discarded"
sleep 2
alive "after the turn"
import -window root "$out/thirtyone-after-turn.png"
[ "$(xdotool getwindowname "$frame")" = "Vantrell - 31" ] || fail "the game did not go on"

# Game, Quit and Yes
sleep 6
xdotool mousemove --window "$frame" 27 8 click 1
sleep 0.5
xdotool key Down Down Return
sleep 1
xdotool key Return
sleep 2
alive "after the quit"
echo "passed: 31 started from the title screen and a turn played by clicking"
