#!/usr/bin/env bash
# Writes docs/results-table.md: runs the comparison plans
# (experiment/plans/comparison_{default,memetic,greedy}.toml: every Taillard instance, ten
# replications of 1000000 evaluations) and the target plans (targets_*.toml: the same at 100000
# evaluations on ta001-ta110), reports each set against the shipped reference fronts, and writes
# per Taillard class the gaps to the best-known makespans, how often the tardiness end reaches 0,
# the hypervolume against the reference front and the wall time per run, then the targets met
# or missed.
#
# usage: scripts/results_table.sh [build folder, default build/release]
# The results go to experiment/results/{comparison,targets}/; a folder already complete is kept
# as it is (--resume), so the table can be written again without running anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
for program in karvo_sweep karvo_report; do
  if [ ! -x "$build/programs/$program" ]; then
    echo "$build/programs/$program: not built (cmake --workflow --preset release)" >&2
    exit 2
  fi
done

# Runs the three plans $1_{default,memetic,greedy}.toml and reports them; prints the folders.
study() {
  local set=$1 plan folder
  local folders=()
  for plan in default memetic greedy; do
    folder="results/$set/$plan"
    local resume=()
    [ -e "experiment/$folder/plan.toml" ] && resume=(--resume)
    echo "${set}_$plan: experiment/$folder" >&2
    (cd experiment && "$build/programs/karvo_sweep" "plans/${set}_$plan.toml" "${resume[@]}" \
      >/dev/null)
    folders+=("experiment/$folder")
  done
  "$build/programs/karvo_report" "${folders[@]}" --reference taillard --no-plots \
    --out "experiment/results/$set/report" >/dev/null
  echo "${folders[@]}"
}
read -r -a comparison <<<"$(study comparison)"
read -r -a targets <<<"$(study targets)"

table=$(mktemp docs/results-table.md.XXXXXX)
trap 'rm -f "$table"' EXIT
{
  cat <<EOF
# Results on Taillard's 120 instances

Written by \`scripts/results_table.sh\` (commit $(git rev-parse --short HEAD), $(nproc) cores,
$(date -u +%Y-%m-%d)) from the plans \`experiment/plans/comparison_default.toml\` (type 3,
population 100), \`comparison_memetic.toml\` (the same with \`initialization = "neh"\`,
\`local_search = "insertion"\` with its adaptive effort) and \`comparison_greedy.toml\` (the
iterated greedy on each objective, destruction 4, Tp 0.4): every instance, ten replications of
1000000 evaluations each, every evaluated insertion position counting as one, seed 7.

Per class, averaged over its ten instances: *best gap* is the best makespan of the ten runs above
the best-known value, *mean gap* the mean of the runs' gaps (published copies disagree on the
best-known values of twelve open instances; the higher is used); *tardiness 0* the share of runs
whose front has a schedule without a late job; *HV / reference* the run's hypervolume as a share
of the reference front's (\`experiment/reference-fronts\`, both normalised by the reference front's
ideal and nadir, reference point 1.1); *s per run* the wall time of one run, the sweep running one
run per core.

EOF
  python3 scripts/results_table.py table experiment/results/comparison/report "${comparison[@]}"
  cat <<EOF

## Targets

The same three configurations at 100000 evaluations (\`experiment/plans/targets_*.toml\`,
ta001-ta110: on the 500-job instances an NEH construction alone takes 125249 evaluations, so the
plan check refuses them at this budget), ten replications, seed 7:

EOF
  python3 scripts/results_table.py targets experiment/results/targets/report "${targets[@]}"
} >"$table"
mv "$table" docs/results-table.md
trap - EXIT
cat docs/results-table.md
