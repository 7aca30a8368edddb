#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test: once in a
# normal build with warnings as errors, once with AddressSanitizer and
# UndefinedBehaviorSanitizer; then a short pass of every fuzz target. The
# layout of the C++ files is checked first, as it is the quickest to fail.
# One line a phase; the compilers' and ctest's own output goes to logs that
# are shown when something fails. The last line is the verdict, and the exit
# status is non-zero when anything failed.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/phases.sh
source scripts/as-user.sh

for argument in "$@"; do
  case "$argument" in
    --help | -h)
      cat <<'TEXT'
Usage: ./test.sh
Installs the packages that the tests need (asking sudo for apt alone), then
checks the layout of the C++ files, builds build/check and runs its tests,
builds build/sanitize (AddressSanitizer and UndefinedBehaviorSanitizer) and
runs them again, and fuzzes every target for 30 seconds. Ends with one line:
how many tests passed and failed in both runs, and what fuzzing found.
Logs: build/check/build.log, build/check/ctest.log, the same in
build/sanitize, and build/fuzz.log. VK_JOBS=N builds and tests N at a time
(default: every core).
TEXT
      exit 0 ;;
    --version) echo "vindelkast $(tree_version)"; exit 0 ;;
    *) echo "usage: ./test.sh (./test.sh --help says more)" >&2; exit 2 ;;
  esac
done

export VK_SETUP_COMMAND=./test.sh
scripts/install-deps.sh test
hand_over_to_user ./test.sh "$@"
refuse_foreign_build
jobs="${VK_JOBS:-$(nproc)}"
passed=0 failed=0 skipped=0

phase "Checking the layout of the C++ files…"
mkdir -p build
scripts/check-format.sh >build/format.log 2>&1 || { failed build/format.log $? scripts/check-format.sh; exit 1; }

# run_tests NAME BUILD_DIR CMAKE_OPTIONS...: builds BUILD_DIR and runs its
# tests, adding their counts to the verdict; a failed build ends the run.
run_tests() {
  local name=$1 build=$2
  shift 2
  mkdir -p "$build"
  local log="$build/build.log"
  : >"$log"
  phase "Building $name ($build)…"
  build_logged "$log" cmake -S . -B "$build" "$@" || exit 1
  build_logged "$log" cmake --build "$build" -j"$jobs" || exit 1
  ctest_counted "$name" "$build" --test-dir "$build" --output-on-failure -j"$jobs"
}

# ctest_counted NAME BUILD_DIR CTEST_OPTIONS...: ctest with its output in
# BUILD_DIR/ctest.log, a line of its counts, and the failed tests named.
ctest_counted() {
  local name=$1 build=$2
  shift 2
  local log="$build/ctest.log" status=0
  phase "Testing $name…"
  local codes
  ctest "$@" 2>&1 | tee "$log" | test_progress && codes=("${PIPESTATUS[@]}") || codes=("${PIPESTATUS[@]}")
  status=${codes[0]}
  local summary total failures not_run
  summary="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
  if [[ -z $summary ]]; then
    failed "$log" "$status" "ctest in $build"
    failed=$(( failed + 1 ))
    return
  fi
  failures="$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")"
  total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")"
  not_run="$(sed -n '/^The following tests did not run:/,/^$/p' "$log" | grep -c 'Skipped\|Not Run\|Disabled' || true)"
  passed=$(( passed + total - failures - not_run ))
  failed=$(( failed + failures ))
  skipped=$(( skipped + not_run ))
  local line="$(( total - failures - not_run )) passed, $failures failed"
  (( not_run == 0 )) || line+=", $not_run skipped"
  phase "  $line"
  if (( failures )); then
    { sed -n '/^The following tests FAILED:/,/^$/p' "$log" | sed 's/^/  /'
      echo "  Their output is in $log."; } >&2
  fi
}

run_tests "the check build" build/check -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_WERROR=ON -DVK_BUILD_PORTAL=ON

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
run_tests "the sanitizer build" build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVK_WERROR=ON \
  -DVK_SANITIZE=ON -DVK_BUILD_PORTAL=ON -DVK_BUILD_BENCHMARKS=OFF
unset ASAN_OPTIONS UBSAN_OPTIONS

# A short fuzzing pass: every target of fuzz/ for 30 seconds, all at once, in
# a clang configuration of its own (skipped with a message without clang).
phase "Fuzzing every target for 30 seconds…"
fuzz_status=0
scripts/fuzz.sh all 0.5 >build/fuzz.log 2>&1 || fuzz_status=$?
targets="$(grep -c '^fuzz: [a-z_0-9]*: ' build/fuzz.log || true)"
faults="$(grep -c '^fuzz: [a-z_0-9]*: FOUND A FAULT' build/fuzz.log || true)"
if (( fuzz_status == 0 && faults == 0 )); then
  if (( targets )); then
    fuzz_summary="fuzzing: $targets targets, no findings"
  else
    fuzz_summary="fuzzing: $(tail -1 build/fuzz.log)"
  fi
else
  grep -v '^fuzz: [a-z_0-9]*: [0-9?]* runs' build/fuzz.log | sed 's/^/  | /' >&2
  fuzz_summary="fuzzing: FAILED ($faults of $targets targets found a fault; build/fuzz.log)"
fi

verdict="$passed passed, $failed failed"
(( skipped == 0 )) || verdict+=", $skipped skipped"
phase "$verdict; $fuzz_summary"
(( failed == 0 && fuzz_status == 0 && faults == 0 ))
