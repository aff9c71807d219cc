#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer (the
# "asan" preset, build-asan/) and runs every test under them, then prints how
# long the build and the run took. Leaks are checked too; the only one
# accepted is the system font library's (tools/asan/lsan.supp).
#   scripts/test-asan.sh [jobs]
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
scripts/deps.sh || exit $?
start=$(date +%s)
cmake --preset asan >/dev/null || exit $?
cmake --build --preset asan -j "$jobs" || exit $?
built=$(date +%s)
ctest --preset asan -j "$jobs"
rc=$?
done_at=$(date +%s)
printf 'asan: build %d s, tests %d s, total %d s (%s jobs); ctest exit %d\n' \
  $((built - start)) $((done_at - built)) $((done_at - start)) "$jobs" "$rc"
exit $rc
