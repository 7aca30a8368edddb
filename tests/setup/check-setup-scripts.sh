#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up scripts as a newcomer meets them on a machine without the
# packages: --help and --version answer at once, and a user who may not use
# sudo is told which packages are missing and the one command, with its
# argument, that installs them (the advice used to drop the argument, so
# that following it installed the wrong set and looped).
#
# usage: check-setup-scripts.sh SOURCE_DIR GAME [PORTAL]
set -u
source_dir=$1 game=$2 portal=${3:-}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A machine where nothing is installed and the user is not root and may not
# use sudo.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$work/bin/sudo"
cat >"$work/bin/id" <<'SHIM'
#!/bin/sh
[ "$1" = -u ] && { echo 1000; exit 0; }
[ "$1" = -un ] && { echo player; exit 0; }
exec /usr/bin/id "$@"
SHIM
chmod +x "$work/bin"/*
bare() { env PATH="$work/bin:$PATH" "$@" </dev/null >"$work/out" 2>"$work/err"; }

# --help and --version need nothing installed.
for script in play.sh portal.sh test.sh; do
  for option in --help --version; do
    bare "$source_dir/$script" "$option" || fail "$script $option: status $?: $(cat "$work/err")"
    [[ -s $work/out ]] || fail "$script $option printed nothing"
  done
done
expected="$("$game" --version)"
bare "$source_dir/play.sh" --version
[[ $(cat "$work/out") == "$expected" ]] || fail "play.sh --version says \"$(cat "$work/out")\", the game \"$expected\""
if [[ -n $portal ]]; then
  expected="$("$portal" --version)"
  bare "$source_dir/portal.sh" --version
  [[ $(cat "$work/out") == "$expected" ]] || fail "portal.sh --version says \"$(cat "$work/out")\", the portal \"$expected\""
fi

# Every option of the program is in its script's --help, which answers
# before anything is built.
options_of() { grep -oE '^ +--[a-z-]+' | tr -d ' ' | sort -u; }
check_options() { # script, program
  local script=$1 program=$2
  bare "$source_dir/$script" --help
  local missing
  missing="$(comm -23 <("$program" --help | options_of) <(options_of <"$work/out"))"
  [[ -z $missing ]] || fail "$script --help lacks $(echo $missing) of $(basename "$program") --help"
}
check_options play.sh "$game"
[[ -z $portal ]] || check_options portal.sh "$portal"

# Without the packages and without sudo: what is missing and the exact
# command, with the script's own argument, and no build started.
while read -r script argument; do
  status=0
  bare "$source_dir/$script" || status=$?
  err="$(cat "$work/err")"
  (( status != 0 )) || fail "$script succeeded without its packages"
  grep -qE "^Missing [0-9]+ packages: .*cmake" <<<"$err" || fail "$script names no missing packages: $err"
  grep -qxF "    $source_dir/scripts/install-deps.sh${argument:+ $argument}" <<<"$err" ||
    fail "$script does not give \"scripts/install-deps.sh${argument:+ $argument}\" to run as root: $err"
  grep -qE '^    apt-get install --no-install-recommends .*cmake' <<<"$err" || fail "$script gives no apt-get line: $err"
  grep -qF "then run ./$script again" <<<"$err" || fail "$script does not say to run ./$script again: $err"
  grep -q 'Building' <<<"$err" && fail "$script went on to build without its packages"
done <<'CASES'
play.sh
portal.sh portal
test.sh test
CASES

exit $((failures > 0))
