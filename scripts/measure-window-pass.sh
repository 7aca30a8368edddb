#!/usr/bin/env bash
# The window-pass benchmarks on an X server of their own, large enough for
# the picture at scale 3, with the server's CPU time per pass beside each
# (server_us) and a copy of the shown bytes as the yardstick (vs_memcpy).
#
# usage: measure-window-pass.sh VK_BENCH_PRESENTATION [BENCHMARK ARGS...]
set -euo pipefail
bench=$1; shift
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for (( i = 0; i < 50; i++ )); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start"; exit 1; }
mkdir -m 700 "$work/runtime"
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" VK_X_SERVER_PID=$xvfb_pid \
  "$bench" --benchmark_filter="${VK_FILTER:-ndow}" "$@"
