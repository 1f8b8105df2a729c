#!/usr/bin/env bash
# The title screen of the real program at each display size (a screen of 640 x 480,
# 800 x 600 and 1280 x 1024): the window has its size's width and height, nothing is drawn
# on the screen outside it, and F1 at once (no click first) opens a help window that fits
# the screen.
#   title_sizes.sh PROGRAM FIXTURE_MAKER OUTPUT_DIR
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
set -uo pipefail

program=$1
fixture_maker=$2
out=$3

for tool in xvfb-run xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

# Each screen size in an X server of its own: the script runs itself once per size.
if [ -z "${VANTRELL_E2E_SCREEN:-}" ]; then
  mkdir -p "$out"
  for screen in 640x480 800x600 1280x1024; do
    VANTRELL_E2E_SCREEN=$screen xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 ${screen}x24" bash "$0" "$@" ||
      exit $?
  done
  echo "passed: title screen at 640x480, 800x600 and 1280x1024"
  exit 0
fi

export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
screen=$VANTRELL_E2E_SCREEN
screen_w=${screen%x*}
screen_h=${screen#*x}
case $screen_w in
  640) want="640 480" ;;
  800) want="800 600" ;;
  *) want="1024 768" ;;
esac

work=$(mktemp -d /tmp/vantrell-sizes-XXXXXX)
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
  echo "FAILED at $screen: $*"
  exit 1
}

# A known player, so the title screen comes up without the name dialog.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME/Quorvex" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Preferences]\nFutureSelect=0\nPlayerName=Tess\nMusicEnabled=0\n' \
  >"$XDG_CONFIG_HOME/Quorvex/Vantrell.conf"

run=$program
if [ ! -e "$(dirname "$program")/BITMAPS/TITLE_A.BMP" ]; then
  mkdir -p "$work/bin"
  cp "$program" "$work/bin/vantrell"
  "$fixture_maker" "$work/bin" || fail "could not write the fixture pictures"
  run=$work/bin/vantrell
fi

"$run" >"$out/sizes-$screen.log" 2>&1 &
pid=$!

wait_window() { # title-regex -> window id, waiting up to 20 s
  local id=""
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}

geometry() { # window id -> "x y w h"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

frame=$(wait_window "^Vantrell$")
[ -n "$frame" ] || fail "no window titled Vantrell"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended at start-up"
read -r fx fy fw fh <<<"$(geometry "$frame")"
[ "$fw $fh" = "$want" ] || fail "the window is ${fw}x${fh}, not ${want/ /x}"
shot=$out/e2e-title-$screen.png
import -window root "$shot" || fail "no screenshot"

# Outside the window the screen keeps the server's one background colour.
outside_colours() {
  local regions=()
  [ $((fx + fw)) -lt "$screen_w" ] && regions+=("$((screen_w - fx - fw))x${screen_h}+$((fx + fw))+0")
  [ $((fy + fh)) -lt "$screen_h" ] && regions+=("${fw}x$((screen_h - fy - fh))+${fx}+$((fy + fh))")
  for r in "${regions[@]}"; do
    convert "$shot" -crop "$r" +repage -unique-colors -format "%w\n" info:
  done
}
for n in $(outside_colours); do
  [ "$n" -eq 1 ] || fail "something is drawn outside the window ($n colours)"
done

# F1 at once, with no click into the window first.
xdotool key F1
help=$(wait_window "^Vantrell Help$")
[ -n "$help" ] || fail "F1 opened no help window"
sleep 0.5
read -r hx hy hw hh <<<"$(geometry "$help")"
[ "$hx" -ge 0 ] && [ "$hy" -ge 0 ] && [ $((hx + hw)) -le "$screen_w" ] &&
  [ $((hy + hh)) -le "$screen_h" ] || fail "the help window ${hw}x${hh}+${hx}+${hy} is off the screen"
import -window root "$out/e2e-help-$screen.png"
kill -0 "$pid" 2>/dev/null || fail "the program ended with the help"
echo "passed at $screen: window ${fw}x${fh}, nothing outside it, help ${hw}x${hh}"
