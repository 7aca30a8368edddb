# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end tests that play a recorded key script into the
# real program's window on their own X server.

# play_key_script SCRIPT [ON_START]: sends the script's keys (TICK KEYS
# lines, as the game records them) to the focused window with xdotool, each
# line's keys from its tick on, counted from the start key (the first line
# that holds S), 40 ms a tick. Only the start line must come after the
# title screen is up; the rest follow it on the clock. ON_START, a command
# of the caller's, runs in the caller's shell as the start key goes.
play_key_script() {
  local script=$1 on_start=${2:-}
  local -A xkey=([R]=Right [D]=Down [L]=Left [U]=Up [F]=space [S]=Return)
  local held="" start_tick="" start_us="" tick letters due wait_us i
  local -a args
  while read -r tick letters; do
    [[ -z $tick || $tick == \#* ]] && continue
    if [[ -z $start_tick && $letters == *S* ]]; then
      start_tick=$tick start_us=${EPOCHREALTIME/./}
      [[ -n $on_start ]] && "$on_start"
    fi
    if [[ -n $start_tick ]]; then
      due=$(( start_us + (tick - start_tick) * 40000 ))
      wait_us=$(( due - ${EPOCHREALTIME/./} ))
      (( wait_us > 0 )) && sleep "$(printf '%d.%06d' $(( wait_us / 1000000 )) $(( wait_us % 1000000 )))"
    fi
    [[ $letters == - ]] && letters=""
    args=()
    for (( i = 0; i < ${#held}; i++ )); do
      [[ $letters == *"${held:i:1}"* ]] || args+=(keyup "${xkey[${held:i:1}]}")
    done
    for (( i = 0; i < ${#letters}; i++ )); do
      [[ $held == *"${letters:i:1}"* ]] || args+=(keydown "${xkey[${letters:i:1}]}")
    done
    (( ${#args[@]} )) && xdotool "${args[@]}"
    held=$letters
  done <"$script"
}
