#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test of the browser game when its module was built, and says in one
# line why not otherwise (exit 77, skipped). In CI (CI set) a missing build
# fails instead: there ./test.sh has installed emscripten.
#
#   run-if-built.sh MODULE COMMAND...
set -euo pipefail
module="$1"
shift
if [[ ! -f $module ]]; then
  if [[ -n ${CI:-} ]]; then
    echo "the browser game was not built ($module missing), though CI installs emscripten"
    exit 1
  fi
  echo "skipped: the browser game was not built (emcmake not found: apt-get install emscripten)"
  exit 77
fi
exec "$@"
