#!/usr/bin/env bash
# Writes docs/results-table.md: carries out the comparison plan (experiment/plans/comparison.toml:
# every Taillard instance, ten replications of 1000000 evaluations of each named configuration)
# and the target plan (targets.toml: the table's configurations at 100000 evaluations on
# ta001-ta110), reports each against the shipped reference fronts, and writes per Taillard class
# and configuration (default, memetic, IG-makespan, IG-tardiness) the gaps to the best-known
# makespans, how often the tardiness end reaches 0, the hypervolume against the reference front
# and the wall time per run, then the targets met or missed.
#
# usage: scripts/results_table.sh [build folder, default build/release] [workers]
# The results go to experiment/results/{comparison,targets}/runs/; runs already done are kept
# (--resume), so the table can be written again without running anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
for program in karvo_sweep karvo_report; do
  if [ ! -x "$build/programs/$program" ]; then
    echo "$build/programs/$program: not built (cmake --workflow --preset release)" >&2
    exit 2
  fi
done

workers=${2:-$(nproc)}

# Carries out the plan $1.toml, whatever of it is not done, and reports it; prints its folder.
study() {
  local set=$1
  local folder="results/$set/runs"
  local resume=()
  [ -e "experiment/$folder/plan.toml" ] && resume=(--resume)
  echo "$set: experiment/$folder" >&2
  (cd experiment && "$build/programs/karvo_sweep" "plans/$set.toml" -j "$workers" "${resume[@]}" \
    >/dev/null)
  "$build/programs/karvo_report" "experiment/$folder" --reference taillard --no-plots \
    --out "experiment/results/$set/report" >/dev/null
  echo "experiment/$folder"
}
read -r -a comparison <<<"$(study comparison)"
read -r -a targets <<<"$(study targets)"

table=$(mktemp docs/results-table.md.XXXXXX)
trap 'rm -f "$table"' EXIT
{
  cat <<EOF
# Results on Taillard's 120 instances

Written by \`scripts/results_table.sh\` (commit $(git rev-parse --short HEAD), $(nproc) cores,
$workers workers, $(date -u +%Y-%m-%d)) from the plan \`experiment/plans/comparison.toml\`, whose
configurations are named as the table names them: *default* (type 3, population 100), *memetic*
(the same with \`initialization = "neh"\` and \`local_search = "insertion"\` with its adaptive
effort), and *IG-makespan* and *IG-tardiness* (the iterated greedy on each objective, destruction
4, Tp 0.4): every instance, ten replications of 1000000 evaluations each, every evaluated
insertion position counting as one, seed 7. (The plan's multi-objective kinds are compared by
\`scripts/compare_kinds.sh\`.)

Per class, averaged over its ten instances: *best gap* is the best makespan of the ten runs above
the best-known value, *mean gap* the mean of the runs' gaps (published copies disagree on the
best-known values of twelve open instances; the higher is used); *tardiness 0* the share of runs
whose front has a schedule without a late job; *HV / reference* the run's hypervolume as a share
of the reference front's (\`experiment/reference-fronts\`, both normalised by the reference front's
ideal and nadir, reference point 1.1); *s per run* the wall time of one run, each worker of the
sweep running one run at a time.

EOF
  python3 scripts/results_table.py table experiment/results/comparison/report "${comparison[@]}"
  cat <<EOF

## Targets

The same configurations at 100000 evaluations (\`experiment/plans/targets.toml\`,
ta001-ta110: on the 500-job instances an NEH construction alone takes 125249 evaluations, so the
plan check refuses them at this budget), ten replications, seed 7:

EOF
  python3 scripts/results_table.py targets experiment/results/targets/report "${targets[@]}"
} >"$table"
mv "$table" docs/results-table.md
trap - EXIT
cat docs/results-table.md
