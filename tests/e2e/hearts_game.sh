#!/usr/bin/env bash
# Hearts with the real program: start it from the title screen, choose opponents, pass
# three cards, play a trick by clicking, save, quit the game, reopen the file through
# File, Open and find the same hand on the table (screenshots compared).
#   hearts_game.sh PROGRAM FIXTURE_MAKER OUTPUT_DIR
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

work=$(mktemp -d /tmp/vantrell-hearts-XXXXXX)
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

"$run" >"$out/hearts.log" 2>&1 &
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

# The 1280-pixel screen gives the 1024 x 768 table: Hearts is the fourth title button.
xdotool mousemove --window "$frame" 362 99 click 1
[ -n "$(wait_window "^Choose your 3 opponents$")" ] || fail "no opponent screen"
sleep 1
for p in "89 125" "405 125" "725 125"; do
  xdotool mousemove $p click 1
  sleep 0.4
done
sleep 1.5
xdotool mousemove 369 653 click 1
sleep 2
alive "at the deal"
[ "$(xdotool getwindowname "$frame")" = "Vantrell - Hearts" ] || fail "no Hearts title"
import -window root "$out/hearts-pass.png"

for p in "198 627" "247 627" "297 627"; do
  xdotool mousemove $p click 1
  sleep 0.4
done
xdotool mousemove 679 486 click 1 # Pass
sleep 2
xdotool key Return # the cards passed to us
sleep 3
# One card: try the cards from the left until the hand changes. A click made while a
# card flies is held for later, so each try waits for the table to settle.
hand() { import -window root -crop 700x140+170+540 +repage "$work/hand.png"; }
hand
cp "$work/hand.png" "$work/hand0.png"
played=
for x in 190 240 290 340 390 440 490 540 590 640 690 740 790; do
  xdotool mousemove $x 640 click 1
  sleep 0.6
  hand
  diff=$(compare -metric AE "$work/hand0.png" "$work/hand.png" null: 2>&1)
  if [ "${diff%% *}" != "0" ]; then
    played=$x
    break
  fi
done
[ -n "$played" ] || fail "no card of the hand could be played"
sleep 3
sleep 1
xdotool key Return # the trick's notice
sleep 3
alive "after the trick"
xdotool mousemove 1100 900
sleep 0.5
import -window root "$out/hearts-before-save.png"

# Game, Save
xdotool mousemove --window "$frame" 27 8 click 1
sleep 0.5
xdotool key Down Return
sleep 1
xdotool type --delay 10 "$work/game.hrt"
xdotool key Return
sleep 1
[ -s "$work/game.hrt" ] || fail "the game was not saved"

# Game, Quit and Yes
xdotool mousemove --window "$frame" 27 8 click 1
sleep 0.5
xdotool key Down Down Return
sleep 1
xdotool key Return
sleep 2
[ "$(xdotool getwindowname "$frame")" = "Vantrell" ] || fail "the game did not end"

# File, Open
xdotool mousemove --window "$frame" 19 8 click 1
sleep 0.5
xdotool key Down Return
sleep 1
xdotool type --delay 10 "$work/game.hrt"
xdotool key Return
sleep 1
xdotool key Return # the rules, read-only
sleep 2
alive "after the resume"
[ "$(xdotool getwindowname "$frame")" = "Vantrell - Hearts" ] || fail "the game did not resume"
xdotool mousemove 1100 900
sleep 0.5
import -window root "$out/hearts-resumed.png"

# The human's hand, in the same place and the same cards.
for f in before-save resumed; do
  convert "$out/hearts-$f.png" -crop 700x140+170+540 +repage "$out/hand-$f.png"
done
diff=$(compare -metric AE "$out/hand-before-save.png" "$out/hand-resumed.png" null: 2>&1)
[ "${diff%% *}" = "0" ] || fail "the resumed hand differs ($diff pixels)"
echo "passed: Hearts started, passed, played, saved, quit and resumed with the same hand"
