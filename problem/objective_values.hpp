#pragma once

#include <cstdint>
#include <string>

#include "core/experiment_preset.hpp"
#include "problem/flowshop_instance.hpp"

// The objectives of a schedule from the completion times C_j of its jobs on the last machine,
// with the published due dates d_j and weights w_j: the makespan is the last job's C, the total
// flowtime the sum of the C_j, and with T_j = max(0, C_j - d_j) the maximum tardiness the
// largest T_j, the total tardiness their sum and the total weighted tardiness the sum of the
// w_j T_j. Every objective is a fold over the jobs in order from 0, which a sequence cut into a
// prefix and the rest continues.

namespace karvo {

// Objective values are 32-bit integers. The plan check refuses an instance on which an
// objective of the plan could exceed this bound (objective_bound), so that the differences of
// two values and of a value and the reference point, which the scalarizing functions form in
// 32 bits, never overflow either.
inline constexpr std::int64_t largest_objective_value = (std::int64_t{1} << 30) - 1;

// The objective over the jobs sequence[0 .. count - 1], which finish at finish[0 .. count - 1]
// on the last machine, continued from `before`, its value over the jobs before them (0 for
// none). In 64 bits; for the makespan, the last finish time (`before` when count is 0).
std::int64_t continued_objective(Objective objective, std::int64_t before,
                                 const std::int32_t* sequence, const std::int32_t* finish,
                                 int count);

// The same from nothing before, as a 32-bit objective value (the bound above keeps every value
// of an accepted instance within it; a larger one saturates).
std::int32_t objective_value(Objective objective, const std::int32_t* sequence,
                             const std::int32_t* finish, int count);

// A 64-bit value as an objective value, saturated to 32 bits.
std::int32_t as_objective_value(std::int64_t value);

// The largest magnitude the objective can take on any sequence of the instance's jobs, complete
// or partial. With U the longest a path through the schedule can be, the smaller of the sum of
// all |p| and sum_j max_k |p_jk| + (m - 1) max |p| (every completion time lies within U):
// U for the makespan, n U for the total flowtime, U + max |d| for the maximum tardiness, the sum
// of U + |d_j| for the total tardiness and of |w_j| (U + |d_j|) for the total weighted
// tardiness.
std::int64_t objective_bound(const FlowshopInstance& instance, Objective objective);

// Why the instance cannot be run with the pair: an objective whose bound exceeds
// largest_objective_value ("the total flowtime could reach 2475000000 on this instance, beyond
// the 1073741823 of a 32-bit objective value"); empty when it can.
std::string objective_overflow_problem(const FlowshopInstance& instance, const ObjectivePair& pair);

}  // namespace karvo
