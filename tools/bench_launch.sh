#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Launch to the first window mapped, for the game and, in the same run and
# interleaved with it, for a one-label Qt Widgets program (the anchor): the
# machine may be shared, so the ratio is the figure that counts.
#
#   tools/bench_launch.sh [build folder] [runs]     (default: build-ci, 15)
#
# Each run starts the game with a fresh, empty program folder (a first run,
# which fills it from the installed defaults) and once more with that folder
# filled (a later run); a third start, with the folder filled, is timed to
# its Open dialog, which comes after the splash and the board. The time is taken by tools/launch_watch.cpp, which
# starts the program and waits on the display's own MapNotify event, with a
# time limit, and gives up at once when the program ends without a window.
# Everything runs on a private Xvfb display that is checked to be up first.
# Needs Xvfb and xdpyinfo (x11-utils); builds what it runs.
set -euo pipefail

build=${1:-build-ci}
runs=${2:-15}
limit_ms=${LAUNCH_LIMIT_MS:-10000}
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

cmake --build "$build" --target launch_watch launch_anchor Wadeway >/dev/null
watch=$build/bin/launch_watch
anchor=$build/bin/launch_anchor
game=$build/bin/wadeway

scratch=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it once it
# accepts connections.
mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/displayfd" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
if ! read -r -t 10 number <"$scratch/displayfd" || [ -z "$number" ]; then
  echo "bench_launch: Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$number
if ! xdpyinfo >/dev/null 2>&1; then
  echo "bench_launch: display $DISPLAY is not up" >&2
  exit 1
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# One launch; prints its milliseconds or stops the script with the reason.
launch() {
  local ms
  if ! ms=$("$watch" --limit-ms "$limit_ms" "$@"); then
    echo "bench_launch: no figure for $*" >&2
    exit 1
  fi
  echo "$ms"
}

# A fresh program folder, as on a machine where the game never ran.
fresh_folder() {
  local folder
  folder=$(mktemp -d "$scratch/run.XXXXXX")
  mkdir -p "$folder/data" "$folder/config"
  echo "$folder"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The first start of anything pays for the disk cache; it is not counted.
folder=$(fresh_folder)
XDG_DATA_HOME=$folder/data XDG_CONFIG_HOME=$folder/config launch "$anchor" >/dev/null
XDG_DATA_HOME=$folder/data XDG_CONFIG_HOME=$folder/config launch "$game" >/dev/null

printf '%-4s %10s %10s %10s %10s\n' run anchor first later dialog
: >"$scratch/anchor"
: >"$scratch/first"
: >"$scratch/later"
: >"$scratch/dialog"
for i in $(seq "$runs"); do
  folder=$(fresh_folder)
  export XDG_DATA_HOME=$folder/data XDG_CONFIG_HOME=$folder/config
  a=$(launch "$anchor")
  f=$(launch "$game")
  l=$(launch "$game")
  d=$(launch --title "Open Q and A file" "$game")
  echo "$a" >>"$scratch/anchor"
  echo "$f" >>"$scratch/first"
  echo "$l" >>"$scratch/later"
  echo "$d" >>"$scratch/dialog"
  printf '%-4s %10s %10s %10s %10s\n' "$i" "$a" "$f" "$l" "$d"
done

a=$(median <"$scratch/anchor")
f=$(median <"$scratch/first")
l=$(median <"$scratch/later")
d=$(median <"$scratch/dialog")
echo "medians (ms): anchor $a, game first run $f, game later run $l, game to its Open dialog $d"
awk -v a="$a" -v f="$f" -v l="$l" -v d="$d" 'BEGIN { printf "game / anchor: first run %.2f x, later run %.2f x, to the Open dialog %.2f x\n", f / a, l / a, d / a }'
