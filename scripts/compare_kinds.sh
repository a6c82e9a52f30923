#!/usr/bin/env bash
# Compares the multi-objective kinds with the default and the memetic decomposition at 1000000
# evaluations on every Taillard instance: carries out experiment/plans/comparison.toml (the
# results table's default, memetic, IG-makespan and IG-tardiness, and EIG, RIPG, TPLS-PLS),
# reports it against the shipped reference fronts, and prints per class the mean of the median
# hypervolumes and where each kind is better / not different / worse than each base
# (scripts/compare_kinds.py: Wilcoxon rank-sum, Holm over the two bases, 5%). Then the Pareto
# local search from the reference fronts (pareto_search.toml) and how many of them it improved,
# per class.
#
# usage: scripts/compare_kinds.sh [build folder, default build/release] [workers]
# The results go to experiment/results/comparison/; runs already done are kept (--resume).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
workers=${2:-$(nproc)}
source scripts/require_built.sh
require_built "$build" programs/karvo_sweep programs/karvo_report
# Carries out the plan $1.toml into experiment/results/comparison/$2, whatever is not done.
run() {
  local resume=()
  [ -e "experiment/results/comparison/$2/plan.toml" ] && resume=(--resume)
  echo "$1: experiment/results/comparison/$2" >&2
  (cd experiment && "$build/programs/karvo_sweep" "plans/$1.toml" -j "$workers" \
    "${resume[@]}" >/dev/null)
}
run comparison runs
"$build/programs/karvo_report" experiment/results/comparison/runs --reference taillard --no-plots \
  --out experiment/results/comparison/kinds_report >/dev/null
scripts/compare_kinds.py experiment/results/comparison/kinds_report

run pareto_search pareto_search
"$build/programs/karvo_report" experiment/results/comparison/pareto_search --reference taillard \
  --no-plots --out experiment/results/comparison/pareto_search_report >/dev/null
mkdir -p experiment/results/comparison/reference
cp experiment/reference-fronts/*.dat experiment/results/comparison/reference/
"$build/programs/karvo_report" --fronts reference=experiment/results/comparison/reference \
  --reference taillard --no-plots --out experiment/results/comparison/reference_report >/dev/null
python3 - <<'PY'
import csv
def hv(path, key):
    with open(path, newline="") as f:
        return {r["instance"]: float(r[key]) for r in csv.DictReader(f)
                if r["indicator"] == "hypervolume"}
searched = hv("experiment/results/comparison/pareto_search_report/indicators.csv", "value")
reference = hv("experiment/results/comparison/reference_report/summary.csv", "median")
classes = ["20x5", "20x10", "20x20", "50x5", "50x10", "50x20", "100x5", "100x10", "100x20",
           "200x10", "200x20", "500x20"]
for c, name in enumerate(classes):
    instances = [f"ta{10 * c + i + 1:03d}" for i in range(10)]
    better = sum(searched[i] > reference[i] for i in instances)
    print(f"{name}: Pareto local search from the reference fronts, hypervolume "
          f"{sum(reference[i] for i in instances) / 10:.4f} -> "
          f"{sum(searched[i] for i in instances) / 10:.4f}, improved on {better} of 10")
PY
