#pragma once

#include <string>

#include "sweep/sweep_plan.hpp"

namespace karvo {

// Creates the results folder of `plan` and the folders below it that its runs write into, and
// records the plan there (plan.toml, and its hash in plan.hash). A folder that already records
// another plan is refused: the text returned says which keys changed. A folder recorded by an
// earlier karvo_sweep, whose plan names only the instances' names and data, is used when those
// and every other recorded key agree, and its plan is recorded anew. Returns an empty string
// when the folder can be used.
std::string prepare_results_folder(const SweepPlan& plan);

// Holds the lock of a results folder while it lives: exclusive for a sweep on this machine,
// shared for the tasks of one cluster array, which write disjoint files.
class ResultsLock {
 public:
  // Takes the lock without waiting; `problem` says why when it cannot.
  ResultsLock(const std::string& results, bool shared, std::string& problem);
  ~ResultsLock();
  ResultsLock(const ResultsLock&) = delete;
  ResultsLock& operator=(const ResultsLock&) = delete;

  // The open lock file; a worker process closes its copy, so that the lock ends with the sweep.
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

// Removes the temporary files that a sweep killed while writing left beside its results: the
// sweep's own, "<file>.karvo-<pid>.XXXXXX", and no other file (a user's "thesis.tex.tmp.ab12cd"
// stays). Only a sweep that holds the folder alone calls it: the tasks of a cluster array may be
// writing theirs.
void remove_stale_temporaries(const SweepPlan& plan);

}  // namespace karvo
