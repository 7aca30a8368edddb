#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Exec to first picture: the game (through its --measure-latency report)
# against a minimal Qt + SDL2_mixer window, by turns on one X server of their
# own, each started RUNS times. Prints both medians and their ratio. Further
# builds of the game (another branch, an older one) take the same turns, so
# that one run compares them against the same yardstick.
#
# usage: measure-start.sh VINDELKAST MINIMAL_WINDOW [RUNS [OTHER_VINDELKAST...]]
set -euo pipefail

program=$1 minimal=$2 runs=${3:-7}
others=("${@:4}")
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }

work=$(mktemp -d)
xvfb_pid="" pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for (( i = 0; i < 50; i++ )); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset WAYLAND_DISPLAY
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Kavlo"
# No rules dialog in the way.
printf '[General]\nhasDisplayedInstructions=1\n' >"$XDG_CONFIG_HOME/Kavlo/Marvo447447.conf"

# once COMMAND...: milliseconds from just before the exec to the first picture.
once() {
  : >"$work/log"
  local start
  start=$(date +%s%3N)
  "$@" >"$work/log" 2>&1 &
  pid=$!
  for (( i = 0; i < 500; i++ )); do
    grep -q 'first picture: shown at' "$work/log" && break
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  local shown
  shown=$(grep -o 'first picture: shown at [0-9]*' "$work/log" | grep -o '[0-9]*$') || { echo "no first picture" >&2; cat "$work/log" >&2; exit 1; }
  echo $(( shown - start ))
}
median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }

: >"$work/game" ; : >"$work/minimal"
for (( o = 0; o < ${#others[@]}; o++ )); do : >"$work/other-$o"; done
for (( r = 0; r < runs; r++ )); do
  once "$minimal" >>"$work/minimal"
  once "$program" --measure-latency >>"$work/game"
  for (( o = 0; o < ${#others[@]}; o++ )); do
    once "${others[o]}" --measure-latency >>"$work/other-$o"
  done
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
game=$(median <"$work/game") minimal_ms=$(median <"$work/minimal")
echo "game: $(tr '\n' ' ' <"$work/game")ms; minimal Qt + SDL2_mixer window: $(tr '\n' ' ' <"$work/minimal")ms"
for (( o = 0; o < ${#others[@]}; o++ )); do
  echo "${others[o]}: $(tr '\n' ' ' <"$work/other-$o")ms, median $(median <"$work/other-$o") ms," \
    "ratio $(ratio "$(median <"$work/other-$o")" "$minimal_ms")"
done
echo "exec to first picture, medians of $runs: game $game ms, minimal window $minimal_ms ms, ratio $(ratio "$game" "$minimal_ms")"
