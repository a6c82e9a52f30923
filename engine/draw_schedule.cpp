#include "engine/draw_schedule.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/settings.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/run_draws.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"

namespace karvo {

bool run_draws_replayable(const ExperimentPreset& preset) {
  // Every other kind runs local searches that spend what the values ask.
  if (preset.kind != AlgorithmKind::decomposition) return false;
  switch (preset.local_search) {
    case LocalSearch::none:
      return true;
    case LocalSearch::insertion:
      return preset.local_search_probability == 0.0;  // never with the adaptive effort
  }
  return false;
}

namespace {

// The evaluations the initialization spends: one per subproblem, or with initialization = neh
// the constructions of the end subproblems in place of theirs, within the budget.
int initialization_evaluations(const ExperimentPreset& preset, const RunShape& shape) {
  const int count = shape.subproblem_count;
  switch (preset.initialization) {
    case Initialization::random:
      return count;
    case Initialization::neh: {
      const int seeded = std::min(count, preset.objective_count >= 2 ? 2 : 1);
      long long all = count - seeded;
      for (int k = 0; k < seeded; ++k) {
        all += construction_evaluations(preset.objectives[k], shape.job_count);
      }
      return static_cast<int>(std::min<long long>(all, preset.evaluation_budget));
    }
  }
  return count;
}

// The settings of a run of `shape` under `preset`, in place of the process's own while it lives.
class ReplayedRunSettings {
 public:
  ReplayedRunSettings(const ExperimentPreset& preset, const RunShape& shape) : saved_(settings) {
    settings.preset = preset;
    settings.job_count = shape.job_count;
    settings.population_size = shape.population_size;
    settings.subproblem_count = shape.subproblem_count;
    settings.evaluation_count = 0;
    settings.local_search_evaluations = 0;
    settings.max_generations = generation_limit(preset, shape.population_size);
  }
  ~ReplayedRunSettings() { settings = std::move(saved_); }
  ReplayedRunSettings(const ReplayedRunSettings&) = delete;
  ReplayedRunSettings& operator=(const ReplayedRunSettings&) = delete;

 private:
  Settings saved_;
};

// The replay's road: every schedule is drawn into scratch of its own, whose contents nothing
// reads, and only the evaluations it would spend are counted. They are fixed for a replayable
// run (run_draws_replayable): one per child and per random start, the constructions' and the
// reconstructions' by their sizes, and none for the local search, whose probability is 0.
class CountedEvaluations {
 public:
  CountedEvaluations(const ExperimentPreset& preset, const RunShape& shape)
      : initialization_(initialization_evaluations(preset, shape)),
        reconstruction_(reconstruction_evaluations(preset.destruction, shape.job_count)) {}

  Individual& start_schedule(int) { return schedule_; }
  void evaluate_start(int) { ++settings.evaluation_count; }
  void construct_starts() { settings.evaluation_count = initialization_; }

  int neighbour(int, double) const { return 0; }
  const Individual& schedule(int) const { return schedule_; }
  Individual& child() { return child_; }
  void begin_child(int) const {}
  void copy_to_child(int) const {}
  void offer_child(int, int) { ++settings.evaluation_count; }
  void evaluate_child(int, int) { ++settings.evaluation_count; }
  void local_search(int, SearchBounds) const {}
  void update_neighbours(int) const {}
  std::vector<std::int32_t>& kept() { return kept_; }
  std::vector<std::int32_t>& removed() { return removed_; }

  // A reconstruction that does not fit in the budget left ends the run, as in the run itself
  // (complete or not, no draw follows it).
  bool reconstruct(int) {
    const int left = settings.preset.evaluation_budget - settings.evaluation_count;
    if (reconstruction_ > left) {
      settings.evaluation_count = settings.preset.evaluation_budget;
      return false;
    }
    settings.evaluation_count += static_cast<int>(reconstruction_);
    return true;
  }

 private:
  int initialization_;
  long long reconstruction_;
  Individual schedule_;
  Individual child_;
  std::vector<std::int32_t> kept_;
  std::vector<std::int32_t> removed_;
};

static_assert(StartRoad<CountedEvaluations>);
static_assert(ChildRoad<CountedEvaluations>);

}  // namespace

bool skip_run_draws(const ExperimentPreset& preset, const RunShape& shape) {
  advance_seed();
  if (!run_draws_replayable(preset)) return false;
  // Without a subproblem the passes draw nothing.
  if (shape.subproblem_count == 0) return true;
  const ReplayedRunSettings run(preset, shape);
  CountedEvaluations road(preset, shape);
  draw_start_schedules(road);
  generations_over(road);
  return true;
}

RandomState state_after_run(const RandomState& start, const ExperimentPreset& preset,
                            const RunShape& shape) {
  const RandomStateScope scope(start);
  skip_run_draws(preset, shape);
  return random_state;
}

}  // namespace karvo
