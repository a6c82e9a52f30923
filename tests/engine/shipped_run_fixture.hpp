#pragma once

// A fixture that prepares a run the way the driver does, in a temporary working directory that
// holds the shipped instances and a copy of the shipped weights folder.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/legacy_plans.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/initialization.hpp"
#include "engine/reference_point.hpp"
#include "engine/run.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"
#include "records/population.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/sequences.hpp"

#ifndef KARVO_SOURCE_DIR
#error "KARVO_SOURCE_DIR must name the source tree"
#endif

namespace karvo {

namespace engine_test {

using Point = std::array<int, 2>;

inline std::vector<Point> archive_points(const NondominatedArchive& archive) {
  std::vector<Point> points;
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    points.push_back({node->member.objectives[0], node->member.objectives[1]});
  }
  return points;
}

inline Point reference() {
  return {reference_point.components[0], reference_point.components[1]};
}

// The uniform source's part of the random state.
inline bool same_uniform_state(const RandomState& a, const RandomState& b) {
  return a.uniform_state == b.uniform_state && a.uniform_state2 == b.uniform_state2 &&
         a.shuffle_table == b.shuffle_table && a.shuffle_output == b.shuffle_output;
}

class ShippedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    const std::filesystem::path source = std::filesystem::path(KARVO_SOURCE_DIR) / "experiment";
    std::filesystem::create_directory_symlink(source / "instances", dir.path() / "instances");
    if (with_weights()) {
      std::filesystem::copy(source / "weights", dir.path() / "weights");
    }
  }

  // Whether the working directory gets the shipped weights folder.
  virtual bool with_weights() const { return true; }

  // What the driver does for the first run of a fresh process up to its first generation:
  // settings from the preset, one seed step, the instance loaded and published, the counter,
  // completion times and reference point reset, then the initialization.
  void start_run(const ExperimentPreset& preset, int job_count, int population_size) {
    settings.preset = preset;
    const RunDescription run{job_count, preset.fun_types[0], population_size, 1};
    const int problems_before = diagnostics.problem_count;
    {
      const CapturedStream header(std::cout);
      karvo::start_run(run, legacy_run_inputs(run, preset.objective_count), state);
    }
    ASSERT_EQ(diagnostics.problem_count, problems_before) << "the instance did not load";
    initialize_population(population, archive);
  }

  // Every live subproblem holds a permutation whose objectives are those of its sequence.
  void expect_sound_population() {
    for (int i = 0; i < settings.subproblem_count; ++i) {
      const Individual& current = population[i].current;
      ASSERT_TRUE(is_permutation_of_jobs(current, settings.job_count)) << "subproblem " << i;
      Individual check;
      check = current;
      evaluate(check, settings.job_count, legacy_machine_count);
      ASSERT_EQ(check.objectives[0], current.objectives[0]) << "subproblem " << i;
      ASSERT_EQ(check.objectives[1], current.objectives[1]) << "subproblem " << i;
      ASSERT_GT(current.objectives[0], 0) << "subproblem " << i;
    }
  }

  ScratchDirectory dir;
  RunState state;
  FlowshopInstance& instance = state.loaded;
  Population& population = state.population;
  NondominatedArchive& archive = state.archive;
};

// The same run in a working directory without a weights folder.
class ShippedRunWithoutWeights : public ShippedRun {
 protected:
  bool with_weights() const override { return false; }
};

}  // namespace engine_test

}  // namespace karvo
