#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Launch to the first window mapped, for the game and, in the same run and
# interleaved with it, for a one-label Qt Widgets program (the anchor): the
# machine may be shared, so the ratio is the figure that counts.
#
#   tools/bench_launch.sh [build folder] [runs]     (default: build-ci, 15)
#
# Each run starts the game in a fresh home, with every XDG folder and the
# documents folder below it (a first run: the settings are made from the
# template and the sample question files copied into the documents folder),
# and once more in that home (a later run); a third start there is timed to
# its Open dialog, which comes after the splash and the board. The time is
# taken by tools/launch_watch.cpp, which starts the program and waits on the
# display's own MapNotify event, with a time limit, and gives up at once when
# the program ends without a window. Everything runs on a private Xvfb
# display (tools/bench_session.sh). Needs Xvfb and xdpyinfo (x11-utils), and
# the build's wadeway, launch_watch and launch_anchor.
set -euo pipefail

build=${1:-build-ci}
runs=${2:-15}
limit_ms=${LAUNCH_LIMIT_MS:-10000}
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

watch=$build/bin/launch_watch
anchor=$build/bin/launch_anchor
game=$build/bin/wadeway
for program in "$watch" "$anchor" "$game"; do
  if [ ! -x "$program" ]; then
    echo "bench_launch: $program is not built (cmake --build $build --target wadeway launch_watch launch_anchor)" >&2
    exit 1
  fi
done

. tools/bench_session.sh
session_begin bench_launch
session_display

# One launch; prints its milliseconds or stops the script with the reason.
launch() {
  local ms
  if ! ms=$("$watch" --limit-ms "$limit_ms" "$@"); then
    echo "bench_launch: no figure for $*" >&2
    exit 1
  fi
  echo "$ms"
}


median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The first start of anything pays for the disk cache; it is not counted.
session_home "$session_scratch/warm-up"
launch "$anchor" >/dev/null
launch "$game" >/dev/null

printf '%-4s %10s %10s %10s %10s\n' run anchor first later dialog
: >"$session_scratch/anchor"
: >"$session_scratch/first"
: >"$session_scratch/later"
: >"$session_scratch/dialog"
for i in $(seq "$runs"); do
  session_home "$session_scratch/run-$i"
  a=$(launch "$anchor")
  f=$(launch "$game")
  # The first start makes the settings from the template: the witness that
  # the home was new to the game.
  if [ ! -f "$XDG_CONFIG_HOME/wadeway/wadeway.ini" ] || [ ! -d "$XDG_DOCUMENTS_DIR/Wadeway" ]; then
    echo "bench_launch: the first start made no settings file and no question folder in $HOME" >&2
    exit 1
  fi
  l=$(launch "$game")
  d=$(launch --title "Open Q and A file" "$game")
  echo "$a" >>"$session_scratch/anchor"
  echo "$f" >>"$session_scratch/first"
  echo "$l" >>"$session_scratch/later"
  echo "$d" >>"$session_scratch/dialog"
  printf '%-4s %10s %10s %10s %10s\n' "$i" "$a" "$f" "$l" "$d"
done

a=$(median <"$session_scratch/anchor")
f=$(median <"$session_scratch/first")
l=$(median <"$session_scratch/later")
d=$(median <"$session_scratch/dialog")
echo "medians of $runs runs (ms), each figure beside the anchor, a one-label Qt program mapped:"
awk -v a="$a" -v f="$f" -v l="$l" -v d="$d" 'BEGIN {
  printf "  figure first run %s, anchor %s, ratio %.2fx\n", f, a, f / a
  printf "  figure later run %s, anchor %s, ratio %.2fx\n", l, a, l / a
  printf "  figure to the Open dialog %s, anchor %s, ratio %.2fx\n", d, a, d / a
}'
