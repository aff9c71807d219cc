#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds with warnings as errors, and runs every
# test headless (the Qt tests on the offscreen platform); then the browser
# build: the logic tests compiled by em++ and run under node, and the site
# driven in headless chromium. Each thing is built once: the browser build
# takes its native tools (the help unpacker, stone_centres, desktop_play,
# desktop_write) from the desktop build, and the package test zips the site
# that the browser build made instead of building its own. Ends with the
# time each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

times=()
stage_name=""
stage_start=0
stage() { # stage NAME: the next commands, up to the next stage, are NAME
  finish_stage
  stage_name=$1
  stage_start=$SECONDS
}
finish_stage() {
  [ -n "$stage_name" ] || return 0
  local took=$((SECONDS - stage_start))
  times+=("$(printf '  %-24s %3d:%02d' "$stage_name" $((took / 60)) $((took % 60)))")
  stage_name=""
}
report() {
  local rc=$?
  [ "$rc" -eq 0 ] || [ -z "$stage_name" ] || stage_name="$stage_name (failed)"
  finish_stage
  echo "Stage times (min:s):"
  printf '%s\n' "${times[@]}"
  printf '  %-24s %3d:%02d\n' total $((SECONDS / 60)) $((SECONDS % 60))
  return $rc
}
trap report EXIT

stage "dependencies"
scripts/deps.sh test

stage "desktop build"
cmake --preset ci
cmake --build --preset ci -j "$jobs"

stage "desktop tests"
ctest --preset ci -j "$jobs" --label-exclude package

stage "browser build"
cmake --preset web
cmake --build --preset web -j "$jobs"

stage "package test"
WADEWAY_PACKAGE_SITE="$PWD/build-web/site" ctest --preset ci --label-regex package

stage "browser tests"
(cd tests/web && npm ci --no-audit --no-fund)
ctest --preset web -j "$jobs"
