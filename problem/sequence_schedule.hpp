#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/variants.hpp"
#include "problem/flowshop_instance.hpp"

namespace karvo {

// The timetable of one permutation on an instance, worked out by the plain recurrence
// C(i, k) = max(C(i - 1, k), C(i, k - 1)) + p(job i, k), in 64 bits so that no sum overflows.
// It serves to check and draw schedules written by a run, independently of the evaluation
// kernels the runs use.
struct SequenceSchedule {
  // completion[i * machine_count + k]: when the i-th job of the sequence leaves machine k.
  std::vector<std::int64_t> completion;
  std::int64_t makespan = 0;
  std::int64_t max_tardiness = 0;  // the largest lateness on the last machine, or 0
  std::int64_t total_flowtime = 0;
  std::int64_t total_tardiness = 0;
  std::int64_t total_weighted_tardiness = 0;  // with the instance's weights, 1 where it has none
};

// The value of `objective` in the timetable.
std::int64_t objective_of(const SequenceSchedule& schedule, Objective objective);

// Whether `jobs` (numbered from 0) is a permutation of the instance's jobs: the empty text, or
// what is wrong ("job 21 is not one of the instance's 20", "job 4 appears twice", "19 jobs, the
// instance has 20").
std::string check_permutation(const FlowshopInstance& instance, std::span<const std::int32_t> jobs);

// The timetable of `jobs`, which check_permutation accepts.
SequenceSchedule schedule_sequence(const FlowshopInstance& instance,
                                   std::span<const std::int32_t> jobs);

}  // namespace karvo
