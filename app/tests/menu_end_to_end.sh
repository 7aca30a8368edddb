#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on its own X server with a window manager: an open menu
# holds the game. A game is recorded while the player opens a menu of the
# bar with the mouse, the right-click menu and the bar with F10, each for
# 3 s with Down pressed inside it. Between the last key before a menu and
# the first after it the recording may count only the ticks of the moments
# around the menu, never the 3 s under it; no Down reaches the game; each
# closing holds the game as a dialog's does; the picture beside the menu
# stays as it was; and the recording replays in the headless runner.
#
# usage: menu_end_to_end.sh VINDELKAST VINDELKAST_SIM OUTPUT_DIR
# Exit 77 (skipped) when the X tools or the window manager are missing.
set -euo pipefail
source "$(dirname "$0")/../../tests/support/own_x_server.sh"

program=$1 sim=$2 out=$3
for tool in Xvfb openbox xdotool xwininfo xprop import convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" wm_pid="" game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; cp "$work"/*.png "$work"/demo.txt "$out"/ 2>/dev/null || true; exit 1; }

start_own_x_server "$work" || fail "Xvfb did not start"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Kavlo" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# Not paused when the window manager moves the focus: a paused game stands
# still whatever the menus do.
printf '[General]\nhasDisplayedInstructions=1\npauseOnFocusLoss=0\n' >"$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for 10 xprop -root _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"

key() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
geometry() { # geometry WINDOW: sets X Y WIDTH HEIGHT of its client area on the screen
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
}
# beside NAME: a strip down the left of the board, where the ghosts of this
# seed walk and which none of the menus opened here covers.
beside() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "50x240+$((left + 2))+$((top + menu + 80))" +repage "$work/$1.png"
}

"$program" --scale 1 --seed 4711 --record "$work/demo.txt" >"$work/program.log" 2>&1 &
game_pid=$!
wait_for 30 xdotool search --name '^447 447  Vindelkast$' || fail "no main window"
window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
# The window manager frames and places the window in its own time: its
# place is taken once two looks agree.
settled() {
  geometry "$window"; local before="$X $Y $WIDTH $HEIGHT"
  sleep 0.3
  geometry "$window"; [[ $before == "$X $Y $WIDTH $HEIGHT" ]] && (( Y > 0 ))
}
wait_for 10 settled || fail "the window did not settle"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
wait_for 5 settled || fail "the window did not settle"
left=$X top=$Y menu=$(( HEIGHT - 400 ))
(( WIDTH == 320 && menu > 0 )) || fail "unexpected window size ${WIDTH}x${HEIGHT}"
sleep 0.5
key Right
sleep 0.3
key space
sleep 1.5

# held_menu NAME OPEN... : opens a menu with the given xdotool command, keeps
# it open for 3 s with Down pressed in it twice, and closes it with Escape
# twice: the first leaves a menu of the bar with the bar still chosen, as in
# other desktop programs, and the game still held. Its pictures are judged
# after the last menu (held_still): judged here, on a busy machine, they
# would add their seconds to the ticks counted around the menu.
held_menu() {
  local name=$1; shift
  "$@"
  sleep 0.5
  beside "$name-open"
  cp "$work/screen.png" "$work/$name-screen.png"
  key Down
  key Down
  sleep 2.2
  beside "$name-later"
  key Escape
  key Escape
  sleep 0.3
}
held_still() {
  local name=$1
  # The strip shows the board, not a blank screen.
  [[ $(convert "$work/$name-open.png" -colorspace Gray -format '%[fx:standard_deviation > 0.02]' info:) == 1 ]] ||
    fail "the $name covers the strip, or the board is not shown"
  (( $(differing "$work/$name-open.png" "$work/$name-later.png") == 0 )) ||
    fail "the game moved with the $name open"
}

key Right
held_menu menu-bar xdotool mousemove $(( left + 20 )) $(( top + menu / 2 )) click 1
key Left
held_menu popup xdotool mousemove $(( left + 60 )) $(( top + menu + 60 )) click 3
key Up
held_menu f10 key F10
key Left
for name in menu-bar popup f10; do held_still "$name"; done
cp "$work/menu-bar-screen.png" "$out/menu-held.png"

# Quit through the menu: Spel, then its last item.
xdotool mousemove $(( left + 20 )) $(( top + menu / 2 )) click 1
sleep 0.5
key Up
key Return
wait_for 10 has_ended "$game_pid" || { import -window root "$work/at-quit.png"; fail "Quit did not end the program"; }
wait "$game_pid" || fail "the program failed: $(cat "$work/program.log")"
game_pid=""
[[ -s $work/demo.txt ]] || fail "no demo was recorded"

# The key lines: TICK KEYS. A key tapped before each menu and another after
# it: ticks between them, at 25 a second, are those of some 0.6 s around the
# menu with the 3-tick hold (under 45 on a busy machine too), never the 75
# of its 3 s.
mapfile -t ticks < <(awk '!/^#/ && NF == 2 { print $1 }' "$work/demo.txt")
mapfile -t keys < <(awk '!/^#/ && NF == 2 { print $2 }' "$work/demo.txt")
grep -q D <<<"${keys[*]}" && fail "a Down pressed in a menu reached the game: ${keys[*]}"
gaps=()
for (( i = 1; i < ${#keys[@]}; i++ )); do
  if [[ ${keys[i]} == L || ${keys[i]} == U ]]; then
    gaps+=($(( ticks[i] - ticks[i - 1] )))
  fi
done
(( ${#gaps[@]} >= 3 )) || fail "the keys after the menus are not in the demo: ${keys[*]}"
for gap in "${gaps[@]:0:3}"; do
  (( gap < 45 )) || fail "$gap ticks ran around a menu held for 3 s (${gaps[*]})"
done
holds=$(grep -cE '^# hold: [0-9]+ 3$' "$work/demo.txt" || true)
(( holds >= 3 )) || fail "$holds holds recorded for three menus"
"$sim" --input "$work/demo.txt" --dump "$work/replayed.json" >/dev/null || fail "the demo does not replay"
echo "ok: ticks around three menus held for 3 s each: ${gaps[*]:0:3}; no Down; $holds holds"
