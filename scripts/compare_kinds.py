#!/usr/bin/env python3
"""Counts per Taillard class where each kind's hypervolume is better, not different or worse
than the default decomposition's and the memetic decomposition's.

usage: scripts/compare_kinds.py REPORT

REPORT is the folder karvo_report wrote with `--reference taillard` for the results folder of
experiment/plans/comparison.toml, whose named configurations are its labels: default, memetic,
IG-makespan, IG-tardiness, EIG (epsilon-greedy), RIPG (restarted-pareto-greedy) and TPLS-PLS
(two-phase-pareto-search). Per
instance, each kind is compared with the default and with the memetic configuration by the
report's two-sided Wilcoxon rank-sum p-values (tests.csv), Holm's correction over those two
comparisons, at 5%; the direction is the report's A12. Prints per class the median hypervolume
of each configuration (mean over the class's instances) and the counts better / not different /
worse, then the totals over the 120 instances.
"""

import csv
import os
import statistics
import sys
from collections import defaultdict

BASES = ["default", "memetic"]
CLASSES = ["20x5", "20x10", "20x20", "50x5", "50x10", "50x20", "100x5", "100x10", "100x20",
           "200x10", "200x20", "500x20"]


def read_csv(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def main(report):
    hypervolumes = defaultdict(list)
    names = []
    for row in read_csv(os.path.join(report, "indicators.csv")):
        names.append(row["configuration"])
        if row["indicator"] == "hypervolume":
            hypervolumes[(row["instance"], row["configuration"])].append(float(row["value"]))
    kinds = [n for n in dict.fromkeys(names) if n not in BASES]
    tests = {}
    for row in read_csv(os.path.join(report, "tests.csv")):
        if row["indicator"] != "hypervolume":
            continue
        a, b = row["configuration_a"], row["configuration_b"]
        p, a12 = float(row["p_value"]), float(row["a12"])
        tests[(row["instance"], a, b)] = (p, a12)
        tests[(row["instance"], b, a)] = (p, 1.0 - a12)
    counts = defaultdict(lambda: [0, 0, 0])  # (kind, base, class) -> better, equal, worse
    for (instance, kind) in list(hypervolumes):
        if kind not in kinds:
            continue
        cls = CLASSES[(int(instance[2:]) - 1) // 10]
        results = [(base, *tests[(instance, kind, base)]) for base in BASES
                   if (instance, kind, base) in tests]
        results.sort(key=lambda r: r[1])
        significant = True
        for rank, (base, p, a12) in enumerate(results):
            significant = significant and p * (len(results) - rank) < 0.05
            verdict = (0 if a12 > 0.5 else 2) if significant else 1
            counts[(kind, base, cls)][verdict] += 1
    configurations = BASES + kinds
    print("class    " + "".join(f"{c:>15}" for c in configurations))
    for cls in CLASSES:
        instances = sorted({i for (i, _) in hypervolumes if CLASSES[(int(i[2:]) - 1) // 10] == cls})
        cells = []
        for c in configurations:
            medians = [statistics.median(hypervolumes[(i, c)]) for i in instances
                       if (i, c) in hypervolumes]
            cells.append(f"{statistics.mean(medians):15.3f}" if medians else f"{'-':>15}")
        print(f"{cls:9}" + "".join(cells))
    for kind in kinds:
        for base in BASES:
            line = [f"{kind} vs {base}:"]
            total = [0, 0, 0]
            for cls in CLASSES:
                c = counts[(kind, base, cls)]
                total = [t + x for t, x in zip(total, c)]
                line.append(f"{cls} {c[0]}/{c[1]}/{c[2]}")
            print(" ".join(line) + f"; all {total[0]}/{total[1]}/{total[2]}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
