// Writes the non-dominated union of the fronts of results folders, with a schedule behind every
// point, one pair of files per instance: the reference fronts of Taillard's instances.
//   build/release/tools/merge_fronts [--made-by TEXT] OUT FOLDER [FOLDER ...]
// A FOLDER is a results folder of karvo_sweep (its runs.csv names the runs' schedules files) or
// a folder of fronts this tool wrote (every <instance>.schedules in it), OUT itself among them.
// The results folders' runs must all be of one objective pair (their runs.csv names it; the
// default pair when only folders of fronts are given). OUT/<instance>.dat holds the two
// objectives per point, by rising objective 0, after two comment lines that say what made it
// (TEXT, such as the plan files; the folders by default); OUT/<instance>.schedules the schedule
// of each point in the same order. Every schedule is evaluated again under that pair on its
// instance (a built-in Taillard instance) before it is kept.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/atomic_file.hpp"
#include "core/input_file.hpp"
#include "core/process_output.hpp"
#include "front/nondominated.hpp"
#include "problem/sequence_schedule.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "results/front_file.hpp"
#include "results/results_paths.hpp"
#include "results/run_record.hpp"
#include "results/schedule_file.hpp"
#include "tool_arguments.hpp"

using namespace karvo;

namespace {

struct Point {
  FrontPoint objectives;
  std::vector<std::int32_t> jobs;  // numbered from 1
};

// Adds the points of one schedules file to `points`; false after saying why not.
bool read_schedules(const std::string& file, std::vector<Point>& points) {
  const std::optional<std::string> text = read_file_or_report(file);
  if (!text) return false;
  std::vector<Schedule> lines;
  if (const std::string problem = parse_schedules(*text, lines); !problem.empty()) {
    std::cerr << file << ": " << problem << std::endl;
    return false;
  }
  for (const Schedule& schedule : lines) {
    points.push_back({{schedule.makespan, schedule.tardiness}, schedule.jobs});
  }
  return true;
}

// Adds the points of a folder of fronts, every <instance>.schedules in it by name, to `points`;
// false after saying why not.
bool read_fronts_folder(const std::string& folder,
                        std::map<std::string, std::vector<Point>>& points) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".schedules") files.push_back(entry.path());
  }
  if (error || files.empty()) {
    std::cerr << folder << ": neither a results folder (runs.csv) nor a folder of fronts "
              << "(<instance>.schedules)" << std::endl;
    return false;
  }
  std::sort(files.begin(), files.end());
  bool sound = true;
  for (const std::filesystem::path& file : files) {
    sound &= read_schedules(file.string(), points[file.stem().string()]);
  }
  return sound;
}

// The objective's name in prose: "total flowtime".
std::string prose_name(Objective objective) {
  std::string name(variant_info(all_objectives, objective).word);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// Adds the points of one folder's runs to `points`, by instance, when they are of `pair` (the
// first results folder's runs set it); false after saying why not.
bool read_folder(const std::string& folder, std::optional<ObjectivePair>& pair,
                 std::map<std::string, std::vector<Point>>& points) {
  if (!std::filesystem::exists(runs_table_path(folder))) return read_fronts_folder(folder, points);
  const std::optional<std::string> table = read_file_or_report(runs_table_path(folder));
  if (!table) return false;
  std::vector<RunTableProblem> problems;
  const std::vector<RunRecord> rows = parse_run_table(*table, problems);
  for (const RunTableProblem& problem : problems) {
    std::cerr << runs_table_path(folder) << ": line " << problem.line << ": " << problem.what
              << std::endl;
  }
  bool sound = problems.empty();
  if (rows.empty()) return sound;
  if (!pair) pair = rows.front().objectives;
  if (rows.front().objectives != *pair) {
    std::cerr << runs_table_path(folder) << ": its runs are of the "
              << prose_name(rows.front().objectives[0]) << " and the "
              << prose_name(rows.front().objectives[1]) << ", not of the " << prose_name((*pair)[0])
              << " and the " << prose_name((*pair)[1])
              << " of the folders before; the folder is left out" << std::endl;
    return false;
  }
  for (const RunRecord& row : rows) {
    if (row.schedules.name.empty()) continue;
    const std::optional<std::string> front = read_file_or_report(in_folder(folder, row.front.name));
    const std::optional<std::string> schedules =
        read_file_or_report(in_folder(folder, row.schedules.name));
    std::vector<FrontPoint> front_points;
    std::vector<Schedule> schedule_lines;
    if (!front || !schedules || !parse_front(*front, front_points).empty() ||
        !parse_schedules(*schedules, schedule_lines).empty() ||
        front_points.size() != schedule_lines.size()) {
      std::cerr << in_folder(folder, row.schedules.name)
                << ": not the schedules of its front; the run is left out" << std::endl;
      sound = false;
      continue;
    }
    for (const Schedule& schedule : schedule_lines) {
      points[row.instance].push_back({{schedule.makespan, schedule.tardiness}, schedule.jobs});
    }
  }
  return sound;
}

// Whether every schedule gives its point under `pair` on the instance.
bool checked(const std::string& instance, const ObjectivePair& pair,
             const std::vector<Point>& points) {
  const TaillardEntry* entry = find_taillard(instance);
  if (entry == nullptr) {
    std::cerr << instance << ": not a built-in Taillard instance" << std::endl;
    return false;
  }
  const FlowshopInstance data = generate_taillard_instance(*entry);
  for (const Point& point : points) {
    std::vector<std::int32_t> jobs;
    for (const std::int32_t job : point.jobs) jobs.push_back(job - 1);
    if (const std::string fault = check_permutation(data, jobs); !fault.empty()) {
      std::cerr << instance << ": a schedule is not a permutation of the jobs: " << fault
                << std::endl;
      return false;
    }
    const SequenceSchedule schedule = schedule_sequence(data, jobs);
    if (objective_of(schedule, pair[0]) != point.objectives.makespan ||
        objective_of(schedule, pair[1]) != point.objectives.tardiness) {
      std::cerr << instance << ": a schedule does not give its point " << point.objectives.makespan
                << " " << point.objectives.tardiness << std::endl;
      return false;
    }
  }
  return true;
}

// The folders' names as a list: "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  prepare_process_output();
  CLI::App app{"The non-dominated union of the fronts of folders, with their schedules",
               "merge_fronts"};
  std::string out;
  std::vector<std::string> folders;
  std::string made_by;
  app.add_option("--made-by", made_by,
                 "what the header names as the fronts' origin, such as the plan files "
                 "(default: the folders)");
  app.add_option("OUT", out, "folder of the merged fronts; created")->required();
  app.add_option("FOLDER", folders, "results folders of karvo_sweep or folders of fronts")
      ->required();
  if (const std::optional<int> status = parse_tool_arguments(app, argc, argv)) return *status;
  if (made_by.empty()) made_by = "the fronts of " + listed(folders);
  std::map<std::string, std::vector<Point>> points;
  std::optional<ObjectivePair> read_pair;
  bool sound = true;
  for (const std::string& folder : folders) sound &= read_folder(folder, read_pair, points);
  const ObjectivePair pair = read_pair.value_or(default_objectives);
  std::filesystem::create_directories(out);
  for (auto& [instance, all] : points) {
    // Each point once, with the first schedule met.
    const std::vector<Point> front = nondominated(std::move(all), &Point::objectives);
    if (!checked(instance, pair, front)) {
      sound = false;
      continue;
    }
    std::string dat = "# " + instance + ": reference front of the " + prose_name(pair[0]) +
                      " and the " + prose_name(pair[1]) + ", the non-dominated union of\n# " +
                      made_by + " (see docs/reference-fronts.md); " + std::to_string(front.size()) +
                      " points, " + std::string(objective_label(pair[0])) + " " +
                      std::string(objective_label(pair[1])) + "\n";
    std::string schedules;
    for (const Point& point : front) {
      dat += std::to_string(point.objectives.makespan) + " " +
             std::to_string(point.objectives.tardiness) + "\n";
      std::vector<std::int32_t> jobs;
      for (const std::int32_t job : point.jobs) jobs.push_back(job - 1);
      append_schedule_line(schedules, static_cast<std::int32_t>(point.objectives.makespan),
                           static_cast<std::int32_t>(point.objectives.tardiness), jobs);
    }
    sound &= write_file_or_report(out + "/" + instance + ".dat", dat, Replacing::the_name);
    sound &=
        write_file_or_report(out + "/" + instance + ".schedules", schedules, Replacing::the_name);
  }
  return sound ? 0 : 1;
}
