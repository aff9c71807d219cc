#!/usr/bin/env bash
# Measures launch to splash on screen: from starting the game to its first
# window ("Quillmere Wadeway") being viewable on an X display, over several
# runs. Needs Xvfb (or a running display) and xwininfo (x11-utils).
#   tools/bench_launch.sh [build/bin/Wadeway] [runs]
set -euo pipefail
program=${1:-build/bin/Wadeway}
runs=${2:-10}
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:97
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb' EXIT
  sleep 1
fi
scratch=$(mktemp -d)
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  until xwininfo -root -tree 2>/dev/null | grep -q '"Quillmere Wadeway"'; do :; done
  end=$(date +%s%N)
  echo "run $i: $(( (end - start) / 1000000 )) ms"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
done
rm -rf "$scratch"
