#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb of a build folder with CPack and checks it as a user's
# machine would take it: the programs, manuals, desktop entry, icons and
# AppStream metadata are in it and validate, nothing of the build is, its
# dependencies are run-time libraries only, and both packages carry the
# licence in Debian's machine-readable copyright format.
#
# usage: check-deb.sh BUILD_DIR
# Exit 77 (skipped) when the tools that check it are missing.
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
problems=()

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack did not build the .deb"; exit 1; }
deb="$work/out/vindelkast_$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || { echo "FAIL: cpack made no $(basename "$deb"), only: $(ls "$work/out")"; exit 1; }
echo "built $(ls "$work/out" | grep '\.deb$' | tr '\n' ' ')"

# What the package must hold.
expected=(
  usr/bin/vindelkast
  usr/bin/vindelkast-sim
  usr/bin/qmx
  usr/share/man/man6/vindelkast.6.gz
  usr/share/man/man1/vindelkast-sim.1.gz
  usr/share/man/man1/qmx.1.gz
  usr/share/applications/vindelkast.desktop
  usr/share/metainfo/se.kavlo.vindelkast.metainfo.xml
  usr/share/doc/vindelkast/copyright
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/vindelkast.png")
done
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' >"$work/contents"
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || problems+=("the package lacks $path")
done
# Nothing of the build: headers, libraries to link, CMake files, test programs.
while read -r path; do
  problems+=("the package should not hold $path")
done < <(grep -E '^usr/include/|\.(a|so|h|cmake)$|/cmake/|_tests?$' "$work/contents" || true)
grep -v '^usr/' "$work/contents" | grep -vx '' | grep -vxF './' >"$work/outside" || true
[[ ! -s $work/outside ]] || problems+=("the package holds files outside /usr: $(tr '\n' ' ' <"$work/outside")")

# check_copyright FILE PACKAGE: the machine-readable format, the code's and
# the assets' licences, and a stand-alone paragraph for every licence that
# a Files paragraph names (the format asks for the text of each).
check_copyright() {
  local file=$1 package=$2
  [[ -f $file ]] || { problems+=("$package has no /usr/share/doc/$package/copyright"); return; }
  head -n 1 "$file" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    problems+=("$package's copyright file is not in the machine-readable format")
  local named texts
  named="$(awk '/^Files:/ { files = 1 } /^$/ { files = 0 } files && /^License:/ { print $2 }' "$file" | sort -u)"
  texts="$(awk '/^Files:/ { files = 1 } /^$/ { files = 0; start = 1; next } NR == 1 { start = 1 }
    start && /^License:/ && !files { print $2 } { start = 0 }' "$file" | sort -u)"
  for licence in GPL-3.0-or-later CC-BY-SA-4.0; do
    grep -qxF "$licence" <<<"$named" || problems+=("$package's copyright file gives no files the licence $licence")
  done
  local lacking
  lacking="$(comm -23 <(echo "$named") <(echo "$texts") | tr '\n' ' ')"
  [[ -z ${lacking// /} ]] || problems+=("$package's copyright file has no License paragraph for $lacking")
}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == vindelkast ]] || problems+=("Package is \"$(field Package)\"")
[[ $(field Section) == games ]] || problems+=("Section is \"$(field Section)\"")
depends="$(field Depends)"
for library in libqt6widgets6 libsdl2-mixer-2.0-0 libpng16-16 libstdc++6; do
  [[ $depends == *"$library"* ]] || problems+=("Depends lacks $library: $depends")
done
if grep -qE -- '-dev\b|gtest|gmock|benchmark|cmake' <<<"$depends"; then
  problems+=("Depends names a build or test package: $depends")
fi

# The files as they land on a machine.
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/vindelkast.desktop" >"$work/desktop.log" 2>&1 ||
  problems+=("the desktop entry does not validate: $(cat "$work/desktop.log")")
# The whole tree: the metadata, and that its desktop entry and icon are there.
appstreamcli validate-tree --no-net --explain "$root" >"$work/appstream.log" 2>&1 ||
  problems+=("the AppStream metadata does not validate: $(cat "$work/appstream.log")")
check_copyright "$root/usr/share/doc/vindelkast/copyright" vindelkast
metainfo="$root/usr/share/metainfo/se.kavlo.vindelkast.metainfo.xml"
grep -qF '<project_license>GPL-3.0-or-later AND CC-BY-SA-4.0</project_license>' "$metainfo" ||
  problems+=("the AppStream metadata does not give the project's licence")
grep -qF '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
  problems+=("the AppStream metadata does not give its own licence")
version="$("$root/usr/bin/vindelkast" --version 2>&1)" || true
[[ $version == "vindelkast $(field Version)" ]] ||
  problems+=("the packaged game says \"$version\" for version $(field Version)")
for page in "$root"/usr/share/man/man*/*.gz; do
  gzip -t "$page" || problems+=("$page is not a gzip file")
done

# The portal server, when the build has it, is a package of its own.
portal_deb="${deb/vindelkast_/vindelkast-portal_}"
if [[ -x $build/portal/vindelkast-portal ]]; then
  if [[ -f $portal_deb ]]; then
    portal_contents="$(dpkg-deb -c "$portal_deb" | awk '{ print $NF }' | sed 's|^\./||')"
    for path in usr/bin/vindelkast-portal usr/share/man/man8/vindelkast-portal.8.gz; do
      grep -qxF "$path" <<<"$portal_contents" || problems+=("the portal's package lacks $path")
    done
    grep -q '^usr/bin/vindelkast$' <<<"$portal_contents" && problems+=("the portal's package holds the game")
    portal_root="$work/portal-root"
    dpkg-deb -x "$portal_deb" "$portal_root"
    check_copyright "$portal_root/usr/share/doc/vindelkast-portal/copyright" vindelkast-portal
    # The unit must start the program where the package puts it, whatever
    # prefix the build was configured with.
    unit="$portal_root/usr/lib/systemd/system/vindelkast-portal.service"
    [[ -f $unit ]] || unit="$portal_root/lib/systemd/system/vindelkast-portal.service"
    if [[ -f $unit ]]; then
      exec_start="$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$unit")"
      [[ -x $portal_root$exec_start ]] || problems+=("the unit starts \"$exec_start\", which the package does not hold")
    else
      problems+=("the portal's package lacks its systemd unit")
    fi
    portal_depends="$(dpkg-deb -f "$portal_deb" Depends)"
    for library in libqt6httpserver6 libqt6sql6-sqlite; do
      [[ $portal_depends == *"$library"* ]] || problems+=("the portal's Depends lacks $library: $portal_depends")
    done
    grep -qE -- '-dev\b' <<<"$portal_depends" && problems+=("the portal's Depends names a build package: $portal_depends")
  else
    problems+=("the build has the portal server but cpack made no $(basename "$portal_deb")")
  fi
fi
grep -q '^usr/bin/vindelkast-portal$' "$work/contents" && problems+=("the game's package holds the portal server")

if (( ${#problems[@]} )); then
  printf 'FAIL: %s\n' "${problems[@]}"
  exit 1
fi
echo "ok: $(wc -l <"$work/contents") entries; Depends: $depends"
