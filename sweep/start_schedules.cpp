/*
 * Collects the starting schedules of one instance from the front files in a folder, together with
 * a checksum of what was read. Files are chosen by name, sorted, hashed, parsed and checked line
 * by line, then renumbered from 0. Problems are gathered rather than thrown, so one call can
 * report several bad files; a caller must look at them before using the result.
 */
#include "sweep/start_schedules.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/input_file.hpp"
#include "core/text_hash.hpp"
#include "results/schedule_file.hpp"

namespace karvo {

namespace {

// A folder's schedules files are fronts of one run each; this bounds a wrong path's harm.
constexpr std::int64_t max_schedules_bytes = std::int64_t{64} << 20;

bool is_schedules_of(const std::string& file_name, const std::string& instance) {
  const std::string extension = ".schedules";
  if (file_name.size() <= extension.size() ||
      file_name.compare(file_name.size() - extension.size(), extension.size(), extension) != 0) {
    return false;
  }
  const std::string stem = file_name.substr(0, file_name.size() - extension.size());
  return stem == instance || stem.starts_with(instance + "_");
}

// Why the jobs of `schedule` are not a permutation of the n jobs of `instance`, or an empty text.
std::string permutation_problem(const Schedule& schedule, int n, const std::string& instance) {
  if (static_cast<int>(schedule.jobs.size()) != n) {
    return "holds " + std::to_string(schedule.jobs.size()) + " jobs where " + instance + " has " +
           std::to_string(n);
  }
  std::vector<bool> seen(n, false);
  for (const std::int32_t job : schedule.jobs) {
    // The range test comes first because it guards the index into seen. With exactly n jobs, all
    // in range and none repeated, no job can be missing.
    if (job < 1 || job > n || seen[job - 1]) {
      return "job " + std::to_string(job) + " lies outside 1 to " + std::to_string(n) +
             " or comes twice, for " + instance;
    }
    seen[job - 1] = true;
  }
  return {};
}

}  // namespace

StartSchedules read_start_schedules(const std::string& folder, const std::string& instance, int n,
                                    PlanPlace place, PlanProblems& problems) {
  StartSchedules start;
  std::vector<std::vector<std::int32_t>>& starts = start.schedules;
  TextHash files_read;
  std::error_code error;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (is_schedules_of(name, instance)) files.push_back(name);
  }
  // A folder that cannot be opened gives an empty iteration, so the error is looked at after the
  // loop.
  if (error) {
    problems.in_file(place, folder, "cannot list the folder: " + error.message());
    return start;
  }
  // Directory order is unspecified; without sorting, the same files could give another order of
  // schedules and another checksum.
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) {
    const std::string path = folder + "/" + name;
    std::string text;
    if (const std::string problem = read_whole_file(path, max_schedules_bytes, text);
        !problem.empty()) {
      problems.in_file(place, path, problem);
      continue;
    }
    // The name and the length first, so that no two sets of files give the same bytes.
    files_read.add(name + '\n' + std::to_string(text.size()) + '\n');
    // Hashed before parsing, so the checksum also covers a file that is then refused.
    files_read.add(text);
    std::vector<Schedule> schedules;
    if (const std::string problem = parse_schedules(text, schedules); !problem.empty()) {
      problems.in_file(place, path, problem);
      continue;
    }
    for (std::size_t line = 0; line < schedules.size(); ++line) {
      if (const std::string problem = permutation_problem(schedules[line], n, instance);
          !problem.empty()) {
        problems.in_file(place, path, "line " + std::to_string(line + 1) + ": " + problem);
        // One bad line ends the file, which gives at most one such problem per file. Schedules
        // from its earlier lines stay in the result.
        break;
      }
      std::vector<std::int32_t> jobs = schedules[line].jobs;
      // The file's 3 1 2 becomes 2 0 1.
      for (std::int32_t& job : jobs) --job;
      starts.push_back(std::move(jobs));
    }
  }
  if (starts.empty() && files.empty()) {
    problems.in_file(place, folder,
                     "holds no " + instance + ".schedules nor " + instance +
                         "_*.schedules to start the Pareto local search of " + instance + " from");
  }
  start.checksum = files_read.hex();
  return start;
}

}  // namespace karvo
