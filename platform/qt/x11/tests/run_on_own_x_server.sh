#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on an X server of its own; with --without-shared-memory
# on one that lacks the shared-memory extension, as a remote server does.
#
# usage: run_on_own_x_server.sh [--without-shared-memory] PROGRAM [ARGS...]
# Exit 77 (skipped) when Xvfb is missing. Once the server is up, a case that
# skips itself (as one does that finds no X server) is a failure: it would
# otherwise pass unseen.
set -euo pipefail
source "$(dirname "$0")/../../../../tests/support/own_x_server.sh"
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
unshared=false
if [[ ${1:-} == --without-shared-memory ]]; then unshared=true; shift; fi

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
without=()
$unshared && without=(-extension MIT-SHM)
start_own_x_server "$work" 1024x768x24 "${without[@]}" || { echo "Xvfb did not start"; exit 1; }
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
"$@" 2>&1 | tee "$work/output"
if grep -q '^\[  SKIPPED \]' "$work/output"; then
  echo "FAIL: cases skipped on an X server that is there:" >&2
  grep '^\[  SKIPPED \]' "$work/output" | sort -u >&2
  exit 1
fi
