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
mkdir -p "$out"
out="$(cd "$out" && pwd)"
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
# What the portal serves at /spela/, and nothing else of the build: the
# page's script is the core's glue and the page's own parts (joined in the
# order platform/web/page-parts.cmake gives) in one module.
# The core's module alone stays in core/ for node.
built="$out/wasm/platform/web"
put() { cp "$1" "$2.new" && mv "$2.new" "$2"; }
mkdir -p "$out/spela" "$out/core"
for file in index.html vindelkast.css vindelkast-core.wasm; do
  put "$built/$file" "$out/spela/$file"
done
sed '/^export default createVindelkast;*$/d' "$built/vindelkast-core.mjs" \
  | cat - "$built/vindelkast-page.js" > "$out/spela/vindelkast.js.new"
mv "$out/spela/vindelkast.js.new" "$out/spela/vindelkast.js"
rm -f "$out/spela/vindelkast-core.mjs"
for file in vindelkast-core.mjs vindelkast-core.wasm; do
  put "$built/$file" "$out/core/$file"
done
echo "build-web.sh: the game is in $out/spela/"
