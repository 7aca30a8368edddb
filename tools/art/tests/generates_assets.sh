#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The generator is the source of the pictures: what it draws must be exactly
# the committed frames and palettes under assets/.
#   generates_assets.sh VK_ART ASSETS_DIR
set -euo pipefail
art="$1"
assets="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/vk-art-check.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

"$art" "$scratch" > /dev/null
status=0
for part in images palettes; do
  if ! diff -r -q "$scratch/$part" "$assets/$part"; then
    status=1
  fi
done
if (( status )); then
  echo "assets/ differs from what the generator draws: run 'vk-art assets' and commit the result with the change" >&2
fi
exit "$status"
