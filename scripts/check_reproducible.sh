#!/usr/bin/env bash
# Builds both programs and karvo_sweep with three compilers and flag sets, runs each build in
# fresh copies of the shipped working directories, a sweep of the memetic options and the
# iterated greedy on instances of 5, 10, 20 and 50 machines, and the same for the total flowtime
# and the total weighted tardiness (LR's doubles, the sums of all positions), and fails unless
# every front file, schedules file and standard output is byte-identical across the builds.
# Usage: scripts/check_reproducible.sh [build root]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_root="${1:-$source_dir/build/reproducible}"
jobs="${KARVO_BUILD_JOBS:-4}"

builds=(
  "gcc-O2|g++|-O2"
  "clang-O0|clang++|-O0"
  "clang-O3-native|clang++|-O3 -march=native"
)

runs="$(mktemp -d "${TMPDIR:-/tmp}/karvo_reproducible.XXXXXX")"
trap 'rm -rf "$runs"' EXIT

# A fresh working directory holding copies of the shipped inputs and empty output folders.
prepare() {
  mkdir -p "$1/ParetoFront" "$1/TimeLOG"
  cp -R "$source_dir/experiment/instances" "$source_dir/experiment/weights" "$1/"
}

for build in "${builds[@]}"; do
  IFS='|' read -r name compiler flags <<<"$build"
  echo "== $name: $compiler $flags"
  # An empty build type, so that the flags above are the only optimisation flags.
  cmake -S "$source_dir" -B "$build_root/$name" -G Ninja \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="$flags" \
    -DKARVO_BUILD_TESTS=OFF -DKARVO_BUILD_BENCHMARKS=OFF >/dev/null
  # ninja writes a compiler's errors to standard output: keep it, and show it on failure.
  cmake --build "$build_root/$name" -j "$jobs" --target KARVO KARVO_timed karvo_sweep \
    >"$runs/build_$name.log" 2>&1 || { echo "$name: the build failed"; tail -n 40 "$runs/build_$name.log"; exit 1; }
  for program in KARVO KARVO_timed; do
    work="$runs/$name/$program"
    prepare "$work"
    (cd "$work" && "$build_root/$name/programs/$program" >stdout.txt 2>stderr.txt) || {
      echo "$name: $program failed"; cat "$work/stderr.txt"; exit 1; }
    if [[ -s "$work/stderr.txt" ]]; then
      echo "$name: $program wrote to standard error"; cat "$work/stderr.txt"; exit 1
    fi
  done
  work="$runs/$name/memetic"
  mkdir -p "$work"
  cat >"$work/plan.toml" <<'PLAN'
[experiment]
results = "results"
fun_types = [1, 3]
population_sizes = [30]
replications = 2
[algorithm]
evaluation_budget = 8000
kind = ["decomposition", "iterated-greedy"]
initialization = "neh"
local_search = "insertion"
local_search_probability = 0.1
destruction = 2
[[instance]]
taillard = "ta001"
[[instance]]
taillard = "ta011"
[[instance]]
taillard = "ta021"
[[instance]]
taillard = "ta051"
PLAN
  (cd "$work" && "$build_root/$name/programs/karvo_sweep" plan.toml -j "$jobs" >stdout.txt 2>stderr.txt) || {
    echo "$name: karvo_sweep failed"; cat "$work/stderr.txt"; exit 1; }
  # The same with another pair, the iterated greedy of each of its objectives.
  work="$runs/$name/pairs"
  mkdir -p "$work"
  sed -e 's/^replications = 2$/replications = 2\nobjectives = ["total_flowtime", "total_weighted_tardiness"]/' \
    -e 's/^destruction = 2$/destruction = 2\nobjective = ["total_flowtime", "total_weighted_tardiness"]/' \
    "$runs/$name/memetic/plan.toml" >"$work/plan.toml"
  (cd "$work" && "$build_root/$name/programs/karvo_sweep" plan.toml -j "$jobs" >stdout.txt 2>stderr.txt) || {
    echo "$name: karvo_sweep of the other pair failed"; cat "$work/stderr.txt"; exit 1; }
done

reference="${builds[0]%%|*}"
status=0
for build in "${builds[@]:1}"; do
  name="${build%%|*}"
  for program in KARVO KARVO_timed; do
    expected="$runs/$reference/$program"
    actual="$runs/$name/$program"
    for file in stdout.txt $(cd "$expected" && ls ParetoFront/*.dat); do
      if ! cmp -s "$expected/$file" "$actual/$file"; then
        echo "DIFFERENT: $program $file: $reference and $name"
        status=1
      fi
    done
    if [[ "$(cd "$expected" && ls ParetoFront)" != "$(cd "$actual" && ls ParetoFront)" ]]; then
      echo "DIFFERENT: $program writes other front files with $name"
      status=1
    fi
  done
done
for build in "${builds[@]:1}"; do
  name="${build%%|*}"
  for sweep in memetic pairs; do
    expected="$runs/$reference/$sweep"
    actual="$runs/$name/$sweep"
    for file in stdout.txt $(cd "$expected/results" && ls *.dat *.schedules | sed 's|^|results/|'); do
      if ! cmp -s "$expected/$file" "$actual/$file"; then
        echo "DIFFERENT: $sweep sweep $file: $reference and $name"
        status=1
      fi
    done
  done
done
fronts=$(ls "$runs"/*/*/ParetoFront/*.dat "$runs"/*/memetic/results/*.dat "$runs"/*/pairs/results/*.dat | wc -l)
if [[ $status -eq 0 ]]; then
  echo "reproducible: $fronts front files byte-identical across ${#builds[@]} builds"
fi
exit $status
