#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
program=build/bin/Wadeway
if [ ! -x "$program" ]; then
  # Until the game window exists, the control's demo shows the stones.
  program=build/bin/orbkey_demo
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
exec "$program" "$@"
