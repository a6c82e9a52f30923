#pragma once

#include <cstdint>
#include <span>

#include "problem/flowshop_instance.hpp"

namespace karvo {

struct SequenceObjectives {
  std::int64_t makespan = 0;
  std::int64_t tardiness = 0;  // the maximum tardiness, 0 when no job is late

  friend bool operator==(const SequenceObjectives&, const SequenceObjectives&) = default;
};

// The objectives of processing `jobs` (numbered from 0, each once) in that order on `instance`,
// by the plain job-by-job recurrence and no process-wide state: what a schedule of a results
// file is checked against.
SequenceObjectives sequence_objectives(const FlowshopInstance& instance,
                                       std::span<const std::int32_t> jobs);

// Whether `jobs` (numbered from 1, as schedules files number them) is a permutation of the
// instance's jobs.
bool is_schedule_of(const FlowshopInstance& instance, std::span<const std::int32_t> jobs);

}  // namespace karvo
