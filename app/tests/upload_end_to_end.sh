#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A registered game proven end to end: the real program on its own X server
# plays a whole game from a key script while it is stopped now and then for
# 100 to 200 ms (a busy machine: the ticks after each stop run late,
# undrawn), without --record. Ja/Yes, a login and "Reg OK" register the
# score with a portal on loopback; the game then uploads its recording, and
# the portal replays it and marks the score verified. The recording the
# portal serves back, tampered with, is then uploaded by hand for other
# members: one key changed, the same game under a raised score, the same
# keys under another seed. None of them is verified.
#
# usage: upload_end_to_end.sh VINDELKAST SIM KEYS OUTPUT_DIR PORTAL GAME_POST
# Exit 77 (skipped) when the X tools are missing, or the build has no portal
# (PORTAL empty).
set -euo pipefail
# The dialogs' captions have Swedish letters, which xdotool's patterns
# match only in a UTF-8 locale.
export LC_ALL=C.UTF-8
source "$(dirname "$0")/../../tests/support/own_x_server.sh"
source "$(dirname "$0")/../../tests/support/key_script.sh"

program=$1 sim=$2 keys=$3 out=$4 portal=${5:-} game_post=${6:-}
[[ -n $portal && -n $game_post ]] || { echo "skipped: the build has no portal"; exit 77; }
for tool in Xvfb xdotool import curl python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" game_pid="" portal_pid="" busy_pid=""
cleanup() {
  [[ -n $busy_pid ]] && kill "$busy_pid" 2>/dev/null || true
  [[ -n $game_pid ]] && { kill -CONT "$game_pid"; kill "$game_pid"; } 2>/dev/null || true
  [[ -n $portal_pid ]] && kill "$portal_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program"; cat "$work/program.log" 2>/dev/null || true
  echo "--- portal"; tail -30 "$work/portal.log" 2>/dev/null || true
  cp "$work"/*.png "$out"/ 2>/dev/null || true
  exit 1
}

seed=$(sed -n 's/^# seed: //p' "$keys")
[[ $seed =~ ^[0-9]+$ ]] || fail "the key script names no seed"

"$portal" --listen 127.0.0.1:0 --database "$work/portal.sqlite" --outbox "$work/outbox" \
  --password-iterations 1000 >"$work/portal.log" 2>&1 &
portal_pid=$!
wait_for 20 grep -q 'listening on http://127.0.0.1:[0-9]' "$work/portal.log" || fail "the portal did not start"
port=$(sed -n 's#.*listening on http://127.0.0.1:\([0-9]*\).*#\1#p' "$work/portal.log" | head -1)
base="http://127.0.0.1:$port"
password=hemligt1
join() { # join EMAIL NAME: a member, as the portal's own page registers one
  curl -sS -o /dev/null --data-urlencode "mail=$1" --data-urlencode "namn=$2" \
    --data-urlencode "losen=$password" --data-urlencode "losen2=$password" "$base/registrera/" ||
    fail "the member registration page did not answer"
}
join eva@example.se "Eva Berg"

start_own_x_server "$work" || fail "Xvfb did not start"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Kavlo"
printf '[General]\nhasDisplayedInstructions=1\nserverHost=127.0.0.1:%s\n' "$port" \
  >"$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"

"$program" --nosound --seed "$seed" >"$work/program.log" 2>&1 &
game_pid=$!
wait_for 30 xdotool search --name '^447 447  Vindelkast$' || fail "no main window"
window=$(xdotool search --name '^447 447  Vindelkast$' | head -1)
xdotool windowfocus "$window"; sleep 0.5
shot() { import -window root "$work/$1.png"; }

# The busy machine: stopped for 100-200 ms every 0.4-0.8 s while it plays.
busy() {
  while kill -0 "$game_pid" 2>/dev/null; do
    sleep 0.$(( 4 + RANDOM % 5 ))
    kill -STOP "$game_pid" 2>/dev/null || break
    sleep 0.$(( 10 + RANDOM % 11 ))
    kill -CONT "$game_pid" 2>/dev/null || break
  done
}

start_busy() { busy & busy_pid=$!; }
play_key_script "$keys" start_busy
# The game ends on its own, the machine still busy.
wait_for 30 xdotool search --name '^Topplista/Best games$' || { shot no-table; fail "no name for the best games"; }
kill "$busy_pid" 2>/dev/null || true; wait "$busy_pid" 2>/dev/null || true; busy_pid=""
kill -CONT "$game_pid"

# The local table's name and table, then the prompt.
xdotool windowfocus "$(xdotool search --name '^Topplista/Best games$' | head -1)"; sleep 0.3
xdotool type --delay 50 "Eva"; xdotool key Return
sleep 0.5
xdotool windowfocus "$(xdotool search --name '^Topplista/Best games$' | head -1)"; sleep 0.3
xdotool key Return
wait_for 30 xdotool search --name '^Registrera/Register$' || { shot no-prompt; fail "no registration prompt"; }
xdotool windowfocus "$(xdotool search --name '^Registrera/Register$' | head -1)"; sleep 0.5
xdotool key Return # Ja/Yes
wait_for 10 xdotool search --name '^Registrera din poäng/Register your score \([0-9]+\)$' ||
  { shot no-login; fail "no login dialog after Yes"; }
login=$(xdotool search --name '^Registrera din poäng/Register your score' | head -1)
caption=$(xdotool getwindowname "$login")
score=${caption##*(}; score=${score%)}
(( score > 0 )) || fail "the login dialog shows score $score"
xdotool windowfocus "$login"; sleep 0.5
xdotool type --delay 20 "eva@example.se"; xdotool key Tab; xdotool type --delay 20 "$password"
xdotool key Return
wait_for 30 xdotool search --name '^Reg OK$' || { shot no-reg-ok; fail "no Reg OK"; }
shot reg-ok
xdotool windowfocus "$(xdotool search --name '^Reg OK$' | head -1)"; sleep 0.3
xdotool key Return

# The portal judges the game's upload: verified, with its registration.
wait_for 30 grep -q 'run=1 verdict=' "$work/portal.log" || fail "no recording reached the portal"
grep -q 'run=1 verdict=verified' "$work/portal.log" || fail "the game's own recording was not verified"
curl -sS -o "$work/top.json" "$base/api/v1/top?verified=1" || fail "no live table"
python3 - "$work/top.json" "$score" <<'PY' || fail "the verified table lacks the score: $(cat "$work/top.json")"
import json, sys
rows = json.load(open(sys.argv[1]))["rows"]
sys.exit(0 if any(r[0] == "Eva Berg" and r[1] == int(sys.argv[2]) and r[3] == 1 for r in rows) else 1)
PY
gametime=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["rows"][0][2])' "$work/top.json")
curl -sS -o "$work/demo.gz" "$base/api/v1/runs/1/demo" || fail "the verified recording is not served"
gzip -dc "$work/demo.gz" >"$work/demo.keys" || fail "the served recording is not gzip"
grep -q '^# demo format: 2$' "$work/demo.keys" || fail "the recording names no format"
grep -q "^# seed: $seed$" "$work/demo.keys" || fail "the recording has another seed"
# Late ticks beside the first one, which is never drawn.
(( $(grep -c '^# late: ' "$work/demo.keys") > 1 )) || fail "the busy machine left no late ticks"
grep -q '^# hold: ' "$work/demo.keys" || fail "the dialogs' holds are not in the recording"
"$sim" --input "$work/demo.keys" --dump "$work/replay.json" >/dev/null
grep -q "\"score\":$score[,}]" "$work/replay.json" || fail "the runner does not replay score $score"
grep -q 'was not sent\|was not taken\|refused\|did not reach\|cut short' "$work/program.log" && fail "the game logged a failed upload"

# Tampered recordings, each for a member of its own who registered the
# claim through the game's own form.
tampered() { # tampered NUMBER EMAIL CLAIMED_SCORE FILE
  join "$2" "Member $1"
  "$game_post" "$base" "$2" "$password" "$3" "$gametime" >/dev/null || fail "$2's form was refused"
  gzip -c "$4" >"$4.gz"
  local status
  status=$(curl -sS -o "$work/answer.json" -w '%{http_code}' -u "$2:$password" -H 'Content-Type: application/gzip' \
    --data-binary "@$4.gz" "$base/api/v1/runs?score=$3&gametime=$gametime")
  [[ $status == 202 ]] || fail "the upload of $4 got $status: $(cat "$work/answer.json")"
  grep -q "\"run\":$1[,}]" "$work/answer.json" || fail "the upload of $4 is not run $1: $(cat "$work/answer.json")"
  wait_for 30 grep -q "run=$1 verdict=" "$work/portal.log" || fail "run $1 was never judged"
  grep -q "run=$1 verdict=unverified" "$work/portal.log" || fail "the tampered run $1 ($4) was verified"
}
# One key of one line changed, the first change (after the start key)
# that the runner shows to end the game otherwise: a change that plays
# out the same game would rightly be verified.
python3 - "$sim" "$work" <<'PY' || fail "no key change alters the game"
import json, subprocess, sys
sim, work = sys.argv[1], sys.argv[2]
def outcome(path):
    subprocess.run([sim, "--input", path, "--trace", work + "/trace.json"], check=True, stdout=subprocess.DEVNULL)
    for line in open(work + "/trace.json"):
        tick = json.loads(line)
        if tick["gameOver"]:
            return tick["tick"], tick["score"]
    return None
lines = open(work + "/demo.keys").read().split("\n")
honest = outcome(work + "/demo.keys")
swap = {"R": "L", "L": "R", "U": "D", "D": "U"}
started = False
for i, line in enumerate(lines):
    parts = line.split(" ")
    if len(parts) != 2 or not parts[0].isdigit():
        continue
    if not started:
        started = "S" in parts[1]
        continue
    keys = parts[1]
    changed = keys.replace("F", "") or "-" if "F" in keys else "".join(swap.get(k, k) for k in keys)
    if changed == keys:
        continue
    tampered = lines[:i] + [parts[0] + " " + changed] + lines[i + 1:]
    open(work + "/key-changed.keys", "w").write("\n".join(tampered))
    if outcome(work + "/key-changed.keys") != honest:
        sys.exit(0)
sys.exit(1)
PY
cmp -s "$work/demo.keys" "$work/key-changed.keys" && fail "no key was changed"
tampered 2 bo@example.se "$score" "$work/key-changed.keys"
tampered 3 cilla@example.se "$(( score + 3 ))" "$work/demo.keys"
sed "s/^# seed: $seed\$/# seed: $(( seed + 7 ))/" "$work/demo.keys" >"$work/other-seed.keys"
tampered 4 dan@example.se "$score" "$work/other-seed.keys"
curl -sS -o "$work/top.json" "$base/api/v1/top?verified=1"
python3 -c 'import json,sys; rows=json.load(open(sys.argv[1]))["rows"]; sys.exit(0 if len(rows)==1 else 1)' \
  "$work/top.json" || fail "a tampered run is in the verified table: $(cat "$work/top.json")"

kill -TERM "$game_pid"
wait_for 10 has_ended "$game_pid" || fail "the program did not end on SIGTERM"
status=0; wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || fail "exit status $status"
cp "$work/reg-ok.png" "$out/upload-reg-ok.png"
echo "ok: score $score (game time $gametime ms) uploaded and verified; $(grep -c '^# late: ' "$work/demo.keys") late" \
  "stretches; three tampered runs stayed unverified"
