#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every CTest name of the build is short and the same from build to build:
# no value that GoogleTest printed as raw bytes (heap addresses included),
# no printed parameter after a '#'.
#
# usage: check-test-names.sh BUILD_DIR
set -euo pipefail
longest=120
names="$(ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')"
[[ -n $names ]] || { echo "no tests listed in $1"; exit 1; }
bad="$(awk -v max="$longest" '/byte object|#/ || length > max' <<<"$names")"
if [[ -n $bad ]]; then
  echo "These test names are too long or change from build to build; give the"
  echo "cases names (tests/support/CaseName.h):"
  echo "$bad"
  exit 1
fi
echo "ok: $(wc -l <<<"$names") names, none longer than $longest characters"
