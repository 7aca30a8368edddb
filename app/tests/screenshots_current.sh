#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The committed screenshots (the README's top picture, the AppStream
# metadata's) show the game as it is now: drawn again from this build, every
# pixel is the same. A change to the art, the screens or the play of the
# seeds they use makes this fail until they are drawn again.
#
# usage: screenshots_current.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1 build=$2
command -v compare >/dev/null || { echo "skipped: ImageMagick is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$source_dir/scripts/make-screenshots.sh" "$build" "$work" >/dev/null || exit 1
failures=0
for shot in "$source_dir"/app/screenshots/*.png; do
  name="$(basename "$shot")"
  if [[ ! -f $work/$name ]]; then
    echo "FAIL: scripts/make-screenshots.sh no longer draws $name" >&2
    failures=1
    continue
  fi
  differing="$(compare -metric AE "$shot" "$work/$name" null: 2>&1)" || true
  if [[ $differing != 0 ]]; then
    echo "FAIL: app/screenshots/$name differs from this build's in $differing pixels:" \
      "run scripts/make-screenshots.sh $build and commit them" >&2
    failures=1
  fi
done
exit "$failures"
