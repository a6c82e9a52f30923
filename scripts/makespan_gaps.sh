#!/usr/bin/env bash
# Prints the gap of each run's best makespan to the best-known value of its instance, then per
# instance and configuration the best and the mean gap: the measurements of the memetic options
# and the iterated greedy in docs/algorithm.md.
#
#   scripts/makespan_gaps.sh PLAN [--set SECTION.KEY=VALUE ...]
#
# The plan (experiment/plans/makespan_gaps.toml, or any plan of Taillard instances) is carried out
# by karvo_sweep on every core, with the --set options given, into a scratch results folder; the
# study report measures its fronts, and both are removed at the end. Paths in the plan are
# relative to the working directory, as for karvo_sweep. Environment: KARVO_BUILD, the build
# folder (default build/release beside this script).
set -euo pipefail
build=$(realpath "${KARVO_BUILD:-$(dirname "$0")/../build/release}")
for program in karvo_sweep karvo_report; do
  if [ ! -x "$build/programs/$program" ]; then
    echo "makespan_gaps.sh: $build/programs/$program: not built" >&2
    exit 2
  fi
done
if [ $# -lt 1 ]; then
  echo "usage: scripts/makespan_gaps.sh PLAN [--set SECTION.KEY=VALUE ...]" >&2
  exit 2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build/programs/karvo_sweep" "$@" --set "experiment.results=\"$scratch/results\"" >/dev/null
"$build/programs/karvo_report" "$scratch/results" --no-plots --out "$scratch/report" >/dev/null

# Columns by their names in the header line of each file.
awk -F, '
  function field(name) { return $column[FILENAME, name] }
  FNR == 1 { for (i = 1; i <= NF; ++i) column[FILENAME, $i] = i; next }
  FILENAME ~ /bounds.csv$/ { best_known[field("instance")] = field("best_known") }
  FILENAME ~ /indicators.csv$/ && field("indicator") == "gap_best_known_percent" {
    gap[field("run")] = field("value")
  }
  FILENAME ~ /runs.csv$/ {
    if (!header++) {
      print "instance\tconfiguration\treplication\tbest_makespan\tgap_percent\tevaluations\t" \
        "local_search\tseconds\tpoints\titerations"
    }
    run = field("run")
    steps = field("iterations") != "" ? field("iterations") : field("last_generation")
    measured = field("best_makespan") != "" && run in gap
    print field("instance") "\t" field("configuration") "\t" field("replication") "\t" \
      (measured ? field("best_makespan") : "none") "\t" \
      (measured ? sprintf("%.3f", gap[run]) : "none") "\t" field("evaluations") "\t" \
      field("local_search_evaluations") "\t" field("wall_seconds") "\t" field("points") "\t" steps
    if (!measured) next
    key = field("instance") "\t" field("configuration")
    if (!(key in count)) order[++keys] = key
    if (!(key in lowest) || gap[run] + 0 < lowest[key]) lowest[key] = gap[run] + 0
    sum[key] += gap[run]
    ++count[key]
    known[key] = best_known[field("instance")]
  }
  END {
    print "\ninstance\tconfiguration\tbest_known\tbest_gap_percent\tmean_gap_percent"
    for (k = 1; k <= keys; ++k) {
      printf "%s\t%s\t%.3f\t%.3f\n", order[k], known[order[k]], lowest[order[k]],
        sum[order[k]] / count[order[k]]
    }
  }' "$scratch/report/bounds.csv" "$scratch/report/indicators.csv" "$scratch/results/runs.csv"
