#!/usr/bin/env bash
# Timing of karvo_sweep, with the release build in build/release:
#   1. the shipped plan of KARVO run by karvo_sweep against KARVO itself, alternately, in
#      scratch copies of experiment/ (medians of 7 each; the bytes must be the same);
#   2. a plan with -j 1 against the same runs started one by one with --runs (the first
#      ONE_BY_ONE runs of the plan, default 60);
#   3. the whole plan with -j 1 and with -j N (default: the number of processors): the parallel
#      efficiency is t(-j 1) / (N * t(-j N)).
# Every sweep's fronts and manifest (less the wall-clock seconds) must equal those of the -j 1
# sweep. usage: scripts/time_parallel_sweep.sh [plan, default experiment/plans/
# taillard_20_machines.toml] [N]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
plan=$(realpath "${1:-experiment/plans/taillard_20_machines.toml}")
workers=${2:-$(nproc)}
one_by_one=${ONE_BY_ONE:-60}
sweep=$root/build/release/programs/karvo_sweep
karvo=$root/build/release/programs/KARVO
scratch=$(mktemp -d "${TMPDIR:-/tmp}/karvo_time_parallel.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

now() { echo "$EPOCHREALTIME"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The results of a folder without the wall-clock column of runs.csv and the records, and without
# the recorded plan, which names the folder.
digest() {
  (cd "$1" && find . -type f ! -name '.lock' ! -name 'runs.csv' ! -path './records/*' \
    ! -name 'plan.toml' ! -name 'plan.hash' -print0 |
    sort -z | xargs -0 sha256sum
   awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "wall_seconds") c = i } { $c = ""; print }' \
     OFS=, runs.csv) | sha256sum
}

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"

# 1. The shipped plan against KARVO.
for name in karvo sweep; do
  mkdir -p "$scratch/$name/ParetoFront" "$scratch/$name/TimeLOG"
  cp -r experiment/instances experiment/weights "$scratch/$name/"
done
: > "$scratch/karvo.times"
: > "$scratch/sweep.times"
for _ in $(seq 7); do
  start=$(now); (cd "$scratch/karvo" && "$karvo" > stdout.txt); end=$(now)
  elapsed "$start" "$end" >> "$scratch/karvo.times"; echo >> "$scratch/karvo.times"
  # The sweep carries out done runs only after its record of them is gone; its trace goes beside
  # the folder, which holds only what a sweep writes there.
  rm -rf "$scratch/sweep/plan.toml" "$scratch/sweep/plan.hash" "$scratch/sweep/runs.csv" \
    "$scratch/sweep/records"
  start=$(now)
  (cd "$scratch/sweep" && "$sweep" "$root/experiment/plans/KARVO.toml" -j 1 > "$scratch/sweep.stdout")
  end=$(now)
  elapsed "$start" "$end" >> "$scratch/sweep.times"; echo >> "$scratch/sweep.times"
  cmp -s "$scratch/karvo/stdout.txt" "$scratch/sweep.stdout"
  for f in "$scratch"/karvo/ParetoFront/*; do cmp -s "$f" "$scratch/sweep/ParetoFront/$(basename "$f")"; done
done
echo "KARVO: median $(grep . "$scratch/karvo.times" | median) s;" \
  "karvo_sweep plans/KARVO.toml -j 1: median $(grep . "$scratch/sweep.times" | median) s (7 each, same bytes)"

# The plan's results go into a folder of the scratch directory.
run_plan() {  # folder, then karvo_sweep's options
  local folder=$1; shift
  sed "s|^results = .*|results = \"$folder\"|" "$plan" > "$scratch/$folder.toml"
  (cd "$scratch" && "$sweep" "$folder.toml" "$@" > /dev/null)
}

# 2. -j 1 against the same runs one by one.
first="1-$one_by_one"
start=$(now); run_plan serial_part -j 1 --runs "$first"; end=$(now)
serial_part=$(elapsed "$start" "$end")
start=$(now)
for run in $(seq "$one_by_one"); do run_plan one_by_one --runs "$run"; done
end=$(now)
separate=$(elapsed "$start" "$end")
[ "$(digest "$scratch/serial_part")" = "$(digest "$scratch/one_by_one")" ] || { echo "one-by-one results differ" >&2; exit 1; }
echo "runs $first: -j 1 $serial_part s; one process per run $separate s"

# 3. The whole plan, -j 1 and -j N.
start=$(now); run_plan serial -j 1; end=$(now)
serial=$(elapsed "$start" "$end")
start=$(now); run_plan parallel -j "$workers"; end=$(now)
parallel=$(elapsed "$start" "$end")
[ "$(digest "$scratch/serial")" = "$(digest "$scratch/parallel")" ] || { echo "parallel results differ" >&2; exit 1; }
runs=$(($(wc -l < "$scratch/serial/runs.csv") - 1))
awk -v s="$serial" -v p="$parallel" -v n="$workers" -v r="$runs" 'BEGIN {
  printf "whole plan, %d runs: -j 1 %.1f s; -j %d %.1f s; speed-up %.2f; parallel efficiency %.2f\n",
    r, s, n, p, s / p, s / (n * p) }'
