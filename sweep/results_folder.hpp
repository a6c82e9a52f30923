#pragma once

#include <string>

#include "sweep/sweep_plan.hpp"

namespace karvo {

// Creates the results folder of `plan` and the folders below it that its runs write into, and
// records the effective plan there (plan.toml, and its hash in plan.hash). A folder that already
// records another plan is refused: the text returned says which keys changed. Returns an empty
// string when the folder can be used.
std::string prepare_results_folder(const SweepPlan& plan);

// The differences between two effective plans, "experiment.fun_types: [3] -> [1, 2, 3]; ...",
// or an empty text when they are the same.
std::string describe_plan_change(const std::string& recorded, const std::string& effective);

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

}  // namespace karvo
