#!/usr/bin/env python3
"""Prints, per Taillard class of ten instances, the sanity figures of a folder of reference fronts
(taNNN.dat, the makespan and another objective per line after '#' lines), as docs/reference-fronts.md
shows them: the gap of each front's makespan end to the best-known makespan of
problem/taillard_table.cpp (mean and worst, and how many reach it), the number of points (median,
smallest and largest) and, for the results folders named, the run time their runs.csv records.

usage: scripts/reference_front_figures.py FRONTS [RESULTS ...]
"""

import csv
import os
import re
import statistics
import sys

from compare_reference_fronts import CLASSES, front

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def best_known():
    """instance -> (best-known makespan, whether copies disagree on it)."""
    entry = re.compile(r'\{"(ta\d{3})", \d+, \d+, \d+, \d+, (\d+), (\d+)\}')
    with open(os.path.join(ROOT, "problem", "taillard_table.cpp")) as f:
        return {m[1]: (int(m[2]), m[3] != "0") for m in entry.finditer(f.read())}


def run_seconds(folders):
    """instance -> seconds of all runs of the folders."""
    seconds = {}
    for folder in folders:
        with open(os.path.join(folder, "runs.csv")) as f:
            for row in csv.DictReader(f):
                seconds[row["instance"]] = seconds.get(row["instance"], 0.0) + float(
                    row["wall_seconds"])
    return seconds


def main(fronts, folders):
    best = best_known()
    seconds = run_seconds(folders)
    print("| class | mean gap of the makespan end | worst gap | at the best-known value | "
          "points (median, range) | run time (core hours) |")
    print("|---|---:|---:|---:|---:|---:|")
    gaps_all = []
    for c, name in enumerate(CLASSES):
        gaps, sizes, hours = [], [], 0.0
        for i in range(10):
            instance = f"ta{10 * c + i + 1:03d}"
            points = front(os.path.join(fronts, instance + ".dat"))
            known = best[instance][0]
            gaps.append(100.0 * (min(p[0] for p in points) - known) / known)
            sizes.append(len(points))
            hours += seconds.get(instance, 0.0) / 3600
        gaps_all += gaps
        reached = sum(g <= 0 for g in gaps)
        print(f"| {name} | {statistics.mean(gaps):.2f}% | {max(gaps):.2f}% | {reached} of 10 | "
              f"{statistics.median(sizes):g} ({min(sizes)}-{max(sizes)}) | {hours:.2f} |")
    below = [f"ta{k + 1:03d}" for k, g in enumerate(gaps_all) if g < 0]
    print(f"\nmean gap over all 120: {statistics.mean(gaps_all):.2f}%; "
          f"run time in all: {sum(seconds.values()) / 3600:.2f} core hours; "
          f"makespan ends below the best-known value: {', '.join(below) or 'none'}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: scripts/reference_front_figures.py FRONTS [RESULTS ...]", file=sys.stderr)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2:])
