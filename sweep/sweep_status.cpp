#include "sweep/sweep_status.hpp"

#include <filesystem>
#include <iostream>
#include <map>

#include "core/diagnostics.hpp"
#include "results/run_record.hpp"
#include "sweep/run_numbers.hpp"

namespace karvo {

namespace {

// Whether the run has a record without problems whose files are as the run left them. A record
// whose files are missing or damaged is said in one line: the run counts as missing again.
bool is_finished(const SweepPlan& plan, const SweepRun& run,
                 const std::map<int, RunRecord>& records) {
  const auto found = records.find(run.number);
  if (found == records.end() || found->second.problems > 0) return false;
  const std::string problem = check_run_files(plan.results(), found->second);
  if (problem.empty()) return true;
  std::cerr << printable(problem) << "; run " << run.number << " counts as missing\n";
  return false;
}

}  // namespace

std::vector<int> unfinished_runs(const SweepPlan& plan, const std::vector<SweepRun>& runs) {
  const std::map<int, RunRecord> records = read_run_records(plan.results());
  std::vector<int> numbers;
  for (const SweepRun& run : runs) {
    if (!is_finished(plan, run, records)) numbers.push_back(run.number);
  }
  return numbers;
}

int report_sweep_status(const SweepPlan& plan) {
  const std::vector<SweepRun> runs = list_sweep_runs(plan);
  const std::map<int, RunRecord> records = read_run_records(plan.results());
  std::vector<int> done;
  std::vector<int> missing;
  std::vector<int> failed;
  for (const SweepRun& run : runs) {
    const auto found = records.find(run.number);
    if (is_finished(plan, run, records)) {
      done.push_back(run.number);
    } else if (found != records.end() && found->second.problems > 0) {
      failed.push_back(run.number);
    } else {
      missing.push_back(run.number);
    }
  }
  std::cout << plan.results() << ": " << runs.size() << " runs, " << done.size() << " done, "
            << missing.size() << " missing, " << failed.size() << " failed\n";
  if (!missing.empty()) std::cout << "missing: " << run_number_ranges(missing) << '\n';
  if (!failed.empty()) std::cout << "failed: " << run_number_ranges(failed) << '\n';
  if (std::filesystem::is_directory(plan.results())) write_run_table(plan.results(), records);
  return missing.empty() && failed.empty() ? 0 : 1;
}

}  // namespace karvo
