#pragma once

#include "sweep/run_numbers.hpp"
#include "sweep/sweep_plan.hpp"

namespace karvo {

// How karvo_sweep carries out a plan.
struct SweepOptions {
  RunRanges runs;             // the runs to carry out; empty for every run
  int workers = 1;            // runs carried out at once, each in a process of its own
  bool resume = false;        // only the runs without a finished record
  bool cluster_task = false;  // one task of a cluster array: shares the results folder
  // The command an interrupted sweep names to carry out the rest ("karvo_sweep plan.toml
  // --resume").
  std::string resume_command;
};

// Carries out the runs of `plan`: creates the results folder, records the plan there (refusing
// a folder that holds another, and, without --resume, a folder where some of the runs asked for
// are done already, saying how many), takes the folder's lock, runs, and assembles runs.csv from
// the run records. A --resume with nothing to do says so ("nothing to do: 60 of 60 runs done");
// an interrupt ends the sweep with one line (ProgressLine). A sweep of some of the runs looks at
// the files of its own runs only: it takes the other rows of runs.csv as they are (see
// assemble_results); one of every run also removes the leftovers of a killed sweep first. A cluster
// task does neither. Returns the exit status: 0 when every run met no problem, 1 when one did, 2
// when the results folder cannot be used.
int carry_out_sweep(const SweepPlan& plan, const SweepOptions& options);

}  // namespace karvo
