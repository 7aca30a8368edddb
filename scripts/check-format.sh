#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every tracked C++ file is laid out as .clang-format says, with
# clang-format 14 as Debian 12 ships it: lists each file that would change
# and exits 1 when there is any. --fix rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
if [[ "${1:-}" == "--fix" ]]; then
  fix=1
elif (( $# > 0 )); then
  echo "usage: scripts/check-format.sh [--fix]" >&2
  exit 2
fi

format=""
for candidate in "${CLANG_FORMAT:-}" clang-format-14 clang-format; do
  if [[ -n "$candidate" ]] && command -v "$candidate" > /dev/null; then
    format="$candidate"
    break
  fi
done
if [[ -z "$format" ]]; then
  echo "check-format: clang-format 14 is missing (apt-get install clang-format)" >&2
  exit 2
fi
version="$("$format" --version)"
if [[ "$version" != *" 14."* ]]; then
  # Other versions lay some constructs out differently.
  echo "check-format: $format is not version 14: $version" >&2
  exit 2
fi

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-format: the files to check are those git tracks: run it in a git clone (apt-get install git)" >&2
  exit 2
fi

if (( fix )); then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$format" -i
  exit 0
fi
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 -r -P "$(nproc)" -n 16 "$format" --dry-run -Werror; then
  echo "check-format: the files above differ from .clang-format (scripts/check-format.sh --fix rewrites them)" >&2
  exit 1
fi
