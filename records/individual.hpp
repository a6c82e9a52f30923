#pragma once

#include <array>
#include <cstdint>

#include "core/experiment_preset.hpp"
#include "core/settings.hpp"

namespace karvo {

using Objectives = std::array<std::int32_t, max_objective_count>;

// One candidate schedule: a job permutation and its objective vector (entry 0 the makespan,
// entry 1 the maximum tardiness, all minimised). Only the first job_count sequence entries and
// the first objective_count objectives carry meaning; the rest is never read.
struct Individual {
  std::array<std::int32_t, max_job_count> sequence{};
  Objectives objectives{};

  Individual() = default;
  // A copy takes only the entries that carry meaning. There is no copy constructor, so that no
  // schedule is ever copied in full by accident.
  Individual(const Individual&) = delete;
  Individual& operator=(const Individual& source);

  // Sets the first job_count sequence entries and the first objective_count objectives to 0.
  void clear();
};

// Copies the first job_count sequence entries of `source` into `destination`; the
// destination's objectives keep their values.
void copy_sequence(const Individual& source, Individual& destination);

// True when `a` is at least as good as `b` in each of the first m objectives (equal vectors
// included). Defined here so that the archive's scan inlines it, with m a constant there for
// the usual count.
inline bool weakly_dominates(const Individual& a, const Individual& b, int m) {
  for (int k = 0; k < m; ++k) {
    if (a.objectives[k] > b.objectives[k]) return false;
  }
  return true;
}

// The same for every objective.
inline bool weakly_dominates(const Individual& a, const Individual& b) {
  return weakly_dominates(a, b, settings.preset.objective_count);
}

}  // namespace karvo
