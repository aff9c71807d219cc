#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game; with the argument
# "quizscribe", starts the question-file writer instead; with "web", builds
# the game's web site and serves it on http://localhost:8000/ (a port may follow).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "web" ]; then
  port="${2:-8000}"
  scripts/deps.sh web
  # Debian's emscripten finds its JavaScript modules there; its cache stays as shipped.
  export NODE_PATH=/usr/share/nodejs
  # The help file is unpacked into pages by a native tool of the project.
  cmake --preset default
  cmake --build build --target help_site -j "$(nproc)"
  cmake --preset web -DWADEWAY_HELP_SITE_TOOL="$PWD/build/bin/help_site"
  cmake --build build-web --target Wadeway -j "$(nproc)"
  echo "Wadeway is served at http://localhost:${port}/ (Ctrl+C stops it)."
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
scripts/deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
program=build/bin/Wadeway
if [ "${1:-}" = "quizscribe" ]; then
  program=build/bin/Quizscribe
  shift
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
exec "$program" "$@"
