#include "sweep/instance_export.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/plan_reader.hpp"
#include "problem/instance_formats.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

SweepPlan loaded(const std::string& text) {
  PlanProblems problems("plan.toml");
  SweepPlan plan = load_sweep_plan(parse_plan(text, problems), problems);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.lines().front());
  return plan;
}

bool same_data(const FlowshopInstance& a, const FlowshopInstance& b) {
  return a.job_count == b.job_count && a.machine_count == b.machine_count &&
         a.processing_times == b.processing_times && a.due_dates == b.due_dates;
}

// Every instance, a built-in one and one of a file, is written in both layouts with its own due
// dates, and instances.toml reads the very same data back.
TEST(InstanceExport, BothLayoutsAndThePlanTablesGiveTheRunsData) {
  const ScratchDirectory scratch;
  scratch.write("mine.txt", "2 3\n0 5 1 2 2 9\n0 1 1 1 2 4\n");
  const SweepPlan plan = loaded(
      "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\nfile = \"mine.txt\"\nformat = "
      "\"pairs\"\ndue_date_seed = 77\n");
  {
    const CapturedStream said(std::cout);
    ASSERT_EQ(export_instances(plan, "out"), 0);
  }
  for (const PlanInstance& instance : plan.instances) {
    FlowshopInstance karvo_layout;
    ASSERT_EQ(read_instance_file("out/" + instance.name + ".dat", InstanceFormat::karvo,
                                 {instance.data.job_count, instance.data.machine_count},
                                 std::nullopt, karvo_layout),
              "");
    FlowshopInstance taillard_layout;
    ASSERT_EQ(read_instance_file("out/" + instance.name + ".txt", InstanceFormat::taillard, {},
                                 std::nullopt, taillard_layout),
              "");
    EXPECT_TRUE(same_data(karvo_layout, instance.data)) << instance.name;
    EXPECT_TRUE(same_data(taillard_layout, instance.data)) << instance.name;
  }
  const SweepPlan again = loaded(read_text_file("out/instances.toml"));
  ASSERT_EQ(again.instances.size(), plan.instances.size());
  for (std::size_t i = 0; i < plan.instances.size(); ++i) {
    EXPECT_EQ(again.instances[i].name, plan.instances[i].name);
    EXPECT_EQ(again.instances[i].checksum, plan.instances[i].checksum);
  }
}

}  // namespace

}  // namespace karvo
