#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/recorded_plan.hpp"
#include "sweep/run_numbers.hpp"
#include "sweep/slurm_script.hpp"

namespace karvo {

namespace {

TEST(RunNumbers, ListsAndRangesWithinThePlan) {
  struct Case {
    std::string text;
    std::vector<int> numbers;
    std::string problem;
  };
  const Case cases[] = {
      {"7", {7}, ""},
      {"3-5,12", {3, 4, 5, 12}, ""},
      {"12,3-4,4", {3, 4, 12}, ""},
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
  EXPECT_EQ(run_number_ranges({1, 2, 3, 7, 9, 10}), "1-3,7,9-10");
}

TEST(RecordedPlan, DescribesWhatChangedBetweenTwoPlans) {
  const auto built_in = [](std::string name, std::string checksum) {
    InstanceEntry entry;
    entry.taillard = std::move(name);
    entry.checksum = std::move(checksum);
    return entry;
  };
  Plan before;
  before.instances = {built_in("ta021", "0123456789abcdef")};
  Plan after = before;
  after.algorithm.fun_types = {ScalarizingType::boundary_intersection,
                               ScalarizingType::weighted_sum,
                               ScalarizingType::weighted_tchebycheff};
  after.instances.push_back(built_in("ta022", ""));
  EXPECT_EQ(describe_plan_change(before, after),
            "experiment.fun_types: [3] -> [1, 2, 3]; instances: ta021 -> ta021, ta022");
  // Keys the results do not depend on may change.
  Plan moved = before;
  moved.results = "elsewhere";
  moved.cluster.time = "02:00:00";
  EXPECT_EQ(describe_plan_change(before, moved), "");
  Plan other_data = before;
  other_data.instances[0].checksum = "fedcba9876543210";
  EXPECT_EQ(describe_plan_change(before, other_data),
            "instance 'ta021': data 0123456789abcdef -> fedcba9876543210");
}

TEST(SlurmScript, QuotesEveryPathAndArgument) {
  EXPECT_EQ(shell_quoted("plain"), "'plain'");
  EXPECT_EQ(shell_quoted("it's a \"plan\" $HOME `x`"), "'it'\\''s a \"plan\" $HOME `x`'");
  SweepPlan plan;
  plan.plan.cluster.partition = "short";
  const std::string script =
      slurm_script_text(plan, "/opt/my karvo/karvo_sweep", "/home/o'neil/plans/a b.toml",
                        "/home/o'neil/work dir", {"1-3", "4"});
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
