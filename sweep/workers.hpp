#pragma once

#include <vector>

#include "sweep/progress_line.hpp"
#include "sweep/sweep_plan.hpp"
#include "sweep/sweep_runs.hpp"

namespace karvo {

// Carries out `runs`, each from its start, one after another in this process when
// `worker_count` is 1 or there is one run, otherwise each in a worker process of its own,
// `worker_count` at a time, the longest first. The standard-output trace and the problem lines
// of the runs come in sweep order whatever the number of workers. A worker closes
// `lock_descriptor`, so that the folder's lock ends with the sweep. Returns whether every run
// met no problem.
bool carry_out_runs(const SweepPlan& plan, const std::vector<SweepRun>& runs,
                    const std::vector<SourceStart>& starts, int worker_count, int lock_descriptor,
                    ProgressLine& progress);

}  // namespace karvo
