#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes one target of fuzz/ (or "all" of them, in parallel, one process
# each) for MINUTES minutes (fractions allowed: 0.5 is 30 seconds).
#
#   scripts/fuzz.sh all 0.5           the short pass that CI runs
#   scripts/fuzz.sh packed_image 60   a long campaign
#
# Builds the clang configuration build/fuzz on the way. Each target keeps
# what it learnt in build/fuzz/runs/TARGET/corpus, so campaigns build on one
# another; the committed seeds (fuzz/corpus/TARGET, past findings in
# fuzz/regressions/TARGET) and the game's assets are read, never written.
# A crash, a sanitizer report, a leak or a hang leaves its input in
# build/fuzz/runs/TARGET/findings and makes the script fail: copy it into
# fuzz/regressions/TARGET and mend the fault. Without clang the script says
# so and succeeds, since there is nothing it can check.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 2 || ! "$2" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET|all MINUTES" >&2
  exit 2
fi
target="$1"
seconds="$(awk -v m="$2" 'BEGIN { s = int(m * 60 + 0.5); print (s < 1 ? 1 : s) }')"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed (Debian: clang libclang-rt-dev); fuzzing skipped"
  exit 0
fi
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_FUZZ=ON \
  -DBUILD_TESTING=OFF -DVK_BUILD_BENCHMARKS=OFF >"$build.configure.log" 2>&1 || { cat "$build.configure.log" >&2; exit 1; }
if [[ ! -s "$build/fuzz-targets.txt" ]]; then
  grep -A2 'VK_FUZZ\|fuzzer runtime' "$build.configure.log" || true
  echo "fuzz: no fuzz targets could be built here; fuzzing skipped"
  exit 0
fi
cmake --build "$build" -j"$(nproc)" --target vk_fuzz_all >"$build.build.log" 2>&1 \
  || { tail -50 "$build.build.log" >&2; exit 1; }

declare -A programs seeds
while read -r name program rest; do
  programs[$name]="$program"
  seeds[$name]="$rest"
done <"$build/fuzz-targets.txt"

if [[ "$target" == all ]]; then
  names=("${!programs[@]}")
elif [[ -n "${programs[$target]:-}" ]]; then
  names=("$target")
else
  echo "fuzz: no target '$target' (targets: ${!programs[*]})" >&2
  exit 2
fi

pids=()
for name in "${names[@]}"; do
  run="$build/runs/$name"
  mkdir -p "$run/corpus" "$run/findings"
  options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$run/findings/")
  [[ -f "fuzz/$name.dict" ]] && options+=(-dict="fuzz/$name.dict")
  # shellcheck disable=SC2086 # the seed folders are one per word
  nice -n 10 "${programs[$name]}" "${options[@]}" "$run/corpus" ${seeds[$name]} >"$run/log" 2>&1 &
  pids+=($!)
done

failed=0
for k in "${!names[@]}"; do
  name="${names[$k]}"
  run="$build/runs/$name"
  status=0
  wait "${pids[$k]}" || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -1)"
  coverage="$(grep -ao 'cov: [0-9]* ft: [0-9]*' "$run/log" | tail -1 || true)"
  corpus="$(find "$run/corpus" -type f | wc -l)"
  if (( status == 0 )); then
    echo "fuzz: $name: ${runs:-?} runs in ${seconds} s, ${coverage:-no coverage reported}, corpus $corpus, no findings"
  else
    failed=1
    echo "fuzz: $name: FOUND A FAULT (status $status) after ${runs:-?} runs; the input:" >&2
    find "$run/findings" -type f | sed 's/^/  /' >&2
    { grep -a -m1 -A12 'ERROR\|runtime error\|deadly signal' "$run/log" || tail -5 "$run/log"; } | sed 's/^/  /' >&2
    echo "  whole log: $run/log" >&2
  fi
done
exit "$failed"
