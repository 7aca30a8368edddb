# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by play.sh, portal.sh and test.sh after phases.sh. Only apt needs
# root; the build, the tests and the game run as the user. A script started
# as root through sudo installs the packages as root and then runs again as
# the user who called sudo, so that build/ stays theirs and the game keeps
# its settings in their home, not root's.

# The version of the game, from the tree (nothing has to be built for it).
tree_version() {
  sed -n 's/^project(Vindelkast VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# hand_over_to_user SCRIPT ARGS...: when started as root through sudo,
# installs nothing itself but runs SCRIPT again as the user who called sudo
# (the caller installs the packages first); otherwise returns.
hand_over_to_user() {
  (( $(id -u) == 0 )) || return 0
  local user="${SUDO_USER:-}"
  [[ -n $user && $user != root ]] || return 0
  if ! runuser -u "$user" -- test -w . ; then
    phase "$(basename "$1"): $PWD is not writable by $user, so the build cannot be theirs."
    phase "Give it to them (chown -R $user: $PWD) or run $1 as root without sudo."
    exit 1
  fi
  if [[ -d build ]] && [[ -n $(find build -maxdepth 3 ! -user "$user" -print -quit) ]]; then
    phase "Giving build/ back to $user (an earlier run as root left files of root's in it)…"
    chown -R "$user:" build
  fi
  phase "The packages are in; building and running as $user, not as root."
  exec runuser -u "$user" -- "$@"
}

# refuse_foreign_build: a user whose build/ holds files of another (an
# earlier "sudo ./play.sh" of an older version) gets the command that mends it.
refuse_foreign_build() {
  [[ -d build ]] || return 0
  local foreign
  foreign="$(find build -maxdepth 3 ! -user "$(id -u)" -print -quit)"
  [[ -n $foreign ]] || return 0
  phase "build/ holds files that are not yours ($foreign belongs to $(stat -c %U "$foreign")),"
  phase "left by an earlier run as root. Give them back to you, then run this again:"
  phase "    sudo chown -R $(id -un): $PWD/build"
  exit 1
}

# say_if_root WHAT: a program about to start as root says so first.
say_if_root() {
  (( $(id -u) == 0 )) || return 0
  phase "Note: $1 runs as root: its settings and files go to $HOME, not to a user's home."
}
