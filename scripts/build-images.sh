#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds the packed images and palette bitmaps from their sources:
#   assets/images/<id>/frame-NNN.png  ->  OUT_DIR/images/<id>.qmx  (qmx pack)
#   assets/palettes/<id>.txt          ->  OUT_DIR/bitmaps/<id>.bmp (vk-bmp)
# Usage: scripts/build-images.sh OUT_DIR
# It builds qmx and vk-bmp in build/tools first, unless VK_QMX and VK_BMP
# name tools that are already built (the regeneration check passes its own).
set -euo pipefail
export LC_ALL=C
out="${1:?usage: scripts/build-images.sh OUT_DIR}"
mkdir -p "$out/images" "$out/bitmaps"
out="$(cd "$out" && pwd)" # a relative OUT_DIR is the caller's, not the root's
cd "$(dirname "$0")/.."

qmx="${VK_QMX:-}"
bmp="${VK_BMP:-}"
if [[ -z "$qmx" || -z "$bmp" ]]; then
  # The compiler's output goes to a log shown only when the build fails: an
  # optimised build of GCC 12 warns of overlaps in the standard library's
  # string code that cannot happen, and a warning on success only worries.
  source scripts/phases.sh
  mkdir -p build/tools
  log="$PWD/build/tools/build.log"
  : >"$log"
  build_logged "$log" cmake -S . -B build/tools -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_APP=OFF \
    -DVK_BUILD_BENCHMARKS=OFF
  build_logged "$log" cmake --build build/tools --target qmx vk-bmp -j"$(nproc)"
  qmx="$PWD/build/tools/tools/qmx/qmx"
  bmp="$PWD/build/tools/tools/art/vk-bmp"
fi

for dir in assets/images/*/; do
  id="$(basename "$dir")"
  "$qmx" pack "$out/images/$id.qmx" "$dir"frame-*.png
done

# id, width, height, colours shown (the bitmap's pixels are a swatch of them)
while read -r id width height shown; do
  "$bmp" "$out/bitmaps/$id.bmp" "assets/palettes/$id.txt" "$width" "$height" "$shown"
done <<'SIZES'
139 16 18 236
140 154 10 236
141 148 9 49
SIZES
