#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one benchmark once on its smallest input (WADEWAY_BENCH_SMOKE=1) and
# holds it to what every benchmark owes its reader, never to a time: it ran
# to its end, and it printed each figure beside its anchor with their ratio.
#   bench/smoke.sh program [arguments...]
set -uo pipefail
export WADEWAY_BENCH_SMOKE=1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" 2>&1 | tee "$out"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "smoke: $1 ended with status $status" >&2
  exit 1
fi
if ! grep -Eq 'figure .*anchor .*ratio [0-9.]+x' "$out"; then
  echo "smoke: $1 printed no figure beside an anchor with their ratio" >&2
  exit 1
fi
if grep -Eq 'ratio n/a' "$out"; then
  echo "smoke: $1 printed a figure without a ratio" >&2
  exit 1
fi
