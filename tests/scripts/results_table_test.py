#!/usr/bin/env python3
"""scripts/results_table.py on a small report written by hand: three configurations, two
replications, two instances of 20x5 and one of 20x10, the expected cells worked out by hand."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "results_table.py")

# Reference front hypervolumes: ta001 0.5, ta002 1.0, ta011 0.8.
BOUNDS = {"ta001": 0.5, "ta002": 1.0, "ta011": 0.8}
# Per instance and configuration the hypervolumes of the two runs. As shares of the reference:
# 20x5: A 0.8 1.0 0.9 0.7 (mean 0.85), B 0.6 0.6 1.0 1.0 (0.8), C 0.9 0.9 0.5 0.5 (0.7);
# 20x10: A 0.5 0.5, B 1.0 0.9 (0.95), C 0.6 0.6.
HYPERVOLUMES = {
    "ta001": {"A": [0.4, 0.5], "B": [0.3, 0.3], "C": [0.45, 0.45]},
    "ta002": {"A": [0.9, 0.7], "B": [1.0, 1.0], "C": [0.5, 0.5]},
    "ta011": {"A": [0.4, 0.4], "B": [0.8, 0.72], "C": [0.48, 0.48]},
}
GAPS = {"A": 1.0, "B": 2.0, "C": 3.0}
SECONDS = {"A": 0.1, "B": 0.2, "C": 0.35}
EVALUATIONS = {"A": 2000000, "B": 1500000, "C": 500000}
# Hypervolume tests: (instance, a, b, p_holm, a12), a12 = P(a's hypervolume > b's).
TESTS = [
    ("ta001", "A", "B", "0.01", "1"),  # B worse than A
    ("ta001", "A", "C", "0.3", "0.75"),  # not different
    ("ta001", "B", "C", "0.01", "0"),
    ("ta002", "B", "A", "0.02", "1"),  # B better than A, the pair written the other way round
    ("ta002", "A", "C", "0.04", "1"),  # C worse than A
    ("ta002", "B", "C", "0.01", "1"),
    ("ta011", "A", "B", "0.03", "0"),  # A worse than B
    ("ta011", "A", "C", "0.5", "0.25"),
    ("ta011", "B", "C", "NA", "1"),  # no p: not different
]


def write(path, lines):
    with open(path, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")


def make_study(folder, reference, time_limit):
    report = os.path.join(folder, "report")
    runs = os.path.join(folder, "runs")
    os.makedirs(report)
    os.makedirs(runs)
    write(os.path.join(runs, "plan.toml"),
          ["[experiment]", "replications = 2", "[algorithm]", f"time_limit = {time_limit}",
           "time_limit_seconds = 0.0", "[[configuration]]", 'name = "A"'])
    write(os.path.join(report, "bounds.csv"),
          ["instance,reference,reference_hypervolume"] +
          [f"{i},{reference(i)},{area}" for i, area in BOUNDS.items()])
    indicators = ["folder,run,instance,configuration,fun_type,population,replication,"
                  "front_file,indicator,value"]
    records = ["run,instance,jobs,machines,configuration,evaluations,wall_seconds"]
    run = 0
    for instance, cells in HYPERVOLUMES.items():
        machines = 5 if instance < "ta011" else 10
        for configuration, values in cells.items():
            for replication, value in enumerate(values, 1):
                run += 1
                start = f"runs,{run},{instance},{configuration},3,100,{replication},f.dat"
                indicators.append(f"{start},hypervolume,{value}")
                indicators.append(f"{start},gap_best_known_percent,{GAPS[configuration]}")
                records.append(f"{run},{instance},20,{machines},{configuration},"
                               f"{EVALUATIONS[configuration]},{SECONDS[configuration]}")
    write(os.path.join(report, "indicators.csv"), indicators)
    write(os.path.join(runs, "runs.csv"), records)
    write(os.path.join(report, "tests.csv"),
          ["instance,indicator,configuration_a,configuration_b,p_value,p_holm,a12"] +
          [f"{i},hypervolume,{a},{b},0.001,{p},{a12}" for i, a, b, p, a12 in TESTS] +
          # A test of another indicator that would change every count if it were read.
          ["ta001,igd_plus,A,C,0.001,0.001,1"])
    return report, runs


def table(reference, time_limit):
    with tempfile.TemporaryDirectory() as folder:
        report, runs = make_study(folder, reference, time_limit)
        result = subprocess.run([sys.executable, SCRIPT, "table", report, runs],
                                capture_output=True, text=True, check=False)
    return result


class ResultsTable(unittest.TestCase):
    def test_each_class_bolds_its_best_mean_and_counts_the_others_against_it(self):
        result = table(lambda instance: "union", "0.0")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        self.assertIn("| class | A | B | C |", lines)
        self.assertIn("| 20x5 | **0.850** | 0.800 (1/0/1) | 0.700 (0/1/1) |", lines)
        self.assertIn("| 20x10 | 0.500 (0/0/1) | **0.950** | 0.600 (0/1/0) |", lines)
        self.assertIn("| all | 0/0/1, best in 1 | 1/0/1, best in 1 | 0/2/1 |", lines)

    def test_the_gap_and_time_tables_give_each_cells_mean(self):
        counted = table(lambda instance: "union", "0.0").stdout.splitlines()
        self.assertIn("| 20x5 | 1.00 | 2.00 | 3.00 |", counted)
        self.assertIn("| 20x10 | 0.100 | 0.200 | 0.350 |", counted)
        self.assertNotIn("| 10^6 evaluations per run | A | B | C |", counted)
        timed = table(lambda instance: "union", "0.5").stdout.splitlines()
        self.assertIn("| 10^6 evaluations per run | A | B | C |", timed)
        self.assertIn("| 20x10 | 2.00 | 1.50 | 0.50 |", timed)

    def test_it_names_the_reference_the_report_used(self):
        cases = [
            (lambda instance: "union", "the non-dominated union of this study's own fronts"),
            (lambda instance: os.path.join(os.getcwd(), "fronts", instance + ".dat"),
             "the shipped reference fronts (fronts)"),
        ]
        for reference, sentence in cases:
            with self.subTest(sentence=sentence):
                result = table(reference, "0.0")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith("Reference: " + sentence),
                                result.stdout)

    def test_a_missing_argument_is_bad_usage(self):
        result = subprocess.run([sys.executable, SCRIPT, "table", "report"],
                                capture_output=True, text=True, check=False)
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage: scripts/results_table.py", result.stderr)


if __name__ == "__main__":
    unittest.main()
