#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display, or with a platform that does not exist, the program
# says so in one line and ends with status 1 (it used to abort, status 134).
# Usage: no_display.sh PROGRAM
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

check() { # description, then the command
  local what="$1"
  shift
  local status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
  if [[ $status -ne 1 ]] || ! grep -q '^vindelkast: no window can be opened: ' "$work/err"; then
    echo "FAIL: $what: status $status, standard error:" >&2
    sed 's/^/  /' "$work/err" >&2
    failures=$((failures + 1))
  fi
}

# Settings and runtime files of the scratch folder, whatever the caller has.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" HOME="$work"
mkdir -m 700 "$work/run"
check "-platform bogus" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --nosound -platform bogus
check "no display" env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --nosound
exit $((failures > 0))
