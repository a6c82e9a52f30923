// Whole runs with the memetic options and of every kind: the budget spent to the exact count
// however a run ends (or, for the kinds that end in a Pareto local search, a Pareto local
// optimum where it ends before), every count seen by the snapshots, the archive's members true to
// their schedules, the same front from the same inputs, and the draw replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/legacy_plans.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/draw_schedule.hpp"
#include "engine/initialization.hpp"
#include "engine/iterated_greedy.hpp"
#include "engine/run.hpp"
#include "engine/run_draws.hpp"
#include "engine/snapshots.hpp"
#include "engine/weight_vectors.hpp"
#include "problem/schedule_evaluation.hpp"
#include "problem/taillard_generator.hpp"
#include "random/random_state.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/sequences.hpp"

namespace karvo {

namespace {

// The budgets in the tests below are chosen around this number. The 77 evaluations of one
// construction are 2 + 3 + ... + 12, so another job count moves the points at which a budget such
// as 30 or 90 cuts a run short.
constexpr int jobs = 12;
constexpr int machines = 5;
// This is also the number of weight lines and the divisor that turns a budget into generations, so
// the three must change together.
constexpr int population_size = 20;

// A name for the failure messages and a function that edits a preset already filled with the
// defaults.
struct Variant {
  const char* name;
  std::function<void(ExperimentPreset&)> set;
};

// Each option alone, all together, the iterated greedy on both objectives, the multi-objective
// kinds, and the memetic options with the adaptive local search effort.
const std::vector<Variant>& variants() {
  static const std::vector<Variant> all = {
      {"neh", [](ExperimentPreset& p) { p.initialization = Initialization::neh; }},
      {"local search",
       [](ExperimentPreset& p) {
         p.local_search = LocalSearch::insertion;
         p.local_search_probability = 0.3;
       }},
      {"local search of every child",
       [](ExperimentPreset& p) {
         p.local_search = LocalSearch::insertion;
         p.local_search_probability = 1.0;
       }},
      {"destruction",
       [](ExperimentPreset& p) {
         p.destruction = 3;
         p.destruction_probability = 0.5;
       }},
      {"every option",
       [](ExperimentPreset& p) {
         p.initialization = Initialization::neh;
         p.local_search = LocalSearch::insertion;
         p.local_search_probability = 0.2;
         p.destruction = 2;
         p.destruction_probability = 0.3;
       }},
      {"iterated greedy",
       [](ExperimentPreset& p) {
         p.kind = AlgorithmKind::iterated_greedy;
         p.destruction = default_iterated_greedy_destruction;
       }},
      {"iterated greedy on the tardiness",
       [](ExperimentPreset& p) {
         p.kind = AlgorithmKind::iterated_greedy;
         p.destruction = 3;
         p.objective = Objective::maximum_tardiness;
       }},
      {"epsilon-constraint greedy",
       [](ExperimentPreset& p) { p.kind = AlgorithmKind::epsilon_greedy; }},
      {"restarted Pareto greedy",
       [](ExperimentPreset& p) { p.kind = AlgorithmKind::restarted_pareto_greedy; }},
      {"two-phase search",
       [](ExperimentPreset& p) { p.kind = AlgorithmKind::two_phase_pareto_search; }},
      {"Pareto local search",
       [](ExperimentPreset& p) { p.kind = AlgorithmKind::pareto_local_search; }},
      {"neh and the adaptive local search",
       [](ExperimentPreset& p) {
         p.initialization = Initialization::neh;
         p.local_search = LocalSearch::insertion;
         p.local_search_probability = std::nullopt;
       }},
  };
  return all;
}

bool constructs(const ExperimentPreset& p) {
  return p.kind == AlgorithmKind::decomposition ? p.initialization == Initialization::neh
                                                : p.kind != AlgorithmKind::pareto_local_search;
}

// The kinds whose last phase, a Pareto local search, ends at its local optimum, which may come
// before the budget is spent.
bool may_end_early(const ExperimentPreset& p) {
  return p.kind == AlgorithmKind::two_phase_pareto_search ||
         p.kind == AlgorithmKind::pareto_local_search;
}

// The start of the Pareto local search: three schedules of the 12 jobs.
const std::vector<std::vector<std::int32_t>> start_schedules = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
    {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
    {5, 0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10}};

class MemeticRun : public ::testing::Test {
 protected:
  // Settings, random state and snapshot recorder are shared by the whole process, so they are put
  // back before each test and again after it. The fixed generator seed gives every test the same
  // instance.
  void SetUp() override {
    reset_process_state();
    instance = generate_taillard_instance(jobs, machines, 873654221);
  }
  void TearDown() override { reset_process_state(); }

  ExperimentPreset preset_of(const Variant& variant, int budget) const {
    ExperimentPreset preset = default_preset();
    preset.population_sizes = {population_size};
    preset.evaluation_budget = budget;
    variant.set(preset);
    EXPECT_EQ(find_error_in_algorithm(preset).view(), "");
    return preset;
  }

  RunInputs inputs() const {
    RunInputs files;
    files.instance = &instance;
    files.weights_file = "generated weights";
    files.weights_text = generated_weights_text(population_size);
    files.start_schedules = start_schedules;
    return files;
  }

  // The stages of carry_out_run up to the front, with snapshots at `counts`, so that the test
  // sees the archive before it is released.
  void run_stages(const ExperimentPreset& preset, const std::vector<int>& counts) {
    settings.preset = preset;
    const RunDescription run{jobs, ScalarizingType::weighted_tchebycheff, population_size, 1};
    const RunInputs files = inputs();
    start_snapshots(counts);
    const CapturedStream trace(std::cout);
    start_run(run, files, state);
    RunSummary summary;
    run_algorithm(run, files, state, summary);
  }

  // Every member of the archive has the objectives of its own schedule, and none dominates
  // another.
  void expect_true_archive() {
    for (const ArchiveNode* a = state.archive.first(); a != nullptr; a = a->next) {
      // A failed ASSERT leaves only this helper, and the calling test goes on with its next
      // budget.
      ASSERT_TRUE(is_permutation_of_jobs(a->member, jobs));
      Individual check;
      check = a->member;
      // Works the objectives out again from the copied schedule, so a member whose stored values
      // belong to another schedule is caught.
      evaluate(check, jobs, machines);
      EXPECT_EQ(check.objectives[0], a->member.objectives[0]);
      EXPECT_EQ(check.objectives[1], a->member.objectives[1]);
      for (const ArchiveNode* b = state.archive.first(); b != nullptr; b = b->next) {
        // Nodes are told apart by address, not by value. Two nodes with equal objectives weakly
        // dominate each other, so duplicates in the front fail here too.
        if (a != b) {
          EXPECT_FALSE(weakly_dominates(a->member, b->member));
        }
      }
    }
  }

  // No insertion or exchange neighbour of a member is better than the archive: each is weakly
  // dominated by some member, evaluated here from scratch.
  void expect_pareto_local_optimum() {
    for (const ArchiveNode* a = state.archive.first(); a != nullptr; a = a->next) {
      const std::vector<std::int32_t> jobs_of_member = sequence_of(a->member, jobs);
      for (int from = 0; from < jobs; ++from) {
        for (int to = 0; to < jobs; ++to) {
          for (const bool exchange : {false, true}) {
            std::vector<std::int32_t> moved = jobs_of_member;
            if (exchange) {
              std::swap(moved[from], moved[to]);
            } else {
              const std::int32_t job = moved[from];
              moved.erase(moved.begin() + from);
              moved.insert(moved.begin() + to, job);
            }
            Individual neighbour;
            set_sequence(neighbour, moved);
            evaluate(neighbour, jobs, machines);
            bool covered = false;
            for (const ArchiveNode* b = state.archive.first(); b != nullptr; b = b->next) {
              covered = covered || weakly_dominates(b->member, neighbour);
            }
            // The Pareto local search on its own tries insertions only.
            if (exchange && settings.preset.kind == AlgorithmKind::pareto_local_search) continue;
            EXPECT_TRUE(covered) << "a neighbour of a member is not dominated";
          }
        }
      }
    }
  }

  FlowshopInstance instance;
  // Lives through all the runs of one test, which is why the loops clear its archive before each
  // new run.
  RunState state;
};

TEST_F(MemeticRun, SpendsTheBudgetExactlyHoweverTheRunEnds) {
  // A construction of 12 jobs costs 77 evaluations: 30 ends in the first one, 90 in the second
  // or in the local search after it; the random initialization spends its 20 whatever the
  // budget, so its budgets start there, 27 ending in the first child's local search.
  for (const Variant& variant : variants()) {
    for (const int budget : {1, 30, 90, 20, 27, 150, 600, 3000}) {
      ExperimentPreset preset = preset_of(variant, budget);
      if (preset.kind == AlgorithmKind::decomposition && !constructs(preset) &&
          budget < population_size) {
        continue;
      }
      SCOPED_TRACE(testing::Message() << variant.name << ", budget " << budget);
      reset_process_state();
      state.archive.clear();
      std::vector<int> counts = {1, 2, budget / 2, budget - 1, budget};
      counts.erase(std::remove_if(counts.begin(), counts.end(),
                                  [budget](int c) { return c < 1 || c > budget; }),
                   counts.end());
      std::sort(counts.begin(), counts.end());
      counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
      run_stages(preset, counts);
      if (may_end_early(preset)) {
        EXPECT_LE(settings.evaluation_count, budget);
        if (settings.evaluation_count < budget) expect_pareto_local_optimum();
      } else {
        EXPECT_EQ(settings.evaluation_count, budget);
        EXPECT_EQ(snapshot_recorder.next, counts.size()) << "a count the snapshots did not see";
      }
      EXPECT_LE(settings.local_search_evaluations, settings.evaluation_count);
      if (preset.kind == AlgorithmKind::pareto_local_search && budget >= 3) {
        EXPECT_GT(state.archive.count, 0);
      }
      if (preset.local_search == LocalSearch::none && preset.kind == AlgorithmKind::decomposition) {
        EXPECT_EQ(settings.local_search_evaluations, 0);
      } else if (budget == 3000) {
        EXPECT_GT(settings.local_search_evaluations, 0);
      }
      if (budget >= 90) {
        EXPECT_GT(state.archive.count, 0);
      }
      expect_true_archive();
      start_snapshots({});
    }
  }
}

TEST_F(MemeticRun, TheSameInputsGiveTheSameFrontAndSummary) {
  for (const Variant& variant : variants()) {
    SCOPED_TRACE(variant.name);
    const ExperimentPreset preset = preset_of(variant, 2500);
    const RunDescription run{jobs, ScalarizingType::weighted_tchebycheff, population_size, 1};
    std::string fronts[2];
    std::string traces[2];
    RunSummary summaries[2];
    for (int twice = 0; twice < 2; ++twice) {
      reset_process_state();
      settings.preset = preset;
      RunInputs files = inputs();
      files.seed_sources = [] {
        random_state.seed = 4711;
        random_state.uniform_state = -4711;
        random_state.rand15_state = 99;
      };
      const CapturedStream trace(std::cout);
      summaries[twice] = carry_out_run(run, files);
      traces[twice] = trace.text();
      for (const FrontMember& member : summaries[twice].front) {
        fronts[twice] += std::to_string(member.objectives[0]) + " " +
                         std::to_string(member.objectives[1]) + "\n";
      }
    }
    EXPECT_EQ(fronts[0], fronts[1]);
    EXPECT_FALSE(fronts[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    if (!may_end_early(preset)) {
      EXPECT_EQ(summaries[0].evaluations, 2500);
    }
    EXPECT_EQ(summaries[0].local_search_evaluations, summaries[1].local_search_evaluations);
    EXPECT_EQ(summaries[0].best[0], summaries[1].best[0]);
    if (preset.kind != AlgorithmKind::decomposition) {
      ASSERT_TRUE(summaries[0].iterations.has_value());
      EXPECT_GT(*summaries[0].iterations, 0);
      EXPECT_EQ(summaries[0].iterations, summaries[1].iterations);
      EXPECT_FALSE(summaries[0].last_generation.has_value());
      EXPECT_NE(
          traces[0].find("iterations used: " + std::to_string(*summaries[0].iterations) + "\n"),
          std::string::npos)
          << traces[0];
    } else {
      EXPECT_TRUE(summaries[0].last_generation.has_value());
      EXPECT_FALSE(summaries[0].iterations.has_value());
    }
  }
}

TEST_F(MemeticRun, TheReplayOfTheDrawsMovesTheSourcesAsTheRunDoes) {
  const std::vector<Variant> replayable = {
      {"default", [](ExperimentPreset&) {}},
      variants()[0],
      variants()[3],
      {"every option with a local search probability of 0",
       [](ExperimentPreset& p) {
         p.initialization = Initialization::neh;
         p.local_search = LocalSearch::insertion;
         p.local_search_probability = 0.0;
         p.destruction = 2;
         p.destruction_probability = 0.3;
       }},
  };
  for (const Variant& variant : replayable) {
    // Budgets that end in the constructions, in a destruction's reconstruction and after it.
    for (const int budget : {20, 100, 170, 171, 173, 1000, 2345}) {
      SCOPED_TRACE(testing::Message() << variant.name << ", budget " << budget);
      const ExperimentPreset preset = preset_of(variant, budget);
      ASSERT_TRUE(run_draws_replayable(preset));
      reset_process_state();
      state.archive.clear();
      run_stages(preset, {});
      const RandomState after_run = random_state;
      random_state = RandomState{};
      EXPECT_TRUE(skip_run_draws(preset, {jobs, population_size, population_size}));
      EXPECT_EQ(random_state.rand15_state, after_run.rand15_state);
      EXPECT_EQ(random_state.uniform_state, after_run.uniform_state);
      EXPECT_EQ(random_state.uniform_state2, after_run.uniform_state2);
      EXPECT_EQ(random_state.shuffle_table, after_run.shuffle_table);
      EXPECT_EQ(random_state.seed, after_run.seed);
    }
  }
  for (const int v : {1, 2, 4, 5, 6, 11}) {
    const ExperimentPreset preset = preset_of(variants()[v], 1000);
    EXPECT_FALSE(run_draws_replayable(preset)) << variants()[v].name;
    EXPECT_FALSE(skip_run_draws(preset, {jobs, population_size, population_size}));
  }
}

}  // namespace

}  // namespace karvo
