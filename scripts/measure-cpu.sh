#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU of the game measured from outside, each on an X server of its own, all
# at the same time: in play (a player pressing arrows and space) and on the
# idle title screen, each once with a sound device open (SDL's dummy driver,
# which consumes the mix at the real rate as a sound card does) and once
# without one (--nosound); and the yardstick, a bare loop that sleeps 40 ms
# 25 times a second. For each: the process's CPU as a share of one core over
# the window, its wake-ups per second (voluntary context switches of all its
# threads: every sleep that ends is one), and its X server's CPU beside it.
#
# usage: measure-cpu.sh VINDELKAST [SECONDS]
set -euo pipefail

program=$1 seconds=${2:-60}
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

hz=$(getconf CLK_TCK)
# ticks PID: user + system clock ticks of a process so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# server NAME: an X server of its own; sets DISPLAY_<NAME> and XPID_<NAME>.
server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/$1.display" 2>/dev/null &
  pids+=($!)
  eval "XPID_$1=$!"
  for (( i = 0; i < 50; i++ )); do [[ -s $work/$1.display ]] && break; sleep 0.1; done
  eval "DISPLAY_$1=:$(cat "$work/$1.display")"
}

game() { # game NAME [OPTIONS...]: the program on that server; sets GPID_<NAME>
  local display
  eval "display=\$DISPLAY_$1"
  mkdir -p -m 700 "$work/$1/runtime" "$work/$1/config/Kavlo"
  printf '[General]\nhasDisplayedInstructions=1\n' >"$work/$1/config/Kavlo/Marvo447447.conf"
  DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/$1/config" XDG_RUNTIME_DIR="$work/$1/runtime" \
    SDL_AUDIODRIVER=dummy "$program" "${@:2}" >"$work/$1.log" 2>&1 &
  pids+=($!)
  eval "GPID_$1=$!"
}

runs=(play title play_nosound title_nosound yard)
for n in "${runs[@]}"; do server "$n"; done
game play; game title; game play_nosound --nosound; game title_nosound --nosound
DISPLAY=$DISPLAY_yard python3 -c 'import time
while True: time.sleep(0.04)' &
pids+=($!); GPID_yard=$!
sleep 3

# The player: space to start (and to start again after a game over), then
# arrows held for a moment and space now and then, until the window ends.
player() { # player DISPLAY
  export DISPLAY=$1
  window=$(xdotool search --onlyvisible --name 'Vindelkast' | head -1)
  xdotool windowfocus "$window" 2>/dev/null || true
  arrows=(Left Right Up Down)
  while true; do
    xdotool key space
    for (( k = 0; k < 6; k++ )); do
      a=${arrows[$(( RANDOM % 4 ))]}
      xdotool keydown "$a"; sleep 0.3; xdotool keyup "$a"; sleep 0.2
    done
  done
}
player "$DISPLAY_play" >/dev/null 2>&1 &
pids+=($!)
player "$DISPLAY_play_nosound" >/dev/null 2>&1 &
pids+=($!)
sleep 2

# wakeups PID: voluntary context switches of all its threads so far.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }

declare -A before
for n in "${runs[@]}"; do
  eval "before[g$n]=\$(ticks \$GPID_$n); before[x$n]=\$(ticks \$XPID_$n); before[w$n]=\$(wakeups \$GPID_$n)"
done
sleep "$seconds"
echo "load average before the end: $(cut -d' ' -f1-3 /proc/loadavg)"
share() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f %%", 100 * t / hz / s }'; }
rate() { awk -v n="$1" -v s="$seconds" 'BEGIN { printf "%.0f/s", n / s }'; }
for n in "${runs[@]}"; do
  eval "g=\$(ticks \$GPID_$n); x=\$(ticks \$XPID_$n); w=\$(wakeups \$GPID_$n)"
  echo "$n: process $(share $(( g - before[g$n] ))), wake-ups $(rate $(( w - before[w$n] ))), X server $(share $(( x - before[x$n] )))"
done
