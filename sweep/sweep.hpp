#pragma once

#include <vector>

#include "sweep/sweep_plan.hpp"

namespace karvo {

// How karvo_sweep carries out a plan.
struct SweepOptions {
  std::vector<int> runs;      // run numbers to carry out, increasing; empty for every run
  int workers = 1;            // runs carried out at once, each in a process of its own
  bool resume = false;        // only the runs without a finished record
  bool cluster_task = false;  // one task of a cluster array: shares the results folder
};

// Carries out the runs of `plan`: creates the results folder, records the plan there (refusing
// a folder that holds another), takes the folder's lock, runs, and assembles runs.csv from the
// run records. Returns the exit status: 0 when every run met no problem, 1 when one did, 2 when
// the results folder cannot be used.
int carry_out_sweep(const SweepPlan& plan, const SweepOptions& options);

}  // namespace karvo
