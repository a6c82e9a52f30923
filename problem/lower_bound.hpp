#pragma once

#include <cstdint>

#include "problem/flowshop_instance.hpp"

namespace karvo {

// Taillard's lower bound on the makespan of any permutation of the instance (at least one job):
// the larger of
//   - the largest total of one job over all machines, and
//   - over the machines k, the smallest time any job needs before machine k, plus machine k's
//     total, plus the smallest time any job needs after machine k.
std::int64_t makespan_lower_bound(const FlowshopInstance& instance);

}  // namespace karvo
