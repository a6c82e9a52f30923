#pragma once

#include <vector>

#include "results/run_record.hpp"
#include "sweep/run_numbers.hpp"
#include "sweep/sweep_plan.hpp"
#include "sweep/sweep_runs.hpp"

namespace karvo {

// Those of the runs of `selection` that are not done: no record, a record of a run that met a
// problem, or files that are not as the run left them (said in one line each).
RunRanges unfinished_runs(const SweepPlan& plan, const RunRanges& selection);

// How many of the runs of `selection` look done from their records and the names and sizes of
// their files, found without saying anything: what a sweep without --resume would carry out
// again.
std::int64_t done_run_count(const SweepPlan& plan, const RunRanges& selection);

// Writes runs.csv from the records of the finished runs, in run order and numbered as the plan
// numbers them now; with by-run names also each time log, one line per finished run from its
// record, so that a log never holds a run twice nor misses one. After a sweep of some runs,
// `changed`, only the rows of those are made anew from their records, the others kept as
// runs.csv holds them, when it is a table of the plan as it numbers its runs now (and the plan
// keeps no by-run time logs); otherwise every record is read. A file that cannot be written is
// reported.
void assemble_results(const SweepPlan& plan, const RunRanges& changed = {});

// What --status prints: how many runs are done, missing and failed, and which; then it
// assembles the results. With `check` of FileCheck::sizes, the quick form: each run's files are
// checked by name and size only, which it says, and nothing is written. Returns 0 when every
// run is done, 1 otherwise.
int report_sweep_status(const SweepPlan& plan, FileCheck check = FileCheck::checksums);

}  // namespace karvo
