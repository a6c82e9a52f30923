#!/usr/bin/env bash
# Makes the reference fronts of the makespan and the total flowtime of Taillard's 120 instances
# (experiment/reference-fronts-makespan-total_flowtime/, docs/reference-fronts.md), from
# experiment/, class by class, the costliest first:
#  1. plans/reference_fronts_flowtime/<class>.toml: epsilon-constraint iterated greedies and
#     two-phase local searches + Pareto local search, into results/reference_fronts_flowtime/<class>;
#  2. tools/merge_fronts writes their non-dominated union into the fronts' folder;
#  3. plans/reference_fronts_flowtime/<class>_search.toml: a Pareto local search from that union,
#     into results/reference_fronts_flowtime/<class>_search;
#  4. tools/merge_fronts writes the class's fronts anew from both results folders (every schedule
#     evaluated again under the plans' objectives), naming the plans.
# Then, for every instance at once:
#  5. plans/reference_fronts_flowtime/from_makespan_fronts.toml: a Pareto local search under this
#     pair from the schedules of the makespan and maximum tardiness fronts (experiment/reference-fronts),
#     merged into the fronts;
#  6. plans/reference_fronts_flowtime/final_search.toml: a Pareto local search from that union,
#     merged in too.
#  7. plans/reference_fronts_flowtime/500x20_long_search.toml: on ta111-ta120, where every search
#     of step 6 reached its cap, a longer one from the fronts, merged in too.
# The shipped fronts had a second round and a last search besides (docs/reference-fronts.md).
# A results folder already begun is resumed, so a stopped run goes on (a search whose runs.csv
# exists is complete, and its class is only merged again).
#
# usage: scripts/make_flowtime_reference_fronts.sh [build folder, default build/release] [workers]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
workers=${2:-$(nproc)}
source scripts/require_built.sh
require_built "$build" programs/karvo_sweep tools/merge_fronts
cd experiment
plans=plans/reference_fronts_flowtime
results=results/reference_fronts_flowtime
fronts=reference-fronts-makespan-total_flowtime
sweep() {
  local resume=()
  [ -e "$results/$1/plan.toml" ] && resume=(--resume)
  echo "$plans/$1.toml: $results/$1 ($(date -u +%H:%M:%S))" >&2
  "$build/programs/karvo_sweep" "$plans/$1.toml" -j "$workers" "${resume[@]}" >/dev/null
}
for class in 200x20 200x10 100x20 500x20 100x10 100x5 50x20 50x10 50x5 20x20 20x10 20x5; do
  sweep "$class"
  if [ ! -e "$results/${class}_search/runs.csv" ]; then
    [ -e "$results/${class}_search/plan.toml" ] || "$build/tools/merge_fronts" "$fronts" "$results/$class"
    sweep "${class}_search"
  fi
  "$build/tools/merge_fronts" --made-by "the runs of $plans/$class.toml and $plans/${class}_search.toml" \
    "$fronts" "$results/$class" "$results/${class}_search"
done
for step in from_makespan_fronts final_search 500x20_long_search; do
  sweep "$step"
  "$build/tools/merge_fronts" --made-by "the plans of $plans for its class, $plans/from_makespan_fronts.toml, $plans/final_search.toml and on ta111-ta120 $plans/500x20_long_search.toml" \
    "$fronts" "$results/$step" "$fronts"
done
