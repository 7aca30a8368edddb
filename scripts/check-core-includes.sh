#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The core's one rule: a file under core/ includes only core/ and the standard
# library, and its build files name neither Qt nor SDL. The core reaches the
# platform only through the seams in core/seams/. Its tests may also include
# GoogleTest and the shared test support (tests/support/).
#
# usage: check-core-includes.sh [CORE_DIR]
set -euo pipefail
core="${1:-$(dirname "$0")/../core}"
found=0

# The standard library as the core uses it, plus the few POSIX and compiler
# headers that the file-writing and the vector decoder need.
std_headers='algorithm|array|atomic|bit|cassert|cctype|cerrno|charconv|chrono|climits|cmath|compare|concepts|csignal|cstddef'
std_headers+='|cstdint|cstdio|cstdlib|cstring|ctime|deque|exception|filesystem|fstream|functional|initializer_list'
std_headers+='|ios|iomanip|iosfwd|iostream|istream|iterator|limits|list|map|memory|new|numeric|optional|ostream'
std_headers+='|random|ranges|set|span|sstream|stdexcept|string|string_view|system_error|thread|tuple|type_traits'
std_headers+='|unordered_map|unordered_set|utility|variant|vector'
posix_headers='unistd\.h|fcntl\.h|sys/stat\.h|sys/types\.h|emmintrin\.h'
test_headers='gtest/gtest\.h|gmock/gmock\.h|benchmark/benchmark\.h|sys/resource\.h'

while IFS= read -r -d '' file; do
  in_tests=0
  [[ $file == */tests/* || $file == */testing/* ]] && in_tests=1
  while IFS= read -r line; do
    number="${line%%:*}"
    text="${line#*:}"
    if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      header="${BASH_REMATCH[1]}"
      [[ $header == core/* ]] && continue
      (( in_tests )) && [[ $header == tests/support/* ]] && continue
    elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      header="${BASH_REMATCH[1]}"
      [[ $header =~ ^($std_headers|$posix_headers)$ ]] && continue
      (( in_tests )) && [[ $header =~ ^($test_headers)$ ]] && continue
    else
      continue
    fi
    echo "$file:$number: includes $header" >&2
    found=1
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$core" \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0)
if (( found )); then
  echo "check-core-includes: a file of the core includes something outside core/ and the standard library (above)" >&2
fi

if grep -rnE 'Qt6::|Qt5::|SDL2|find_package\((Qt|SDL)' --include='CMakeLists.txt' --include='*.cmake' "$core"; then
  echo "check-core-includes: the core's build links Qt or SDL (above)" >&2
  found=1
fi
(( found == 0 )) && echo "core includes only core/ and the standard library"
exit "$found"
