/*
 * Checks three pieces of the sweep that turn plans and options into text or back: run numbers read
 * from and printed as ranges, the comparison of two plans, and the Slurm script. The comparison
 * sorts differences into growth, which keeps the runs already made, and changes, which do not.
 * Tables of cases drive the first two, each case with the exact text expected. The script is
 * searched for single lines instead, so their order is not checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/recorded_plan.hpp"
#include "sweep/run_numbers.hpp"
#include "sweep/slurm_script.hpp"

namespace karvo {

namespace {

TEST(RunNumbers, ListsAndRangesWithinThePlan) {
  struct Case {
    std::string text;
    RunRanges numbers;
    std::string problem;
  };
  // Ranges come back sorted, with overlapping and adjacent ones joined: in "5,1-3,4,8-9,7" the
  // parts 1-3, 4 and 5 make 1-5, and 7 and 8-9 make 7-9. One bad item empties the whole result,
  // and the message quotes that item alone, which for "1,,2" is the empty text between the commas.
  const Case cases[] = {
      {"7", {{7, 7}}, ""},
      {"3-5,12", {{3, 5}, {12, 12}}, ""},
      {"12,3-4,4", {{3, 4}, {12, 12}}, ""},
      {"5,1-3,4,8-9,7", {{1, 5}, {7, 9}}, ""},
      {"0", {}, "--runs: '0' is not a run number or range within 1-12"},
      {"13", {}, "--runs: '13' is not a run number or range within 1-12"},
      {"5-3", {}, "--runs: '5-3' is not a run number or range within 1-12"},
      {"1,,2", {}, "--runs: '' is not a run number or range within 1-12"},
      {"x", {}, "--runs: 'x' is not a run number or range within 1-12"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(parse_run_numbers(c.text, 12, problem), c.numbers) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
  RunRanges ranges;
  // Numbers are appended in increasing order. One that follows the last range's end extends it,
  // otherwise it opens a new range, so 1, 2, 3, 7, 9, 10 become three ranges that still count as 6
  // runs.
  for (const int number : {1, 2, 3, 7, 9, 10}) append_run(ranges, number);
  EXPECT_EQ(run_number_ranges(ranges), "1-3,7,9-10");
  EXPECT_EQ(run_total(ranges), 6);
}

// What only adds runs is growth; anything else is a change, and so is taking runs away.
TEST(RecordedPlan, TellsAddedRunsFromOtherChanges) {
  Plan before;
  // This key is swept already, though over one value, so its runs carry the value in their names.
  // Adding 20 later leaves those names alone and counts as growth, while sweeping crossover for
  // the first time renames existing runs and counts as a change.
  before.swept.push_back({"algorithm.neighbourhood_size", {{std::int64_t{10}, {}}}});
  before.instances.resize(1);
  before.instances[0].taillard = "ta021";
  before.instances[0].checksum = "0123456789abcdef";
  struct Case {
    const char* label;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*change)(Plan&);
    PlanChange expected;
  };
  // The expected pair is growth first, then changes; several differences are joined by "; " in one
  // text. The temperature cases differ in the algorithm kind alone: the key is reported once a
  // plan's runs read it.
  const Case cases[] = {
      {"the same plan", [](Plan&) {}, {"", ""}},
      {"keys the results do not depend on",
       [](Plan& p) {
         p.results = "elsewhere";
         p.cluster.time = "02:00:00";
       },
       {"", ""}},
      {"more types, replications and instances",
       [](Plan& p) {
         p.algorithm.fun_types = {ScalarizingType::weighted_tchebycheff,
                                  ScalarizingType::weighted_sum};
         p.algorithm.replications = 10;
         InstanceEntry more;
         more.taillard = "ta022";
         p.instances.push_back(more);
       },
       {"experiment.fun_types: [3] -> [3, 2]; experiment.replications: 1 -> 10; instances added: "
        "ta022",
        ""}},
      {"a key of one value swept: its runs are named by the value now",
       [](Plan& p) {
         p.swept.push_back({"algorithm.crossover", {{0.8, {}}, {std::string("every"), {}}}});
       },
       {"", "algorithm.crossover: 0.8 -> [0.8, \"every\"]"}},
      {"a changed seed and fewer replications",
       [](Plan& p) {
         p.seed = 2;
         p.algorithm.replications = 0;
       },
       {"", "experiment.seed: 1 -> 2; experiment.replications: 1 -> 0"}},
      {"a swept value added",
       [](Plan& p) {
         p.swept[0].values.push_back({std::int64_t{20}, {}});
       },
       {"algorithm.neighbourhood_size: [10] -> [10, 20]", ""}},
      {"another value in place of the one there was",
       [](Plan& p) { p.algorithm.crossover_probability.reset(); },
       {"", "algorithm.crossover: 0.8 -> \"every\""}},
      {"a key neither plan's runs read: a folder recorded with it stays the same plan's",
       [](Plan& p) { p.algorithm.temperature = 0.9; },
       {"", ""}},
      {"a key the runs read now",
       [](Plan& p) {
         p.algorithm.temperature = 0.9;
         p.algorithm.kind = AlgorithmKind::iterated_greedy;
       },
       {"",
        "algorithm.kind: \"decomposition\" -> \"iterated-greedy\"; algorithm.temperature: "
        "0.4 -> 0.9"}},
      {"an instance's data changed",
       [](Plan& p) { p.instances[0].checksum = "fedcba9876543210"; },
       {"", "instance 'ta021': data 0123456789abcdef -> fedcba9876543210"}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the edits from adding up.
    Plan after = before;
    c.change(after);
    const PlanChange change = compare_plans(before, after);
    EXPECT_EQ(change.growth, c.expected.growth) << c.label;
    EXPECT_EQ(change.changes, c.expected.changes) << c.label;
  }
}

TEST(SlurmScript, QuotesEveryPathAndArgument) {
  EXPECT_EQ(shell_quoted("plain"), "'plain'");
  // Within single quotes the shell leaves double quotes, $ and backquotes alone. A single quote
  // cannot stand there, so the text is closed, an escaped quote is added and the text is opened
  // again.
  EXPECT_EQ(shell_quoted("it's a \"plan\" $HOME `x`"), "'it'\\''s a \"plan\" $HOME `x`'");
  SweepPlan plan;
  plan.stated.cluster.partition = "short";
  // Two blocks of runs make an array of tasks 1 to 2. Task numbers start at 1 and shell arrays at
  // 0, hence the "- 1" in the exec line: task 2 takes blocks[1], which is '4'.
  const std::string script =
      slurm_script_text(plan, "/opt/my karvo/karvo_sweep", "/home/o'neil/plans/a b.toml",
                        "/home/o'neil/work dir", {"1-3", "4"});
  // The time and memory lines come from the plan's defaults, since the partition is the one
  // cluster key set above.
  for (const char* line :
       {"#SBATCH --array=1-2\n", "#SBATCH --time=01:00:00\n", "#SBATCH --mem=1G\n",
        "#SBATCH --partition=short\n", "cd '/home/o'\\''neil/work dir'\n", "  '1-3'\n",
        "exec '/opt/my karvo/karvo_sweep' '/home/o'\\''neil/plans/a b.toml' --cluster-task "
        "--workers 1 --runs \"${blocks[$((SLURM_ARRAY_TASK_ID - 1))]}\"\n"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;
  }
}

}  // namespace

}  // namespace karvo
