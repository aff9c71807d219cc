#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the game's help from the HTML pages in tools/help/ into
# "data/help files/Help.chm" (or into the file given as the first argument).
# Run it by hand after editing a page, and commit the result: the game only
# reads the compiled file. The compiler, chmcmd from Debian's fp-utils, is
# installed here and nowhere else, since nothing else needs it.
#
# The pictures in tools/help/pictures/ are screenshots of the game itself,
# taken under Xvfb at 1024 x 768 and scaled down.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/data/help files/Help.chm}"

if ! command -v chmcmd >/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "chmcmd is missing. Install it as root, then run this again:"
        echo "  apt-get update && apt-get install -y fp-utils"
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends fp-utils
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/tools/help/." "$work/"
# Every page and picture must be listed in the project, or the compiler leaves
# it out silently; a page linking to a missing one is an error here.
(cd "$work" && chmcmd --verbosity 1 Help.hhp) >"$work/log.txt" 2>&1 || {
    cat "$work/log.txt"
    exit 1
}
if grep -Ei "error|missing|not found" "$work/log.txt"; then
    exit 1
fi
mkdir -p "$(dirname "$out")"
cp "$work/Help.chm" "$out"
echo "Wrote $out ($(stat -c %s "$out") bytes)"
