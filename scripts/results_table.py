#!/usr/bin/env python3
"""Writes the results table of a comparison study, or its targets, as Markdown.

usage: scripts/results_table.py table|targets REPORT RESULTS [RESULTS ...]

REPORT is the folder karvo_report wrote for the RESULTS folders with `--reference taillard`
(indicators.csv, bounds.csv, tests.csv), whose configurations are named as the table names them
(experiment/plans/comparison.toml: default, memetic, IG-makespan, IG-tardiness; any other
configuration of the plan is left out). The table gives per
Taillard class and algorithm the best and the mean makespan gap to the best-known value, the
share of runs whose front reaches a maximum tardiness of 0 (with that objective; "-" otherwise), the hypervolume as a share of the
reference front's (both normalised by the reference front's ideal and nadir, reference point
of the report), and the wall time per run, then per class the instances where the memetic
hypervolume is better, not different or worse than the default's. The targets are those the
algorithms were built to meet, each met or missed with its numbers.
"""

import csv
import os
import statistics
import sys
from collections import defaultdict

ALGORITHMS = ["default", "memetic", "IG-makespan", "IG-tardiness"]
TWENTY_BY_TWENTY = [f"ta{k:03d}" for k in range(21, 31)]


def folder_name(path):
    """A results folder by its last name: the report records them as it was given them."""
    return os.path.basename(os.path.normpath(path))


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as file:
        return list(csv.DictReader(file))


def main(argv):
    if len(argv) < 4 or argv[1] not in ("table", "targets"):
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    report = argv[2]
    runs = {}
    for folder in argv[3:]:
        for row in read_csv(os.path.join(folder, "runs.csv")):
            runs[(folder_name(folder), row["run"])] = row

    # The reference front's own hypervolume, in the units of the runs'.
    reference_area = {row["instance"]: float(row["reference_hypervolume"])
                      for row in read_csv(os.path.join(report, "bounds.csv"))}

    # One record per run: its class, algorithm, gap, best tardiness, hypervolume and time.
    by_run = defaultdict(dict)
    for row in read_csv(os.path.join(report, "indicators.csv")):
        if row["configuration"] not in ALGORITHMS:
            continue
        key = (folder_name(row["folder"]), row["run"])
        record = by_run[key]
        record["instance"] = row["instance"]
        record["algorithm"] = row["configuration"]
        record[row["indicator"]] = float(row["value"]) if row["value"] != "NA" else None
    cells = defaultdict(list)
    classes = {}
    for key, record in by_run.items():
        run = runs[key]
        size = (int(run["jobs"]), int(run["machines"]))
        classes[size] = f"{size[0]}x{size[1]}"
        record["seconds"] = float(run["wall_seconds"])
        record["hv_share"] = record["hypervolume"] / reference_area[record["instance"]]
        cells[(size, record["algorithm"])].append(record)

    if argv[1] == "targets":
        print_targets(by_run, report)
        return 0
    print("| class | algorithm | best gap % | mean gap % | tardiness 0 | HV / reference | s per run |")
    print("|---|---|---:|---:|---:|---:|---:|")
    for size in sorted(classes):
        for algorithm in ALGORITHMS:
            records = cells.get((size, algorithm), [])
            if not records:
                continue
            best = defaultdict(lambda: float("inf"))
            for record in records:
                best[record["instance"]] = min(best[record["instance"]],
                                               record["gap_best_known_percent"])
            # Only a pair with the maximum tardiness (best_tardiness) has the share of zeros.
            zero = ("-" if any("best_tardiness" not in r for r in records) else
                    f"{100.0 * sum(1 for r in records if r['best_tardiness'] == 0) / len(records):.0f}%")
            print(f"| {classes[size]} | {algorithm} "
                  f"| {statistics.mean(best.values()):.2f} "
                  f"| {statistics.mean(r['gap_best_known_percent'] for r in records):.2f} "
                  f"| {zero} "
                  f"| {statistics.mean(r['hv_share'] for r in records):.3f} "
                  f"| {statistics.mean(r['seconds'] for r in records):.3f} |")
    print()
    print_never_worse(hypervolume_outcomes(report))
    return 0


def gaps_of(by_run, algorithm, instances):
    gaps = defaultdict(list)
    for record in by_run.values():
        if record["algorithm"] == algorithm and record["instance"] in instances:
            gaps[record["instance"]].append(record["gap_best_known_percent"])
    return gaps


def print_gap_target(by_run, algorithm, best_limit, mean_limit):
    gaps = gaps_of(by_run, algorithm, TWENTY_BY_TWENTY)
    best = {instance: min(values) for instance, values in gaps.items()}
    mean = {instance: statistics.mean(values) for instance, values in gaps.items()}
    within = sum(1 for value in best.values() if value <= best_limit)
    print(f"- {algorithm}, best of {len(next(iter(gaps.values())))} runs within {best_limit}% "
          f"of the best-known value: {within} of {len(best)} instances "
          f"({', '.join(f'{i} {best[i]:.3f}' for i in sorted(best))}): "
          f"{'met' if within == len(best) else 'missed'}.")
    if mean_limit is not None:
        worst = max(mean.values())
        print(f"- {algorithm}, mean gap per run: {statistics.mean(mean.values()):.3f}% over the ten "
              f"instances, at most {worst:.3f}% on one (limit {mean_limit}%): "
              f"{'met' if worst <= mean_limit else 'missed'}.")


CLASSES = ["20x5", "20x10", "20x20", "50x5", "50x10", "50x20", "100x5", "100x10", "100x20",
           "200x10", "200x20", "500x20"]


def hypervolume_outcomes(report):
    """Per class, the instances where the memetic hypervolume is better, not different, worse
    than the default's at Holm 5%."""
    outcomes = defaultdict(lambda: [0, 0, 0])
    for row in read_csv(os.path.join(report, "tests.csv")):
        if row["indicator"] != "hypervolume":
            continue
        pair = (row["configuration_a"], row["configuration_b"])
        if set(pair) != {"default", "memetic"}:
            continue
        # a12 is the probability that a's hypervolume exceeds b's.
        a12 = float(row["a12"])
        memetic_higher = a12 > 0.5 if pair[0] == "memetic" else a12 < 0.5
        significant = row["p_holm"] != "NA" and float(row["p_holm"]) < 0.05
        outcome = 1 if not significant else (0 if memetic_higher else 2)
        outcomes[CLASSES[(int(row["instance"][2:]) - 1) // 10]][outcome] += 1
    return outcomes


def by_class(outcomes):
    return ", ".join(f"{name} {'/'.join(map(str, outcomes[name]))}"
                     for name in CLASSES if name in outcomes)


def print_never_worse(outcomes):
    worse = sum(outcomes[name][2] for name in outcomes)
    run = sum(sum(outcomes[name]) for name in outcomes)
    print(f"- memetic hypervolume never worse than default's at Holm 5%: worse on {worse} of the "
          f"{run} instances run: {'met' if worse == 0 else 'missed'}. Instances better / not "
          "different / worse, by class: " + by_class(outcomes) + ".")


def print_targets(by_run, report):
    print_gap_target(by_run, "IG-makespan", 0.1, 0.6)
    print_gap_target(by_run, "memetic", 0.3, None)
    outcomes = hypervolume_outcomes(report)
    twenty = [name for name in CLASSES if name.endswith("x20") and name in outcomes]
    better = sum(outcomes[name][0] for name in twenty)
    run = sum(sum(outcomes[name]) for name in twenty)
    print(f"- memetic hypervolume better than default's at Holm 5%: on {better} of the "
          f"{run} 20-machine instances run (target: 40 of the 50): "
          f"{'met' if better >= 40 else 'missed'}.")
    print_never_worse(outcomes)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
