# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the set-up scripts. Each phase is one line on stderr (stdout is
# left to the program that is started at the end); the tools' own output goes
# to a log, which is shown (its path and its last lines) only when the tool
# fails. On a terminal the tool's progress is kept, as a percentage.

# phase TEXT: the line that says what happens next.
phase() {
  printf '%s\n' "$*" >&2
}

# The percentage is drawn only on a terminal.
progress_shown() {
  [[ -t 2 ]]
}

# failed LOG STATUS WHAT: where the log is, and its tail.
failed() {
  local log=$1 status=$2 what=$3
  {
    printf '%s failed (exit status %s). Its output is in %s; the last lines:\n' "$what" "$status" "$log"
    tail -n 25 "$log" | sed 's/^/  | /'
  } >&2
}

# Turns apt's status lines (APT::Status-Fd) into one percentage line.
apt_progress() {
  if progress_shown; then
    awk -F: '
      $1 == "dlstatus" { printf "\r  downloading %3d%%", $3; fflush() }
      $1 == "pmstatus" { printf "\r  setting up  %3d%%", $3; fflush() }
      END { printf "\r\033[K"; fflush() }' >&2
  else
    cat >/dev/null
  fi
}

# Turns make's "[ 45%]" lines into one percentage line.
build_progress() {
  if progress_shown; then
    awk '
      match($0, /^\[ *[0-9]+%\]/) {
        printf "\r  %s", substr($0, RSTART, RLENGTH); fflush()
      }
      END { printf "\r\033[K"; fflush() }' >&2
  else
    cat >/dev/null
  fi
}

# Turns ctest's "12/711 Test #5: ..." lines into one count line.
test_progress() {
  if progress_shown; then
    awk '
      match($0, /^ *[0-9]+\/[0-9]+ Test/) {
        printf "\r  test %s", $1; fflush()
      }
      END { printf "\r\033[K"; fflush() }' >&2
  else
    cat >/dev/null
  fi
}

# apt_logged LOG COMMAND...: an apt-get command with its output in LOG and
# its progress as a percentage; says what failed and shows the log's tail.
apt_logged() {
  local log=$1; shift
  local codes status
  # Either way the codes are those of the pipeline, and neither errexit nor
  # pipefail of the caller ends the script here.
  "$@" -o APT::Status-Fd=3 3>&1 >>"$log" 2>&1 | apt_progress \
    && codes=("${PIPESTATUS[@]}") || codes=("${PIPESTATUS[@]}")
  status=${codes[0]}
  if (( status != 0 )); then
    failed "$log" "$status" "$*"
  fi
  return "$status"
}

# build_logged LOG COMMAND...: a build command with its output in LOG and its
# progress as a percentage; says what failed and shows the log's tail.
build_logged() {
  local log=$1; shift
  local codes status
  "$@" 2>&1 | tee -a "$log" | build_progress \
    && codes=("${PIPESTATUS[@]}") || codes=("${PIPESTATUS[@]}")
  status=${codes[0]}
  if (( status != 0 )); then
    failed "$log" "$status" "$*"
  fi
  return "$status"
}
