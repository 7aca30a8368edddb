#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on its own X server, driven as a player would: the rules
# at the first start, the title screen, a character chosen with the arrow
# keys, space to start, a few steps, and Quit from the menu.
#
# usage: end_to_end.sh VINDELKAST QMX RESOURCES OUTPUT_DIR
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
source "$(dirname "$0")/../../tests/support/own_x_server.sh"

program=$1 qmx=$2 resources=$3 out=$4
for tool in Xvfb xdotool import convert compare identify; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; cp "$work"/*.png "$out"/ 2>/dev/null || true; exit 1; }

start_own_x_server "$work" || fail "Xvfb did not start"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"

"$program" >"$work/program.log" 2>&1 &
game_pid=$!

key() { # key NAME: pressed long enough for the 40 ms key poll to see it
  xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"
}
hold() { # hold NAME SECONDS
  xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"
}
# shot NAME: the window's 320 x 400 picture, below the menu bar.
shot() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "320x400+$left+$((top + menu))" +repage "$work/$1.png"
}
# differing A B: how many of the 128 000 pixels differ between two pictures.
# Pictures of different sizes give no number, so that every test of the
# count fails: compare itself would find 0 pixels differing in their overlap.
differing() {
  local size1 size2
  size1=$(identify -format '%wx%h' "$1") size2=$(identify -format '%wx%h' "$2")
  if [[ $size1 != "$size2" ]]; then
    echo "$1 is $size1 but $2 is $size2" >&2
    return 0
  fi
  compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true
}
# art IMAGES FRAME BITMAP NAME: a frame of the game's art as a plain RGB picture.
art() {
  "$qmx" unpack --palette "$resources/bitmaps/$3.bmp" "$resources/images/$1.qmx" "$work/art-$1" >/dev/null
  convert "$work/art-$1/frame-$(printf %03d "$2").png" -alpha off "PNG24:$work/$4.png"
}

# First start: the Swedish rules, by themselves.
wait_for 30 xdotool search --name '^Spelregler$' || fail "no rules dialog at the first start"
dialog=$(xdotool search --name '^Spelregler$' | head -1)
xdotool windowfocus "$dialog"; sleep 0.3
key Return
wait_for 10 bash -c "! xdotool search --name '^Spelregler$'" || fail "the rules dialog did not close on Return"
grep -q '^hasDisplayedInstructions=1' "$settings" || fail "hasDisplayedInstructions was not stored"

window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
[[ -n $window ]] || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y menu=$(( HEIGHT - 400 ))
(( WIDTH == 320 && menu > 0 )) || fail "unexpected window size ${WIDTH}x${HEIGHT}"
xdotool windowfocus "$window"; sleep 0.5

art 264 0 140 title-art
art 263 0 139 play-art
shot title
(( $(differing "$work/title.png" "$work/title-art.png") < 64000 )) || fail "no title screen"

key Right
sleep 0.3
key space
sleep 1.5
shot play
(( $(differing "$work/play.png" "$work/play-art.png") < 51200 )) || fail "no play screen after space"

# A few steps: the player's cell (top left at the level start) changes.
hold Right 0.5
hold Down 0.5
sleep 0.3
shot walked
convert "$work/play.png" -crop 64x64+0+0 +repage "$work/cell-before.png"
convert "$work/walked.png" -crop 64x64+0+0 +repage "$work/cell-after.png"
(( $(differing "$work/cell-before.png" "$work/cell-after.png") > 50 )) || fail "the player did not walk"
(( $(differing "$work/walked.png" "$work/play-art.png") < 51200 )) || fail "the play screen went away"
cp "$work/title.png" "$out/e2e-title.png"
cp "$work/walked.png" "$out/e2e-play.png"

# P pauses: the picture stays, dimmed, and nothing moves; any key goes on.
brightness() { convert "$1" -colorspace Gray -format '%[fx:int(mean*1000)]' info:; }
key p
sleep 0.5
shot paused
sleep 1
shot still-paused
(( $(brightness "$work/paused.png") * 10 < $(brightness "$work/walked.png") * 7 )) || fail "P did not dim the picture"
(( $(differing "$work/paused.png" "$work/still-paused.png") == 0 )) || fail "the game moved while paused"
key x
sleep 0.5
shot resumed
(( $(brightness "$work/resumed.png") * 10 > $(brightness "$work/walked.png") * 8 )) || fail "a key did not end the pause"
(( $(differing "$work/resumed.png" "$work/play-art.png") < 51200 )) || fail "the play screen did not come back"
cp "$work/paused.png" "$out/e2e-paused.png"

# Quit through the menu: Spel, then its last item.
xdotool mousemove $(( left + 20 )) $(( top + menu / 2 )) click 1
sleep 0.5
key Up
key Return
wait_for 10 has_ended "$game_pid" || fail "the program did not end after Quit"
status=0; wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || { cat "$work/program.log"; fail "exit status $status"; }
# The time of a level still being played is not counted yet; what matters
# is that Quit stored the value at all.
played=$(sed -n 's/^time=//p' "$settings")
[[ $played =~ ^[0-9]+$ ]] || fail "Quit did not store the play time"
echo "ok: stored play time ${played} ms"
