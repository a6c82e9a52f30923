#!/usr/bin/env bash
# Times the evaluation of all insertion positions of one job with the makespan alone and with
# the maximum tardiness too, in the vector and in the job-by-job form, and each sum of all
# positions (total flowtime, total and total weighted tardiness) against one full evaluation of
# every position's sequence (bench/insertion_benchmark.cpp), and prints Markdown tables of the
# fastest repetitions and their ratios. Needs a release build (cmake --preset release && cmake
# --build build/release).
#
# usage: scripts/time_insertion.sh [repetitions, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-20}
bench=build/release/bench/karvo_bench
if [[ ! -x $bench ]]; then
  echo "$bench: missing; build the release preset first" >&2
  exit 2
fi
json=$(mktemp "${TMPDIR:-/tmp}/karvo_time_insertion.XXXXXX")
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_filter='BM_(Insertion(Makespans|BothObjectives|Sum)|EvaluationPerPosition)/' \
  --benchmark_repetitions="$repetitions" --benchmark_min_time=0.05 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json
import re
import sys

times = {}
sums = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") != "min":
        continue
    kind, form, jobs, machines = re.match(
        r"BM_(\w+)/(\w+)/jobs:(\d+)/machines:(\d+)", run["run_name"]).groups()
    assert run["time_unit"] == "ns"
    if kind in ("InsertionSum", "EvaluationPerPosition"):
        per_position = run["real_time"] / (int(jobs) + 1)
        sums.setdefault((int(jobs), int(machines)), {})[(kind, form)] = per_position
        continue
    times.setdefault((form, int(jobs), int(machines)), {})[kind.removeprefix("Insertion")] = run["real_time"]
print("| form | jobs | machines | makespans (ns) | both objectives (ns) | ratio |")
print("|---|---|---|---|---|---|")
for (form, jobs, machines), t in sorted(times.items(), key=lambda item: (item[0][0] != "vector", item[0][2], item[0][1])):
    ratio = t["BothObjectives"] / t["Makespans"]
    print(f"| {form} | {jobs} | {machines} | {t['Makespans']:.0f} | {t['BothObjectives']:.0f} | {ratio:.2f} |")
print()
print("Per position, ns: each sum of all positions from the prefix and the recomputed suffix, the")
print("makespan beside it, against one full evaluation of the position's sequence (the makespan and")
print("that sum); the ratio of the two.")
print()
print("| jobs | machines | flowtime | full | ratio | total tardiness | full | ratio | weighted | full | ratio |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for (jobs, machines), t in sorted(sums.items(), key=lambda item: (item[0][1], item[0][0])):
    cells = []
    for objective in ("total_flowtime", "total_tardiness", "total_weighted_tardiness"):
        sum_time = t[("InsertionSum", objective)]
        full = t[("EvaluationPerPosition", objective)]
        cells += [f"{sum_time:.0f}", f"{full:.0f}", f"{sum_time / full:.2f}"]
    print(f"| {jobs} | {machines} | " + " | ".join(cells) + " |")
PY
