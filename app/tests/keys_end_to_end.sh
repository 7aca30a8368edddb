#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The player's own keys in the real program on its own X server: with fire
# on X and right and down on D and S (kept in the settings as a player's
# choice is), those keys choose, start and walk while the space bar and the
# arrows they replaced do nothing; the game is recorded, and the recording
# holds only the game's own keys and replays in the headless runner as
# played.
#
# usage: keys_end_to_end.sh VINDELKAST VINDELKAST_SIM QMX RESOURCES OUTPUT_DIR
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
source "$(dirname "$0")/../../tests/support/own_x_server.sh"

program=$1 sim=$2 qmx=$3 resources=$4 out=$5
for tool in Xvfb xdotool import convert compare; do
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

fail() { echo "FAIL: $*"; cp "$work"/*.png "$work"/*.keys "$out"/ 2>/dev/null || true; exit 1; }

start_own_x_server "$work" || fail "Xvfb did not start"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Kavlo"
settings="$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"
cat >"$settings" <<'CONF'
[General]
hasDisplayedInstructions=1
keyFire=X
keyRight=D
keyDown=S
CONF

"$program" --seed 5 --record "$work/played.keys" >"$work/program.log" 2>&1 &
game_pid=$!

key() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
shot() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "320x400+$left+$((top + menu))" +repage "$work/$1.png"
}
differing() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
art() {
  "$qmx" unpack --palette "$resources/bitmaps/$3.bmp" "$resources/images/$1.qmx" "$work/art-$1" >/dev/null
  convert "$work/art-$1/frame-$(printf %03d "$2").png" -alpha off "PNG24:$work/$4.png"
}

wait_for 30 xdotool search --name '^447 447  Vindelkast$' || fail "no main window"
window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y menu=$(( HEIGHT - 400 ))
xdotool windowfocus "$window"; sleep 0.5
art 264 0 140 title-art
art 263 0 139 play-art

# The space bar is a key like any other now: the title stays.
key space
sleep 0.8
shot title
(( $(differing "$work/title.png" "$work/title-art.png") < 64000 )) || fail "the space bar left the title"
# D chooses (it is right now), X starts (it is fire now).
key d
sleep 0.3
key x
sleep 1.5
shot play
(( $(differing "$work/play.png" "$work/play-art.png") < 51200 )) || fail "X did not start the game"

# The arrows that were replaced do not walk; D and S do.
hold Right 0.5
hold Down 0.5
sleep 0.3
shot arrows
convert "$work/play.png" -crop 64x64+0+0 +repage "$work/cell-before.png"
convert "$work/arrows.png" -crop 64x64+0+0 +repage "$work/cell-arrows.png"
(( $(differing "$work/cell-before.png" "$work/cell-arrows.png") < 20 )) || fail "the replaced arrows walked"
hold d 0.5
hold s 0.5
key x
sleep 0.3
key x
sleep 0.5
shot walked
convert "$work/walked.png" -crop 64x64+0+0 +repage "$work/cell-after.png"
(( $(differing "$work/cell-before.png" "$work/cell-after.png") > 50 )) || fail "D and S did not walk"

# Quit through the menu: Spel, then its last item.
xdotool mousemove $(( left + 20 )) $(( top + menu / 2 )) click 1
sleep 0.5
key Up
key Return
wait_for 10 has_ended "$game_pid" || fail "the program did not end after Quit"
status=0; wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || { cat "$work/program.log"; fail "exit status $status"; }
grep -q '^keyFire=X$' "$settings" || fail "the chosen fire key was not kept"

# The recording holds the game's keys: fire for X, right and down for D and
# S; none of the player's own letters.
demo=$work/played.keys
[[ -s $demo ]] || fail "nothing was recorded"
keys=$(grep -v '^#' "$demo" | awk '{print $2}' | tr -d '\n-')
[[ $keys =~ ^[RDLUFSN]*$ ]] || fail "the recording holds other keys: $keys"
(( $(grep -v '^#' "$demo" | awk '$2 ~ /F/' | wc -l) >= 3 )) || fail "the recording lost the fire presses"
grep -v '^#' "$demo" | awk '$2 ~ /R/' | grep -q . || fail "the recording lost the walk to the right"
grep -v '^#' "$demo" | awk '$2 ~ /D/' | grep -q . || fail "the recording lost the walk down"

# The headless runner replays it: the game started (the play phase), the
# character chosen with D, the player off the first cell; twice the same.
"$sim" --input "$demo" --dump "$work/replay.json" --trace "$work/trace1.jsonl" --frame "$work/replay.png" \
  || fail "the runner did not replay the recording"
"$sim" --input "$demo" --trace "$work/trace2.jsonl" >/dev/null
cmp -s "$work/trace1.jsonl" "$work/trace2.jsonl" || fail "two replays differ"
grep -q '"phase":2' "$work/replay.json" || fail "the replay is not in play: $(head -c 200 "$work/replay.json")"
# Where the replay leaves the player, and the cell it faces (the box it
# hit), look as they did in the window after the walk.
read -r px py facing < <(sed -E 's/.*"player":\{"x":([0-9]+),"y":([0-9]+),"facing":([0-9]).*/\1 \2 \3/' "$work/replay.json")
col=$(( px / 32 )) row=$(( py / 32 ))
dcol=(1 0 -1 0) drow=(0 1 0 -1)
for cell in "$col $row" "$(( col + dcol[facing] )) $(( row + drow[facing] ))"; do
  read -r c r <<<"$cell"
  (( c >= 0 && c < 10 && r >= 0 && r < 10 )) || continue
  convert "$work/walked.png" -crop "32x32+$(( c * 32 ))+$(( r * 32 ))" +repage "$work/window-cell.png"
  convert "$work/replay.png" -alpha off -crop "32x32+$(( c * 32 ))+$(( r * 32 ))" +repage "PNG24:$work/replay-cell.png"
  (( $(differing "$work/window-cell.png" "$work/replay-cell.png") < 40 )) \
    || fail "cell $c,$r differs between the window and the replay"
done
cp "$work/walked.png" "$out/keys-e2e-walked.png"
cp "$work/replay.png" "$out/keys-e2e-replay.png"
echo "ok: remapped keys played and replayed ($(grep -vc '^#' "$demo") lines)"
