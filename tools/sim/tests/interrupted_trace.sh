#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A run writing a trace, ended by each signal that asks a process to stop:
# it must end soon, be seen as ended by that signal, and leave nothing in
# the folder (neither a trace nor its hidden temporary file).
set -uo pipefail
sim="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Job control: background jobs keep SIGINT instead of having it ignored.
set -m

failures=0
for signal in TERM INT HUP; do
  folder="$scratch/$signal"
  mkdir "$folder"
  "$sim" --ticks 50000000 --trace "$folder/t.json" 2> "$folder.err" &
  pid=$!
  # Until the temporary trace has grown: the signal comes mid-write.
  for _ in $(seq 200); do
    temporary=("$folder"/.t.json.*)
    [[ -e ${temporary[0]} && $(stat -c %s "${temporary[0]}") -gt 100000 ]] && break
    sleep 0.05
  done
  kill -s "$signal" "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2> /dev/null; then
    echo "SIG$signal: still running 5 s after the signal" >&2
    kill -KILL "$pid"
    failures=$((failures + 1))
  fi
  wait "$pid"
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  if (( status != expected )); then
    echo "SIG$signal: exit status $status, expected $expected" >&2
    failures=$((failures + 1))
  fi
  left="$(ls -A "$folder")"
  if [[ -n $left ]]; then
    echo "SIG$signal: left behind: $left" >&2
    failures=$((failures + 1))
  fi
  grep -q "no trace written" "$folder.err" || {
    echo "SIG$signal: no word on stderr" >&2
    failures=$((failures + 1))
  }
done
(( failures == 0 )) && echo "Each stop signal ends the run and leaves no trace file."
exit $(( failures > 0 ))
