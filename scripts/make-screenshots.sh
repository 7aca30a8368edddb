#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the screenshots that the AppStream metadata shows (app/screenshots/)
# with the headless runner: the title screen, and a level under way. They are
# twice the game's size, each pixel a square of four.
#
# usage: make-screenshots.sh BUILD_DIR [OUT_DIR]
#   (a build with vindelkast-sim; needs ImageMagick; OUT_DIR defaults to
#   app/screenshots, and the README shows play.png at its top)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sim="$1/tools/sim/vindelkast-sim"
out="${2:-$root/app/screenshots}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$sim" --seed 7 --ticks 30 --frame "$work/title.png"
# The random bot of seed 3 has found two digits by then, with two ghosts about.
"$sim" --seed 7 --bot random --bot-seed 3 --ticks 700 --frame "$work/play.png"

mkdir -p "$out"
for shot in title play; do
  convert "$work/$shot.png" -filter point -resize 200% -strip "PNG8:$out/$shot.png"
done
echo "Wrote $out/title.png and $out/play.png"
