#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building the game needs, and with "test"
# also those that the tests need, when any of them is missing. Runs apt-get
# only when needed; apt's output goes to a log that is shown when it fails.
#
# usage: install-deps.sh [--check] [test|portal]
#
# Without root, apt goes through sudo; where sudo cannot be used, the script
# names the missing packages and the command that installs them, and fails.
# --check only says what is missing (status 1 if anything is).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/phases.sh"

# The game, its tools and the .deb. One package a line, so that additions
# from different branches merge cleanly.
packages=(
  build-essential
  cmake
  file                 # CPack finds the .deb's run-time dependencies with it
  libpng-dev
  libsdl2-mixer-dev
  libxcb-render0-dev   # the X server scales the picture (RENDER): we write a ninth of the bytes at scale 3
  libxcb-shm0-dev      # the picture straight to the X server, in shared memory
  libxcb1-dev
  pkg-config
  qt6-base-dev
  zlib1g-dev           # gzips the game's recording for the portal, inflates a watched run's (Qt does no gzip)
)

# The portal server (vindelkast-portal), built when these are installed.
portal_packages=(
  emscripten           # the browser game it serves at /spela/ (scripts/build-web.sh)
  libqt6sql6-psql      # its PostgreSQL storage
  libqt6sql6-sqlite    # its SQLite storage
  libssl-dev           # libcrypto's PBKDF2 for password hashes
  qt6-httpserver-dev
  qt6-websockets-dev   # Qt's HTTP server's CMake files ask for it
  zlib1g-dev           # inflates uploaded recordings with a bound as it goes (Qt has no gzip reader)
)

# What ./test.sh needs on top (the portal is built and tested there too).
test_packages=(
  "${portal_packages[@]}"
  chromium             # the portal's pages in a real browser
  chromium-sandbox     # its sandbox where user namespaces are not to be had (containers, chroots)
  postgresql           # the portal's store against a real server
  python3              # drives the browser over its DevTools protocol
  appstream            # appstreamcli validates the AppStream metadata
  clang                # builds the fuzz targets (scripts/fuzz.sh)
  clang-format         # scripts/check-format.sh
  curl                 # registers a member with the portal in the registration end-to-end test
  desktop-file-utils
  git                  # the format and licence checks list the tracked files
  groff-base           # the manual pages are rendered with warnings on
  imagemagick
  libbenchmark-dev
  libclang-rt-dev      # clang's libFuzzer and sanitizer runtimes
  libgmock-dev
  libgtest-dev
  openbox              # the window manager of the end-to-end test under one
  openssl              # makes the certificate of the TLS exchange test
  x11-utils            # xwininfo and xprop, for the window manager's frames
  xauth
  xdotool
  xvfb
)

check_only=0
if [[ ${1:-} == --check ]]; then
  check_only=1
  shift
fi
set_name="${1:-}"
case "$set_name" in
  "") ;;
  test) packages+=("${test_packages[@]}") ;;
  portal) packages+=("${portal_packages[@]}") ;;
  --help | -h) echo "usage: $0 [--check] [test|portal]"; exit 0 ;;
  *) echo "usage: $0 [--check] [test|portal]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if (( ${#missing[@]} == 0 )); then
  phase "All ${#packages[@]} packages needed are installed."
  exit 0
fi

# advise: what is missing and the one command, with its argument, that
# installs it; then what to run again.
advise() {
  local self
  self="$(cd "$here/.." && pwd)/scripts/install-deps.sh"
  {
    echo "Missing ${#missing[@]} package$( (( ${#missing[@]} > 1 )) && echo s): ${missing[*]}"
    echo "Installing them needs root. As root (su -, or sudo if you may use it), run:"
    echo "    $self${set_name:+ $set_name}"
    echo "or install the same packages yourself:"
    echo "    apt-get install --no-install-recommends ${missing[*]}"
    echo "then run ${VK_SETUP_COMMAND:-this} again."
  } >&2
}

if (( check_only )); then
  advise
  exit 1
fi

if (( $(id -u) != 0 )); then
  # sudo asks for the password here, where it can say why it failed; a
  # user who may not use it gets the command instead.
  if ! command -v sudo >/dev/null || ! { [[ -t 0 ]] && sudo -v 2>/dev/null || sudo -n -v 2>/dev/null; }; then
    advise
    exit 1
  fi
  # As root, the whole script: sudo would close the descriptor that apt
  # reports its progress on. It only installs packages.
  phase "Installing ${#missing[@]} packages needs root: asking sudo for apt."
  exec sudo -- "$0" "$@"
fi

log="$(mktemp --tmpdir vindelkast-packages.XXXXXX.log)"
# Another apt run (an engineer's, unattended-upgrades) may hold the lock.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

phase "Updating the package lists…"
apt_logged "$log" "${apt[@]}" update

# How many packages come with them, for the phase line.
total="$("${apt[@]}" install -s --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ' || true)"
if (( total > ${#missing[@]} )); then
  phase "Installing ${#missing[@]} packages (${total} with what they need)…"
else
  phase "Installing ${#missing[@]} packages…"
fi
apt_logged "$log" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
rm -f "$log"
