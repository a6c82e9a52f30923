#pragma once

#include <algorithm>

#include "archive/nondominated_archive.hpp"
#include "core/settings.hpp"
#include "records/individual.hpp"

namespace karvo {

// What an evaluation outside the generation step's own children is spent on, for the count of
// the local search's evaluations.
enum class EvaluationPurpose {
  construction,  // NEH and the other greedy constructions, and the reconstruction of a schedule
  local_search,  // the insertion local search
};

// Whether the run's evaluation budget is spent.
inline bool run_budget_spent() {
  return settings.evaluation_count >= settings.preset.evaluation_budget;
}

// Whether the evaluations the current phase may spend are spent: the run's budget, or the
// phase's end (settings.phase_end) when that comes first.
inline bool budget_spent() {
  return run_budget_spent() || settings.evaluation_count >= settings.phase_end;
}

// The evaluations left to the run.
inline int evaluations_left() {
  return settings.preset.evaluation_budget - settings.evaluation_count;
}

// Ends the current phase `evaluations` from now (within the run's budget): every stage called
// until the next phase stops there.
inline void begin_phase(long long evaluations) {
  const long long end = static_cast<long long>(settings.evaluation_count) + evaluations;
  settings.phase_end =
      static_cast<int>(std::min<long long>(end, settings.preset.evaluation_budget));
}

// The road of an evaluated schedule that is not a child of the generation step: the reference
// point, then the archive, then one evaluation counted and the snapshots told.
void offer_evaluated(const Individual& schedule, NondominatedArchive& archive,
                     EvaluationPurpose purpose);

// An evaluated sequence of only some of the jobs (a step of a construction before its last):
// counted like any evaluation and told to the snapshots, but not a schedule of the instance, so
// offered to neither the reference point nor the archive.
void count_partial_evaluation(const NondominatedArchive& archive, EvaluationPurpose purpose);

}  // namespace karvo
