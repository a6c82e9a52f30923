#!/usr/bin/env python3
"""Writes the results tables of one comparison study, or its targets, as Markdown.

usage: scripts/results_table.py table|targets REPORT RESULTS [RESULTS ...]

REPORT is the folder karvo_report wrote for the RESULTS folders (indicators.csv, bounds.csv,
tests.csv), with `--reference taillard` or, for a pair without shipped reference fronts, the
union of the study's own fronts; its configurations are the plan's named ones, shown in the
order the report lists them. `table` writes per Taillard class:
- the mean hypervolume of each configuration's runs as a share of the reference front's (both
  normalised by the reference front's ideal and nadir, reference point of the report), the
  class's best configuration by that mean in bold, and for every other one the instances of the
  class where its hypervolume is better / not different / worse than the best's, by the report's
  two-sided Wilcoxon rank-sum tests with Holm's correction over all its pairs of
  configurations, at 5%; a last row with the same counts over all instances;
- the mean makespan gap of the runs to the best-known makespan, in percent;
- the mean wall time of a run in seconds, and for a timed study the mean evaluations of a run.
`targets` writes the targets the algorithms were built to meet, each met or missed with its
numbers.
"""

import csv
import os
import statistics
import sys
import tomllib
from collections import defaultdict

TWENTY_BY_TWENTY = [f"ta{k:03d}" for k in range(21, 31)]
CLASSES = ["20x5", "20x10", "20x20", "50x5", "50x10", "50x20", "100x5", "100x10", "100x20",
           "200x10", "200x20", "500x20"]
SIGNIFICANCE = 0.05


def class_of(instance):
    return CLASSES[(int(instance[2:]) - 1) // 10]


def folder_name(path):
    """A results folder by its last name: the report records them as it was given them."""
    return os.path.basename(os.path.normpath(path))


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as file:
        return list(csv.DictReader(file))


def is_timed(plan):
    """Whether a recorded plan stops its runs, or those of one of its configurations, by time."""
    tables = [plan.get("algorithm", {})] + plan.get("configuration", [])
    return any(table.get(key, 0) > 0 for table in tables
               for key in ("time_limit", "time_limit_seconds"))


class Study:
    """The runs of one report: per run its instance, configuration, indicators and record."""

    def __init__(self, report, folders):
        self.report = report
        records = {}
        self.timed = False
        for folder in folders:
            with open(os.path.join(folder, "plan.toml"), "rb") as file:
                self.timed = self.timed or is_timed(tomllib.load(file))
            for row in read_csv(os.path.join(folder, "runs.csv")):
                records[(folder_name(folder), row["run"])] = row
        self.bounds = {row["instance"]: row for row in read_csv(os.path.join(report, "bounds.csv"))}
        self.configurations = []
        runs = defaultdict(dict)
        for row in read_csv(os.path.join(report, "indicators.csv")):
            if row["configuration"] not in self.configurations:
                self.configurations.append(row["configuration"])
            key = (folder_name(row["folder"]), row["run"])
            run = runs[key]
            run["instance"] = row["instance"]
            run["configuration"] = row["configuration"]
            run[row["indicator"]] = float(row["value"]) if row["value"] != "NA" else None
        for key, run in runs.items():
            record = records[key]
            run["seconds"] = float(record["wall_seconds"])
            run["evaluations"] = int(record["evaluations"])
            run["hv_share"] = (run["hypervolume"] /
                               float(self.bounds[run["instance"]]["reference_hypervolume"]))
        self.runs = list(runs.values())
        self.tests = {}
        for row in read_csv(os.path.join(report, "tests.csv")):
            if row["indicator"] == "hypervolume":
                self.tests[(row["instance"], row["configuration_a"], row["configuration_b"])] = row

    def cell(self, name, configuration):
        """The runs of a class and configuration."""
        return [run for run in self.runs
                if run["configuration"] == configuration and class_of(run["instance"]) == name]

    def classes(self):
        present = {class_of(run["instance"]) for run in self.runs}
        return [name for name in CLASSES if name in present]

    def outcome(self, instance, configuration, best):
        """0, 1 or 2: the configuration's hypervolume on the instance is better, not different or
        worse than the best's, at Holm 5%; None without a test."""
        row = self.tests.get((instance, configuration, best))
        first = True
        if row is None:
            row = self.tests.get((instance, best, configuration))
            first = False
        if row is None:
            return None
        if row["p_holm"] == "NA" or float(row["p_holm"]) >= SIGNIFICANCE:
            return 1
        # a12 is the probability that configuration_a's hypervolume exceeds configuration_b's.
        a12 = float(row["a12"])
        if a12 == 0.5:
            return 1
        return 0 if (a12 > 0.5) == first else 2


def mean_of(runs, key):
    return statistics.mean(run[key] for run in runs)


def reference_sentence(study):
    kinds = {row["reference"] == "union" for row in study.bounds.values()}
    if kinds == {False}:
        folders = {os.path.relpath(os.path.dirname(row["reference"]))
                   for row in study.bounds.values()}
        return f"the shipped reference fronts ({', '.join(sorted(folders))})"
    if kinds == {True}:
        return ("the non-dominated union of this study's own fronts, per instance (the report "
                "has no shipped reference fronts of this pair), so the shares are of the best "
                "these runs found and compare only within this table")
    return "the shipped reference fronts where there are some, else the union of the study's fronts"


def print_hypervolume_table(study):
    names = study.configurations
    print("| class | " + " | ".join(names) + " |")
    print("|---|" + "---:|" * len(names))
    totals = defaultdict(lambda: [0, 0, 0])
    best_in = defaultdict(int)
    for name in study.classes():
        means = {c: mean_of(study.cell(name, c), "hv_share") for c in names
                 if study.cell(name, c)}
        best = max(means, key=means.get)
        best_in[best] += 1
        instances = sorted({run["instance"] for run in study.cell(name, best)})
        cells = []
        for configuration in names:
            if configuration not in means:
                cells.append("-")
            elif configuration == best:
                cells.append(f"**{means[configuration]:.3f}**")
            else:
                counts = [0, 0, 0]
                for instance in instances:
                    outcome = study.outcome(instance, configuration, best)
                    if outcome is not None:
                        counts[outcome] += 1
                        totals[configuration][outcome] += 1
                cells.append(f"{means[configuration]:.3f} ({'/'.join(map(str, counts))})")
        print(f"| {name} | " + " | ".join(cells) + " |")
    cells = []
    for configuration in names:
        parts = ["/".join(map(str, totals[configuration]))] if sum(totals[configuration]) else []
        if best_in[configuration]:
            parts.append(f"best in {best_in[configuration]}")
        cells.append(", ".join(parts))
    print("| all | " + " | ".join(cells) + " |")


def print_mean_table(study, title, value, digits):
    names = study.configurations
    print(f"| {title} | " + " | ".join(names) + " |")
    print("|---|" + "---:|" * len(names))
    for name in study.classes():
        cells = []
        for configuration in names:
            runs = study.cell(name, configuration)
            cells.append(f"{statistics.mean(value(run) for run in runs):.{digits}f}" if runs
                         else "-")
        print(f"| {name} | " + " | ".join(cells) + " |")


def print_table(study):
    print(f"Reference: {reference_sentence(study)}.")
    print()
    print_hypervolume_table(study)
    print()
    if all(run.get("gap_best_known_percent") is not None for run in study.runs):
        print_mean_table(study, "mean gap %", lambda run: run["gap_best_known_percent"], 2)
        print()
    print_mean_table(study, "s per run", lambda run: run["seconds"], 3)
    if study.timed:
        print()
        print_mean_table(study, "10^6 evaluations per run",
                         lambda run: run["evaluations"] / 1e6, 2)


def gaps_of(study, configuration, instances):
    gaps = defaultdict(list)
    for run in study.runs:
        if run["configuration"] == configuration and run["instance"] in instances:
            gaps[run["instance"]].append(run["gap_best_known_percent"])
    return gaps


def print_gap_target(study, configuration, best_limit, mean_limit):
    gaps = gaps_of(study, configuration, TWENTY_BY_TWENTY)
    best = {instance: min(values) for instance, values in gaps.items()}
    mean = {instance: statistics.mean(values) for instance, values in gaps.items()}
    within = sum(1 for value in best.values() if value <= best_limit)
    print(f"- {configuration}, best of {len(next(iter(gaps.values())))} runs within "
          f"{best_limit}% of the best-known value: {within} of {len(best)} instances "
          f"({', '.join(f'{i} {best[i]:.3f}' for i in sorted(best))}): "
          f"{'met' if within == len(best) else 'missed'}.")
    if mean_limit is not None:
        worst = max(mean.values())
        print(f"- {configuration}, mean gap per run: {statistics.mean(mean.values()):.3f}% over "
              f"the ten instances, at most {worst:.3f}% on one (limit {mean_limit}%): "
              f"{'met' if worst <= mean_limit else 'missed'}.")


def memetic_outcomes(study):
    """Per class, the instances where the memetic hypervolume is better, not different, worse
    than the default's at Holm 5%."""
    outcomes = defaultdict(lambda: [0, 0, 0])
    for instance in sorted({run["instance"] for run in study.runs}):
        outcome = study.outcome(instance, "memetic", "default")
        if outcome is not None:
            outcomes[class_of(instance)][outcome] += 1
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


def print_targets(study):
    print_gap_target(study, "IG-makespan", 0.1, 0.6)
    print_gap_target(study, "memetic", 0.3, None)
    outcomes = memetic_outcomes(study)
    twenty = [name for name in CLASSES if name.endswith("x20") and name in outcomes]
    better = sum(outcomes[name][0] for name in twenty)
    run = sum(sum(outcomes[name]) for name in twenty)
    print(f"- memetic hypervolume better than default's at Holm 5%: on {better} of the "
          f"{run} 20-machine instances run (target: 40 of the 50): "
          f"{'met' if better >= 40 else 'missed'}.")
    print_never_worse(outcomes)


def main(argv):
    if len(argv) < 4 or argv[1] not in ("table", "targets"):
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    study = Study(argv[2], argv[3:])
    if argv[1] == "targets":
        print_targets(study)
    else:
        print_table(study)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
