#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on its own 1024 x 768 X server with a window manager, as a
# first-time player meets it: the rules at the first start beside a window
# that already shows the title, F11 into full screen and Escape out of it,
# and the sharp fill, which shows the picture over most of a 768-line screen.
#
# usage: window_manager_end_to_end.sh VINDELKAST QMX RESOURCES OUTPUT_DIR
# Exit 77 (skipped) when the X tools or the window manager are missing.
set -euo pipefail
source "$(dirname "$0")/../../tests/support/own_x_server.sh"

program=$1 qmx=$2 resources=$3 out=$4
for tool in Xvfb openbox xdotool xwininfo xprop import convert compare identify; do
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

fail() { echo "FAIL: $*"; cp "$work"/*.png "$out"/ 2>/dev/null || true; exit 1; }

start_own_x_server "$work" || fail "Xvfb did not start"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for 10 xprop -root _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"
settings="$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"

key() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
art() { # art IMAGES FRAME BITMAP NAME: a frame of the game's art as plain RGB
  "$qmx" unpack --palette "$resources/bitmaps/$3.bmp" "$resources/images/$1.qmx" "$work/art-$1" >/dev/null
  convert "$work/art-$1/frame-$(printf %03d "$2").png" -alpha off "PNG24:$work/$4.png"
}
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
geometry() { # geometry WINDOW: sets X Y WIDTH HEIGHT of its client area on the screen
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
}
width_is() { geometry "$1"; (( WIDTH == $2 )); }
art 264 0 140 title-art

start() {
  "$program" "$@" >>"$work/program.log" 2>&1 &
  game_pid=$!
}
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# 1. First start: the rules, beside a window that already shows the title.
start
wait_for 30 xdotool search --name '^Spelregler$' || fail "no rules dialog at the first start"
dialog=$(xdotool search --name '^Spelregler$' | head -1)
window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
[[ -n $window ]] || fail "no main window"
# The window manager places and frames both windows in its own time (on a
# busy machine well after the dialog opened), and the dialog follows the
# window: both are judged once they have settled, within seconds.
beside() {
  geometry "$dialog"; dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
  geometry "$window"; left=$X top=$Y menu=$(( HEIGHT - 400 ))
  (( dx >= left + WIDTH || dx + dw <= left ))
}
shows_title() {
  beside || return 1
  import -window root "$work/first-start.png"
  convert "$work/first-start.png" -crop "320x400+$left+$((top + menu))" +repage "$work/behind-dialog.png"
  (( $(differing "$work/behind-dialog.png" "$work/title-art.png") < 32000 ))
}
wait_for 10 beside || fail "the dialog covers the window (${dx},${dy} ${dw}x${dh})"
wait_for 10 shows_title || fail "the window behind the first dialog does not show the title"
cp "$work/first-start.png" "$out/wm-first-start.png"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
sleep 0.3
key Return
wait_for 10 bash -c "! xdotool search --name '^Spelregler$'" || fail "the rules dialog did not close on Return"

# 2. F11 into full screen, Escape out of it.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.5
key F11
wait_for 10 width_is "$window" 1024 ||
  fail "F11 did not fill the screen"
sleep 0.8
import -window root "$work/full-screen-whole.png"
cp "$work/full-screen-whole.png" "$out/wm-full-screen-whole.png"
key Escape
wait_for 10 width_is "$window" 320 ||
  fail "Escape did not leave full screen"
key F11
wait_for 10 width_is "$window" 1024 ||
  fail "F11 did not fill the screen a second time"
key F11
wait_for 10 width_is "$window" 320 ||
  fail "F11 did not leave full screen"
stop

# 3. The sharp fill, chosen in the settings: in full screen the picture is
# drawn over at least 90 % of the screen's height (at whole factors it is 400
# of 768 rows), and a second start keeps the choice.
picture_rows() { # picture_rows SCREENSHOT: rows of the screen's middle column that are not black
  convert "$1" -crop 1x768+512+0 +repage -colorspace Gray -threshold 1% -format '%[fx:mean*h]' info:
}
rows_at_whole=$(picture_rows "$work/full-screen-whole.png")
grep -q '^\[General\]' "$settings" || fail "no settings were stored"
sed -i 's/^\[General\]$/[General]\nwindowSharpFill=1/' "$settings"
start --fullscreen
window=""
wait_for 30 xdotool search --name '^447 447  Vindelkast$' || fail "no main window at the second start"
window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
wait_for 10 width_is "$window" 1024 || fail "--fullscreen did not fill the screen"
sleep 1.5
import -window root "$work/full-screen-sharp.png"
cp "$work/full-screen-sharp.png" "$out/wm-full-screen-sharp.png"
# The menu bar stays in full screen: what is not the 400 rows at 1x is it.
menu_rows=$(( rows_at_whole - 400 ))
(( menu_rows >= 0 && menu_rows < 40 )) || fail "whole factors showed $rows_at_whole rows: the measure is wrong"
rows_sharp=$(( $(picture_rows "$work/full-screen-sharp.png") - menu_rows ))
(( rows_sharp * 10 >= 768 * 9 )) || fail "the sharp fill shows the picture on $rows_sharp of 768 rows"
stop
echo "ok: first start, F11 and Escape, the sharp fill on $rows_sharp of 768 rows (whole factors: 400)"
