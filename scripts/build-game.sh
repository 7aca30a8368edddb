#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the game and its tools for playing and installing:
# optimised, without tests and benchmarks, and with GoogleTest and Google
# Benchmark hidden from CMake, so that nothing on this path can come to need
# them. Builds everything that `cmake --install BUILD_DIR` installs.
#
# usage: build-game.sh [BUILD_DIR]   (build/release when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

build="${1:-build/release}"
cores="$(nproc)"
mkdir -p "$build"
log="$(cd "$build" && pwd)/build.log"
: >"$log"

if [[ -f $build/CMakeCache.txt ]]; then
  phase "Building…"
else
  # A build from nothing takes about 150 processor-seconds, and a little
  # time that does not shrink with more cores.
  seconds=$(( 150 / cores + 20 ))
  if (( seconds < 60 )); then
    phase "Building (under a minute on ${cores} cores)…"
  else
    minutes=$(( (seconds + 30) / 60 ))
    phase "Building (about ${minutes} minute$( (( minutes > 1 )) && echo s) on ${cores} core$( (( cores > 1 )) && echo s))…"
  fi
fi
build_logged "$log" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DVK_BUILD_BENCHMARKS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
build_logged "$log" cmake --build "$build" -j"$cores"
