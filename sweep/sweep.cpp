#include "sweep/sweep.hpp"

#include <iostream>

#include "core/diagnostics.hpp"
#include "core/process_output.hpp"
#include "random/random_state.hpp"
#include "sweep/progress_line.hpp"
#include "sweep/results_folder.hpp"
#include "sweep/sweep_status.hpp"
#include "sweep/workers.hpp"

namespace karvo {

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
  const bool whole_plan = options.runs.empty();
  if (whole_plan && !options.cluster_task) remove_stale_temporaries(plan);
  RunRanges runs = whole_plan ? all_runs(plan) : options.runs;
  if (options.resume) runs = unfinished_runs(plan, runs);
  const std::int64_t count = run_total(runs);
  // The runs one after another from the first are the sweep the starts describe: each goes on
  // from the state the one before left, which spares computing them.
  const bool carried_on = (options.workers <= 1 || count <= 1) &&
                          plan.stated.seeding == Seeding::sweep && runs.size() == 1 &&
                          runs.front().first == 1;
  if (carried_on) random_state = RandomState{};
  ProgressLine progress(static_cast<int>(count), plan.algorithm().evaluation_budget);
  const int problems_before = diagnostics.problem_count;
  const bool sound =
      carry_out_runs(plan, runs, carried_on, options.workers, lock.descriptor(), progress);
  progress.finish();
  if (!options.cluster_task) assemble_results(plan, options.runs);
  check_standard_output();
  return sound && diagnostics.problem_count == problems_before ? 0 : 1;
}

}  // namespace karvo
