#include "sweep/sweep_runs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/weight_vectors.hpp"
#include "plan/plan_reader.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"
#include "sweep/sweep.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace {

const fs::path experiment = fs::path(KARVO_SOURCE_DIR) / "experiment";

// The plan of `text`; one that the plan check refuses only for its weights (too few for a full
// neighbourhood, none at all) when `weights_refused`, as the two programs still carry such plans
// out.
SweepPlan read_plan(const std::string& text, bool weights_refused = false) {
  PlanProblems problems("plan.toml");
  SweepPlan plan = load_sweep_plan(parse_plan(text, problems), problems);
  for (const std::string& line : problems.lines()) {
    EXPECT_TRUE(weights_refused && line.find("weight") != std::string::npos) << line;
  }
  return plan;
}

SweepPlan read_plan_file(const fs::path& path) {
  return read_plan(read_text_file(path));
}

// Carries out every run of a sweep-seeded plan the way the two programs do, each run stepping
// the run seed and the 15-bit source going on from the run before, and returns the state each
// run started from.
std::vector<SourceStart> states_of_a_real_sweep(const SweepPlan& plan) {
  reset_process_state();
  std::vector<SourceStart> observed;
  const CapturedStream trace(std::cout);
  const CapturedStream problems(std::cerr);
  for (const SweepRun& run : list_sweep_runs(plan)) {
    settings.preset = plan.algorithm();
    RunInputs inputs;
    inputs.instance = &plan.instances[run.instance].data;
    inputs.weights_file = plan.weights[run.weights].name;
    inputs.weights_text = plan.weights[run.weights].text;
    inputs.seed_sources = [&] {
      const std::uint32_t rand15 = random_state.rand15_state;
      advance_seed();
      observed.push_back({random_state.seed, rand15});
    };
    carry_out_run(run.description, inputs);
  }
  return observed;
}

// The starts of `runs`, asked for in their order.
std::vector<SourceStart> starts_of(const SweepPlan& plan, const std::vector<SweepRun>& runs) {
  SourceStarts starts(plan);
  std::vector<SourceStart> computed;
  for (const SweepRun& run : runs) computed.push_back(starts.of(run));
  return computed;
}

void expect_same_starts(const std::vector<SourceStart>& a, const std::vector<SourceStart>& b,
                        const std::string& plan) {
  ASSERT_EQ(a.size(), b.size()) << plan;
  for (std::size_t k = 0; k < a.size(); ++k) {
    EXPECT_EQ(a[k].run_seed, b[k].run_seed) << plan << " run " << k + 1;
    EXPECT_EQ(a[k].rand15_state, b[k].rand15_state) << plan << " run " << k + 1;
  }
}

// Run k is the k-th of the order the plan format gives: instances, Fun_types, population sizes,
// configurations (an iterated greedy's with the first type and population only), replications;
// each run, and its files, follow from its number alone.
TEST(SweepRuns, EachRunFollowsFromItsNumberInSweepOrder) {
  const SweepPlan plan = read_plan(
      "[experiment]\nfun_types = [1, 3]\npopulation_sizes = [20, 12]\nreplications = 3\n"
      "[algorithm]\nkind = [\"iterated-greedy\", \"decomposition\"]\ncrossover = [0.5, 1]\n"
      "[[instance]]\ntaillard = \"ta031\"\n[[instance]]\ntaillard = \"ta001\"\n");
  ASSERT_EQ(plan.configurations.size(), 4u);
  const std::vector<SweepRun> listed = list_sweep_runs(plan);
  std::size_t k = 0;
  for (int i = 0; i < 2; ++i) {
    for (int t = 0; t < 2; ++t) {
      for (int w = 0; w < 2; ++w) {
        for (int c = 0; c < 4; ++c) {
          // The swept keys in the order of the plan keys: crossover outermost, then kind.
          const bool greedy = c % 2 == 0;
          ASSERT_EQ(plan.configurations[c].algorithm.kind == AlgorithmKind::iterated_greedy,
                    greedy);
          if (greedy && (t > 0 || w > 0)) continue;
          for (int r = 1; r <= 3; ++r, ++k) {
            ASSERT_LT(k, listed.size());
            const SweepRun run = sweep_run(plan, static_cast<int>(k) + 1);
            EXPECT_EQ(run.number, static_cast<int>(k) + 1);
            EXPECT_EQ(run.instance, i) << k;
            EXPECT_EQ(run.weights, w) << k;
            EXPECT_EQ(run.configuration, c) << k;
            EXPECT_EQ(run.description.job_count, i == 0 ? 50 : 20) << k;
            EXPECT_EQ(run.description.fun_type, t == 0 ? ScalarizingType::boundary_intersection
                                                       : ScalarizingType::weighted_tchebycheff)
                << k;
            EXPECT_EQ(run.description.population_size, w == 0 ? 20 : 12) << k;
            EXPECT_EQ(run.description.replication, r) << k;
            EXPECT_EQ(run.files.front, listed[k].files.front) << k;
            const std::string algorithm =
                greedy ? "IG-makespan"
                       : (t == 0 ? "F1" : "F3") + std::string(w == 0 ? "_P20" : "_P12");
            EXPECT_EQ(run.files.front, (i == 0 ? "ta031_" : "ta001_") + algorithm +
                                           plan.configurations[c].file_part + "_R" +
                                           std::to_string(r) + ".dat")
                << k;
          }
        }
      }
    }
  }
  EXPECT_EQ(k, listed.size());
  EXPECT_EQ(run_count(plan), static_cast<int>(k));
}

// The computed start of every run equals the state a real sweep had there: the shipped plans,
// and plans with every variant, generated weights too few for a full neighbourhood, a budget
// spent by the initialization and a weights file without a vector.
TEST(SourceStarts, SweepSeedingComputesTheStateTheSweepHadAtEveryRun) {
  const ScratchDirectory scratch({"ParetoFront", "TimeLOG"});
  fs::copy(experiment / "instances", "instances");
  fs::copy(experiment / "weights", "weights");
  scratch.write("weights/2d7.dat", "\n");
  const std::string mixed =
      "[experiment]\nseeding = \"sweep\"\nresults = \"mixed\"\nfun_types = [1, 3]\n"
      "population_sizes = [12, 5]\nreplications = 2\n[algorithm]\nevaluation_budget = 900\n"
      "crossover = 0.5\nfirst_generation = 1\n[[instance]]\ntaillard = \"ta001\"\n"
      "[[instance]]\ntaillard = \"ta011\"\n";
  const std::string neighbour =
      "[experiment]\nseeding = \"sweep\"\nresults = \"neighbour\"\npopulation_sizes = [20, 7, 3]\n"
      "[algorithm]\nevaluation_budget = 10\ncrossover = \"every\"\n"
      "mutation_parent = \"neighbour\"\nreference_point = \"decay\"\n[weights]\n"
      "source = \"files\"\n[[instance]]\ntaillard = \"ta002\"\n";
  scratch.write("weights/2d20.dat", generated_weights_text(20));
  scratch.write("weights/2d3.dat", generated_weights_text(3));
  const std::pair<std::string, SweepPlan> plans[] = {
      {"KARVO.toml", read_plan_file(experiment / "plans/KARVO.toml")},
      {"KARVO_timed.toml", read_plan_file(experiment / "plans/KARVO_timed.toml")},
      {"mixed", read_plan(mixed, true)},
      {"neighbour", read_plan(neighbour, true)},
  };
  for (const auto& [name, plan] : plans) {
    fs::create_directories(plan.results());
    const std::vector<SweepRun> runs = list_sweep_runs(plan);
    const std::vector<SourceStart> computed = starts_of(plan, runs);
    expect_same_starts(computed, states_of_a_real_sweep(plan), name);
    // Any subset of the runs gets the same starts as in the whole sweep.
    const std::vector<SweepRun> last_only{runs.back()};
    expect_same_starts(starts_of(plan, last_only), {computed.back()}, name + " alone");
  }
}

std::string front_of(const SweepPlan& plan, const std::string& instance, int replication) {
  for (const SweepRun& run : list_sweep_runs(plan)) {
    if (plan.instances[run.instance].name == instance &&
        run.description.replication == replication) {
      return read_text_file(run_file(plan, run.files.front));
    }
  }
  ADD_FAILURE() << instance << " is not in the plan";
  return {};
}

// Independent seeding: a run's result depends on the plan's seed and its own key only, so runs
// added before it leave it as it was.
TEST(SourceStarts, IndependentSeedingIsUnaffectedByRunsAddedBeforeARun) {
  const ScratchDirectory scratch;
  const std::string tail =
      "replications = 2\n[algorithm]\nevaluation_budget = 3000\n[[instance]]\n"
      "taillard = \"ta002\"\n";
  const SweepPlan alone = read_plan("[experiment]\nresults = \"alone\"\n" + tail);
  const SweepPlan after =
      read_plan("[[instance]]\ntaillard = \"ta001\"\n[experiment]\nresults = \"after\"\n" + tail);
  const SweepPlan other_seed = read_plan("[experiment]\nresults = \"other\"\nseed = 2\n" + tail);
  for (const SweepPlan* plan : {&alone, &after, &other_seed}) {
    const CapturedStream trace(std::cout);
    reset_process_state();
    ASSERT_EQ(carry_out_sweep(*plan, {}), 0);
  }
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(front_of(after, "ta002", r), front_of(alone, "ta002", r));
    EXPECT_NE(front_of(other_seed, "ta002", r), front_of(alone, "ta002", r));
  }
  EXPECT_NE(front_of(alone, "ta002", 1), front_of(alone, "ta002", 2));
}

// An iterated greedy reads no type or population: its runs keep their starts when the plan's
// types change, and do not share them with the decomposition runs of the same key.
TEST(SourceStarts, IteratedGreedyStartsIgnoreTypesAndPopulations) {
  const std::string tail =
      "replications = 2\n[algorithm]\nevaluation_budget = 3000\n"
      "kind = [\"decomposition\", \"iterated-greedy\"]\n[[instance]]\ntaillard = \"ta002\"\n";
  const SweepPlan one = read_plan("[experiment]\nfun_types = [3]\n" + tail);
  const SweepPlan two = read_plan("[experiment]\nfun_types = [1, 3]\n" + tail);
  const auto greedy_starts = [](const SweepPlan& plan) {
    const std::vector<SweepRun> runs = list_sweep_runs(plan);
    const std::vector<SourceStart> starts = starts_of(plan, runs);
    std::vector<SourceStart> greedy;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      if (algorithm_of(plan, runs[k]).kind == AlgorithmKind::iterated_greedy) {
        greedy.push_back(starts[k]);
      }
    }
    return greedy;
  };
  expect_same_starts(greedy_starts(one), greedy_starts(two), "fun_types [3] and [1, 3]");
  const std::vector<SweepRun> runs = list_sweep_runs(one);
  const std::vector<SourceStart> starts = starts_of(one, runs);
  ASSERT_EQ(runs.size(), 4u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(runs[k].description.replication, runs[k + 2].description.replication);
    EXPECT_NE(starts[k].run_seed, starts[k + 2].run_seed) << "replication " << k + 1;
  }
}

}  // namespace

}  // namespace karvo
