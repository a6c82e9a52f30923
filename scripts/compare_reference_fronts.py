#!/usr/bin/env python3
"""Compares two folders of reference fronts (taNNN.dat, the two objectives of a point per line
after '#' lines), OLD and NEW, per Taillard class of ten instances.

usage: scripts/compare_reference_fronts.py OLD NEW [LABEL=RESULTS ...]

Per instance, both fronts are normalised by the ideal and nadir points of their union
((value - ideal) / (nadir - ideal)) and their hypervolumes taken against the point (1.1, 1.1)
as a share of the box between (0, 0) and that point, as the study report does. Prints per class
the mean hypervolume of OLD and of NEW, the mean and the largest additive epsilon of OLD to NEW
(the least e, in time units, by which every point of OLD must be improved in both objectives to
weakly dominate every point of NEW: 0 when OLD is as good), the share of OLD's points that a
point of NEW dominates, and the instances where some point of OLD is not weakly dominated by NEW.
Exits 1 when there is such an instance, 2 for bad usage.

Each LABEL=RESULTS names a results folder whose run fronts (taNNN_*.dat) NEW was merged from, and
adds a column per label: the number of NEW's points not in OLD that the first such folder holding
the point found (OLD's points count as OLD's); a point none holds is counted under "other" (a
search after them, whose folder is not named).
"""

import glob
import os
import sys

CLASSES = ["20x5", "20x10", "20x20", "50x5", "50x10", "50x20", "100x5", "100x10", "100x20",
           "200x10", "200x20", "500x20"]


def front(path):
    points = []
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                a, b = line.split()[:2]
                points.append((int(a), int(b)))
    return points


def weakly_dominates(p, q):
    return p[0] <= q[0] and p[1] <= q[1]


def dominates(p, q):
    return weakly_dominates(p, q) and p != q


def hypervolume(points, ideal, nadir):
    scaled = sorted(((p[0] - ideal[0]) / max(nadir[0] - ideal[0], 1),
                     (p[1] - ideal[1]) / max(nadir[1] - ideal[1], 1)) for p in points)
    volume, height = 0.0, 1.1
    for x, y in scaled:
        if x < 1.1 and y < height:
            volume += (1.1 - x) * (height - y)
            height = y
    return volume / (1.1 * 1.1)


def additive_epsilon(old, new):
    return max(min(max(o[0] - n[0], o[1] - n[1]) for o in old) for n in new)


def finder(instance, new, old, sources):
    """The label of the first source holding each point of NEW that OLD does not hold."""
    held = [(label, {p for f in glob.glob(os.path.join(folder, instance + "_*.dat"))
                     for p in front(f)}) for label, folder in sources]
    found = []
    for point in new:
        if point in old:
            continue
        found.append(next((label for label, points in held if point in points), "other"))
    return found


def main(old_folder, new_folder, sources):
    uncovered = []
    labels = [label for label, _ in sources] + (["other"] if sources else [])
    print("| class | hypervolume before | after | additive epsilon, mean | largest | "
          "old points dominated |" + "".join(f" new points by {label} |" for label in labels))
    print("|---|---:|---:|---:|---:|---:|" + "---:|" * len(labels))
    for c, name in enumerate(CLASSES):
        hv_old = hv_new = eps_sum = eps_max = 0.0
        dominated = total = 0
        found = []
        for i in range(10):
            instance = f"ta{10 * c + i + 1:03d}"
            old = front(os.path.join(old_folder, instance + ".dat"))
            new = front(os.path.join(new_folder, instance + ".dat"))
            union = old + new
            ideal = (min(p[0] for p in union), min(p[1] for p in union))
            nadir = (max(p[0] for p in union), max(p[1] for p in union))
            hv_old += hypervolume(old, ideal, nadir) / 10
            hv_new += hypervolume(new, ideal, nadir) / 10
            eps = additive_epsilon(old, new)
            eps_sum += eps / 10
            eps_max = max(eps_max, eps)
            total += len(old)
            dominated += sum(any(dominates(n, o) for n in new) for o in old)
            if not all(any(weakly_dominates(n, o) for n in new) for o in old):
                uncovered.append(instance)
            found += finder(instance, new, set(old), sources)
        shares = "".join(f" {found.count(label)} |" for label in labels)
        print(f"| {name} | {hv_old:.4f} | {hv_new:.4f} | {eps_sum:.1f} | {eps_max:.0f} | "
              f"{100.0 * dominated / total:.0f}% ({dominated} of {total}) |" + shares)
    if uncovered:
        print("points of " + old_folder + " not weakly dominated by " + new_folder + ": " +
              ", ".join(uncovered))
        return 1
    print("every point of " + old_folder + " is weakly dominated by " + new_folder)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3 or not all("=" in arg for arg in sys.argv[3:]):
        print("usage: scripts/compare_reference_fronts.py OLD NEW [LABEL=RESULTS ...]",
              file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], [tuple(arg.split("=", 1)) for arg in sys.argv[3:]]))
