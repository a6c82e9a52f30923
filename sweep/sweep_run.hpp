#pragma once

#include "results/run_record.hpp"
#include "sweep/sweep_plan.hpp"
#include "sweep/sweep_runs.hpp"

namespace karvo {

// Carries out one run of the plan in this process: the run itself, then its front, its
// snapshots, its time-log line and, last, its record, each under its name in the results
// folder. The tables built from the run's instance are kept in `kept` for the next run of this
// process on the same instance. Returns the record; its problems count those of the run and of
// every file it wrote.
RunRecord carry_out_sweep_run(const SweepPlan& plan, const SweepRun& run, const SourceStart& start,
                              InstanceTables& kept);

}  // namespace karvo
