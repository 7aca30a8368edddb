#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) the
# game needs, when any of them is missing. Runs apt-get only when needed.
set -euo pipefail

packages=(build-essential cmake pkg-config qt6-base-dev libsdl2-mixer-dev libpng-dev)
if [[ "${1:-}" == "test" ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick
             desktop-file-utils xauth)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if (( ${#missing[@]} )); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
