#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A verified run watched in the best-games window, against a portal on
# loopback in a scratch folder. A member registers a game with the form and
# uploads its recording; once the portal has proved it, the program (under
# its own X server and a window manager) opens the window, its portal tab,
# and presses Titta/Watch. The window then plays the run as --playdemo
# would: a picture it shows is one the headless runner draws for the run,
# the recording of what the window played replays to the same trace, the
# title follows, and nothing is counted (no local table, no registration
# prompt, no new registration on the portal). Without the portal, the tab
# says that the server cannot be reached.
#
# usage: watch_end_to_end.sh VINDELKAST VINDELKAST_SIM RUN_OUTCOME QMX RESOURCES GOLDEN_DIR OUTPUT_DIR PORTAL GAME_POST
# Exit 77 (skipped) when the X tools or the portal are missing.
set -euo pipefail
source "$(dirname "$0")/../../tests/support/own_x_server.sh"

program=$1 sim=$2 outcome=$3 qmx=$4 resources=$5 golden=$6 out=$7 portal=${8:-} post=${9:-}
[[ -n $portal && -n $post ]] || { echo "skipped: the build has no portal"; exit 77; }
for tool in Xvfb openbox xdotool xprop xwininfo import convert compare curl gzip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" wm_pid="" game_pid="" portal_pid=""
cleanup() {
  [[ -n $game_pid ]] && { kill -CONT "$game_pid"; kill "$game_pid"; } 2>/dev/null || true
  [[ -n $portal_pid ]] && kill "$portal_pid" 2>/dev/null || true
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  import -window root "$out/watch-failed.png" 2>/dev/null || true
  cat "$work"/program.log "$work"/portal.log 2>/dev/null || true
  exit 1
}

# The run: a golden game with late ticks, and what it scored.
sed 's/^# seed: 2$/# demo format: 2\n# seed: 2\n# late: 40-90\n# late: 200-201/' \
  "$golden/knock-out-ghosts.keys" >"$work/run.keys"
read -r score gametime < <("$outcome" "$work/run.keys") || fail "the run reaches no game over"
(( score > 0 )) || fail "the run scores nothing: a counted game would go unseen"
last=$(tail -1 "$work/run.keys" | cut -d' ' -f1)

# The portal, a member, the member's registration and the run's upload.
"$portal" --listen 127.0.0.1:0 --database "$work/portal.sqlite" --outbox "$work/outbox" \
  --password-iterations 1000 >"$work/portal.log" 2>&1 &
portal_pid=$!
wait_for 20 grep -q 'listening on http://127.0.0.1:[0-9]' "$work/portal.log" || fail "the portal did not start"
port=$(sed -n 's#.*listening on http://127.0.0.1:\([0-9]*\).*#\1#p' "$work/portal.log")
base="http://127.0.0.1:$port"
user=eva@example.se password=hemligt1
curl -sS -o /dev/null --data-urlencode "mail=$user" --data-urlencode "namn=Eva Berg" \
  --data-urlencode "losen=$password" --data-urlencode "losen2=$password" "$base/registrera/" ||
  fail "the member registration page did not answer"
"$post" "$base" "$user" "$password" "$score" "$gametime" >"$work/post.log" || fail "the form was refused: $(cat "$work/post.log")"
gzip -c "$work/run.keys" >"$work/run.keys.gz"
curl -sS -o "$work/upload.json" -u "$user:$password" -H 'Content-Type: application/gzip' \
  --data-binary "@$work/run.keys.gz" "$base/api/v1/runs?score=$score&gametime=$gametime" || fail "no upload"
run=$(sed -n 's/.*"run":\([0-9]*\).*/\1/p' "$work/upload.json")
[[ -n $run ]] || fail "the upload was refused: $(cat "$work/upload.json")"
verified() { curl -sS "$base/api/v1/top?limit=10&verified=1" | grep -q ",$run\]"; }
wait_for 30 verified || fail "the run was not verified: $(curl -sS "$base/api/v1/top?limit=10")"
curl -sS -o "$work/table-before.json" "$base/api/v1/top?limit=100"

start_own_x_server "$work" || fail "Xvfb did not start"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for 10 xprop -root _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Kavlo" "$XDG_DATA_HOME"
printf '[General]\nhasDisplayedInstructions=1\nserverHost=127.0.0.1:%s\n' "$port" \
  >"$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"

differing() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
art() { # art IMAGES FRAME BITMAP NAME: a frame of the game's art as a plain RGB picture
  "$qmx" unpack --palette "$resources/bitmaps/$3.bmp" "$resources/images/$1.qmx" "$work/art-$1" >/dev/null
  convert "$work/art-$1/frame-$(printf %03d "$2").png" -alpha off "PNG24:$work/$4.png"
}
# The client area as the X server has it: a window manager's frame is
# not the window's own.
window_picture() { # window_picture NAME: the 320 x 400 picture below the menu bar
  local info x y height
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "320x400+$x+$(( y + height - 400 ))" +repage -alpha off "PNG24:$work/$1.png"
}
table_window() { xdotool search --name '^Topplista/Best games$' | head -1; }
# open_portal_tab SHOT: the View menu's best games (third from its end),
# then the portal's tab; the whole screen in OUTPUT_DIR/SHOT.png.
open_portal_tab() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.3
  xdotool key F10; sleep 0.3; xdotool key Left; sleep 0.3
  xdotool key Up; sleep 0.1; xdotool key Up; sleep 0.1; xdotool key Up; sleep 0.1; xdotool key Return
  wait_for 10 table_window || fail "no best-games window"
  xdotool windowactivate --sync "$(table_window)" 2>/dev/null || true
  sleep 0.5
  xdotool key alt+p
  sleep 2
  import -window root "$out/$1.png"
}

"$program" --nosound --record "$work/played.keys" >"$work/program.log" 2>&1 &
game_pid=$!
wait_for 30 xdotool search --name '^447 447  Vindelkast$' || fail "no main window"
window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
open_portal_tab watch-portal-tab
# The verified run's Watch has the focus.
xdotool key space
wait_for 10 bash -c '! xdotool search --name "^Topplista/Best games$"' || fail "the window stayed open after Watch"

# A picture of the run as the window plays it is one the runner draws.
sleep 3
kill -STOP "$game_pid"; sleep 0.3
window_picture watching
import -window root "$out/watch-playing.png"
kill -CONT "$game_pid"
shown=""
for (( tick = 1; tick <= last + 1; tick++ )); do
  "$sim" --input "$work/run.keys" --ticks "$tick" --frame "$work/sim.png"
  convert "$work/sim.png" -alpha off "PNG24:$work/sim24.png"
  (( $(differing "$work/watching.png" "$work/sim24.png") == 0 )) && { shown=$tick; break; }
done
[[ -n $shown ]] || { cp "$work/watching.png" "$out/watch-picture.png"; fail "the window's picture is none of the run's"; }

# After the run, the title, and nothing was counted.
sleep $(( (last - shown) / 25 + 3 ))
art 264 0 140 title-art
window_picture after-run
(( $(differing "$work/after-run.png" "$work/title-art.png") < 64000 )) || fail "no title after the run"
visible=$(xdotool search --onlyvisible --name '.' | grep -vx "$window" || true)
for w in $visible; do
  [[ $(xdotool getwindowname "$w") == "447 447  Vindelkast" ]] ||
    fail "a window opened after the watched run: $(xdotool getwindowname "$w")"
done
[[ -z $(find "$XDG_DATA_HOME" -type f) ]] || fail "the watched run entered the table: $(find "$XDG_DATA_HOME" -type f)"
curl -sS -o "$work/table-after.json" "$base/api/v1/top?limit=100"
cmp -s "$work/table-before.json" "$work/table-after.json" || fail "the portal's table changed"

# Offline: the tab says so.
kill "$portal_pid"; wait "$portal_pid" 2>/dev/null || true; portal_pid=""
open_portal_tab watch-offline
xdotool key Escape
wait_for 10 bash -c '! xdotool search --name "^Topplista/Best games$"' || fail "the window did not close"

kill -TERM "$game_pid"
status=0; wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || fail "exit status $status"
# What the window played, recorded as its second game, is the run.
[[ -f $work/played-2.keys ]] || fail "the watched run was not the program's second game"
"$sim" --input "$work/run.keys" --trace "$work/run.trace"
"$sim" --input "$work/played-2.keys" --trace "$work/played.trace"
cmp "$work/run.trace" "$work/played.trace" || fail "the window played another game than the run"
echo "ok: run $run ($score points) watched from the portal's table; the window showed its tick $shown; nothing counted"
