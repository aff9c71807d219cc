#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds with warnings as errors, and runs every
# test headless (the Qt tests on the offscreen platform); then the browser
# build: the logic tests compiled by em++ and run under node, and the site
# driven in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"

cmake --preset web
cmake --build --preset web -j "$(nproc)"
(cd tests/web && npm ci --no-audit --no-fund)
ctest --preset web -j "$(nproc)"
