#!/usr/bin/env bash
# Writes docs/results-table.md: for each objective pair, makespan + maximum tardiness and
# makespan + total flowtime, carries out its plan at equal evaluations and its timed plan
# (experiment/plans/comparison{,_flowtime}{,_timed}.toml: every Taillard instance, ten
# replications of each named configuration), reports each against the shipped reference fronts
# of the pair (karvo_report --reference taillard; the table names the reference the report
# took), and writes per Taillard class and configuration the hypervolume with rank-sum tests
# against the class's best, the makespan gaps and the time per run; then the targets of
# experiment/plans/targets.toml.
#
# usage: scripts/results_table.sh [build folder, default build/release] [workers]
# The runs go to experiment/results/<plan>/runs/, each report to experiment/results/<plan>/report/
# (its messages to report.log beside it), the sweeps' machine, workers and times to
# experiment/results/<plan>/sweeps.tsv; runs already done are kept (--resume), so that the
# table can be written again, with new reference fronts, without running anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
source scripts/require_built.sh
require_built "$build" programs/karvo_sweep programs/karvo_report
workers=${2:-$(nproc)}
exec 3>&2
cpu_model=$(lscpu | sed -n 's/^Model name: *//p')
cpu_model="$cpu_model family $(lscpu | sed -n 's/^CPU family: *//p') model $(lscpu | sed -n 's/^Model: *//p')"

# Carries out whatever of the plan $1.toml is not done and logs the sweep to sweeps.tsv: its
# date, processor, processors, workers, runs carried out, wall and CPU seconds.
sweep() {
  local set=$1 folder="experiment/results/$1/runs" resume=() before after timing
  [ -e "$folder/plan.toml" ] && resume=(--resume)
  echo "$set: $folder" >&2
  before=$(find "$folder/records" -type f 2>/dev/null | wc -l)
  # The sweep's messages go to standard error (3), the times of the time keyword to $timing.
  timing=$( { TIMEFORMAT='%R %U %S'; time (cd experiment && "$build/programs/karvo_sweep" \
    "plans/$set.toml" -j "$workers" "${resume[@]}" >/dev/null 2>&3); } 2>&1)
  after=$(find "$folder/records" -type f | wc -l)
  [ "$after" -gt "$before" ] || return 0
  local log="experiment/results/$set/sweeps.tsv"
  [ -e "$log" ] || printf 'date\tcpu\tprocessors\tworkers\truns\twall_seconds\tcpu_seconds\n' >"$log"
  read -r wall user system <<<"$timing"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$cpu_model" "$(nproc)" "$workers" \
    $((after - before)) "$wall" "$(awk "BEGIN { print $user + $system }")" >>"$log"
}

# Reports the runs of the plan $1.toml against the shipped reference fronts of its pair (the
# report keeps the union of the study's own fronts for a pair without them, and says so).
report() {
  local set=$1 out="experiment/results/$1/report" log="experiment/results/$1/report.log"
  echo "$set: $out" >&2
  "$build/programs/karvo_report" "experiment/results/$set/runs" --reference taillard \
    --no-plots --out "$out" >/dev/null 2>"$log" || { cat "$log" >&2; exit 1; }
}

# The sweeps of the plans $@ in one sentence, from their sweeps.tsv.
sweeps() {
  local logs=()
  for set in "$@"; do
    [ -e "experiment/results/$set/sweeps.tsv" ] && logs+=("experiment/results/$set/sweeps.tsv")
  done
  if [ ${#logs[@]} -eq 0 ]; then
    echo "No sweep of it is logged."
    return
  fi
  awk -F'\t' 'FNR > 1 {
      runs += $5; wall += $6; cpu += $7; sweeps++
      if (!($4 in seen)) { seen[$4] = 1; w = w (w == "" ? "" : " or ") $4 }
      if (!($2 in cpus)) { cpus[$2] = 1; c = c (c == "" ? "" : ", ") $2 " (" $3 " processors)" }
    }
    END { printf "%d runs in %d sweep%s on %s, with %s workers: %.1f minutes of wall time, %.2f CPU hours.\n",
      runs, sweeps, sweeps == 1 ? "" : "s", c, w, wall / 60, cpu / 3600 }' "${logs[@]}"
}

sets=(comparison comparison_timed comparison_flowtime comparison_flowtime_timed targets)
for set in "${sets[@]}"; do sweep "$set"; done
for set in "${sets[@]}"; do report "$set"; done

# One pair's two studies: $1 its title, $2 the counted plan, $3 the timed plan.
pair() {
  cat <<EOF

## $1

### 1000000 evaluations

\`experiment/plans/$2.toml\`. $(sweeps "$2")

EOF
  python3 scripts/results_table.py table "experiment/results/$2/report" "experiment/results/$2/runs"
  cat <<EOF

### n·m/2·0.5 ms of CPU time

\`experiment/plans/$3.toml\`. $(sweeps "$3")
EOF
  echo
  python3 scripts/results_table.py table "experiment/results/$3/report" "experiment/results/$3/runs"
}

table=$(mktemp docs/results-table.md.XXXXXX)
trap 'rm -f "$table"' EXIT
{
  cat <<EOF
# Results on Taillard's 120 instances

Written by \`scripts/results_table.sh\` (commit $(git rev-parse --short HEAD), $(date -u +%Y-%m-%d))
from one plan per objective pair and budget, each a list of named configurations, named as the
tables name them: *default* (the decomposition algorithm, type 3, population 100), *memetic*
(the same with \`initialization = "neh"\` and \`local_search = "insertion"\` with its adaptive
effort), *IG-makespan* and *IG-tardiness* or *IG-flowtime* (the iterated greedy on each objective
of the pair, destruction 4, Tp 0.4), *EIG* (\`kind = "epsilon-greedy"\`), *RIPG*
(\`"restarted-pareto-greedy"\`) and *TPLS-PLS* (\`"two-phase-pareto-search"\`). The Pareto local
search (\`"pareto-local-search"\`) is not among them: it starts from given fronts, so a run of it
measures those fronts as much as the search. Every instance, ten replications of each
configuration, seed 7, budgets of 1000000 evaluations (every evaluated insertion position
counting as one) or n·m/2·0.5 ms of CPU time (t = 0.5; the evaluation budget 2147483647, only a
cap), the runs of a sweep carried out by as many worker processes at once as it has workers. The
plan format has no way to share a list of configurations between plans, so the four plans repeat
theirs (the pair's second iterated greedy and the budget differ).

Per Taillard class (ten instances): *hypervolume* is the mean over the class's runs of a run's
hypervolume as a share of the reference front's (both normalised by the reference front's ideal
and nadir, reference point 1.1). The class's best configuration by that mean is in bold; beside
every other is the count of the class's instances where its hypervolume is better / not
different / worse than the best's: the report's two-sided Wilcoxon rank-sum test of the two
configurations' ten runs, with Holm's correction over all the pairs of configurations of the
instance, at 5% (karvo_report's \`tests.csv\`). The row *all* adds the counts over the classes,
and says in how many classes the configuration is the best. *mean gap %* is the mean of the runs'
best makespans above the best-known value (published copies disagree on the best-known values of
twelve open instances; the higher is used); *s per run* the wall time of a run; for a timed study
also the evaluations a run spent.

In all, $(sweeps "${sets[@]}")
EOF
  pair "Makespan and maximum tardiness" comparison comparison_timed
  pair "Makespan and total flowtime" comparison_flowtime comparison_flowtime_timed
  cat <<EOF

## Targets

The default, memetic and iterated greedy configurations at 100000 evaluations
(\`experiment/plans/targets.toml\`, makespan and maximum tardiness, ta001-ta110: on the 500-job
instances an NEH construction alone takes 125249 evaluations, so the plan check refuses them at
this budget), ten replications, seed 7:

EOF
  python3 scripts/results_table.py targets experiment/results/targets/report \
    experiment/results/targets/runs
} >"$table"
mv "$table" docs/results-table.md
trap - EXIT
echo "docs/results-table.md" >&2
