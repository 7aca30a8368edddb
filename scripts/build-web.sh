#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser game: the core cross-compiled to WebAssembly with
# emscripten, and the page beside it, in BUILD_DIR/spela/.
#
#   scripts/build-web.sh [BUILD_DIR]      (default build/web)
#
# The asset embedder runs on the host, so it is built first with the host's
# compiler (in BUILD_DIR/host). Without emscripten (emcmake) the script says
# so in one line and exits with 77, which the test scripts take as skipped.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/web}"
if ! command -v emcmake >/dev/null 2>&1; then
  echo "build-web.sh: emcmake not found (apt-get install emscripten): web build skipped"
  exit 77
fi
jobs="${VK_JOBS:-4}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVK_BUILD_APP=OFF \
  -DVK_BUILD_PORTAL=OFF "${launcher[@]}" >/dev/null
cmake --build "$out/host" --target vk_embed -j "$jobs" >/dev/null

# emscripten's JavaScript optimiser needs Debian's acorn, which a node from
# elsewhere does not look for.
if [[ -d /usr/share/nodejs ]]; then
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
fi
emcmake cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DVK_BUILD_BENCHMARKS=OFF -DVK_BUILD_APP=OFF -DVK_BUILD_PORTAL=OFF -DVK_WERROR=ON \
  -DVK_HOST_EMBED="$out/host/tools/embed/vk_embed" >/dev/null
cmake --build "$out/wasm" --target vindelkast-core -j "$jobs"
# What the portal serves at /spela/, and nothing else of the build.
built="$out/wasm/platform/web"
mkdir -p "$out/spela"
for file in index.html vindelkast.js vindelkast.css vindelkast-core.mjs vindelkast-core.wasm; do
  cp "$built/$file" "$out/spela/$file.new"
  mv "$out/spela/$file.new" "$out/spela/$file"
done
echo "build-web.sh: the game is in $out/spela/"
