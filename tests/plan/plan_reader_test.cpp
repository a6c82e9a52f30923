#include "plan/plan_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace

}  // namespace karvo
