#!/usr/bin/env bash
# Times the evaluation of all insertion positions of one job with the makespan alone and with
# the maximum tardiness too, in the vector and in the job-by-job form
# (bench/insertion_benchmark.cpp), and prints a Markdown table of the fastest repetitions and
# their ratio. Needs a release build (cmake --preset release && cmake --build build/release).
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
"$bench" --benchmark_filter='BM_Insertion(Makespans|BothObjectives)/' \
  --benchmark_repetitions="$repetitions" --benchmark_min_time=0.05 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json
import re
import sys

times = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") != "min":
        continue
    kind, form, jobs, machines = re.match(
        r"BM_Insertion(\w+)/(\w+)/jobs:(\d+)/machines:(\d+)", run["run_name"]).groups()
    assert run["time_unit"] == "ns"
    times.setdefault((form, int(jobs), int(machines)), {})[kind] = run["real_time"]
print("| form | jobs | machines | makespans (ns) | both objectives (ns) | ratio |")
print("|---|---|---|---|---|---|")
for (form, jobs, machines), t in sorted(times.items(), key=lambda item: (item[0][0] != "vector", item[0][2], item[0][1])):
    ratio = t["BothObjectives"] / t["Makespans"]
    print(f"| {form} | {jobs} | {machines} | {t['Makespans']:.0f} | {t['BothObjectives']:.0f} | {ratio:.2f} |")
PY
