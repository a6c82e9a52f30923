#include "plan/plan_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/configurations.hpp"
#include "plan/recorded_plan.hpp"

namespace karvo {

namespace {

const std::string one_instance = "[[instance]]\ntaillard = \"ta001\"\n";

// A setting of the command line is refused whole when the recorded plan could not hold it as it
// is: a line break would end the value there, and a byte that is not UTF-8 makes a file no TOML
// reader takes.
TEST(ApplySetting, RefusesAValueTheRecordedPlanCouldNotHold) {
  const std::string said =
      "': the value holds a line break, another control character or a byte that is not UTF-8";
  for (const std::string setting :
       {"experiment.results=out\xff", "experiment.results=caf\xc3", "algorithm.crossover=0.5\n",
        "algorithm.crossover=0.5\nalgorithm.kind = \"iterated-greedy\"",
        "cluster.partition=batch\r", "experiment.results=a\tb"}) {
    PlanProblems problems("plan.toml");
    Plan plan = parse_plan(one_instance, problems);
    EXPECT_EQ(apply_setting(plan, setting), "--set '" + setting + said) << setting;
    EXPECT_EQ(plan.algorithm.crossover_probability, 0.8) << setting;
  }
  // UTF-8 text is a value as any other, and reads back from the recorded plan.
  PlanProblems problems("plan.toml");
  Plan plan = parse_plan(one_instance, problems);
  ASSERT_EQ(apply_setting(plan, "experiment.results=résultats"), "");
  PlanProblems again("plan.toml");
  EXPECT_EQ(parse_plan(recorded_plan_text(plan), again).results, "résultats");
  EXPECT_TRUE(again.empty()) << again.lines().front();
}

// Values are compared as the key holds them, not as the file spells them: 1 and 1.0 of a real key
// are one value, in a plan, in the configurations of its grid and in a plan that grows another.
TEST(SweptValues, AreComparedAsTheKeyHoldsThem) {
  PlanProblems twice("plan.toml");
  parse_plan("[algorithm]\ncrossover = [1, 1.0]\n" + one_instance, twice);
  EXPECT_EQ(twice.lines(), std::vector<std::string>{
                               "plan.toml:2:17: 'algorithm.crossover' must not list 1.0 "
                               "twice: the runs of each value write files of the same names"});
  PlanProblems problems("plan.toml");
  const Plan spelled_as_integer =
      parse_plan("[algorithm]\ncrossover = [0.5, 1]\n" + one_instance, problems);
  const Plan spelled_as_real =
      parse_plan("[algorithm]\ncrossover = [0.5, 1.0, 0.8]\n" + one_instance, problems);
  ASSERT_TRUE(problems.empty()) << problems.lines().front();
  const std::vector<Configuration> configurations = configurations_of(spelled_as_integer);
  ASSERT_EQ(configurations.size(), 2u);
  EXPECT_EQ(configurations[1].label, configurations_of(spelled_as_real)[1].label);
  const PlanChange change = compare_plans(spelled_as_integer, spelled_as_real);
  EXPECT_EQ(change.changes, "");
  EXPECT_EQ(change.growth, "algorithm.crossover: [0.5, 1.0] -> [0.5, 1.0, 0.8]");
}

}  // namespace

}  // namespace karvo
