#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the portal's .deb in a fresh Debian 12 root and has systemd check
# its unit there, as `systemctl enable` would meet it on a new machine. Slow
# (a debootstrap and a download of the portal's libraries), so not in CI.
#
# usage: verify-portal-unit.sh BUILD_DIR ROOT_DIR
# ROOT_DIR is made with `debootstrap --include=systemd bookworm ROOT_DIR`
# when it does not exist yet. man-db goes in beside the package: verify
# opens the manual page that the unit names. Run as root.
set -euo pipefail
build=$1
root=$2
[[ $(id -u) == 0 ]] || { echo "run as root: it installs into a chroot"; exit 2; }
if [[ ! -x $root/usr/bin/apt-get ]]; then
  debootstrap --variant=minbase --include=systemd bookworm "$root" http://deb.debian.org/debian
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"; umount "$root/proc" 2>/dev/null || true' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; exit 1; }
deb="$(ls "$out"/vindelkast-portal_*.deb)"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
chroot "$root" apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" \
  libqt6sql6-sqlite man-db >/dev/null
unit=/usr/lib/systemd/system/vindelkast-portal.service
[[ -f $root$unit ]] || unit=/lib/systemd/system/vindelkast-portal.service
echo "ExecStart of the installed unit: $(grep '^ExecStart=' "$root$unit")"
chroot "$root" systemd-analyze verify "$unit"
echo "ok: systemd-analyze verify $unit passes in $root"
