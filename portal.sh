#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and its portal server, and starts
# the portal. Options go to the portal (./portal.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/phases.sh
scripts/install-deps.sh portal
scripts/build-game.sh build/release
phase "Starting the portal"
exec build/release/portal/vindelkast-portal "$@"
