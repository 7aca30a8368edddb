#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The golden-demo checker itself: a changed expected state or trace digest
# fails the check, and --update writes back exactly what a clean run expects.
#   golden_selftest.sh SIM GOLDEN_FOLDER
set -euo pipefail
sim="$1"
golden="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/vk-golden-selftest.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cp "$golden"/*.keys "$golden"/*.dump.json "$golden"/*.trace.sha256 "$scratch"/
demo="$(basename "$(ls "$scratch"/*.keys | head -n 1)" .keys)"

# A different score in the last state.
sed -i 's/"score":\([0-9]*\)/"score":9\1/' "$scratch/$demo.dump.json"
set +e
out="$(bash "$golden/golden.sh" "$sim" "$scratch" 2>&1)"
status=$?
set -e
(( status == 1 )) || fail "changed dump: status $status, expected 1: $out"
grep -q "$demo: last state differs" <<<"$out" || fail "changed dump not named: $out"

# A different trace digest, the dump restored by --update first.
bash "$golden/golden.sh" --update "$sim" "$scratch" > /dev/null
cmp -s "$scratch/$demo.dump.json" "$golden/$demo.dump.json" || fail "--update wrote another dump"
echo 0000 > "$scratch/$demo.trace.sha256"
set +e
out="$(bash "$golden/golden.sh" "$sim" "$scratch" 2>&1)"
status=$?
set -e
(( status == 1 )) || fail "changed digest: status $status, expected 1: $out"
grep -q "$demo: per-tick trace differs" <<<"$out" || fail "changed digest not named: $out"

# Updated, every demo checks clean again and equals the committed files.
bash "$golden/golden.sh" --update "$sim" "$scratch" > /dev/null
bash "$golden/golden.sh" "$sim" "$scratch" > /dev/null || fail "check after --update failed"
for f in "$golden"/*.dump.json "$golden"/*.trace.sha256; do
  cmp -s "$f" "$scratch/$(basename "$f")" || fail "--update changed $(basename "$f")"
done

# A key script without its seed is refused, not run with some default.
grep -v '^# seed:' "$golden/$demo.keys" > "$scratch/$demo.keys"
set +e
bash "$golden/golden.sh" "$sim" "$scratch" > /dev/null 2>&1
status=$?
set -e
(( status == 2 )) || fail "key script without seed: status $status, expected 2"
echo "golden checker: ok"
