#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds every file under resources/ from the editable sources under
# assets/: the packed images and palette bitmaps, then the sound waves.
#   scripts/build-resources.sh [OUTPUT_DIR]   (default: resources/)
# It builds the tools it needs in build/tools first.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-resources}"
scripts/build-images.sh "$out"
scripts/build-sounds.sh "$out"
