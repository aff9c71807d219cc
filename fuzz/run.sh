#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of the "fuzz" preset on its seed corpus, two at a
# time, and prints runs, speed, coverage and crashes per target.
#   fuzz/run.sh [runs] [seconds per target] [target...]
# Found inputs go to build-fuzz/runs/<target>/ (the committed seeds are only
# read); a crash is written there as crash-*, with the log beside it.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1000000}
seconds=${2:-0}
shift $(($# > 2 ? 2 : $#))
bin=$here/build-fuzz/bin
out=$here/build-fuzz/runs

# The most bytes one input may have: the text files are taken up to a few
# megabytes, so that a reader that grows with its file shows it.
max_len() {
  case $1 in
    question_load | settings_read) echo 4194304 ;;
    writer_insert | wave_file) echo 1048576 ;;
    form_file | class_list | help_file) echo 65536 ;;
    command_line) echo 4096 ;;
    *) echo 16384 ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi

run_one() {
  local t=$1
  mkdir -p "$out/$t"
  local args=(-runs="$runs" -max_len="$(max_len "$t")" -rss_limit_mb=4096 -artifact_prefix="$out/$t/")
  [ "$seconds" -gt 0 ] && args+=(-max_total_time="$seconds")
  "$bin/fuzz_$t" "${args[@]}" "$out/$t" "$here/fuzz/corpus/$t" >"$out/$t.log" 2>&1
  echo $? >"$out/$t.rc"
}

mkdir -p "$out"
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ $running -ge 2 ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-16s %10s %8s %7s %8s %s\n' target runs exec/s cov ft crashes
for t in "${targets[@]}"; do
  last=$(grep -E '^#[0-9]+' "$out/$t.log" | tail -1)
  n=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$last")
  cov=$(grep -oE 'cov: [0-9]+' <<<"$last" | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' <<<"$last" | cut -d' ' -f2)
  rate=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$out/$t.log" | awk '{ if ($5 > 0) printf "%d", $2 / $5 }')
  crashes=$(find "$out/$t" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'oom-*' -o -maxdepth 1 -name 'timeout-*' | wc -l)
  printf '%-16s %10s %8s %7s %8s %s\n' "$t" "${n:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$crashes"
done
