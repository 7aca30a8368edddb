#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display, or with a platform that does not exist, the program
# says so in its own two lines, the cause first, and ends with status 1 (it
# used to abort, status 134). Qt's own advice to reinstall, and its repeats
# of the cause, stay out: they send the player the wrong way.
# Usage: no_display.sh PROGRAM
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

check() { # description, the cause the first line must name, then the command
  local what="$1" cause="$2"
  shift 2
  local status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
  if [[ $status -ne 1 ]] || ! grep -qF "vindelkast: no window can be opened: $cause" "$work/err" ||
    [[ $(wc -l <"$work/err") -ne 2 ]] || grep -qi 'reinstall' "$work/err"; then
    echo "FAIL: $what: status $status, standard error:" >&2
    sed 's/^/  /' "$work/err" >&2
    failures=$((failures + 1))
  fi
}

# Settings and runtime files of the scratch folder, whatever the caller has.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" HOME="$work"
mkdir -m 700 "$work/run"
check "-platform bogus" 'Could not find the Qt platform plugin "bogus"' \
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --nosound -platform bogus
check "no display" 'no display (neither DISPLAY nor WAYLAND_DISPLAY is set)' \
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --nosound
# A display that is named but not there: the name is in the cause.
check "a display that is not there" 'could not connect to display :8931' \
  env -u WAYLAND_DISPLAY DISPLAY=:8931 QT_QPA_PLATFORM=xcb "$program" --nosound
exit $((failures > 0))
