#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target vindelkast -j"$(nproc)"
exec build/release/app/vindelkast "$@"
