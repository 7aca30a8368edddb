#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's sound on SDL's disk driver, under an X server of its
# own. The device opens only once the first picture is on the screen, so the
# new game's sound, asked for while the title is being built, waits for it:
# it must be in the output. --nosound and a device that cannot be opened
# leave the game silent, and it still shows its picture.
#
# usage: sound_end_to_end.sh VINDELKAST
# Exit 77 (skipped) when Xvfb is missing.
set -euo pipefail
source "$(dirname "$0")/../../tests/support/own_x_server.sh"

program=$1
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

start_own_x_server "$work" || fail "Xvfb did not start"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=disk
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Kavlo"
# No rules dialog in the way.
printf '[General]\nhasDisplayedInstructions=1\n' >"$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"

# run NAME OUTPUT [OPTION...]: the game writing its sound to OUTPUT until a
# second after its first picture, then ended as a signal ends it.
run() {
  local name=$1 output=$2
  shift 2
  SDL_DISKAUDIOFILE=$output "$program" --measure-latency "$@" >"$work/$name.log" 2>&1 &
  game_pid=$!
  wait_for 30 grep -q 'first picture: shown at' "$work/$name.log" ||
    { cat "$work/$name.log"; fail "$name: no first picture"; }
  sleep 1
  kill "$game_pid"
  wait "$game_pid" || { cat "$work/$name.log"; fail "$name: the program did not end in order"; }
  game_pid=""
}

# A sample frame is 4 bytes (16-bit stereo) at 44 100 per second; the disk
# driver writes them at the real rate, silence included.
run sound "$work/out.raw"
written=$(stat -c %s "$work/out.raw" 2>/dev/null || echo 0)
(( written >= 44100 * 4 / 5 )) || fail "only $written bytes of output: the device did not stay open"
sounding=$(head -c $(( 44100 * 4 )) "$work/out.raw" | tr -d '\0' | wc -c)
(( sounding > 1000 )) || fail "the first second of output is silent: the new game's sound was lost"

run nosound "$work/off.raw" --nosound
[[ ! -e $work/off.raw ]] || fail "--nosound opened the device"
grep -q 'sound is off' "$work/nosound.log" || fail "--nosound said nothing"

run nodevice "$work/no-such-folder/out.raw"
grep -q 'without sound' "$work/nodevice.log" || { cat "$work/nodevice.log"; fail "a failed device said nothing"; }

echo "sound end to end: $written bytes written, $sounding of the first second sounding"
