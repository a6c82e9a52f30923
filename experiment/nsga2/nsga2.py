#!/usr/bin/env python3
"""A small NSGA-II for the permutation flow shop, minimising the makespan and the maximum
tardiness: the other program whose fronts the README's first study imports (`--fronts`).

usage: nsga2.py INSTANCES FRONTS [REPLICATIONS] [EVALUATIONS]

INSTANCES is a folder written by `karvo_sweep PLAN --export-instances INSTANCES` (each instance in
Taillard's layout, <name>.txt, with its due dates); FRONTS gets one front per instance and
replication, <name>_R<replication>.txt, one "makespan tardiness" line per point. Defaults: 10
replications of 20000 evaluations each, as the first study's runs.

The algorithm is Deb, Pratap, Agarwal and Meyarivan's NSGA-II (IEEE Transactions on Evolutionary
Computation 6(2), 2002): a population of 50, binary tournaments on rank and crowding distance, the
order crossover with probability 0.9, an insertion mutation of each child, and the elitist
selection of the best 50 of parents and children by non-dominated sorting and crowding. The
front written is the non-dominated set of every schedule evaluated. Each run seeds Python's
generator with "<name>/<replication>", so the fronts are the same on every machine.
"""

import os
import random
import sys

POPULATION = 50
CROSSOVER = 0.9


def read_instance(path):
    """The processing times by machine and job, and the due dates, of a file in Taillard's layout."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    jobs, machines = (int(word) for word in lines[1].split()[:2])
    times = [[int(word) for word in lines[3 + m].split()] for m in range(machines)]
    due = [int(word) for word in lines[4 + machines].split()]
    assert len(due) == jobs
    return times, due


def objectives(order, times, due):
    """(makespan, maximum tardiness) of the jobs processed in `order`."""
    completion = [0] * len(times)
    tardiness = 0
    for job in order:
        previous = 0
        for m, machine in enumerate(times):
            previous = max(previous, completion[m]) + machine[job]
            completion[m] = previous
        tardiness = max(tardiness, previous - due[job])
    return completion[-1], tardiness


def dominates(a, b):
    return a[0] <= b[0] and a[1] <= b[1] and a != b


def fronts_of(points):
    """The indices of `points` by non-dominated rank, best rank first."""
    remaining = list(range(len(points)))
    fronts = []
    while remaining:
        front = [i for i in remaining
                 if not any(dominates(points[j], points[i]) for j in remaining)]
        fronts.append(front)
        remaining = [i for i in remaining if i not in front]
    return fronts


def crowding(front, points):
    distance = {i: 0.0 for i in front}
    for k in range(2):
        ordered = sorted(front, key=lambda i: points[i][k])
        low, high = points[ordered[0]][k], points[ordered[-1]][k]
        distance[ordered[0]] = distance[ordered[-1]] = float("inf")
        for before, i, after in zip(ordered, ordered[1:], ordered[2:]):
            if high > low:
                distance[i] += (points[after][k] - points[before][k]) / (high - low)
    return distance


def order_crossover(a, b, rng):
    start, end = sorted(rng.sample(range(len(a) + 1), 2))
    kept = a[start:end]
    rest = [job for job in b if job not in kept]
    return rest[:start] + kept + rest[start:]


def insertion_mutation(order, rng):
    order = order[:]
    job = order.pop(rng.randrange(len(order)))
    order.insert(rng.randrange(len(order) + 1), job)
    return order


def run(times, due, evaluations, rng):
    jobs = len(due)
    archive = {}

    def evaluated(order):
        point = objectives(order, times, due)
        archive.setdefault(point, order)
        return point

    population = [rng.sample(range(jobs), jobs) for _ in range(POPULATION)]
    points = [evaluated(order) for order in population]
    spent = POPULATION
    while spent + POPULATION <= evaluations:
        rank, distance = {}, {}
        for r, front in enumerate(fronts_of(points)):
            distance.update(crowding(front, points))
            rank.update({i: r for i in front})

        def tournament():
            i, j = rng.sample(range(len(population)), 2)
            return i if (rank[i], -distance[i]) <= (rank[j], -distance[j]) else j

        children = []
        while len(children) < POPULATION:
            a, b = population[tournament()], population[tournament()]
            child = order_crossover(a, b, rng) if rng.random() < CROSSOVER else a[:]
            children.append(insertion_mutation(child, rng))
        union = population + children
        union_points = points + [evaluated(child) for child in children]
        spent += POPULATION
        chosen = []
        for front in fronts_of(union_points):
            if len(chosen) + len(front) <= POPULATION:
                chosen += front
                continue
            distance = crowding(front, union_points)
            chosen += sorted(front, key=lambda i: -distance[i])[:POPULATION - len(chosen)]
            break
        population = [union[i] for i in chosen]
        points = [union_points[i] for i in chosen]
    found = list(archive)
    return sorted(p for p in found if not any(dominates(q, p) for q in found))


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    instances, fronts = argv[1], argv[2]
    replications = int(argv[3]) if len(argv) > 3 else 10
    evaluations = int(argv[4]) if len(argv) > 4 else 20000
    os.makedirs(fronts, exist_ok=True)
    for file in sorted(os.listdir(instances)):
        if not file.endswith(".txt"):
            continue
        name = file[:-4]
        times, due = read_instance(os.path.join(instances, file))
        for replication in range(1, replications + 1):
            rng = random.Random(f"{name}/{replication}")
            front = run(times, due, evaluations, rng)
            with open(os.path.join(fronts, f"{name}_R{replication}.txt"), "w",
                      encoding="utf-8") as out:
                out.write(f"# NSGA-II, {evaluations} evaluations, {name} replication "
                          f"{replication}: makespan tardiness\n")
                out.writelines(f"{m} {t}\n" for m, t in front)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
