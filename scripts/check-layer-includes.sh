#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers above the core reach only down: the program (app/) includes
# nothing of the tools (tools/) or of the portal (portal/), and the platform
# layer (platform/) nothing of those nor of the program. What the program
# shares with a tool lives below both, in the core. (The core's own rule is
# check-core-includes.sh.)
#
# usage: check-layer-includes.sh [SOURCE_DIR]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
found=0

check() {
  local layer="$1" forbidden="$2"
  [[ -d $root/$layer ]] || return 0
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($forbidden)/" \
    --include='*.h' --include='*.hpp' --include='*.cpp' "$root/$layer" || true)
  if [[ -n $hits ]]; then
    echo "$hits" >&2
    echo "check-layer-includes: $layer/ includes a layer above it or beside it (above)" >&2
    found=1
  fi
}

check app 'tools|portal'
check platform 'app|tools|portal'
(( found == 0 )) && echo "app/ and platform/ include nothing of the tools, the portal or the layers above them"
exit "$found"
