#pragma once

#include <string>
#include <vector>

#include "sweep/manifest.hpp"
#include "sweep/sweep_plan.hpp"
#include "sweep/sweep_runs.hpp"

namespace karvo {

// How karvo_sweep carries out a plan.
struct SweepOptions {
  std::vector<int> runs;      // run numbers to carry out, increasing; empty for every run
  int workers = 1;            // runs carried out at once, each in a process of its own
  bool resume = false;        // only the runs without a finished record
  bool cluster_task = false;  // one task of a cluster array: shares the results folder
};

// Carries out the runs of `plan`: creates the results folder, records the effective plan there
// (refusing a folder that holds another), takes the folder's lock, runs, and assembles
// runs.csv from the run records. The standard-output trace and the problem lines of the runs
// come in sweep order whatever the number of workers. Returns the exit status: 0 when every
// run met no problem, 1 when one did, 2 when the results folder cannot be used.
int carry_out_sweep(const SweepPlan& plan, const SweepOptions& options);

// Carries out one run in this process and writes its front and record; returns its row.
ManifestRow carry_out_sweep_run(const SweepPlan& plan, const SweepRun& run,
                                const SourceStart& start);

// "3-9,12" as the increasing list of numbers it names, each within 1..total; empty after
// setting `problem` when the text is not such a list.
std::vector<int> parse_run_numbers(const std::string& text, int total, std::string& problem);

// The numbers as a short text: "1-3,7,9-10".
std::string run_number_ranges(const std::vector<int>& numbers);

// What --status prints: how many runs are done, missing and failed, and which. Also writes
// runs.csv from the records. Returns 0 when every run is done.
int report_sweep_status(const SweepPlan& plan, std::vector<int>& missing);

// The runs that have no finished record (no record, a failed one, or its front gone).
std::vector<int> unfinished_runs(const SweepPlan& plan, const std::vector<SweepRun>& runs);

}  // namespace karvo
