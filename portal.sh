#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game, its portal server and the
# browser game, and starts the portal, which serves the browser game at
# /spela/. Options go to the portal (./portal.sh --help lists them). Run it
# as yourself: only apt goes through sudo.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/phases.sh
source scripts/as-user.sh

usage() {
  cat <<'TEXT'
Usage: ./portal.sh [OPTION]...
Installs the packages that are missing (asking sudo for apt alone), builds
the game, its portal server and the browser game in build/release and starts
the portal with the OPTIONs, on http://localhost:8447/ unless --listen says
otherwise, with the browser game at /spela/. Ctrl+C
stops it. Run it as yourself; started with sudo, it builds and serves as the
user who called sudo.

Options of the portal:
  --listen ADDR:PORT      where to listen (default 127.0.0.1:8447)
  --database FILE|URL     an SQLite file (default
                          ~/.local/share/vindelkast-portal/portal.sqlite) or
                          postgresql://USER@HOST:PORT/NAME
  --latest-version N      the newest version of the game (default 1)
  --public-url URL        how players reach the portal, for links in mails
  --download-url URL      where the newest version can be fetched
  --mail-command COMMAND  a command that sends a mail read from its input
  --outbox FOLDER         where unsent mails go (default: beside the database)
  --mail-from ADDRESS     the sender of the portal's mails
  --password-iterations N cost of new password hashes (default 600000)
  --web-game FOLDER       the browser game served at /spela/ (default: the one
                          built in build/release/web/spela)
  --trusted-proxy ADDR[/BITS]
                          a reverse proxy in front (repeatable): from it, the
                          client is the rightmost untrusted X-Forwarded-For
  --metrics-listen ADDR:PORT
                          serve /metrics and /healthz there for the operator
  --judge-threads N       threads that replay uploaded runs (default 2)
  --judge-queue N         replays waiting for a thread (default 64)
  --judge-ticks N         ticks one replay may run (default 180000)
  --judge-sweep-ms N      how often to look for runs nobody judges (5000)
  --help                  show this text and exit
  --version               show the version and exit
TEXT
}
for argument in "$@"; do
  case "$argument" in
    --help | -h) usage; exit 0 ;;
    --version) echo "vindelkast-portal $(tree_version)"; exit 0 ;;
  esac
done

export VK_SETUP_COMMAND=./portal.sh
scripts/install-deps.sh portal
hand_over_to_user ./portal.sh "$@"
refuse_foreign_build
scripts/build-game.sh build/release
say_if_root "The portal"

# Where its data goes, as the portal chooses it: the folder of --database
# (or the default), so that whoever started it knows what to back up.
data="${XDG_DATA_HOME:-$HOME/.local/share}/vindelkast-portal/portal.sqlite"
listen=127.0.0.1:8447
for (( k = 1; k <= $#; k++ )); do
  next=$(( k + 1 ))
  case "${!k}" in
    --database) data="${!next:-}" ;;
    --database=*) data="${!k#--database=}" ;;
    --listen) listen="${!next:-}" ;;
    --listen=*) listen="${!k#--listen=}" ;;
  esac
done
[[ $listen == :* ]] && listen="localhost$listen"
phase "Starting the portal on http://${listen/127.0.0.1/localhost}/ (Ctrl+C stops it)."
if [[ $data == postgresql://* ]]; then
  phase "Its data is kept in the PostgreSQL database $data."
else
  phase "Its data is kept in $data (mails it cannot send: in the outbox folder beside it, or --outbox)."
fi
if [[ -f build/release/web/spela/index.html ]]; then
  phase "The game plays in the browser at http://${listen/127.0.0.1/localhost}/spela/."
fi
exec build/release/portal/vindelkast-portal --web-game build/release/web/spela "$@"
