#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game; with the argument
# "quizscribe", starts the question-file writer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
program=build/bin/wadeway
if [ "${1:-}" = "quizscribe" ]; then
  program=build/bin/quizscribe
  shift
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
exec "$program" "$@"
