#include "sweep/sweep.hpp"

#include <algorithm>
#include <iostream>

#include "core/diagnostics.hpp"
#include "core/process_output.hpp"
#include "random/random_state.hpp"
#include "results/run_record.hpp"
#include "sweep/progress_line.hpp"
#include "sweep/results_folder.hpp"
#include "sweep/sweep_status.hpp"
#include "sweep/workers.hpp"

namespace karvo {

namespace {

std::vector<SweepRun> selected_runs(const std::vector<SweepRun>& all,
                                    const std::vector<int>& numbers) {
  if (numbers.empty()) return all;
  std::vector<SweepRun> runs;
  for (const int number : numbers) runs.push_back(all[number - 1]);
  return runs;
}

// Whether `runs` are the runs 1, 2, ... of the plan, in order.
bool runs_from_the_first(const std::vector<SweepRun>& runs) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].number != static_cast<int>(i) + 1) return false;
  }
  return true;
}

}  // namespace

int carry_out_sweep(const SweepPlan& plan, const SweepOptions& options) {
  std::string problem;
  const ResultsLock lock(
      plan, options.cluster_task ? ResultsLock::Kind::shared : ResultsLock::Kind::exclusive,
      std::chrono::seconds(0), problem);
  if (problem.empty()) problem = prepare_results_folder(plan);
  if (!problem.empty()) {
    std::cerr << printable(problem) << std::endl;
    return 2;
  }
  if (!options.cluster_task) remove_stale_temporaries(plan);
  std::vector<SweepRun> runs = selected_runs(list_sweep_runs(plan), options.runs);
  if (options.resume) {
    const std::vector<int> missing = unfinished_runs(plan, runs);
    std::erase_if(runs, [&](const SweepRun& run) {
      return !std::binary_search(missing.begin(), missing.end(), run.number);
    });
  }
  const bool in_process = options.workers <= 1 || runs.size() <= 1;
  std::vector<SourceStart> starts;
  if (in_process && plan.stated.seeding == Seeding::sweep && runs_from_the_first(runs)) {
    // The runs one after another from the first are the sweep the starts describe: each goes on
    // from the state the one before left, which spares computing them.
    random_state = RandomState{};
    starts.assign(runs.size(), SourceStart{.carried_on = true});
  } else {
    starts = source_starts(plan, runs);
  }
  ProgressLine progress(static_cast<int>(runs.size()), plan.algorithm().evaluation_budget);
  const int problems_before = diagnostics.problem_count;
  const bool sound =
      carry_out_runs(plan, runs, starts, options.workers, lock.descriptor(), progress);
  progress.finish();
  if (!options.cluster_task) assemble_results(plan);
  check_standard_output();
  return sound && diagnostics.problem_count == problems_before ? 0 : 1;
}

}  // namespace karvo
