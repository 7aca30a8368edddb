#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window-pass benchmarks on an X server of their own, large enough for
# the picture at scale 3, with the server's CPU time per pass beside each
# (server_us) and a copy of the shown bytes as the yardstick (vs_memcpy).
# With VK_BASELINE set to another build's benchmark, that one and this one
# run by turns on the same server, each VK_ROUNDS times (2 unless told), so a
# change is judged against the same load.
#
# usage: [VK_BASELINE=OLD_BENCH] measure-window-pass.sh VK_BENCH_PRESENTATION [BENCHMARK ARGS...]
set -euo pipefail
source "$(dirname "$0")/../tests/support/own_x_server.sh"
bench=$1; shift
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_own_x_server "$work" 2048x1536x24 || { echo "Xvfb did not start"; exit 1; }
mkdir -m 700 "$work/runtime"
run() { # run BENCH [ARGS...]
  XDG_RUNTIME_DIR="$work/runtime" VK_X_SERVER_PID=$xvfb_pid \
    "$1" --benchmark_filter="${VK_FILTER:-ndow}" "${@:2}"
}
if [[ -z ${VK_BASELINE:-} ]]; then
  run "$bench" "$@"
  exit
fi
for (( round = 1; round <= ${VK_ROUNDS:-2}; round++ )); do
  for b in "$VK_BASELINE" "$bench"; do
    echo "== round $round: $b"
    run "$b" "$@" 2>&1 | grep -E '^[a-zA-Z].*(us|ms) '
  done
done
