/*
 * Drives single runs and whole sweeps on small instances written into a scratch directory, then
 * checks console text, result files and counters. Single runs go through perform_run, sweeps
 * through run_experiment, which returns an exit status instead of a bool. Both leave their
 * evaluation count and seed in the process-wide settings and random_state, so the fixture resets
 * these before a test starts. Instance and weight files must be in place before the run; fronts
 * and time logs are read back afterwards.
 */
#include "driver/experiment.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

#include "core/file_names.hpp"
#include "core/legacy_plans.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/run.hpp"
#include "problem/flowshop_instance.hpp"
#include "random/random_state.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

// A small plan: four subproblems with neighbourhoods of two others, and a budget of 30
// evaluations: 4 for the initialization, then 8 per full generation (every subproblem gets a
// crossover child and a mutation child), so the crossover pass of the fourth generation spends
// the last two. Generations are numbered from 2, so that one is number 5.
constexpr ExperimentPreset small_preset() {
  return {
      .job_counts = {4},
      .fun_types = {ScalarizingType::weighted_tchebycheff},
      .population_sizes = {4},
      .replications = 1,
      .evaluation_budget = 30,
      .neighbourhood_size = 2,
      .objective_count = 2,
      .crossover_probability = std::nullopt,
      .mutation_parent = MutationParent::neighbour,
      .reference_point_rule = ReferencePointRule::decay,
      .first_generation = 2,
      .time_log = true,
  };
}
// Evaluated by the compiler, so an edit that makes this preset invalid stops the build before a
// test can run.
static_assert(find_error_in(small_preset()).empty());

// One run of `preset` with the programs' file names, as the sweep carries it out; returns
// whether it met no problem.
bool perform_run(const ExperimentPreset& preset, int job_count, int population_size) {
  // The run gets its plan both through the global settings and as an argument, so the two must
  // come from the same preset.
  settings.preset = preset;
  const RunDescription run{job_count, ScalarizingType::weighted_tchebycheff, population_size, 1};
  return carry_out_legacy_run(run, preset);
}

constexpr const char* four_weights =
    "0.000000 1.000000\n0.333333 0.666667\n"
    "0.666667 0.333333\n1.000000 0.000000\n";

// An instance of n jobs on 20 machines with times 1..20 and loose due dates.
std::string instance_text(int n) {
  std::ostringstream out;
  for (int j = 0; j < n; ++j) {
    // Because 3 and 20 share no factor, a job's 20 times are the numbers 1 to 20, each once, in an
    // order shifted by the job. Job 1 starts with 7 % 20 + 1 = 8, then 11, then 14.
    for (int k = 0; k < legacy_machine_count; ++k) out << (j * 7 + k * 3) % 20 + 1 << ' ';
    out << '\n';
  }
  // The due dates follow the time rows on one line; four jobs get 150, 160, 170 and 180, which
  // makes 4 x 20 + 4 = 84 integers in the file.
  for (int j = 0; j < n; ++j) out << 150 + 10 * j << ' ';
  out << '\n';
  return out.str();
}

void write_instance(int n) {
  write_text_file("instances/" + std::to_string(n) + "job20machine_instance.dat", instance_text(n));
}

void copy_shipped_weights(const std::string& name) {
  // copy_file throws when the source is missing or the target exists, so a test cannot go on
  // without its weights.
  std::filesystem::copy_file(std::filesystem::path(KARVO_SOURCE_DIR) / "experiment/weights" / name,
                             "weights/" + name);
}

// Every line of a two-objective front: two integers, each followed by a tab.
bool is_front(const std::string& text) {
  // The star also accepts an empty text, so a test that needs at least one point must check for
  // emptiness separately.
  static const std::regex front("(-?[0-9]+\t-?[0-9]+\t\n)*");
  return std::regex_match(text, front);
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
class Experiment : public ::testing::Test {
 protected:
  // Without this reset the seed reached by one test would carry over into the next, and the
  // expected seeds below would depend on test order.
  void SetUp() override { reset_process_state(); }

  ScratchDirectory directory_{{"instances", "weights", "ParetoFront", "TimeLOG"}};
};

TEST_F(Experiment, RunPrintsItsHeaderAndWritesItsFrontAndTimeLog) {
  write_instance(4);
  write_text_file("weights/2d4.dat", four_weights);
  std::string console;
  bool sound = false;
  testing::internal::CaptureStderr();
  {
    // The console text is fetched while the capture is still in scope; the inner block then ends
    // the capture before the checks report anything.
    const CapturedStream captured(std::cout);
    sound = perform_run(small_preset(), 4, 4);
    console = captured.text();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(sound);
  EXPECT_EQ(console,
            "replication: 1 Fun_type: 3 Jobs: 4 Machines: 20\n"
            "maximal generation used: 5\n");
  EXPECT_EQ(settings.evaluation_count, 30);
  // The generation limit is the budget divided by the subproblem count, rounded down: 30 / 4 = 7.
  // The last generation is number 5, so here the budget ends the run and not the limit.
  EXPECT_EQ(settings.max_generations, 30 / 4);
  // One step adds 3111 to the starting seed 3133.
  EXPECT_EQ(random_state.seed, 6244);  // one seed step per run

  const std::string front = read_text_file("ParetoFront/flowshop_KARVO_F3_4_1.dat");
  EXPECT_FALSE(front.empty());
  EXPECT_TRUE(is_front(front)) << front;
  const std::string log = read_text_file("TimeLOG/KARVO_F3_42_LOG.dat");
  EXPECT_TRUE(std::regex_match(log, std::regex("[0-9]+\n"))) << log;
}

// Initialization takes 200 evaluations and a full generation 400. Generations 2 to 250 are 249
// full ones, which brings the count to 200 + 249 x 400 = 99800; the 200 left pay for the crossover
// pass of number 251.
TEST_F(Experiment, TimedPresetSpendsItsBudgetInTheCrossoverPassOfGeneration251) {
  write_instance(4);
  copy_shipped_weights("2d200.dat");
  std::string console;
  {
    const CapturedStream captured(std::cout);
    EXPECT_TRUE(perform_run(timed_preset(), 4, 200));
    console = captured.text();
  }
  EXPECT_EQ(console,
            "replication: 1 Fun_type: 3 Jobs: 4 Machines: 20\n"
            "maximal generation used: 251\n");
  EXPECT_EQ(settings.subproblem_count, 200);
  EXPECT_EQ(settings.max_generations, 500);
  EXPECT_EQ(settings.evaluation_count, 100000);
  EXPECT_TRUE(is_front(read_text_file("ParetoFront/flowshop_KARVO_F3_4_1.dat")));
  EXPECT_TRUE(std::filesystem::exists("TimeLOG/KARVO_F3_42_LOG.dat"));
}

TEST_F(Experiment, DefaultPresetSpendsItsBudgetExactlyAndWritesNoTimeLog) {
  write_instance(4);
  copy_shipped_weights("2d150.dat");
  std::string console;
  {
    const CapturedStream captured(std::cout);
    EXPECT_TRUE(perform_run(default_preset(), 4, 150));
    console = captured.text();
  }
  // The generation number is left open here; the exact evaluation count below shows that the
  // budget was spent.
  EXPECT_TRUE(
      std::regex_match(console, std::regex("replication: 1 Fun_type: 3 Jobs: 4 Machines: 20\n"
                                           "maximal generation used: [0-9]+\n")))
      << console;
  // 100000 / 150 is 666.67, cut to 666.
  EXPECT_EQ(settings.max_generations, 666);
  EXPECT_EQ(settings.evaluation_count, 100000);
  EXPECT_TRUE(is_front(read_text_file("ParetoFront/flowshop_KARVO_F3_4_1.dat")));
  // The fixture creates this directory, so finding it empty shows that the run wrote no log.
  EXPECT_TRUE(std::filesystem::is_empty("TimeLOG"));
}

TEST_F(Experiment, RunWithoutWeightsWritesAnEmptyFrontAndNoGenerationMessage) {
  write_instance(4);
  std::string console;
  bool sound = true;
  {
    const CapturedStream captured(std::cout);
    sound = perform_run(small_preset(), 4, 4);
    console = captured.text();
  }
  EXPECT_FALSE(sound);
  // The message about the weights goes to standard output, in the place where the generation line
  // would otherwise stand.
  EXPECT_EQ(console,
            "replication: 1 Fun_type: 3 Jobs: 4 Machines: 20\n"
            "failed to open weights/2d4.dat\n");
  EXPECT_EQ(settings.evaluation_count, 0);
  EXPECT_EQ(read_text_file("ParetoFront/flowshop_KARVO_F3_4_1.dat"), "");
}

TEST_F(Experiment, RunWithoutFrontDirectoryReportsItAndEndsNormally) {
  write_instance(4);
  write_text_file("weights/2d4.dat", four_weights);
  // filesystem::remove deletes a directory only when it is empty, which holds here because no run
  // has written a front yet.
  std::filesystem::remove("ParetoFront");
  bool sound = true;
  testing::internal::CaptureStderr();
  {
    const CapturedStream captured(std::cout);
    sound = perform_run(small_preset(), 4, 4);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ParetoFront/flowshop_KARVO_F3_4_1.dat: cannot write: No such file or directory\n");
  EXPECT_FALSE(sound);
  // The full budget is spent although the front cannot be written, and the time log still appears;
  // the failure shows in the return value and on standard error.
  EXPECT_EQ(settings.evaluation_count, 30);
  EXPECT_FALSE(std::filesystem::exists("ParetoFront"));
  EXPECT_TRUE(std::filesystem::exists("TimeLOG/KARVO_F3_42_LOG.dat"));
}

TEST_F(Experiment, SweepRunsJobCountsThenReplicationsInOrder) {
  ExperimentPreset preset = small_preset();
  // Listed in descending order, so a sweep that sorted its job counts would fail the header check.
  preset.job_counts = {3, 2};
  preset.replications = 2;
  write_instance(3);
  write_instance(2);
  write_text_file("weights/2d4.dat", four_weights);
  std::string console;
  int status = -1;
  {
    const CapturedStream captured(std::cout);
    status = run_experiment(preset);
    console = captured.text();
  }
  EXPECT_EQ(status, 0);
  std::istringstream lines(console);
  std::string headers;
  for (std::string line; std::getline(lines, line);) {
    // Keeps the run headers and drops the generation lines, since this test is about order alone.
    if (line.rfind("replication: ", 0) == 0) headers += line + "\n";
  }
  EXPECT_EQ(headers,
            "replication: 1 Fun_type: 3 Jobs: 3 Machines: 20\n"
            "replication: 2 Fun_type: 3 Jobs: 3 Machines: 20\n"
            "replication: 1 Fun_type: 3 Jobs: 2 Machines: 20\n"
            "replication: 2 Fun_type: 3 Jobs: 2 Machines: 20\n");
  // The seed moves on through the whole sweep, one step for each of the four runs: 3133 + 12444 =
  // 15577, which the modulo leaves unchanged.
  EXPECT_EQ(random_state.seed, (3133 + 4 * 3111) % 77559);
  for (const char* front :
       {"ParetoFront/flowshop_KARVO_F3_3_1.dat", "ParetoFront/flowshop_KARVO_F3_3_2.dat",
        "ParetoFront/flowshop_KARVO_F3_2_1.dat", "ParetoFront/flowshop_KARVO_F3_2_2.dat"}) {
    const std::string text = read_text_file(front);
    EXPECT_FALSE(text.empty()) << front;
    EXPECT_TRUE(is_front(text)) << front << ":\n" << text;
  }
  // The log name holds the job count but no replication number, so both replications of a job
  // count add their line to the same file.
  for (const char* log : {"TimeLOG/KARVO_F3_32_LOG.dat", "TimeLOG/KARVO_F3_22_LOG.dat"}) {
    EXPECT_TRUE(std::regex_match(read_text_file(log), std::regex("[0-9]+\n[0-9]+\n"))) << log;
  }
}

TEST_F(Experiment, RepeatedExecutionRewritesFrontsAndExtendsTimeLogs) {
  write_instance(4);
  write_text_file("weights/2d4.dat", four_weights);
  std::string first_front;
  {
    const CapturedStream captured(std::cout);
    EXPECT_EQ(run_experiment(small_preset()), 0);
    // Read before the second sweep, which writes to the same name.
    first_front = read_text_file("ParetoFront/flowshop_KARVO_F3_4_1.dat");
    // A new execution of the program starts from the program-start state.
    SetUp();
    EXPECT_EQ(run_experiment(small_preset()), 0);
  }
  // Equal bytes depend on the state reset between the sweeps; without it the second would continue
  // from the seed the first one left.
  EXPECT_EQ(read_text_file("ParetoFront/flowshop_KARVO_F3_4_1.dat"), first_front);
  EXPECT_TRUE(std::regex_match(read_text_file("TimeLOG/KARVO_F3_42_LOG.dat"),
                               std::regex("[0-9]+\n[0-9]+\n")));
}

TEST_F(Experiment, ExitStatusIsOneWhenARunMetAProblem) {
  write_text_file("weights/2d4.dat", four_weights);  // but no instance file
  int status = -1;
  testing::internal::CaptureStderr();
  {
    const CapturedStream captured(std::cout);
    status = run_experiment(small_preset());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "instances/4job20machine_instance.dat: cannot open: No such file or directory\n");
  EXPECT_EQ(status, 1);
  // A missing instance does not stop the run from leaving a front file, so the exit status is what
  // tells a caller about the problem.
  EXPECT_TRUE(std::filesystem::exists("ParetoFront/flowshop_KARVO_F3_4_1.dat"));
}

}  // namespace

}  // namespace karvo
