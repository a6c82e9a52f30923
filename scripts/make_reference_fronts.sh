#!/usr/bin/env bash
# Rebuilds the reference fronts of Taillard's 120 instances (docs/reference-fronts.md) from the
# plans experiment/plans/NAME*.toml, never worse than the fronts shipped so far. NAME is
# reference_fronts by default (the makespan and the maximum tardiness); its fronts are in
# experiment/NAME with '-' for '_' (experiment/reference-fronts), and each plan's results folder
# is results/ and the plan's name. From experiment/:
#  1. plans/NAME.toml and, where they exist, plans/NAME_long.toml, NAME_large.toml and
#     NAME_larger.toml: the runs;
#  2. the fronts shipped so far are kept in results/NAME_previous, and tools/merge_fronts writes
#     the fronts as the union of them and the runs;
#  3. plans/NAME_search.toml: a Pareto local search from those fronts (its start_fronts);
#  4. tools/merge_fronts writes the fronts anew from the search, the runs and the previous fronts
#     (every schedule evaluated again), the header naming the plans, and
#     scripts/compare_reference_fronts.py prints per class how they compare with the previous
#     ones and which step found the new points; it exits 1 when some previous point is not weakly
#     dominated by the new fronts.
# A stopped rebuild goes on where it stopped (--resume); steps 2 and 3 are not repeated once the
# search is complete. Remove results/NAME* to start again from the fronts shipped then.
#
# usage: scripts/make_reference_fronts.sh [build folder, default build/release] [workers, default
#        all processors] [NAME]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
workers=${2:-$(nproc)}
name=${3:-reference_fronts}
fronts=${name//_/-}
source scripts/require_built.sh
require_built "$build" programs/karvo_sweep tools/merge_fronts
cd experiment
for plan in "$name" "${name}_search"; do
  if [ ! -e "plans/$plan.toml" ]; then
    echo "experiment/plans/$plan.toml: no such plan" >&2
    exit 2
  fi
done
if [ ! -d "$fronts" ]; then
  echo "experiment/$fronts: no fronts to improve" >&2
  exit 2
fi
runs=("$name")
for more in long large larger; do
  [ -e "plans/${name}_$more.toml" ] && runs+=("${name}_$more")
done
run_folders=("${runs[@]/#/results/}")
previous=results/${name}_previous
search=${name}_search
sweep() {
  local resume=()
  [ -e "results/$1/plan.toml" ] && resume=(--resume)
  echo "plans/$1.toml: results/$1" >&2
  "$build/programs/karvo_sweep" "plans/$1.toml" -j "$workers" "${resume[@]}" >/dev/null
}
for plan in "${runs[@]}"; do sweep "$plan"; done
if [ ! -e "results/$search/runs.csv" ]; then
  if [ ! -e "results/$search/plan.toml" ]; then
    if [ ! -d "$previous" ]; then
      mkdir -p "$previous.tmp"
      cp "$fronts"/*.dat "$fronts"/*.schedules "$previous.tmp/"
      mv "$previous.tmp" "$previous"
    fi
    "$build/tools/merge_fronts" "$fronts" "${run_folders[@]}" "$previous"
  fi
  sweep "$search"
fi
plans=()
[ -e "plans/${name}_first.toml" ] && plans+=("plans/${name}_first.toml")
for plan in "${runs[@]}" "$search"; do plans+=("plans/$plan.toml"); done
made_by="${plans[*]}"
"$build/tools/merge_fronts" --made-by "${made_by// /, }" "$fronts" "results/$search" \
  "${run_folders[@]}" "$previous"
labels=()
for plan in "${runs[@]}" "$search"; do labels+=("$plan=results/$plan"); done
../scripts/compare_reference_fronts.py "$previous" "$fronts" "${labels[@]}"
