#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Key press to screen, measured by the program itself (--measure-latency) on
# an X server of its own: presses of the arrow keys on the title screen, each
# of which moves the pointing hand, at random moments between two ticks.
# Prints every measurement, then the median and the largest.
#
# usage: measure-latency.sh VINDELKAST [PRESSES]
# Exit 77 when the X tools are missing, 1 when half of the presses or fewer
# were measured: a probe that misses most presses says little about the
# others.
set -euo pipefail
source "$(dirname "$0")/../tests/support/own_x_server.sh"

program=$1 presses=${2:-20}
for tool in Xvfb xdotool; do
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

start_own_x_server "$work" || { echo "Xvfb did not start"; exit 1; }
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Kavlo"
# The rules were shown before: the title screen comes up by itself.
printf '[General]\nhasDisplayedInstructions=1\n' >"$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"

"$program" --measure-latency >"$work/program.log" 2>&1 &
game_pid=$!
wait_for 30 xdotool search --onlyvisible --name 'Vindelkast' || { echo "no window"; cat "$work/program.log"; exit 1; }
window=$(xdotool search --onlyvisible --name 'Vindelkast' | head -1)
xdotool windowfocus "$window"
sleep 1

for (( k = 0; k < presses; k++ )); do
  arrow=$([[ $(( k % 2 )) == 0 ]] && echo Right || echo Left)
  xdotool keydown "$arrow"; sleep 0.1; xdotool keyup "$arrow"
  # A random part of a tick before the next press.
  sleep "0.$(( 200 + RANDOM % 40 ))"
done
sleep 0.3

grep -o 'latency: .*' "$work/program.log" || true
measured=$(grep -o ': [0-9]* ms$' "$work/program.log" | grep -o '[0-9]*' | sort -n || true)
count=$(echo "$measured" | grep -c . || true)
[[ $count -gt 0 ]] || { echo "no press was measured"; cat "$work/program.log"; exit 1; }
median=$(echo "$measured" | sed -n "$(( (count + 1) / 2 ))p")
largest=$(echo "$measured" | tail -1)
echo "presses measured: $count of $presses; median $median ms, largest $largest ms"
if (( count * 2 <= presses )); then
  echo "FAIL: only $count of $presses presses were measured"
  cat "$work/program.log"
  exit 1
fi
