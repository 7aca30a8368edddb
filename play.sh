#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it. Options go to the
# game (./play.sh --help lists them). Run it as yourself: only apt goes
# through sudo.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/phases.sh
source scripts/as-user.sh

usage() {
  cat <<'TEXT'
Usage: ./play.sh [OPTION]...
Installs the packages that are missing (asking sudo for apt alone), builds
the game in build/release and starts it with the OPTIONs. Run it as
yourself; started with sudo, it builds and plays as the user who called sudo.

Options of the game:
  --fullscreen       start in full screen
  --scale N          the window N times its size (1 to 8)
  --nosound          play without sound
  --seed N           seed the first game from clock reading N, as
                     vindelkast-sim --seed does
  --record FILE      write each game played to FILE as a key script
  --playdemo FILE    play back a game recorded with --record
  --measure-latency  print each key press's time to the screen on stderr
  --help             show this text and exit
  --version          show the version and exit
TEXT
}
for argument in "$@"; do
  case "$argument" in
    --help | -h) usage; exit 0 ;;
    --version) echo "vindelkast $(tree_version)"; exit 0 ;;
  esac
done

export VK_SETUP_COMMAND=./play.sh
scripts/install-deps.sh
hand_over_to_user ./play.sh "$@"
refuse_foreign_build
scripts/build-game.sh build/release
say_if_root "The game"
phase "Starting"
exec build/release/app/vindelkast "$@"
