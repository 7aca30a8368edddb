#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Replays the golden demos with vindelkast-sim and compares each game's last
# state and the digest of its per-tick trace with the expected files beside
# the key script. Any difference in rules, timing, points or sounds shows up
# here.
#
#   golden.sh SIM [DEMO_FOLDER]            check (what CTest runs)
#   golden.sh --update SIM [DEMO_FOLDER]   rewrite the expected files
#
# A demo is NAME.keys (a key script whose "# seed: N" line gives --seed),
# NAME.dump.json (the expected --dump) and NAME.trace.sha256 (the digest of
# the expected --trace). Exit status: 0 all equal (or updated), 1 a demo
# differs, 2 bad use.
set -euo pipefail

update=0
if [[ "${1:-}" == "--update" ]]; then
  update=1
  shift
fi
if (( $# < 1 || $# > 2 )); then
  echo "usage: golden.sh [--update] SIM [DEMO_FOLDER]" >&2
  exit 2
fi
sim="$1"
demos="${2:-$(dirname "$0")}"
if [[ ! -x "$sim" ]]; then
  echo "golden.sh: $sim is not an executable" >&2
  exit 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vk-golden.XXXXXX")"
failed=0
count=0
for keys in "$demos"/*.keys; do
  [[ -e "$keys" ]] || continue
  name="$(basename "$keys" .keys)"
  count=$((count + 1))
  seed="$(sed -n 's/^# seed: *\([0-9][0-9]*\) *$/\1/p' "$keys" | head -n 1)"
  if [[ -z "$seed" ]]; then
    echo "golden.sh: $keys has no '# seed: N' line" >&2
    exit 2
  fi
  dump="$scratch/$name.dump.json"
  trace="$scratch/$name.trace.jsonl"
  "$sim" --seed "$seed" --input "$keys" --dump "$dump" --trace "$trace"
  digest="$(sha256sum "$trace" | cut -d' ' -f1)"
  expectedDump="$demos/$name.dump.json"
  expectedDigest="$demos/$name.trace.sha256"

  if (( update )); then
    changed=""
    cmp -s "$dump" "$expectedDump" 2>/dev/null || changed+=" dump"
    [[ "$(cat "$expectedDigest" 2>/dev/null)" == "$digest" ]] || changed+=" trace"
    cp "$dump" "$expectedDump"
    echo "$digest" > "$expectedDigest"
    if [[ -n "$changed" ]]; then
      echo "$name: updated$changed"
    else
      echo "$name: unchanged"
    fi
    continue
  fi

  ok=1
  if [[ ! -f "$expectedDump" || ! -f "$expectedDigest" ]]; then
    echo "$name: expected files missing (make them with --update)"
    ok=0
  else
    if ! cmp -s "$dump" "$expectedDump"; then
      echo "$name: last state differs from $expectedDump"
      # One field per line, so that the difference is readable.
      diff <(tr ',' '\n' < "$expectedDump") <(tr ',' '\n' < "$dump") | head -n 40 || true
      ok=0
    fi
    if [[ "$(cat "$expectedDigest")" != "$digest" ]]; then
      echo "$name: per-tick trace differs (digest $digest, expected $(cat "$expectedDigest"))"
      ok=0
    fi
  fi
  if (( ok )); then
    echo "$name: same"
  else
    failed=1
  fi
done

if (( count == 0 )); then
  echo "golden.sh: no demos (*.keys) in $demos" >&2
  rm -rf "$scratch"
  exit 2
fi
if (( failed )); then
  echo "The runs are kept in $scratch. If the change is intended, rerun with --update and commit the new expected files."
  exit 1
fi
rm -rf "$scratch"
