#include "sweep/sweep_status.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "results/run_record.hpp"
#include "results/time_log.hpp"
#include "sweep/run_numbers.hpp"

namespace karvo {

namespace {

enum class Standing { done, missing, failed };

// The state of `run` in its results folder, and its record when it is done. A record that is
// there but not whole, or whose files are not as the run left them, is said in one line: the
// run counts as missing again.
Standing state_of(const SweepPlan& plan, const SweepRun& run, RunRecord* done) {
  RecordLookup found = read_run_record(plan.results(), run.files.front, run.number);
  if (!found.problem.empty()) {
    std::cerr << printable(found.problem) << '\n';
    return Standing::missing;
  }
  if (!found.record) return Standing::missing;
  if (found.record->problems > 0) return Standing::failed;
  const std::string problem = check_run_files(plan.results(), *found.record);
  if (!problem.empty()) {
    std::cerr << printable(problem) << "; run " << run.number << " counts as missing\n";
    return Standing::missing;
  }
  if (done != nullptr) *done = std::move(*found.record);
  return Standing::done;
}

// Goes over the runs of the plan once: the state of each, and, when `rows` is open, runs.csv
// written into it row by row, so that a plan of many runs takes little memory; the time logs
// from the records of those done.
struct Assembly {
  std::vector<int> done;
  std::vector<int> missing;
  std::vector<int> failed;
  std::map<std::string, std::string> time_logs;  // by file, relative to the results folder
  bool rows_written = true;
};

Assembly assemble(const SweepPlan& plan, std::FILE* rows) {
  Assembly assembly;
  const bool logs = plan.algorithm().time_log && plan.stated.fronts == FrontNaming::by_run;
  const auto write = [&](const std::string& text) {
    if (rows != nullptr && std::fwrite(text.data(), 1, text.size(), rows) != text.size()) {
      assembly.rows_written = false;
    }
  };
  write(run_table_header());
  for_each_sweep_run(plan, [&](const SweepRun& run) {
    RunRecord record;
    switch (state_of(plan, run, &record)) {
      case Standing::done:
        assembly.done.push_back(run.number);
        record.run = run.number;
        write(run_table_row(record));
        if (logs) assembly.time_logs[run.files.time_log] += time_log_line(record.wall_seconds);
        return;
      case Standing::missing:
        assembly.missing.push_back(run.number);
        if (logs) assembly.time_logs.try_emplace(run.files.time_log);
        return;
      case Standing::failed:
        assembly.failed.push_back(run.number);
        if (logs) assembly.time_logs.try_emplace(run.files.time_log);
        return;
    }
  });
  return assembly;
}

// Assembles runs.csv through a temporary file and a rename, and writes the time logs.
Assembly assemble_and_write(const SweepPlan& plan) {
  const std::string table = runs_table_path(plan.results());
  std::string temporary;
  std::string problem = create_temporary_beside(table, temporary, Replacing::the_name);
  std::FILE* rows = problem.empty() ? std::fopen(temporary.c_str(), "w") : nullptr;
  Assembly assembly = assemble(plan, rows);
  if (rows != nullptr) {
    const bool closed = std::fclose(rows) == 0;
    problem = assembly.rows_written && closed
                  ? commit_temporary(temporary, table, Replacing::the_name)
                  : "cannot write: " + std::string(std::strerror(errno));
  } else if (problem.empty()) {
    problem = "cannot write: " + std::string(std::strerror(errno));
  }
  if (!problem.empty()) {
    if (!temporary.empty()) std::remove(temporary.c_str());
    report_problem(table, problem);
  }
  for (const auto& [file, lines] : assembly.time_logs) {
    write_file_or_report(run_file(plan, file), lines, Replacing::the_name);
  }
  return assembly;
}

}  // namespace

std::vector<int> unfinished_runs(const SweepPlan& plan, const std::vector<SweepRun>& runs) {
  std::vector<int> numbers;
  for (const SweepRun& run : runs) {
    if (state_of(plan, run, nullptr) != Standing::done) numbers.push_back(run.number);
  }
  return numbers;
}

void assemble_results(const SweepPlan& plan) {
  assemble_and_write(plan);
}

int report_sweep_status(const SweepPlan& plan) {
  const Assembly assembly = std::filesystem::is_directory(plan.results()) ? assemble_and_write(plan)
                                                                          : assemble(plan, nullptr);
  const std::size_t runs = assembly.done.size() + assembly.missing.size() + assembly.failed.size();
  std::cout << printable(plan.results()) << ": " << runs << " runs, " << assembly.done.size()
            << " done, " << assembly.missing.size() << " missing, " << assembly.failed.size()
            << " failed\n";
  if (!assembly.missing.empty())
    std::cout << "missing: " << run_number_ranges(assembly.missing) << '\n';
  if (!assembly.failed.empty())
    std::cout << "failed: " << run_number_ranges(assembly.failed) << '\n';
  return assembly.missing.empty() && assembly.failed.empty() ? 0 : 1;
}

}  // namespace karvo
