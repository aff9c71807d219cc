#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what running needs, builds, and starts the game; with the argument
# "quizscribe", starts the question-file writer instead; with "web", builds
# the suite's web site and serves it on http://localhost:8000/ (a port may follow).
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
  # The whole site: both programs, then the service worker that lists them.
  cmake --build build-web --target wadeway_site_worker -j "$(nproc)"
  echo "Wadeway is served at http://localhost:${port}/ (Ctrl+C stops it)."
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
program=build/bin/wadeway
if [ "${1:-}" = "quizscribe" ]; then
  program=build/bin/quizscribe
  shift
fi
# The desktop programs need a desktop to show their windows in: say so before
# anything is installed or built. (What runs in a browser needs none here.)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  echo "Run this from a terminal inside an X11 or Wayland desktop session, or under a virtual one:" >&2
  echo "  xvfb-run -s '-screen 0 1024x768x24' scripts/run.sh ${*:-}" >&2
  echo "(scripts/run.sh web needs no display: it serves the game to a browser.)" >&2
  exit 1
fi
scripts/deps.sh run
cmake --preset default
cmake --build --preset default -j "$(nproc)"
exec "$program" "$@"
