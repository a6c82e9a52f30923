#pragma once

#include <vector>

#include "sweep/sweep_plan.hpp"
#include "sweep/sweep_runs.hpp"

namespace karvo {

// The numbers of those of `runs` that have no finished record (no record, a failed one, or its
// front gone).
std::vector<int> unfinished_runs(const SweepPlan& plan, const std::vector<SweepRun>& runs);

// What --status prints: how many runs are done, missing and failed, and which. Also writes
// runs.csv from the records. Returns 0 when every run is done, 1 otherwise.
int report_sweep_status(const SweepPlan& plan);

}  // namespace karvo
