#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A manual page says what its program's --help says: the same options (and,
# for a program with a "commands:" list, the same commands, each with the
# options of its own --help), under the program's name and the page's
# section, and it renders without warnings.
#
# usage: check-manual.sh PAGE PROGRAM
set -euo pipefail
page=$1 program=$2
name="$(basename "$program")"
section="${page##*.}"
problems=()

help="$("$program" --help)" || { echo "FAIL: $name --help exited with status $?"; exit 1; }
commands="$(awk '/^commands:$/ { inside = 1; next } inside && /^$/ { exit }
                 inside && /^  [a-z]/ { print $1 }' <<<"$help")"
for command in $commands; do
  help+=$'\n'"$("$program" "$command" --help)" || problems+=("$name $command --help failed")
done

# The page's text with roff's escapes for dashes and fonts taken out.
text="$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")"
options_of() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
help_options="$(options_of <<<"$help")"
page_options="$(options_of <<<"$text")"
for option in $(comm -23 <(echo "$help_options") <(echo "$page_options")); do
  problems+=("$option is in --help but not in the page")
done
for option in $(comm -13 <(echo "$help_options") <(echo "$page_options")); do
  problems+=("$option is in the page but not in --help")
done

# The first word after each .TP of the COMMANDS section.
page_commands="$(awk '/^\.SH / { inside = ($2 == "COMMANDS"); next }
                      inside && /^\.TP/ { tagged = 1; next }
                      inside && tagged { print $2; tagged = 0 }' <<<"$text" | sort -u)"
help_commands="$(sort -u <<<"$commands")"
for command in $(comm -23 <(echo "$help_commands") <(echo "$page_commands")); do
  problems+=("the command $command is in --help but not in the page's COMMANDS")
done
for command in $(comm -13 <(echo "$help_commands") <(echo "$page_commands")); do
  problems+=("the command $command is in the page's COMMANDS but not in --help")
done

title="$(head -n 1 <<<"$text")"
upper="$(tr '[:lower:]' '[:upper:]' <<<"$name")"
[[ $title == ".TH $upper $section "* ]] || problems+=("the page's title is not \"$upper $section\": $title")
if version="$("$program" --version 2>/dev/null)" && [[ $version == "$name "* ]]; then
  [[ $title == *"\"${version}\""* ]] || problems+=("the page's title does not name \"$version\"")
fi

if command -v groff >/dev/null; then
  warnings="$(groff -man -ww -z -Tutf8 "$page" 2>&1)"
  [[ -z $warnings ]] || problems+=("groff warns: $warnings")
else
  echo "note: groff is not installed; the page was not rendered"
fi

if (( ${#problems[@]} )); then
  printf 'FAIL: %s\n' "${problems[@]}"
  exit 1
fi
echo "ok: $page and $name --help name the same $(wc -w <<<"$help_options") options${commands:+ and commands}"
