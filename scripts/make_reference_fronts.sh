#!/usr/bin/env bash
# Rebuilds the reference fronts of Taillard's 120 instances (docs/reference-fronts.md) from the
# plans experiment/plans/NAME*.toml, never worse than the fronts shipped so far. NAME is
# reference_fronts by default (the makespan and the maximum tardiness); its fronts are in
# experiment/NAME with '-' for '_' (experiment/reference-fronts), and each plan's results folder
# is results/ and the plan's name. From experiment/:
#  1. plans/NAME.toml and, where it exists, plans/NAME_long.toml: the runs;
#  2. results/NAME_start: the union of those runs (tools/merge_fronts) and, as
#     <instance>_previous.schedules, the schedules of the fronts shipped so far, which are kept in
#     results/NAME_previous;
#  3. plans/NAME_search.toml: a Pareto local search from that union (start_fronts =
#     "results/NAME_start");
#  4. tools/merge_fronts writes the fronts anew from the three results folders (every schedule
#     evaluated again), the header naming the plans, and scripts/compare_reference_fronts.py
#     prints per class how they compare with the previous ones; it exits 1 when some previous
#     point is not weakly dominated by the new fronts.
# A results folder already complete is kept (--resume), so a stopped rebuild goes on; steps 2-4
# are not repeated once results/NAME_search exists.
#
# usage: scripts/make_reference_fronts.sh [build folder, default build/release] [workers, default
#        all processors] [NAME]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
workers=${2:-$(nproc)}
name=${3:-reference_fronts}
fronts=${name//_/-}
for program in programs/karvo_sweep tools/merge_fronts; do
  if [ ! -x "$build/$program" ]; then
    echo "$build/$program: not built (cmake --workflow --preset release)" >&2
    exit 2
  fi
done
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
[ -e "plans/${name}_long.toml" ] && runs+=("${name}_long")
sweep() {
  local resume=()
  [ -e "results/$1/plan.toml" ] && resume=(--resume)
  echo "plans/$1.toml: results/$1" >&2
  "$build/programs/karvo_sweep" "plans/$1.toml" -j "$workers" "${resume[@]}" >/dev/null
}
for plan in "${runs[@]}"; do sweep "$plan"; done
run_folders=("${runs[@]/#/results/}")
if [ ! -e "results/${name}_search/plan.toml" ]; then
  rm -rf "results/${name}_start" "results/${name}_previous"
  mkdir -p "results/${name}_previous"
  cp "$fronts"/*.dat "$fronts"/*.schedules "results/${name}_previous/"
  "$build/tools/merge_fronts" "results/${name}_start" "${run_folders[@]}"
  for schedules in "results/${name}_previous"/*.schedules; do
    base=$(basename "$schedules" .schedules)
    cp "$schedules" "results/${name}_start/${base}_previous.schedules"
  done
fi
sweep "${name}_search"
plans=()
[ -e "plans/${name}_first.toml" ] && plans+=("plans/${name}_first.toml")
for plan in "${runs[@]}" "${name}_search"; do plans+=("plans/$plan.toml"); done
made_by="${plans[*]}"
"$build/tools/merge_fronts" --made-by "${made_by// /, }" "$fronts" "results/${name}_search" \
  "${run_folders[@]}"
labels=()
for plan in "${runs[@]}" "${name}_search"; do labels+=("$plan=results/$plan"); done
../scripts/compare_reference_fronts.py "results/${name}_previous" "$fronts" "${labels[@]}"
