#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it. Options go to the
# game (./play.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/phases.sh
scripts/install-deps.sh
scripts/build-game.sh build/release
phase "Starting"
exec build/release/app/vindelkast "$@"
