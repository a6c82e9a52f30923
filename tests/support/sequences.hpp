#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "records/individual.hpp"

namespace karvo {

// The first n sequence entries.
inline std::vector<std::int32_t> sequence_of(const Individual& individual, int n) {
  return std::vector<std::int32_t>(individual.sequence.begin(), individual.sequence.begin() + n);
}

// Whether the first n sequence entries hold each of the jobs 0 .. n - 1 once.
inline bool is_permutation_of_jobs(const Individual& individual, int n) {
  std::vector<std::int32_t> jobs = sequence_of(individual, n);
  std::sort(jobs.begin(), jobs.end());
  for (int j = 0; j < n; ++j) {
    if (jobs[j] != j) return false;
  }
  return true;
}

// Puts `jobs` at the front of the individual's sequence.
inline void set_sequence(Individual& individual, const std::vector<std::int32_t>& jobs) {
  std::copy(jobs.begin(), jobs.end(), individual.sequence.begin());
}

}  // namespace karvo
