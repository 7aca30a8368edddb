# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the real program on an X server of their
# own (the end-to-end tests and the latency measurement).

# wait_for SECONDS COMMAND...: retries the command every 0.2 s until it
# succeeds; fails when the time is up.
wait_for() {
  local limit=$(( $1 * 5 )); shift
  for (( i = 0; i < limit; i++ )); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

# has_ended PID: the process is gone (for wait_for, after asking a program
# to quit).
has_ended() { ! kill -0 "$1" 2>/dev/null; }

# start_own_x_server WORK_DIR [SCREEN [XVFB_OPTION...]]: an Xvfb (a
# 1024x768x24 screen unless SCREEN says otherwise, with any further options
# given) whose free display number -displayfd picks, so that runs beside each
# other never meet. Sets
# xvfb_pid (the caller's clean-up ends it) and DISPLAY, and makes the program
# show there whatever the caller's session is (offscreen for the unit tests,
# Wayland on a Wayland desktop). Fails when the server does not come up.
start_own_x_server() {
  local work=$1 screen=${2:-1024x768x24}
  shift $(( $# > 1 ? 2 : 1 ))
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 10 test -s "$work/display" || return 1
  export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
}
