#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test: once in a
# normal build with warnings as errors, once with AddressSanitizer and
# UndefinedBehaviorSanitizer; then a short pass of every fuzz target. The
# layout of the C++ files is checked first, as it is the quickest to fail.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
jobs="$(nproc)"

scripts/check-format.sh

cmake -S . -B build/check -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_WERROR=ON -DVK_BUILD_PORTAL=ON
cmake --build build/check -j"$jobs"
ctest --test-dir build/check --output-on-failure -j"$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVK_WERROR=ON -DVK_SANITIZE=ON -DVK_BUILD_PORTAL=ON \
  -DVK_BUILD_BENCHMARKS=OFF
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# A short fuzzing pass: every target of fuzz/ for 30 seconds, all at once, in
# a clang configuration of its own (skipped with a message without clang).
scripts/fuzz.sh all 0.5
