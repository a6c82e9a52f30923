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

// Parsing and loading report to the same list, so one expectation covers both.
SweepPlan loaded(const std::string& text) {
  PlanProblems problems("plan.toml");
  SweepPlan plan = load_sweep_plan(parse_plan(text, problems), problems);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.lines().front());
  return plan;
}

bool same_data(const FlowshopInstance& a, const FlowshopInstance& b) {
  return a.job_count == b.job_count && a.machine_count == b.machine_count &&
         a.processing_times == b.processing_times && a.due_dates == b.due_dates &&
         a.weights == b.weights;
}

// Every instance, a built-in one and one of a file, is written in the three layouts with its own
// due dates and weights (drawn for both: neither file gives any), and instances.toml reads the
// very same data back; its checksums, which hold now that the weights are in the files, are
// checked as it is read.
TEST(InstanceExport, EveryLayoutAndThePlanTablesGiveTheRunsData) {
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
    FlowshopInstance reldue_layout;
    ASSERT_EQ(read_instance_file("out/" + instance.name + ".reldue", InstanceFormat::reldue, {},
                                 std::nullopt, reldue_layout),
              "");
    EXPECT_FALSE(instance.data.weights_given) << instance.name;
    EXPECT_TRUE(same_data(karvo_layout, instance.data)) << instance.name;
    EXPECT_TRUE(same_data(taillard_layout, instance.data)) << instance.name;
    EXPECT_TRUE(same_data(reldue_layout, instance.data)) << instance.name;
  }
  const SweepPlan again = loaded(read_text_file("out/instances.toml"));
  ASSERT_EQ(again.instances.size(), plan.instances.size());
  for (std::size_t i = 0; i < plan.instances.size(); ++i) {
    EXPECT_EQ(again.instances[i].name, plan.instances[i].name);
    EXPECT_TRUE(same_data(again.instances[i].data, plan.instances[i].data));
    EXPECT_TRUE(again.instances[i].data.weights_given);
  }
}

// The export writes over no file the plan reads and no file an earlier export did not write: it
// then writes nothing at all. An earlier export's files it writes again.
TEST(InstanceExport, NeverWritesOverAFileThePlanReadsOrThatItDidNotWrite) {
  const std::string mine = "54 79\n83 3\n15 11\n100 90 30\n";
  const std::string plan_text =
      "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\nfile = \"data/mine.dat\"\njobs = 3\n"
      "machines = 2\n";
  struct Case {
    std::string folder;
    std::string notes;  // a file of the folder that no export wrote, when not empty
    std::string refusal;
  };
  const Case cases[] = {
      {"data", "",
       "data/mine.dat: --export-instances would write over data/mine.dat, which the plan reads; "
       "nothing was written"},
      {"./data/", "",
       "./data//mine.dat: --export-instances would write over data/mine.dat, which the plan "
       "reads; nothing was written"},
      {"out", "ta001.txt",
       "out/ta001.txt: --export-instances writes only over the files of an earlier export, and "
       "this is not one; nothing was written"},
      {"out", "instances.toml",
       "out/instances.toml: --export-instances writes only over the files of an earlier export, "
       "and this is not one; nothing was written"},
  };
  for (const Case& c : cases) {
    const ScratchDirectory scratch;
    scratch.write("data/mine.dat", mine);
    if (!c.notes.empty()) scratch.write("out/" + c.notes, "my own notes\n");
    const SweepPlan plan = loaded(plan_text);
    const CapturedStream said(std::cerr);
    EXPECT_EQ(export_instances(plan, c.folder), 2) << c.folder;
    EXPECT_EQ(said.text(), c.refusal + "\n");
    EXPECT_EQ(read_text_file("data/mine.dat"), mine);
    EXPECT_FALSE(std::filesystem::exists("data/mine.txt"));
    EXPECT_FALSE(std::filesystem::exists("data/ta001.dat"));
    if (!c.notes.empty()) {
      EXPECT_EQ(read_text_file("out/" + c.notes), "my own notes\n");
    }
  }
  const ScratchDirectory scratch;
  scratch.write("data/mine.dat", mine);
  const SweepPlan plan = loaded(plan_text);
  const CapturedStream said(std::cout);
  ASSERT_EQ(export_instances(plan, "out"), 0);
  const std::string earlier = read_text_file("out/instances.toml");
  EXPECT_EQ(export_instances(plan, "out"), 0);
  EXPECT_EQ(read_text_file("out/instances.toml"), earlier);
}

}  // namespace

}  // namespace karvo
