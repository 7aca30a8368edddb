#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds the game's wave files from their descriptions:
#   scripts/build-sounds.sh OUTPUT_DIR
# writes OUTPUT_DIR/waves/<id>.wav for every assets/sounds/<id>.txt and
# removes the waves there that no longer have a description. It builds the
# synthesiser in build/tools/synth first (it needs only a C++ compiler and
# CMake), unless VK_SYNTH names one that is already built. The format of the
# descriptions: assets/sounds/README.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if (( $# != 1 )); then
  echo "usage: scripts/build-sounds.sh OUTPUT_DIR" >&2
  exit 2
fi
mkdir -p "$1/waves"
out="$(cd "$1/waves" && pwd)"

synth="${VK_SYNTH:-}"
if [[ -z "$synth" ]]; then
  build="$root/build/tools/synth"
  # The compiler's output goes to a log shown only when the build fails.
  source "$root/scripts/phases.sh"
  mkdir -p "$build"
  log="$build/build.log"
  : >"$log"
  build_logged "$log" cmake -S "$root/tools/synth" -B "$build" -DCMAKE_BUILD_TYPE=Release
  build_logged "$log" cmake --build "$build" --target vk_synth -j"$(nproc)"
  synth="$build/vk_synth"
fi

# Everything is made in a scratch folder first, so that a description with a
# fault leaves the waves that were there untouched.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
shopt -s nullglob
sources=("$root"/assets/sounds/[0-9]*.txt)
if (( ${#sources[@]} == 0 )); then
  echo "no descriptions in assets/sounds/" >&2
  exit 1
fi
for source in "${sources[@]}"; do
  id="$(basename "$source" .txt)"
  "$synth" "$source" "$scratch/$id.wav"
done
for wave in "$out"/*.wav; do
  [[ -e "$scratch/$(basename "$wave")" ]] || rm -f "$wave"
done
cp "$scratch"/*.wav "$out"/
