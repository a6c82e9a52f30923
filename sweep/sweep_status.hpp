#pragma once

#include <vector>

#include "sweep/sweep_plan.hpp"
#include "sweep/sweep_runs.hpp"

namespace karvo {

// The numbers of those of `runs` that are not done: no record, a record of a run that met a
// problem, or files that are not as the run left them (said in one line each).
std::vector<int> unfinished_runs(const SweepPlan& plan, const std::vector<SweepRun>& runs);

// Writes runs.csv from the records of the finished runs, in run order and numbered as the plan
// numbers them now; with by-run names also each time log, one line per finished run from its
// record, so that a log never holds a run twice nor misses one. A file that cannot be written is
// reported.
void assemble_results(const SweepPlan& plan);

// What --status prints: how many runs are done, missing and failed, and which; then it
// assembles the results. Returns 0 when every run is done, 1 otherwise.
int report_sweep_status(const SweepPlan& plan);

}  // namespace karvo
