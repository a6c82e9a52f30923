#include "study/study_folders.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "core/diagnostics.hpp"
#include "report/hypervolume.hpp"
#include "report/report_input.hpp"

namespace karvo {

namespace {

// What plan.toml says about the runs a folder may hold, and its settings as text.
struct PlanFacts {
  bool read = false;
  std::set<std::string> instances;
  std::set<std::int64_t> fun_types;
  std::set<std::int64_t> populations;
  std::int64_t replications = 0;
  std::map<std::string, std::string> settings;  // "algorithm.crossover" -> "0.8"
};

std::set<std::int64_t> integers_of(toml::node_view<toml::node> node) {
  std::set<std::int64_t> values;
  if (const toml::array* array = node.as_array()) {
    for (const toml::node& element : *array) {
      if (const auto value = element.value<std::int64_t>()) values.insert(*value);
    }
  }
  return values;
}

// "ta021-ta030" names ta021 to ta030; anything else names itself.
void add_taillard_names(std::string_view text, std::set<std::string>& names) {
  int first = 0;
  int last = 0;
  const bool range = text.size() == 11 && text.starts_with("ta") && text[5] == '-' &&
                     text.substr(6, 2) == "ta" &&
                     std::from_chars(text.data() + 2, text.data() + 5, first).ec == std::errc{} &&
                     std::from_chars(text.data() + 8, text.data() + 11, last).ec == std::errc{};
  if (!range) {
    names.insert(std::string(text));
    return;
  }
  for (int i = first; i <= last; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "ta%03d", i);
    names.insert(name);
  }
}

std::string node_text(const toml::node& node) {
  if (const auto text = node.value<std::string>(); text && node.is_string()) return *text;
  if (node.is_floating_point()) {
    // The shortest text that reads back as the same number: 0.8, not 0.80000000000000004.
    char text[32];
    const double value = *node.value<double>();
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error == std::errc{}) return std::string(text, end);
  }
  std::ostringstream text;
  node.visit([&](const auto& value) { text << value; });
  return text.str();
}

PlanFacts read_plan(const std::filesystem::path& path) {
  PlanFacts facts;
  const std::optional<std::string> text = read_report_input(path);
  if (!text) return facts;
  toml::table plan;
  try {
    plan = toml::parse(*text, path.string());
  } catch (const toml::parse_error& error) {
    report_problem(path.string(), "line " + std::to_string(error.source().begin.line) + ": " +
                                      std::string(error.description()));
    return facts;
  }
  facts.read = true;
  facts.fun_types = integers_of(plan["experiment"]["fun_types"]);
  facts.populations = integers_of(plan["experiment"]["population_sizes"]);
  facts.replications = plan["experiment"]["replications"].value_or(std::int64_t{0});
  // Older plans list built-in instances in a top-level array "taillard".
  for (const toml::node_view<toml::node> list :
       {plan["taillard"], plan["experiment"]["taillard"], plan["weights"]["taillard"]}) {
    if (const toml::array* names = list.as_array()) {
      for (const toml::node& name : *names) {
        if (const auto text = name.value<std::string>()) add_taillard_names(*text, facts.instances);
      }
    }
  }
  // One [[instance]] table per instance, named, or naming built-in instances by "taillard".
  for (const char* key : {"instance", "instances"}) {
    if (const toml::array* instances = plan[key].as_array()) {
      for (const toml::node& instance : *instances) {
        const toml::table* table = instance.as_table();
        if (table == nullptr) continue;
        if (const auto name = (*table)["name"].value<std::string>()) facts.instances.insert(*name);
        if (const auto names = (*table)["taillard"].value<std::string>()) {
          add_taillard_names(*names, facts.instances);
        }
      }
    }
  }
  for (const char* section : {"algorithm", "weights"}) {
    if (const toml::table* table = plan[section].as_table()) {
      for (const auto& [key, value] : *table) {
        if (key.str() == "taillard") continue;
        facts.settings[std::string(section) + "." + std::string(key.str())] = node_text(value);
      }
    }
  }
  if (const toml::node* seeding = plan["experiment"]["seeding"].node()) {
    facts.settings["experiment.seeding"] = node_text(*seeding);
  }
  return facts;
}

// A manifest row split at its commas, with its line number.
struct ManifestRow {
  int line = 0;
  std::vector<std::string_view> fields;
};

std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t end = line.find(separator);
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

template <typename Integer>
bool parse_integer(std::string_view text, Integer& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

const std::vector<std::string_view> required_columns{
    "run",         "instance",   "jobs",   "fun_type",      "population",
    "replication", "front_file", "points", "best_makespan", "best_tardiness"};

// One manifest row turned into a run, or the reason it cannot be.
std::string run_from_row(const std::map<std::string_view, std::size_t>& columns,
                         const ManifestRow& row, StudyRun& run) {
  const auto field = [&](std::string_view name) { return row.fields[columns.at(name)]; };
  if (!parse_integer(field("run"), run.run) || !parse_integer(field("jobs"), run.jobs) ||
      !parse_integer(field("fun_type"), run.fun_type) ||
      !parse_integer(field("population"), run.population) ||
      !parse_integer(field("replication"), run.replication)) {
    return "a number field is not an integer";
  }
  run.instance = field("instance");
  run.front_file = field("front_file");
  if (run.instance.empty() || run.front_file.empty()) return "empty instance or front_file";
  return {};
}

std::string belongs_to_plan(const PlanFacts& plan, const StudyRun& run) {
  if (!plan.read) return {};
  if (!plan.instances.empty() && !plan.instances.contains(run.instance)) {
    return "instance '" + run.instance + "' is not in plan.toml";
  }
  if (!plan.fun_types.empty() && !plan.fun_types.contains(run.fun_type)) {
    return "fun_type " + std::to_string(run.fun_type) + " is not in plan.toml";
  }
  if (!plan.populations.empty() && !plan.populations.contains(run.population)) {
    return "population " + std::to_string(run.population) + " is not in plan.toml";
  }
  if (plan.replications > 0 && (run.replication < 1 || run.replication > plan.replications)) {
    return "replication " + std::to_string(run.replication) + " is beyond plan.toml's " +
           std::to_string(plan.replications);
  }
  return {};
}

// The front must be the one the manifest row describes.
std::string agrees_with_row(const std::map<std::string_view, std::size_t>& columns,
                            const ManifestRow& row, const StudyRun& run) {
  const auto field = [&](std::string_view name) { return row.fields[columns.at(name)]; };
  std::string expected = std::string(field("points")) + " points";
  std::string found = std::to_string(run.points.size()) + " points";
  if (!run.points.empty()) {
    const FrontPoint best = ideal_point(run.points);
    found += ", best " + std::to_string(best.makespan) + "/" + std::to_string(best.tardiness);
  }
  if (!field("best_makespan").empty() || !field("best_tardiness").empty()) {
    expected += ", best " + std::string(field("best_makespan")) + "/" +
                std::string(field("best_tardiness"));
  }
  if (expected == found) return {};
  return "not the front of run " + std::to_string(run.run) + ": it holds " + found +
         ", runs.csv says " + expected;
}

void read_snapshots(const std::filesystem::path& folder, StudyRun& run) {
  const std::filesystem::path path =
      folder / "snapshots" / std::filesystem::path(run.front_file).filename();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  const std::optional<std::string> text = read_report_input(path);
  if (!text) return;
  if (const std::string problem = parse_snapshots(*text, run.snapshots); !problem.empty()) {
    report_problem(path.string(), problem);
    run.snapshots.clear();
  }
}

// Appends the runs of one folder that could be read; returns the settings of its plan.
std::map<std::string, std::string> load_folder(const std::filesystem::path& folder,
                                               std::size_t index, std::vector<StudyRun>& runs) {
  const std::filesystem::path manifest = folder / "runs.csv";
  const std::optional<std::string> text = read_report_input(manifest);
  if (!text) return {};
  const PlanFacts plan = read_plan(folder / "plan.toml");
  std::vector<std::string_view> lines = split(*text, '\n');
  const bool complete = !text->empty() && text->back() == '\n';
  if (complete) lines.pop_back();
  if (lines.empty() || lines.front().empty()) {
    report_problem(manifest.string(), "no header line");
    return plan.settings;
  }
  std::map<std::string_view, std::size_t> columns;
  const std::vector<std::string_view> header = split(lines.front(), ',');
  for (std::size_t c = 0; c < header.size(); ++c) columns[header[c]] = c;
  for (const std::string_view column : required_columns) {
    if (!columns.contains(column)) {
      report_problem(manifest.string(), "line 1: no column '" + std::string(column) + "'");
      return plan.settings;
    }
  }
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::string where = "line " + std::to_string(l + 1) + ": ";
    if (l + 1 == lines.size() && !complete) {
      report_problem(manifest.string(), where + "truncated (no line end), row left out");
      continue;
    }
    const ManifestRow row{static_cast<int>(l + 1), split(lines[l], ',')};
    if (row.fields.size() != header.size()) {
      report_problem(manifest.string(), where + "expected " + std::to_string(header.size()) +
                                            " fields, found " + std::to_string(row.fields.size()));
      continue;
    }
    StudyRun run;
    run.folder = index;
    if (std::string problem = run_from_row(columns, row, run); !problem.empty()) {
      report_problem(manifest.string(), where + problem);
      continue;
    }
    if (std::string problem = belongs_to_plan(plan, run); !problem.empty()) {
      report_problem(manifest.string(), where + problem);
      continue;
    }
    const std::filesystem::path front = folder / run.front_file;
    const std::optional<std::string> front_text = read_report_input(front);
    if (!front_text) continue;
    if (std::string problem = parse_front(*front_text, run.points); !problem.empty()) {
      report_problem(front.string(), problem);
      continue;
    }
    if (std::string problem = agrees_with_row(columns, row, run); !problem.empty()) {
      report_problem(front.string(), problem);
      continue;
    }
    read_snapshots(folder, run);
    runs.push_back(std::move(run));
  }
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

std::string parse_snapshots(std::string_view text, std::vector<Snapshot>& snapshots) {
  snapshots.clear();
  std::vector<std::string_view> lines = split(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  for (std::size_t l = 0; l < lines.size(); ++l) {
    std::string_view line = lines[l];
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> fields = split(line, '\t');
    std::int64_t evaluations = 0;
    std::int32_t makespan = 0;
    std::int32_t tardiness = 0;
    if (fields.size() != 4 || !fields[3].empty() || !parse_integer(fields[0], evaluations) ||
        !parse_integer(fields[1], makespan) || !parse_integer(fields[2], tardiness)) {
      return "line " + std::to_string(l + 1) + ": expected three integers, each followed by a tab";
    }
    if (snapshots.empty() || snapshots.back().evaluations != evaluations) {
      snapshots.push_back({evaluations, {}});
    }
    snapshots.back().points.push_back({makespan, tardiness});
  }
  std::stable_sort(snapshots.begin(), snapshots.end(), [](const Snapshot& a, const Snapshot& b) {
    return a.evaluations < b.evaluations;
  });
  return {};
}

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
