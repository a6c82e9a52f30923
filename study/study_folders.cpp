#include "study/study_folders.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "results/plan_keys.hpp"
#include "results/recorded_plan.hpp"
#include "results/results_paths.hpp"
#include "results/run_record.hpp"

namespace karvo {

namespace {

// What plan.toml says about the runs a folder may hold, and its settings as text.
struct PlanFacts {
  bool read = false;
  std::set<std::string> instances;
  std::set<int> fun_types;
  std::set<int> populations;
  int replications = 0;
  std::map<std::string, std::string> settings;  // "algorithm.crossover" -> "0.8"
};

// A setting as a configuration's label shows it: numbers as the plan writes them, words bare.
std::string label_text(const PlanValue& value) {
  if (const std::string* word = std::get_if<std::string>(&value.value)) return *word;
  return plan_value_text(value);
}

// The settings that make a configuration: the algorithm's, the weights' and the seeding.
bool makes_configuration(const PlanKey<Plan>& key) {
  return key.section == "algorithm" || key.section == "weights" || key.name == "seeding";
}

PlanFacts read_plan_facts(const std::string& path) {
  PlanFacts facts;
  const std::optional<std::string> text = read_file_or_report(path);
  if (!text) return facts;
  PlanProblems problems(path);
  bool earlier_format = false;
  const Plan plan = read_recorded_plan(*text, problems, earlier_format);
  if (!problems.empty()) {
    for (const std::string& line : problems.lines()) report_problem_line(line);
    return facts;
  }
  facts.read = true;
  for (const InstanceEntry& entry : plan.instances) {
    if (entry.taillard.empty()) {
      facts.instances.insert(entry.name);
    } else {
      for (const std::string& name : taillard_names_in(entry.taillard))
        facts.instances.insert(name);
    }
  }
  for (const ScalarizingType type : plan.algorithm.fun_types) {
    facts.fun_types.insert(fun_type_number(type));
  }
  facts.populations.insert(plan.algorithm.population_sizes.begin(),
                           plan.algorithm.population_sizes.end());
  facts.replications = plan.algorithm.replications;
  for (const PlanKey<Plan>& key : plan_keys()) {
    if (!makes_configuration(key)) continue;
    if (const std::optional<PlanValue> value = key.write(plan)) {
      facts.settings[key.full_name()] = label_text(*value);
    }
  }
  return facts;
}

std::string belongs_to_plan(const PlanFacts& plan, const RunRecord& run) {
  if (!plan.read) return {};
  if (!plan.instances.contains(run.instance)) {
    return "instance '" + run.instance + "' is not in plan.toml";
  }
  if (!plan.fun_types.contains(run.fun_type)) {
    return "fun_type " + std::to_string(run.fun_type) + " is not in plan.toml";
  }
  if (!plan.populations.contains(run.population)) {
    return "population " + std::to_string(run.population) + " is not in plan.toml";
  }
  if (run.replication < 1 || run.replication > plan.replications) {
    return "replication " + std::to_string(run.replication) + " is beyond plan.toml's " +
           std::to_string(plan.replications);
  }
  return {};
}

std::string optional_text(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

// The front must be the one the manifest row describes.
std::string agrees_with_row(const RunRecord& row, const StudyRun& run) {
  std::string expected = std::to_string(row.points) + " points";
  std::string found = std::to_string(run.points.size()) + " points";
  if (!run.points.empty()) {
    const FrontPoint best = ideal_point(run.points);
    found += ", best " + std::to_string(best.makespan) + "/" + std::to_string(best.tardiness);
  }
  if (row.best_makespan || row.best_tardiness) {
    expected +=
        ", best " + optional_text(row.best_makespan) + "/" + optional_text(row.best_tardiness);
  }
  if (expected == found) return {};
  return "not the front of run " + std::to_string(run.run) + ": it holds " + found +
         ", runs.csv says " + expected;
}

void read_snapshots(const std::filesystem::path& folder, StudyRun& run) {
  const std::filesystem::path path =
      folder / snapshots_folder / std::filesystem::path(run.front_file).filename();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  const std::optional<std::string> text = read_file_or_report(path.string());
  if (!text) return;
  if (const std::string problem = parse_snapshots(*text, run.snapshots); !problem.empty()) {
    report_problem(path.string(), problem);
    run.snapshots.clear();
  }
}

// The run of a manifest row whose front can be read and agrees with it.
std::optional<StudyRun> run_of(const std::filesystem::path& folder, std::size_t index,
                               const RunRecord& row) {
  StudyRun run;
  run.folder = index;
  run.run = row.run;
  run.instance = row.instance;
  run.jobs = row.jobs;
  run.fun_type = row.fun_type;
  run.population = row.population;
  run.replication = row.replication;
  run.front_file = row.front.name;
  const std::filesystem::path front = folder / run.front_file;
  const std::optional<std::string> front_text = read_file_or_report(front.string());
  if (!front_text) return std::nullopt;
  if (std::string problem = parse_front(*front_text, run.points); !problem.empty()) {
    report_problem(front.string(), problem);
    return std::nullopt;
  }
  if (std::string problem = agrees_with_row(row, run); !problem.empty()) {
    report_problem(front.string(), problem);
    return std::nullopt;
  }
  read_snapshots(folder, run);
  return run;
}

// Appends the runs of one folder that could be read; returns the settings of its plan.
std::map<std::string, std::string> load_folder(const std::filesystem::path& folder,
                                               std::size_t index, std::vector<StudyRun>& runs) {
  const std::string manifest = runs_table_path(folder.string());
  const std::optional<std::string> text = read_file_or_report(manifest);
  if (!text) return {};
  const PlanFacts plan = read_plan_facts(recorded_plan_path(folder.string()));
  std::vector<RunTableProblem> problems;
  const std::vector<RunRecord> rows = parse_run_table(*text, problems);
  // Each problem in the order of its line, among those of the rows.
  std::size_t next_problem = 0;
  const auto report_problems_before = [&](int line) {
    while (next_problem < problems.size() && problems[next_problem].line < line) {
      const RunTableProblem& problem = problems[next_problem++];
      report_problem(manifest, "line " + std::to_string(problem.line) + ": " + problem.what);
    }
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const RunRecord& row = rows[r];
    report_problems_before(row.line);
    if (std::string problem = belongs_to_plan(plan, row); !problem.empty()) {
      report_problem(manifest, "line " + std::to_string(row.line) + ": " + problem);
      continue;
    }
    if (std::optional<StudyRun> run = run_of(folder, index, row)) runs.push_back(std::move(*run));
  }
  report_problems_before(std::numeric_limits<int>::max());
  return plan.settings;
}

// The keys whose values are not the same in every folder (a missing key counts as a value).
std::vector<std::string> varying_keys(const std::vector<std::map<std::string, std::string>>& all) {
  std::set<std::string> keys;
  for (const auto& settings : all) {
    for (const auto& [key, value] : settings) keys.insert(key);
  }
  std::vector<std::string> varying;
  for (const std::string& key : keys) {
    std::set<std::string> values;
    for (const auto& settings : all) {
      const auto found = settings.find(key);
      values.insert(found == settings.end() ? "(none)" : found->second);
    }
    if (values.size() > 1) varying.push_back(key);
  }
  return varying;
}

std::size_t index_of(std::vector<std::string>& names, const std::string& name) {
  const auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) return static_cast<std::size_t>(found - names.begin());
  names.push_back(name);
  return names.size() - 1;
}

}  // namespace

Study load_study(std::span<const std::filesystem::path> folders) {
  Study study;
  study.folders.assign(folders.begin(), folders.end());
  std::vector<std::map<std::string, std::string>> settings;
  for (std::size_t f = 0; f < folders.size(); ++f) {
    settings.push_back(load_folder(folders[f], f, study.runs));
  }
  study.varying_settings = varying_keys(settings);
  for (StudyRun& run : study.runs) {
    std::string label = "F";
    label += std::to_string(run.fun_type);
    label += "_P";
    label += std::to_string(run.population);
    for (const std::string& key : study.varying_settings) {
      const auto found = settings[run.folder].find(key);
      label += ' ';
      label.append(key, key.find('.') + 1);
      label += '=';
      label += found == settings[run.folder].end() ? "(none)" : found->second;
    }
    run.configuration = index_of(study.configurations, label);
    index_of(study.instances, run.instance);
  }
  return study;
}

}  // namespace karvo
