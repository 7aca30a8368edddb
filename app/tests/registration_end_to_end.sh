#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A score registered end to end: the real program on its own X server, the
# portal on loopback with a member registered through its page, a whole game
# played from a key script to a game over with points, Ja/Yes to the prompt,
# a login, "Reg OK", and the score in the portal's high-score table. Then
# SIGTERM ends the program, which still stores its play time. Where the
# build has no portal, a stand-in server of the test's own takes the post.
#
# usage: registration_end_to_end.sh VINDELKAST SIM SCORE_PEER KEYS OUTPUT_DIR [PORTAL]
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
# The dialogs' captions have Swedish letters, which xdotool's patterns
# match only in a UTF-8 locale; a bare system (a container, a fresh root)
# has none set. C.UTF-8 is always there.
export LC_ALL=C.UTF-8
source "$(dirname "$0")/../../tests/support/own_x_server.sh"
source "$(dirname "$0")/../../tests/support/key_script.sh"

program=$1 sim=$2 peer=$3 keys=$4 out=$5 portal=${6:-}
tools=(Xvfb xdotool import)
[[ -n $portal ]] && tools+=(curl)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" game_pid="" peer_pid=""
# The login: a member the portal takes (its passwords have at least 8
# characters); a stand-in server knows the member by the password "hemligt".
user=eva@example.se password=hemligt
[[ -n $portal ]] && password=hemligt1
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $peer_pid ]] && kill "$peer_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  cat "$work/program.log" 2>/dev/null || true
  cp "$work"/*.png "$out"/ 2>/dev/null || true
  exit 1
}

seed=$(sed -n 's/^# seed: //p' "$keys")
[[ $seed =~ ^[0-9]+$ ]] || fail "the key script names no seed"

# The script must still end the headless game with points: a change to the
# rules shows here first, not as a missing prompt in the window.
"$sim" --seed "$seed" --input "$keys" --ticks 1600 --dump "$work/sim.json" >/dev/null
grep -q '"gameOver":true' "$work/sim.json" || fail "the key script no longer ends the game"
grep -Eq '"score":[1-9]' "$work/sim.json" || fail "the key script no longer scores"

# The server of the score post, on a port the system chooses.
if [[ -n $portal ]]; then
  "$portal" --listen 127.0.0.1:0 --database "$work/portal.sqlite" --outbox "$work/outbox" \
    --password-iterations 1000 >"$work/portal.log" 2>&1 &
  peer_pid=$!
  wait_for 20 grep -q 'listening on http://127.0.0.1:[0-9]' "$work/portal.log" ||
    { cat "$work/portal.log"; fail "the portal did not start"; }
  port=$(sed -n 's#.*listening on http://127.0.0.1:\([0-9]*\).*#\1#p' "$work/portal.log")
  # A member, as the portal's own page registers one.
  curl -sS -o "$work/joined.html" --data-urlencode "mail=$user" --data-urlencode "namn=Eva Berg" \
    --data-urlencode "losen=$password" --data-urlencode "losen2=$password" "http://127.0.0.1:$port/registrera/" ||
    fail "the member registration page did not answer"
else
  "$peer" "$work/port" "$work/store" >"$work/peer.log" 2>&1 &
  peer_pid=$!
  wait_for 10 test -s "$work/port" || fail "the score server did not start"
  port=$(cat "$work/port")
fi

start_own_x_server "$work" || fail "Xvfb did not start"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Kavlo"
settings="$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"
# A returning player (no rules dialog) whose portal is the local server.
printf '[General]\nhasDisplayedInstructions=1\nserverHost=127.0.0.1:%s\n' "$port" >"$settings"

"$program" --nosound --seed "$seed" >"$work/program.log" 2>&1 &
game_pid=$!
wait_for 30 xdotool search --name '^447 447  Vindelkast$' || fail "no main window"
window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
xdotool windowfocus "$window"; sleep 0.5

shot() { import -window root "$work/$1.png"; }

play_key_script "$keys"
shot played

# The game ends with points: it enters the local table of best games (a
# name, then the table), and then the prompt.
wait_for 30 xdotool search --name '^Topplista/Best games$' || { shot no-table; fail "no name for the best games"; }
xdotool windowfocus "$(xdotool search --name '^Topplista/Best games$' | head -1)"; sleep 0.3
xdotool type --delay 50 "Eva"; xdotool key Return
wait_for 10 bash -c "xdotool search --name '^Topplista/Best games$' | grep -q ." || fail "no table of best games"
sleep 0.5
xdotool windowfocus "$(xdotool search --name '^Topplista/Best games$' | head -1)"; sleep 0.3
xdotool key Return
wait_for 10 grep -q $'\tEva$' "$XDG_DATA_HOME/Kavlo/Marvo447447/scores.txt" || fail "the game was not kept in the table"
wait_for 30 xdotool search --name '^Registrera/Register$' || { shot no-prompt; fail "no registration prompt"; }
prompt=$(xdotool search --name '^Registrera/Register$' | head -1)
xdotool windowfocus "$prompt"; sleep 0.5
shot prompt
xdotool key Return # Ja/Yes, the default

wait_for 10 xdotool search --name '^Registrera din poäng/Register your score \([0-9]+\)$' ||
  { shot no-login; fail "no login dialog after Yes"; }
login=$(xdotool search --name '^Registrera din poäng/Register your score' | head -1)
caption=$(xdotool getwindowname "$login")
score=${caption##*(}; score=${score%)}
(( score > 0 )) || fail "the login dialog shows score $score"
xdotool windowfocus "$login"; sleep 0.5
# The user name is empty, so it has the focus; then the password.
xdotool type --delay 20 "$user"
xdotool key Tab
xdotool type --delay 20 "$password"
shot login
xdotool key Return # OK, the default
sleep 0.5
shot sending

# The speed count takes three to four seconds, then the answer.
wait_for 30 xdotool search --name '^Reg OK$' || { shot no-reg-ok; fail "no Reg OK"; }
shot reg-ok
xdotool windowfocus "$(xdotool search --name '^Reg OK$' | head -1)"; sleep 0.3
xdotool key Return
wait_for 10 bash -c "! xdotool search --name '^Registrera din poäng'" || fail "the login dialog stayed open"

if [[ -n $portal ]]; then
  curl -sS -o "$work/table.html" "http://127.0.0.1:$port/" || fail "the portal's home page did not answer"
  grep -q "<td class=\"name\">Eva Berg</td><td class=\"num\">$score</td>" "$work/table.html" ||
    fail "score $score is not in the portal's table"
else
  grep -q "^user=$user score=$score " "$work/store" || { cat "$work/store"; fail "score $score not in the store"; }
  grep -q ' agent=ZeraVode$' "$work/store" || fail "the post had another user agent"
fi
grep -q "^lastLogin=$user" "$settings" || fail "lastLogin was not stored"
grep -q "$password" "$settings" && fail "the password reached the settings"

# A signal to end is an orderly exit: the play time is stored.
kill -TERM "$game_pid"
wait_for 10 has_ended "$game_pid" || fail "the program did not end on SIGTERM"
status=0; wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || fail "exit status $status after SIGTERM"
played=$(sed -n 's/^time=//p' "$settings")
[[ $played =~ ^[0-9]+$ ]] && (( played > 40000 )) || fail "SIGTERM stored no play time (\"$played\")"

for picture in prompt login sending reg-ok; do cp "$work/$picture.png" "$out/registration-$picture.png"; done
echo "ok: score $score registered for $user${portal:+ with the portal}; play time ${played} ms stored"
