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

namespace {

// Without --resume, a sweep on a folder where some of the runs asked for are done would carry
// them out again, which can take hours: it is refused, saying how many are done.
std::string done_runs_problem(const SweepPlan& plan, const RunRanges& asked) {
  if (!folder_records_a_plan(plan)) return {};
  const std::int64_t done = done_run_count(plan, asked);
  if (done == 0) return {};
  const std::int64_t total = run_total(asked);
  const std::string runs = std::to_string(total) + (total == 1 ? " run" : " runs");
  if (done == total) {
    return plan.results() + ": " +
           (total == 1 ? "the run asked for is" : "all " + runs + " asked for are") +
           " done already: --resume finds nothing to do (remove the folder to carry them out "
           "again)";
  }
  return plan.results() + ": " + std::to_string(done) + " of the " + runs +
         " asked for are done already: add --resume to carry out only the other " +
         std::to_string(total - done) + " (remove the folder to carry out all " +
         std::to_string(total) + " again)";
}

}  // namespace

int carry_out_sweep(const SweepPlan& plan, const SweepOptions& options) {
  std::string problem;
  const ResultsLock lock(
      plan, options.cluster_task ? ResultsLock::Kind::shared : ResultsLock::Kind::exclusive,
      std::chrono::seconds(0), problem);
  const bool whole_plan = options.runs.empty();
  const RunRanges asked = whole_plan ? all_runs(plan) : options.runs;
  if (problem.empty()) problem = recorded_plan_problem(plan);
  if (problem.empty() && !options.resume && !options.cluster_task) {
    problem = done_runs_problem(plan, asked);
  }
  if (problem.empty()) problem = prepare_results_folder(plan);
  if (!problem.empty()) {
    std::cerr << printable(problem) << std::endl;
    return 2;
  }
  if (whole_plan && !options.cluster_task) remove_stale_temporaries(plan);
  RunRanges runs = options.resume ? unfinished_runs(plan, asked) : asked;
  const std::int64_t count = run_total(runs);
  if (count == 0 && options.resume) {
    std::cout << "nothing to do: " << run_total(asked) << " of " << run_total(asked)
              << " runs done\n";
  }
  // The runs one after another from the first are the sweep the starts describe: each goes on
  // from the state the one before left, which spares computing them.
  const bool carried_on = (options.workers <= 1 || count <= 1) &&
                          plan.stated.seeding == Seeding::sweep && runs.size() == 1 &&
                          runs.front().first == 1;
  if (carried_on) random_state = RandomState{};
  ProgressLine progress(static_cast<int>(count),
                        {run_total(asked) - count, run_total(asked), options.resume_command});
  const int problems_before = diagnostics.problem_count;
  const bool sound =
      carry_out_runs(plan, runs, carried_on, options.workers, lock.descriptor(), progress);
  progress.finish();
  if (!options.cluster_task) assemble_results(plan, options.runs);
  check_standard_output();
  return sound && diagnostics.problem_count == problems_before ? 0 : 1;
}

}  // namespace karvo
