#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the tree names its licence in an SPDX line within its
# first three lines: the code is GPL-3.0-or-later (COPYING); the pictures and
# sounds are CC-BY-SA-4.0, which the copyright file says for their folders.
#
# usage: check-licence-lines.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout: the tracked files are unknown"; exit 77; }
missing=0
while IFS= read -r -d '' file; do
  [[ -f $file ]] || continue
  if ! head -n 3 -- "$file" | grep -q 'SPDX-License-Identifier: '; then
    echo "$file: no SPDX-License-Identifier line in its first three lines" >&2
    missing=1
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' '*.js' '*.mjs' '*.css' '*.html' \
  'CMakeLists.txt' '*/CMakeLists.txt' '.ci/run')
if (( missing )); then
  echo "check-licence-lines: add '// SPDX-License-Identifier: GPL-3.0-or-later' (or '#' for scripts) to the files above" >&2
  exit 1
fi
echo "every source file names its licence"
