#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep/results_folder.hpp"
#include "sweep/slurm_script.hpp"
#include "sweep/sweep.hpp"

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

TEST(ResultsFolder, DescribesWhatChangedBetweenTwoPlans) {
  const std::string before =
      "[experiment]\nfun_types = [3]\nreplications = 10\n\n[[instance]]\nname = \"ta021\"\n";
  const std::string after =
      "[experiment]\nfun_types = [1, 2, 3]\nreplications = 10\n\n[[instance]]\nname = "
      "\"ta021\"\n\n[[instance]]\nname = \"ta022\"\n";
  EXPECT_EQ(describe_plan_change(before, after),
            "experiment.fun_types: [3] -> [1, 2, 3]; instance.2.name: (none) -> \"ta022\"");
  EXPECT_EQ(describe_plan_change(before, before), "");
}

TEST(SlurmScript, QuotesEveryPathAndArgument) {
  EXPECT_EQ(shell_quoted("plain"), "'plain'");
  EXPECT_EQ(shell_quoted("it's a \"plan\" $HOME `x`"), "'it'\\''s a \"plan\" $HOME `x`'");
  SweepPlan plan;
  plan.cluster.partition = "short";
  const std::string script =
      slurm_script_text(plan, "/opt/my karvo/karvo_sweep", "/home/o'neil/plans/a b.toml",
                        "/home/o'neil/work dir", {"1-3", "4"});
  for (const char* line :
       {"#SBATCH --array=1-2\n", "#SBATCH --time=01:00:00\n", "#SBATCH --mem=1G\n",
        "#SBATCH --partition=short\n", "cd '/home/o'\\''neil/work dir'\n", "  '1-3'\n",
        "exec '/opt/my karvo/karvo_sweep' '/home/o'\\''neil/plans/a b.toml' --cluster-task --jobs "
        "1 --runs \"${blocks[$((SLURM_ARRAY_TASK_ID - 1))]}\"\n"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;
  }
}

}  // namespace

}  // namespace karvo
