#pragma once

#include "sweep/progress_line.hpp"
#include "sweep/run_numbers.hpp"
#include "sweep/sweep_plan.hpp"

namespace karvo {

// Carries out the runs of `selection`, one after another in this process when `worker_count` is
// 1 or there is one run, otherwise in `worker_count` worker processes, each of which carries out
// one run after another as it is given them. Each run starts from its start (SourceStarts), or,
// in this process and when `carried_on`, goes on from where the run before left the random
// sources. The workers are given the longest of the next runs first, among a window of runs that
// grows with the number of workers, so that the last ones to end are short; the standard-output
// trace and the problem lines of the runs come in sweep order whatever the number of workers. A
// worker closes `lock_descriptor`, so that the folder's lock ends with the sweep. Returns whether
// every run met no problem.
bool carry_out_runs(const SweepPlan& plan, const RunRanges& selection, bool carried_on,
                    int worker_count, int lock_descriptor, ProgressLine& progress);

}  // namespace karvo
