#!/usr/bin/env bash
# Fails when a file of the core includes a Qt or SDL header or names the
# platform's libraries in its build files: the core reaches the platform only
# through the seams in core/seams/.
set -euo pipefail
core="${1:-$(dirname "$0")/../core}"
found=0
if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/|SDL)' \
     --include='*.h' --include='*.hpp' --include='*.cpp' "$core"; then
  echo "check-core-platform-free: the core includes Qt or SDL headers (above)" >&2
  found=1
fi
if grep -rnE 'Qt6::|Qt5::|SDL2|find_package\((Qt|SDL)' --include='CMakeLists.txt' --include='*.cmake' "$core"; then
  echo "check-core-platform-free: the core's build links Qt or SDL (above)" >&2
  found=1
fi
(( found == 0 )) && echo "core is free of Qt and SDL"
exit "$found"
