#!/usr/bin/env bash
# Two copies of the real program, each in a network namespace of its own on a bridge made
# here, each with its own X server and settings: Alice listens, Bob finds her through
# Multiplayer, Connect, Network, they chat both ways, and both quit through File, Exit.
#   network_pair.sh PROGRAM FIXTURE_MAKER OUTPUT_DIR
# Exit 77 (skipped) when not root or when ip, Xvfb or xdotool are missing.
set -uo pipefail

program=$1
fixture_maker=$2
out=$3

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: network namespaces need root"
  exit 77
fi
for tool in ip Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

tag=vt$$
nsA=${tag}a nsB=${tag}b nsBr=${tag}br
work=$(mktemp -d /tmp/vantrell-net-XXXXXX)
mkdir -p "$out"
pids=()

cleanup() {
  for p in "${pids[@]}"; do
    if kill -0 "$p" 2>/dev/null; then
      kill "$p" 2>/dev/null
      wait "$p" 2>/dev/null
    fi
  done
  for ns in "$nsA" "$nsB" "$nsBr"; do
    ip netns del "$ns" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  [ -n "${display_alice:-}" ] && import -display "$display_alice" -window root "$out/fail-alice.png" 2>/dev/null
  [ -n "${display_bob:-}" ] && import -display "$display_bob" -window root "$out/fail-bob.png" 2>/dev/null
  for side in alice bob; do
    [ -f "$out/$side.log" ] && sed 's/^/  '"$side"': /' "$out/$side.log" | tail -20
  done
  exit 1
}

# The bridge lives in a namespace of its own; nothing here touches the host's interfaces,
# so the discovery broadcast stays on this bridge.
ip netns add "$nsBr" || fail "could not make a namespace"
ip netns add "$nsA" && ip netns add "$nsB" || fail "could not make a namespace"
ip -n "$nsBr" link add br0 type bridge || fail "no bridge"
ip -n "$nsBr" link set br0 up
n=1
for ns in "$nsA" "$nsB"; do
  ip link add "${tag}v$n" netns "$ns" type veth peer name "p$n" netns "$nsBr" ||
    fail "no veth pair"
  ip -n "$nsBr" link set "p$n" master br0 up
  ip -n "$ns" link set lo up
  ip -n "$ns" link set "${tag}v$n" name eth0
  ip -n "$ns" addr add "10.77.0.$n/24" broadcast 10.77.0.255 dev eth0
  ip -n "$ns" link set eth0 up
  # The limited broadcast leaves by the default route: here only the bridge.
  ip -n "$ns" route add default dev eth0
  n=$((n + 1))
done

# The program with its pictures: the build's own, else small ones written for the test.
run=$program
if [ ! -e "$(dirname "$program")/BITMAPS/TITLE_A.BMP" ]; then
  mkdir -p "$work/bin"
  cp "$program" "$work/bin/vantrell"
  "$fixture_maker" "$work/bin" || fail "could not write the fixture pictures"
  run=$work/bin/vantrell
fi

# One X server per copy, inside its namespace, on display numbers nobody holds.
next_display=$((200 + $$ % 500))
start_x() { # ns side -> sets display_<side>
  local ns=$1 side=$2
  while [ -e "/tmp/.X$next_display-lock" ] || [ -e "/tmp/.X11-unix/X$next_display" ]; do
    next_display=$((next_display + 1))
  done
  local d=$next_display
  next_display=$((next_display + 1))
  ip netns exec "$ns" Xvfb ":$d" -screen 0 1024x768x24 -nolisten tcp -noreset \
    >"$out/$side.xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    ip netns exec "$ns" env DISPLAY=":$d" xdotool getmouselocation 2>/dev/null | grep -q "x:" && break
    sleep 0.1
  done
  ip netns exec "$ns" env DISPLAY=":$d" xdotool getmouselocation 2>/dev/null | grep -q "x:" ||
    fail "Xvfb for $side did not start"
  eval "display_$side=:$d"
}
start_x "$nsA" alice
start_x "$nsB" bob

in_ns() {
  # side command... : runs in the side's namespace, display and home
  local side=$1
  shift
  local ns=$nsA display=$display_alice
  if [ "$side" = bob ]; then ns=$nsB display=$display_bob; fi
  ip netns exec "$ns" env DISPLAY="$display" HOME="$work/$side" \
    XDG_CONFIG_HOME="$work/$side/.config" XDG_RUNTIME_DIR="$work/$side/run" \
    QT_QPA_PLATFORM=xcb "$@"
}
x() { # side xdotool-arguments...
  local side=$1
  shift
  in_ns "$side" xdotool "$@"
}
wait_window() { # side title-regex -> window id, waiting up to 20 s
  local w
  for _ in $(seq 200); do
    w=$(x "$1" search --onlyvisible --name "$2" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
}
focus_keys() { # side window keys...
  local side=$1 win=$2
  shift 2
  x "$side" windowfocus --sync "$win" 2>/dev/null || true
  sleep 0.2
  x "$side" key --delay 80 "$@"
}
# The program's message boxes have no title: the one visible window without a name.
untitled_window() { # side
  local side=$1 w
  for _ in $(seq 100); do
    for w in $(x "$side" search --onlyvisible --name '' 2>/dev/null); do
      [ -z "$(x "$side" getwindowname "$w" 2>/dev/null)" ] && { echo "$w"; return; }
    done
    sleep 0.1
  done
}

# A click on the first character of the choice, then OK (the default button).
pick_first_character() { # side window
  x "$1" windowfocus --sync "$2" 2>/dev/null || true
  sleep 0.5
  x "$1" mousemove --window "$2" 60 70 click 1
  sleep 0.3
  x "$1" key Return
}

declare -A pid_of frame_of
for side in alice bob; do
  mkdir -p "$work/$side/run" && chmod 700 "$work/$side/run"
  in_ns "$side" "$run" >"$out/$side.log" 2>&1 &
  pid_of[$side]=$!
  pids+=($!)
  name=Alice
  [ "$side" = bob ] && name=Bob
  dialog=$(wait_window "$side" "^Choose Player Name$")
  [ -n "$dialog" ] || fail "$side: the name dialog did not come up"
  x "$side" windowfocus --sync "$dialog" 2>/dev/null || true
  sleep 0.3
  x "$side" type --delay 30 "$name"
  x "$side" key Return
  frame_of[$side]=$(wait_window "$side" "^Vantrell$")
  [ -n "${frame_of[$side]}" ] || fail "$side: no window titled Vantrell"
done
sleep 0.5

# Alice: Multiplayer, Listen, Network; she picks her character.
focus_keys alice "${frame_of[alice]}" alt+m Down Right Down Return
chooser=$(wait_window alice "^Choose a character")
[ -n "$chooser" ] || fail "alice: no character choice"
pick_first_character alice "$chooser"
waiting=$(wait_window alice "^Multiplayer Connection$")
[ -n "$waiting" ] || fail "alice: not waiting for a player"

# Bob: Multiplayer, Connect, Network; a character, the list of players, Alice as partner.
focus_keys bob "${frame_of[bob]}" alt+m Right Down Return
chooser=$(wait_window bob "^Choose a character")
[ -n "$chooser" ] || fail "bob: no character choice"
pick_first_character bob "$chooser"
list=$(wait_window bob "^Select a player to connect with$")
[ -n "$list" ] || fail "bob: nobody found on the network"
import -display "$display_bob" -window root "$out/net-select.png" 2>/dev/null
focus_keys bob "$list" Return
question=$(untitled_window bob)
[ -n "$question" ] || fail "bob: no partner question"
focus_keys bob "$question" Return

# Alice has joined: her wait for a player is over and she waits for Bob's game.
for _ in $(seq 100); do
  [ -z "$(x alice search --onlyvisible --name '^Multiplayer Connection$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(x alice search --onlyvisible --name '^Multiplayer Connection$' 2>/dev/null)" ] ||
  fail "alice: still waiting for a player"

# Bob opens the chat and says hello; Alice's hidden chat window comes up with the line.
focus_keys bob "${frame_of[bob]}" alt+m Down Down Return
chat_bob=$(wait_window bob "^Chat$")
[ -n "$chat_bob" ] || fail "bob: no chat window"
x bob windowfocus --sync "$chat_bob" 2>/dev/null || true
sleep 0.2
x bob type --delay 30 "hello alice"
x bob key Return
chat_alice=$(wait_window alice "^Chat$")
[ -n "$chat_alice" ] || fail "alice: Bob's line did not reach her"
# Bob puts his window away with Done (Tab to it from the line: Send, then Done).
x bob windowfocus --sync "$chat_bob" 2>/dev/null || true
x bob key --delay 80 Tab Tab space
for _ in $(seq 50); do
  [ -z "$(x bob search --onlyvisible --name '^Chat$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(x bob search --onlyvisible --name '^Chat$' 2>/dev/null)" ] || fail "bob: Done left the chat up"

# Alice answers; the coordinator's relay brings Bob's window back with her line.
x alice windowfocus --sync "$chat_alice" 2>/dev/null || true
sleep 0.2
x alice type --delay 30 "hi bob"
x alice key Return
chat_bob=$(wait_window bob "^Chat$")
[ -n "$chat_bob" ] || fail "bob: Alice's line did not reach him"
import -display "$display_alice" -window root "$out/net-chat-alice.png" 2>/dev/null
import -display "$display_bob" -window root "$out/net-chat-bob.png" 2>/dev/null

# Both quit through File, Exit: Alice first; Bob is told the link broke, then quits.
quit() { # side
  focus_keys "$1" "${frame_of[$1]}" alt+f
  sleep 0.4
  x "$1" key Up Return
  for _ in $(seq 100); do
    kill -0 "${pid_of[$1]}" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "${pid_of[$1]}" 2>/dev/null && fail "$1: still running after File, Exit"
  wait "${pid_of[$1]}"
  local status=$?
  [ "$status" -eq 0 ] || fail "$1: ended with status $status"
}
quit alice
notice=$(untitled_window bob)
[ -n "$notice" ] || fail "bob: no notice of the broken link"
focus_keys bob "$notice" Return
sleep 0.3
quit bob
echo "passed: listen, discovery, connect, seating, chat both ways, clean exits"
