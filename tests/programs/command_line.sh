#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs' command lines, run as a user would from a terminal with no
# display at all: --help and --version answer without a window, an unknown
# option is refused with the usage, and a program that needs a window says in
# one line what it lacks instead of aborting.
# Usage: command_line.sh <wadeway> <quizscribe> <orbkey-designer> <version>
set -uo pipefail

declare -A program=([wadeway]=$1 [quizscribe]=$2 [orbkey-designer]=$3)
version=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# command | arguments | exit status | stream | text it holds
cases=(
  "wadeway|--help|0|out|Usage: wadeway"
  "wadeway|-h|0|out|--version"
  "wadeway|--version|0|out|wadeway $version"
  "wadeway|--bogus|2|err|wadeway: unknown option --bogus"
  "wadeway|--bogus|2|err|Usage: wadeway"
  "wadeway|quiz.txt|2|err|unexpected argument quiz.txt"
  "wadeway|--version --frobnicate|2|err|unknown option --frobnicate"
  "wadeway||1|err|X11 or Wayland"
  "quizscribe|--help|0|out|--check FILE..."
  "quizscribe|--version|0|out|quizscribe $version"
  "quizscribe|--chek|2|err|quizscribe: unknown option --chek"
  "quizscribe|--check|2|err|Usage: quizscribe --check FILE..."
  "quizscribe||1|err|DISPLAY or WAYLAND_DISPLAY"
  "orbkey-designer|--help|0|out|Usage: orbkey-designer [FORM]"
  "orbkey-designer|--version|0|out|orbkey-designer $version"
  "orbkey-designer|-x|2|err|orbkey-designer: unknown option -x"
  "orbkey-designer|one.frm two.frm|2|err|unexpected argument two.frm"
  "orbkey-designer|form.frm|1|err|X11 or Wayland"
)

for row in "${cases[@]}"; do
  IFS='|' read -r command arguments status stream text <<<"$row"
  read -ra args <<<"$arguments"
  # No display of any kind, and a home of its own so nothing of the user's is touched.
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" "${program[$command]}" "${args[@]}" >"$work/out" 2>"$work/err"
  got=$?
  label="$command ${arguments:-(no arguments)}"
  if [ "$got" -ne "$status" ]; then
    echo "FAIL: $label exited with $got, not $status; stderr: $(head -c 400 "$work/err")" >&2
    failures=$((failures + 1))
    continue
  fi
  if ! grep -Fq -- "$text" "$work/$stream"; then
    echo "FAIL: $label: std$stream lacks '$text': $(head -c 400 "$work/$stream")" >&2
    failures=$((failures + 1))
  fi
  # Without a display the whole answer is one line on stderr and nothing else.
  if [ "$status" -eq 1 ] && { [ "$(wc -l <"$work/err")" -ne 1 ] || [ -s "$work/out" ]; }; then
    echo "FAIL: $label: the no-display answer is not one line on stderr: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
  # Help and version go to stdout alone; a refusal to stderr alone.
  if [ "$status" -eq 0 ] && [ -s "$work/err" ]; then
    echo "FAIL: $label wrote to stderr: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
  if [ "$status" -eq 2 ] && [ -s "$work/out" ]; then
    echo "FAIL: $label wrote to stdout: $(cat "$work/out")" >&2
    failures=$((failures + 1))
  fi
done
if [ -e "$work/home" ] || [ -e "$work/config" ] || [ -e "$work/data" ]; then
  echo "FAIL: a program that only answered its command line made files in the user's folders" >&2
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures command-line check(s) failed" >&2
  exit 1
fi
echo "command lines ok: ${#cases[@]} cases"
