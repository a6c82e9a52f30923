#!/usr/bin/env bash
# Compares the multi-objective kinds with the default and the memetic decomposition at 1000000
# evaluations on every Taillard instance: carries out experiment/plans/comparison_*.toml (the
# results table's default, memetic and greedy, and epsilon_greedy, pareto_greedy, two_phase),
# reports them together against the shipped reference fronts, and prints per class the mean of
# the median hypervolumes and where each kind is better / not different / worse than each base
# (scripts/compare_kinds.py: Wilcoxon rank-sum, Holm over the two bases, 5%). Then the Pareto
# local search from the reference fronts (comparison_pareto_search.toml) and how many of them it
# improved, per class.
#
# usage: scripts/compare_kinds.sh [build folder, default build/release] [workers]
# The results go to experiment/results/comparison/; a folder already complete is kept (--resume).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
workers=${2:-$(nproc)}
for program in karvo_sweep karvo_report; do
  if [ ! -x "$build/programs/$program" ]; then
    echo "$build/programs/$program: not built (cmake --workflow --preset release)" >&2
    exit 2
  fi
done
run() {
  local resume=()
  [ -e "experiment/results/comparison/$1/plan.toml" ] && resume=(--resume)
  echo "comparison_$1: experiment/results/comparison/$1" >&2
  (cd experiment && "$build/programs/karvo_sweep" "plans/comparison_$1.toml" -j "$workers" \
    "${resume[@]}" >/dev/null)
}
folders=()
for plan in default memetic greedy epsilon_greedy pareto_greedy two_phase; do
  run "$plan"
  folders+=("experiment/results/comparison/$plan")
done
"$build/programs/karvo_report" "${folders[@]}" --reference taillard --no-plots \
  --out experiment/results/comparison/kinds_report >/dev/null
scripts/compare_kinds.py experiment/results/comparison/kinds_report

run pareto_search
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
