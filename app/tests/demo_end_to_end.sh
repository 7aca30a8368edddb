#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Demos in the real program on its own X server. A game is played and
# recorded while the program is stopped now and then for 100 to 300 ms (a
# busy machine: the ticks after each stop run late, undrawn); the demo is
# replayed in the headless runner to the picture the window last showed. It
# is then played back in the window, stopped at other moments, and recorded
# again: the recording of the replay is the demo, byte for byte, so the
# window drew exactly the ticks the recording drew. A replayed game enters
# no table and asks for no name; the title follows it.
#
# usage: demo_end_to_end.sh VINDELKAST VINDELKAST_SIM QMX RESOURCES GOLDEN_DIR
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
source "$(dirname "$0")/../../tests/support/own_x_server.sh"

program=$1 sim=$2 qmx=$3 resources=$4 golden=$5
for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [[ -n $game_pid ]] && { kill -CONT "$game_pid"; kill "$game_pid"; } 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work"/program.log 2>/dev/null || true; exit 1; }

start_own_x_server "$work" || fail "Xvfb did not start"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The rules have been shown: the game starts on its title.
mkdir -p "$XDG_CONFIG_HOME/Kavlo"
printf '[General]\nhasDisplayedInstructions=1\n' >"$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"
mkdir -p "$XDG_DATA_HOME"

key() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
# busy SECONDS: the program is stopped for 100-300 ms every half second.
busy() {
  local until=$(( SECONDS + $1 ))
  while (( SECONDS < until )); do
    sleep 0.$(( 3 + RANDOM % 5 ))
    kill -STOP "$game_pid"
    sleep 0.$(( 10 + RANDOM % 21 ))
    kill -CONT "$game_pid"
  done
}
start() { # start ARGS...: the program, its window focused
  "$program" "$@" >"$work/program.log" 2>&1 &
  game_pid=$!
  wait_for 30 xdotool search --name '^447 447  Vindelkast$' || fail "no main window"
  window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
  xdotool windowfocus "$window"; sleep 0.5
}
finish() { # finish: ends the program as a signal does; its status in $status
  kill -TERM "$game_pid"; kill -CONT "$game_pid"
  status=0; wait "$game_pid" || status=$?
  game_pid=""
}
differing() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
art() { # art IMAGES FRAME BITMAP NAME: a frame of the game's art as a plain RGB picture
  "$qmx" unpack --palette "$resources/bitmaps/$3.bmp" "$resources/images/$1.qmx" "$work/art-$1" >/dev/null
  convert "$work/art-$1/frame-$(printf %03d "$2").png" -alpha off "PNG24:$work/$4.png"
}
window_picture() { # window_picture NAME: the 320 x 400 picture below the menu bar
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "320x400+$X+$(( Y + HEIGHT - 400 ))" +repage -alpha off "PNG24:$work/$1.png"
}

# A game, recorded on a busy machine.
start --record "$work/game.keys" --seed 7
key Right; key space
xdotool keydown Right; busy 2; xdotool keyup Right
xdotool keydown Down; busy 2; xdotool keyup Down
key space
busy 2
# The last picture, as the window shows it while the program is stopped.
kill -STOP "$game_pid"; sleep 0.3
window_picture window-end
finish
(( status == 0 )) || fail "recording: exit status $status"
late=$(grep -c '^# late: ' "$work/game.keys" || true)
(( late >= 5 )) || fail "only $late late stretches recorded"
grep -q '^# demo format: 2$' "$work/game.keys" || fail "no format line"

# The runner draws the same ticks, so it ends on the same picture.
"$sim" --input "$work/game.keys" --trace "$work/sim.trace" || fail "the runner refused the demo"
# A picture drawn just before the stop may not have reached the screen
# yet: the window shows the runner's last picture or the one before.
last=$(tail -1 "$work/game.keys" | cut -d' ' -f1)
same=""
for (( back = 0; back < 4; back++ )); do
  "$sim" --input "$work/game.keys" --ticks $(( last + 1 - back )) --frame "$work/sim.png"
  convert "$work/sim.png" -alpha off "PNG24:$work/sim24.png"
  (( $(differing "$work/window-end.png" "$work/sim24.png") == 0 )) && { same=$back; break; }
done
[[ -n $same ]] || fail "the window's last picture is none of the runner's last"

# The demo played back on a machine busy at other moments, and recorded.
start --playdemo "$work/game.keys" --record "$work/replay.keys"
ticks=$(tail -1 "$work/game.keys" | cut -d' ' -f1)
busy $(( ticks / 25 + 2 ))
# After the demo, the title: the player's keys start a game again.
sleep 1
finish
(( status == 0 )) || fail "replay: exit status $status"
cmp "$work/game.keys" "$work/replay.keys" || fail "the recording of the replay is not the demo"
"$sim" --input "$work/replay.keys" --trace "$work/replay.trace" || fail "the runner refused the replay's recording"
cmp "$work/sim.trace" "$work/replay.trace" || fail "the traces differ"


# A demo played to its game over: no name asked, no table, no portal; the
# title follows and the player's keys start a game.
start --playdemo "$golden/lose-every-try.keys"
ticks=$(tail -1 "$golden/lose-every-try.keys" | cut -d' ' -f1)
sleep $(( ticks / 25 + 2 ))
visible=$(xdotool search --onlyvisible --name '.' | grep -vx "$window" || true)
[[ -z $visible ]] || fail "a dialog opened after the replayed game: $(xdotool getwindowname $visible)"
art 264 0 140 title-art
art 263 0 139 play-art
window_picture after-demo
(( $(differing "$work/after-demo.png" "$work/title-art.png") < 64000 )) || fail "no title after the demo"
key Right; key space; sleep 1.5
window_picture played
(( $(differing "$work/played.png" "$work/play-art.png") < 51200 )) || fail "the keys start no game after the demo"
finish
(( status == 0 )) || fail "replay to game over: exit status $status"
[[ -z $(find "$XDG_DATA_HOME" -type f) ]] || fail "a replayed game entered the table: $(find "$XDG_DATA_HOME" -type f)"

# The demo being played is never written over.
cp "$work/game.keys" "$work/kept.keys"
status=0; "$program" --playdemo "$work/game.keys" --record "$work/game.keys" 2>"$work/refused.log" || status=$?
(( status == 2 )) || fail "--playdemo D --record D: exit status $status"
grep -q 'would write over the demo being played' "$work/refused.log" || fail "no reason given: $(cat "$work/refused.log")"
cmp "$work/game.keys" "$work/kept.keys" || fail "the demo was written over"

# A folder that cannot be written: said at the start, and in the status.
touch "$work/a-file"
start --record "$work/a-file/game.keys"
grep -q 'the games played will not be kept' "$work/program.log" || fail "nothing said at the start"
key Right; key space; sleep 1
finish
(( status == 1 )) || fail "a lost game: exit status $status"
grep -q 'a recorded game was lost' "$work/program.log" || fail "nothing said of the lost game"

# A write that fails half-way (a file-size limit) leaves the file that
# was there, says so, and shows in the status.
printf 'an older demo\n' >"$work/old.keys"
(
  trap '' XFSZ
  ulimit -f 1
  exec "$program" --record "$work/old.keys" >"$work/program.log" 2>&1
) &
game_pid=$!
wait_for 30 xdotool search --name '^447 447  Vindelkast$' || fail "no main window"
window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
xdotool windowfocus "$window"; sleep 0.5
key Right; key space
# Quick taps, two key lines each: a demo of some kilobytes.
for (( i = 0; i < 120; i++ )); do
  xdotool keydown Right; sleep 0.05; xdotool keyup Right; sleep 0.05
done
finish
(( status == 1 )) || fail "a failed write: exit status $status"
grep -q 'a recorded game was lost' "$work/program.log" || fail "nothing said of the failed write"
[[ $(cat "$work/old.keys") == "an older demo" ]] || fail "the file there before was not kept"
[[ -z $(find "$work" -maxdepth 1 -name '.old.keys*') ]] || fail "a temporary file was left"

echo "ok: $late late stretches, replayed tick for tick in the runner and in the window; a replay counts for nothing"
