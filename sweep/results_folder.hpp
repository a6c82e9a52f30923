#pragma once

#include <chrono>
#include <string>

#include "sweep/sweep_plan.hpp"

namespace karvo {

// Holds the lock of a results folder while it lives: exclusive for a sweep on this machine,
// shared for the tasks of one cluster array, which write disjoint files, and for --status. The
// folder itself is created first when missing; nothing else is written before the lock is held.
// Refused, with nothing written: the root or the home folder, and a folder that records no plan
// yet but holds a file or folder the sweep does not write there (a source tree, documents; named
// in the problem), but for the folders of the two programs' working directory with legacy fronts.
class ResultsLock {
 public:
  enum class Kind { exclusive, shared };

  // Takes the lock, waiting at most `patience` for a sweep that holds it (zero: not at all);
  // `problem` says why it could not.
  ResultsLock(const SweepPlan& plan, Kind kind, std::chrono::seconds patience,
              std::string& problem);
  ~ResultsLock();
  ResultsLock(const ResultsLock&) = delete;
  ResultsLock& operator=(const ResultsLock&) = delete;

  // The open lock file; a worker process closes its copy, so that the lock ends with the sweep.
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

// Whether the results folder records a plan: it holds plan.toml and plan.hash, as a sweep leaves
// them.
bool folder_records_a_plan(const SweepPlan& plan);

// Why the plan the results folder records is not `plan`, or an empty text when it is, or when
// the folder records none. A plan that only adds runs (more replications, instances, types,
// population sizes, swept values) is the same study under independent seeding; under sweep
// seeding it is refused, since every run's start depends on the runs before it.
std::string recorded_plan_problem(const SweepPlan& plan);

// With the folder's lock held: checks the recorded plan (recorded_plan_problem), records the
// plan (plan.toml, and its hash in plan.hash; a folder of the earlier format gets its plan in the
// current form) and creates the folders the runs write into. Returns an empty string when the
// folder can be used.
std::string prepare_results_folder(const SweepPlan& plan);

// Removes the temporary files that a sweep killed while writing left beside its results: the
// sweep's own, "<file>.karvo-<pid>.XXXXXX", and no other file (a user's "thesis.tex.tmp.ab12cd"
// stays). Only a sweep that holds the folder alone calls it: the tasks of a cluster array may be
// writing theirs.
void remove_stale_temporaries(const SweepPlan& plan);

}  // namespace karvo
