#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what running needs, builds, and starts the game; with the argument
# "quizscribe", starts the question-file writer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/bin/wadeway
if [ "${1:-}" = "quizscribe" ]; then
  program=build/bin/quizscribe
  shift
fi
# The desktop programs need a desktop to show their windows in: say so before
# anything is installed or built. (What runs in a browser needs none here.)
if [ "${1:-}" != web ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  echo "Run this from a terminal inside an X11 or Wayland desktop session, or under a virtual one:" >&2
  echo "  xvfb-run -s '-screen 0 1024x768x24' scripts/run.sh ${*:-}" >&2
  exit 1
fi
scripts/deps.sh run
cmake --preset default
cmake --build --preset default -j "$(nproc)"
exec "$program" "$@"
