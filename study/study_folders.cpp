#include "study/study_folders.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "front/extreme_points.hpp"
#include "plan/configurations.hpp"
#include "plan/key_needs.hpp"
#include "plan/plan_keys.hpp"
#include "plan/recorded_plan.hpp"
#include "problem/instance_loading.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "results/results_paths.hpp"
#include "results/run_record.hpp"
#include "study/imported_fronts.hpp"

namespace karvo {

namespace {

// What plan.toml says about the runs a folder may hold, and its settings as text.
struct PlanFacts {
  bool read = false;
  std::set<std::string> instances;
  std::set<int> fun_types;
  std::set<int> populations;
  int replications = 0;
  // The settings of each configuration of the plan that it reads, by the label of its runs:
  // "F3_P100 crossover=every" -> {"algorithm.crossover" -> "every", ...}.
  std::map<std::string, std::map<std::string, std::string>> settings;
  // Where each instance's data comes from, by its name, and the checksum to check it against.
  std::map<std::string, std::pair<InstanceSource, std::string>> sources;
  FolderPlan planned;
  // The objectives of its runs: plan.toml's, or runs.csv's when there is no plan.toml.
  std::optional<ObjectivePair> objectives;
  std::string budget;  // how its runs end (budget_text)
};

// The configurations of the plan as the sweep names its runs, in sweep order.
std::vector<std::string> planned_configurations(const Plan& plan) {
  const ExperimentPreset& a = plan.algorithm;
  const std::vector<Configuration> configurations = configurations_of(plan);
  std::vector<std::string> labels;
  for (const RunDesign& design : run_designs(a, configurations)) {
    const Configuration& configuration =
        configurations[static_cast<std::size_t>(design.configuration)];
    labels.push_back(configuration_label(
        configuration, fun_type_number(a.fun_types[static_cast<std::size_t>(design.fun_type)]),
        a.population_sizes[static_cast<std::size_t>(design.weights)]));
  }
  return labels;
}

// How the runs of `plan` end, as the report says it: "timed: n*m/2*100 ms of CPU time per run",
// "counted: 100000 evaluations per run", "counted: by the records of results/timed".
std::string budget_text(const Plan& plan) {
  const ExperimentPreset& a = plan.algorithm;
  const auto swept = [&](std::string_view key) {
    return std::any_of(plan.swept.begin(), plan.swept.end(),
                       [&](const SweptKey& k) { return k.name == key; });
  };
  if (!plan.budgets_from.empty()) {
    return "counted: each run by the evaluations its record in " + plan.budgets_from +
           " holds (that study carried out again)";
  }
  const std::string cap = a.evaluation_budget < std::numeric_limits<int>::max()
                              ? ", at most " + std::to_string(a.evaluation_budget) + " evaluations"
                              : "";
  if (swept("algorithm.time_limit") || a.time_limit > 0.0) {
    const std::string t = swept("algorithm.time_limit")
                              ? "t as the configuration names it"
                              : "t = " + plan_value_text({a.time_limit, {}});
    return "timed: n*m/2*t ms of CPU time per run, " + t + cap +
           "; the evaluations differ from run to run and machine to machine";
  }
  if (swept("algorithm.time_limit_seconds") || a.time_limit_seconds > 0.0) {
    return "timed: a limit of CPU seconds per run as " +
           (swept("algorithm.time_limit_seconds")
                ? std::string("the configuration names it")
                : plan_value_text({a.time_limit_seconds, {}}) + " s") +
           cap + "; the evaluations differ from run to run and machine to machine";
  }
  return "counted: " + std::to_string(a.evaluation_budget) + " evaluations per run" +
         (swept("algorithm.evaluation_budget") ? " (or as the configuration names it)" : "");
}

// A setting as a configuration's label shows it: numbers as the plan writes them, words bare.
std::string label_text(const PlanValue& value) {
  if (const std::string* word = std::get_if<std::string>(&value.value)) return *word;
  return plan_value_text(value);
}

// The settings that make a configuration: the algorithm's, the weights' (but their checksums,
// which only vouch for the data) and the seeding.
bool makes_configuration(const PlanKey<Plan>& key) {
  return (key.section == "algorithm" || key.section == "weights" || key.name == "seeding") &&
         key.full_name() != "weights.checksums";
}

// The settings each configuration of the plan reads, by the labels of its runs.
std::map<std::string, std::map<std::string, std::string>> settings_by_label(const Plan& plan) {
  std::map<std::string, std::map<std::string, std::string>> by_label;
  Plan scratch = plan;
  for (const Configuration& configuration : configurations_of(plan)) {
    scratch.algorithm = configuration.algorithm;
    std::map<std::string, std::string> settings;
    for (const PlanKey<Plan>& key : plan_keys()) {
      if (!makes_configuration(key) || !key_is_read(key.full_name(), scratch)) continue;
      if (const std::optional<PlanValue> value = key.write(scratch)) {
        settings[key.full_name()] = label_text(*value);
      }
    }
    for (const ScalarizingType type : plan.algorithm.fun_types) {
      for (const int population : plan.algorithm.population_sizes) {
        by_label.try_emplace(configuration_label(configuration, fun_type_number(type), population),
                             settings);
      }
    }
  }
  return by_label;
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
  facts.planned.read = true;
  facts.planned.configurations = planned_configurations(plan);
  facts.planned.replications = plan.algorithm.replications;
  facts.objectives = plan.algorithm.objectives;
  facts.budget = budget_text(plan);
  for (const InstanceEntry& entry : plan.instances) {
    // The checksums of the earlier format's instances were never made from their data.
    const std::string checksum = earlier_format ? "" : entry.checksum;
    if (entry.taillard.empty()) {
      const std::string name =
          entry.name.empty() ? std::filesystem::path(entry.file).stem().string() : entry.name;
      facts.instances.insert(name);
      facts.planned.instances.push_back(name);
      facts.sources.try_emplace(name, static_cast<const InstanceSource&>(entry), checksum);
    } else {
      const std::vector<std::string> names = taillard_names_in(entry.taillard);
      for (const std::string& name : names) {
        facts.instances.insert(name);
        facts.planned.instances.push_back(name);
        InstanceSource source;
        source.taillard = name;
        facts.sources.try_emplace(name, source, names.size() == 1 ? checksum : "");
      }
    }
  }
  for (const ScalarizingType type : plan.algorithm.fun_types) {
    facts.fun_types.insert(fun_type_number(type));
  }
  facts.populations.insert(plan.algorithm.population_sizes.begin(),
                           plan.algorithm.population_sizes.end());
  facts.replications = plan.algorithm.replications;
  facts.settings = settings_by_label(plan);
  return facts;
}

std::string belongs_to_plan(const PlanFacts& plan, const RunRecord& run) {
  if (!plan.read) return {};
  if (plan.objectives && run.objectives != *plan.objectives) {
    return "its columns best_" + std::string(objective_label(run.objectives[0])) + " and best_" +
           std::string(objective_label(run.objectives[1])) +
           " are not of the objectives of plan.toml";
  }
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

// An absent value becomes empty text. A row with makespan 120 and no tardiness reads "120/", which
// the text of a real front cannot equal.
std::string optional_text(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

// The front must be the one the manifest row describes.
std::string agrees_with_row(const RunRecord& row, std::span<const FrontPoint> points) {
  std::string expected = std::to_string(row.points) + " points";
  std::string found = std::to_string(points.size()) + " points";
  if (!points.empty()) {
    const FrontPoint best = ideal_point(points);
    found += ", best " + std::to_string(best.makespan) + "/" + std::to_string(best.tardiness);
  }
  if (row.best[0] || row.best[1]) {
    expected += ", best " + optional_text(row.best[0]) + "/" + optional_text(row.best[1]);
  }
  if (expected == found) return {};
  return "not the front of run " + std::to_string(row.run) + ": it holds " + found +
         ", runs.csv says " + expected;
}

// A file of a run that may be missing (snapshots of a run of an older sweep): its text, or none
// when it is not there or cannot be read (which is reported).
std::optional<std::string> read_if_present(const std::filesystem::path& path) {
  std::error_code error;
  // This overload does not throw: a check that fails counts as a missing file and is not reported.
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  return read_file_or_report(path.string());
}

// Uses the snapshots file the record names, otherwise the file in the snapshots folder with the
// same name as the front. The fallback reads run.front_file, so that has to be set before the
// call.
void read_snapshots(const std::filesystem::path& folder, const RunRecord& row, StudyRun& run) {
  const std::filesystem::path path =
      row.snapshots.name.empty()
          ? folder / snapshots_folder / std::filesystem::path(run.front_file).filename()
          : folder / row.snapshots.name;
  const std::optional<std::string> text = read_if_present(path);
  if (!text) return;
  if (const std::string problem = parse_snapshots(*text, run.snapshots); !problem.empty()) {
    report_problem(path.string(), problem);
    // Drops whatever was parsed before the problem, so a partial list is not mistaken for a
    // complete one.
    run.snapshots.clear();
  }
}

void read_schedules(const std::filesystem::path& folder, const RunRecord& row, StudyRun& run) {
  // Only a file the record names is looked for, so here a missing one is reported, unlike missing
  // snapshots.
  if (row.schedules.name.empty()) return;
  const std::filesystem::path path = folder / row.schedules.name;
  const std::optional<std::string> text = read_file_or_report(path.string());
  if (!text) return;
  // Set before parsing, so the name stays even when the schedules are malformed and get cleared.
  run.schedules_file = row.schedules.name;
  if (const std::string problem = parse_schedules(*text, run.schedules); !problem.empty()) {
    report_problem(path.string(), problem);
    run.schedules.clear();
  }
}

// The run of a manifest row whose files are those its record describes and whose front agrees
// with it.
std::optional<StudyRun> run_of(const std::filesystem::path& folder, std::size_t index,
                               const RunRecord& row) {
  if (row.format >= 2) {
    if (const std::string problem = check_run_files(folder.string(), row); !problem.empty()) {
      report_problem_line(problem + "; the run is left out");
      return std::nullopt;
    }
  }
  StudyRun run;
  run.folder = index;
  run.record = row;
  run.instance = row.instance;
  run.replication = row.replication;
  run.front_file = row.front.name;
  const std::filesystem::path front = folder / run.front_file;
  const std::optional<std::string> front_text = read_file_or_report(front.string());
  if (!front_text) return std::nullopt;
  std::vector<FrontPoint> points;
  if (std::string problem = parse_front(*front_text, points); !problem.empty()) {
    report_problem(front.string(), problem);
    return std::nullopt;
  }
  if (std::string problem = agrees_with_row(row, points); !problem.empty()) {
    report_problem(front.string(), problem);
    return std::nullopt;
  }
  if (points.empty()) {
    report_problem(front.string(),
                   "holds no point; a run without a point is left out of every "
                   "indicator");
    return std::nullopt;
  }
  run.points = as_points(points);
  read_snapshots(folder, row, run);
  read_schedules(folder, row, run);
  return run;
}

// Appends the runs of one folder that could be read; returns what its plan says.
PlanFacts load_folder(const std::filesystem::path& folder, std::size_t index,
                      std::vector<StudyRun>& runs) {
  const std::string manifest = runs_table_path(folder.string());
  PlanFacts plan = read_plan_facts(recorded_plan_path(folder.string()));
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(manifest, error))) {
    report_problem(manifest, "not there yet: the sweep writes it when it ends, and karvo_sweep " +
                                 printable(recorded_plan_path(folder.string())) +
                                 " --status writes it at any time");
    return plan;
  }
  const std::optional<std::string> text = read_file_or_report(manifest);
  if (!text) return plan;
  std::vector<RunTableProblem> problems;
  const std::vector<RunRecord> rows = parse_run_table(*text, problems);
  if (!plan.objectives && !rows.empty()) plan.objectives = rows.front().objectives;
  // Each problem in the order of its line, among those of the rows.
  std::size_t next_problem = 0;
  const auto report_problems_before = [&](int line) {
    while (next_problem < problems.size() && problems[next_problem].line < line) {
      const RunTableProblem& problem = problems[next_problem++];
      report_problem(manifest, "line " + std::to_string(problem.line) + ": " + problem.what);
    }
  };
  std::map<int, int> line_of_run;
  for (const RunRecord& row : rows) {
    report_problems_before(row.line);
    const std::string at = "line " + std::to_string(row.line) + ": ";
    if (const auto [earlier, added] = line_of_run.try_emplace(row.run, row.line); !added) {
      report_problem(manifest, at + "run " + std::to_string(row.run) + " again (line " +
                                   std::to_string(earlier->second) + "); it is read once");
      continue;
    }
    if (std::string problem = belongs_to_plan(plan, row); !problem.empty()) {
      report_problem(manifest, at + problem);
      continue;
    }
    if (std::optional<StudyRun> run = run_of(folder, index, row)) runs.push_back(std::move(*run));
  }
  report_problems_before(std::numeric_limits<int>::max());
  return plan;
}

// Finds the name or appends it. Names are not removed or reordered here, so indices handed out
// earlier stay valid.
std::size_t index_of(std::vector<std::string>& names, const std::string& name) {
  const auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) return static_cast<std::size_t>(found - names.begin());
  names.push_back(name);
  return names.size() - 1;
}

// Keeps instance_data as long as instances. A call adds at most one name, so a single new element
// is enough.
std::size_t add_instance(Study& study, const std::string& name) {
  const std::size_t index = index_of(study.instances, name);
  if (study.instance_data.size() < study.instances.size()) study.instance_data.emplace_back();
  return index;
}

// The folder's path as the file system resolves it, to tell a folder given twice.
std::filesystem::path resolved(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(folder, error);
  // canonical fails for a path that does not exist; the normalised absolute path still lets such a
  // folder be recognised when it is given twice.
  if (error) real = std::filesystem::absolute(folder, error).lexically_normal();
  return real;
}

// The configuration as the run's folder names it: its record's label, else, in a record of the
// first format, built as the sweep built it.
std::string planned_label(const RunRecord& record) {
  if (!record.configuration.empty()) return record.configuration;
  return decomposition_name(record.fun_type, record.population);
}

// The labels of the configurations of the study: each configuration as its folder names it, and
// where folders give the same label to configurations of different settings, the settings they
// all read in which they differ (" crossover=every"), or, when those do not tell them apart (their
// weights' data differ), the folder's name in parentheses. `labels[f]` maps a label of folder f
// to its label in the study.
std::vector<std::map<std::string, std::string>> study_labels(const Study& study,
                                                             const std::vector<PlanFacts>& plans) {
  std::vector<std::map<std::string, std::string>> labels(plans.size());
  std::map<std::string, std::vector<std::size_t>> folders_of;  // by the folder's label
  for (const StudyRun& run : study.runs) {
    std::vector<std::size_t>& folders = folders_of[run.planned_configuration];
    if (std::find(folders.begin(), folders.end(), run.folder) == folders.end()) {
      folders.push_back(run.folder);
    }
  }
  static const std::map<std::string, std::string> none;
  for (const auto& [folder_label, folders] : folders_of) {
    const std::string& label = folder_label;  // a structured binding cannot be captured in C++20
    const auto settings_in = [&](std::size_t folder) -> const std::map<std::string, std::string>& {
      const auto found = plans[folder].settings.find(label);
      return found == plans[folder].settings.end() ? none : found->second;
    };
    // The keys every one of them reads, with values that are not all the same; a key only some
    // read follows from those.
    std::set<std::string> differing;
    for (const auto& [key, value] : settings_in(folders.front())) {
      bool everywhere = true;
      bool same = true;
      for (const std::size_t other : folders) {
        const auto found = settings_in(other).find(key);
        everywhere &= found != settings_in(other).end();
        same &= everywhere && found->second == value;
      }
      if (everywhere && !same) differing.insert(key);
    }
    std::map<std::string, std::size_t> suffixes;  // how many folders get each
    for (const std::size_t folder : folders) {
      std::string suffix;
      for (const PlanKey<Plan>& key : plan_keys()) {
        const auto found = settings_in(folder).find(key.full_name());
        if (!differing.contains(key.full_name()) || found == settings_in(folder).end()) continue;
        suffix += ' ';
        suffix += key.name;
        suffix += '=';
        suffix += found->second;
      }
      labels[folder][label] = label + suffix;
      ++suffixes[suffix];
    }
    for (const std::size_t folder : folders) {
      const bool told_apart = suffixes[labels[folder][label].substr(label.size())] == 1;
      const bool same_settings =
          std::all_of(folders.begin(), folders.end(),
                      [&](std::size_t other) { return settings_in(other) == settings_in(folder); });
      if (!told_apart && !same_settings) {
        labels[folder][label] += " (" + study.folders[folder].filename().string() + ")";
      }
    }
  }
  return labels;
}

// Leaves out every run of the same instance, configuration, replication and starting state as
// an earlier one: the same run, read again from a copy. The runs are all of results folders.
void drop_repeated_runs(Study& study) {
  using Key = std::tuple<std::string, std::size_t, int, std::int32_t, std::uint32_t>;
  std::map<Key, std::size_t> first;
  std::vector<StudyRun> kept;
  for (StudyRun& run : study.runs) {
    const RunRecord& record = *run.record;
    const Key key{run.instance, run.configuration, run.replication, record.run_seed,
                  record.rand15_state};
    const auto [earlier, added] = first.try_emplace(key, kept.size());
    if (!added) {
      const StudyRun& original = kept[earlier->second];
      report_problem(
          (study.folders[run.folder] / run.front_file).string(),
          "the same run as " +
              printable((study.folders[original.folder] / original.front_file).string()) +
              " (instance, configuration, replication and starting state); it is "
              "counted once");
      run.points.clear();
      run.snapshots.clear();
      run.schedules.clear();
      study.repeated_runs.push_back(std::move(run));
      continue;
    }
    kept.push_back(std::move(run));
  }
  study.runs = std::move(kept);
}

// The data a folder's instance of `name` is known by: the checksum its plan records; for a
// built-in instance of a plan that recorded none (the earlier format), the built-in data's; empty
// when they are not known (no plan.toml, a file of the earlier format).
std::string data_identity(const PlanFacts& plan, const std::string& name) {
  const auto found = plan.sources.find(name);
  if (found == plan.sources.end()) return {};
  const auto& [source, checksum] = found->second;
  if (!checksum.empty()) {
    // A built-in instance exported with its weights written out holds the built-in data.
    if (const TaillardEntry* entry = builtin_instance_of_data(name, checksum)) {
      return instance_checksum(generate_taillard_instance(*entry));
    }
    return checksum;
  }
  if (source.taillard == name) {
    if (const TaillardEntry* entry = find_taillard(name)) {
      return instance_checksum(generate_taillard_instance(*entry));
    }
  }
  return {};
}

// Instances are told apart by their data: a folder whose instance of a name holds other data than
// the same name in an earlier folder has its runs of it left out, one line for each such folder
// and instance.
void leave_out_other_data(Study& study, const std::vector<PlanFacts>& plans) {
  std::map<std::string, std::pair<std::string, std::size_t>> first;  // data and folder, by name
  std::map<std::pair<std::size_t, std::string>, int> left_out;       // runs, by folder, instance
  std::map<std::pair<std::size_t, std::string>, std::string> identities;  // by folder, instance
  const auto identity = [&](std::size_t folder, const std::string& name) -> const std::string& {
    const auto [known, added] = identities.try_emplace({folder, name});
    if (added) known->second = data_identity(plans[folder], name);
    return known->second;
  };
  std::vector<StudyRun> kept;
  for (StudyRun& run : study.runs) {
    const std::string data = identity(run.folder, run.instance);
    const auto [earlier, added] = first.try_emplace(run.instance, data, run.folder);
    // The first folder whose data of the name are known sets them.
    if (!added && earlier->second.first.empty()) earlier->second = {data, run.folder};
    if (data.empty() || earlier->second.first == data) {
      kept.push_back(std::move(run));
      continue;
    }
    ++left_out[{run.folder, run.instance}];
  }
  for (const auto& [place, count] : left_out) {
    const auto& [data, folder] = first.at(place.second);
    report_problem(study.folders[place.first].string(),
                   "instance '" + place.second + "' holds other data (checksum " +
                       identity(place.first, place.second) + ") than in " +
                       printable(study.folders[folder].string()) + " (checksum " + data +
                       "): instances are told apart by their data; its " + std::to_string(count) +
                       " runs are left out");
  }
  study.runs = std::move(kept);
}

// The built-in instance whose figures apply to instance `name` of the study: one whose data are
// the built-in instance's, by the recorded checksum or, for an earlier plan that recorded none,
// by a source that names the built-in instance. A name of a built-in instance without such data
// is said once. (The published makespan bounds go by the processing times alone:
// StudyInstance::taillard.)
const TaillardEntry* builtin_of(const std::string& name, const std::string& identity) {
  if (find_taillard(name) == nullptr) return nullptr;
  if (const TaillardEntry* entry = builtin_instance_of_data(name, identity)) return entry;
  report_problem(name, identity.empty()
                           ? "no recorded data show it is the built-in instance " + name +
                                 "; its published bounds, best-known value and reference front "
                                 "are left out"
                           : "its data (checksum " + identity +
                                 ") are not those of the built-in instance " + name +
                                 "; its reference front is left out, and its published "
                                 "makespan bounds go by its processing times");
  return nullptr;
}

// The study's objectives are those of its first folder that names them; the runs of a folder of
// another pair are left out, one line each folder, as their points are of other quantities.
void keep_one_pair(Study& study, const std::vector<PlanFacts>& plans) {
  std::optional<std::size_t> first;
  std::vector<bool> left_out(plans.size(), false);
  for (std::size_t f = 0; f < plans.size(); ++f) {
    if (!plans[f].objectives) continue;
    if (!first) {
      first = f;
      study.objectives = *plans[f].objectives;
      continue;
    }
    if (*plans[f].objectives == study.objectives) continue;
    const auto named = [](const ObjectivePair& pair) {
      return std::string(variant_info(all_objectives, pair[0]).word) + " and " +
             std::string(variant_info(all_objectives, pair[1]).word);
    };
    report_problem(study.folders[f].string(),
                   "its runs are of " + named(*plans[f].objectives) + ", the study's (" +
                       printable(study.folders[*first].string()) + ") of " +
                       named(study.objectives) + "; the folder is left out");
    left_out[f] = true;
  }
  std::erase_if(study.runs, [&](const StudyRun& run) { return left_out[run.folder]; });
}

}  // namespace

Study load_study(std::span<const std::filesystem::path> folders) {
  Study study;
  std::vector<PlanFacts> plans;  // per results folder
  std::vector<std::filesystem::path> real_paths;
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
      report_problem(folder.string(),
                     std::filesystem::exists(folder, error) ? "not a folder" : "no such folder");
      continue;
    }
    const std::filesystem::path real = resolved(folder);
    const auto same = std::find(real_paths.begin(), real_paths.end(), real);
    if (same != real_paths.end()) {
      report_problem(
          folder.string(),
          "the same folder as " +
              printable(
                  study.folders[static_cast<std::size_t>(same - real_paths.begin())].string()) +
              "; it is read once");
      continue;
    }
    real_paths.push_back(real);
    study.folders.push_back(folder);
    plans.push_back(load_folder(folder, study.folders.size() - 1, study.runs));
  }
  study.results_folder_count = study.folders.size();
  for (const PlanFacts& plan : plans) study.folder_budgets.push_back(plan.budget);
  keep_one_pair(study, plans);
  for (StudyRun& run : study.runs) run.planned_configuration = planned_label(*run.record);
  const std::vector<std::map<std::string, std::string>> labels = study_labels(study, plans);
  for (StudyRun& run : study.runs) {
    run.configuration =
        index_of(study.configurations, labels[run.folder].at(run.planned_configuration));
  }
  for (const PlanFacts& plan : plans) study.plans.push_back(plan.planned);
  leave_out_other_data(study, plans);
  drop_repeated_runs(study);
  for (const StudyRun& run : study.runs) add_instance(study, run.instance);
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    StudyInstance& instance = study.instance_data[i];
    std::string identity;
    for (const PlanFacts& plan : plans) {
      const auto found = plan.sources.find(study.instances[i]);
      if (found == plan.sources.end()) continue;
      instance.source = found->second.first;
      instance.checksum = found->second.second;
      identity = data_identity(plan, study.instances[i]);
      break;
    }
    instance.builtin = builtin_of(study.instances[i], identity);
  }
  return study;
}

std::string objective_name(const Study& study, int k) {
  std::string name(variant_info(all_objectives, study.objectives[k]).word);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

std::string objective_short_name(const Study& study, int k) {
  std::string name(objective_label(study.objectives[k]));
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

std::optional<int> makespan_position(const Study& study) {
  const int k = objective_index(study.objectives, Objective::makespan);
  if (k < 0) return std::nullopt;
  return k;
}

bool add_imported_fronts(Study& study, const ImportedFronts& fronts) {
  const std::string option = "--fronts " + fronts.label + "=" + fronts.directory.string();
  if (std::find(study.configurations.begin(), study.configurations.end(), fronts.label) !=
      study.configurations.end()) {
    report_problem(option, "the study has a configuration '" + fronts.label +
                               "' already; name the imported one otherwise");
    return false;
  }
  ImportRules rules;
  rules.pattern = fronts.pattern;
  if (study.results_folder_count > 0) {
    rules.instances = study.instances;
    for (const FolderPlan& plan : study.plans) {
      for (const std::string& instance : plan.instances) {
        if (std::find(rules.instances.begin(), rules.instances.end(), instance) ==
            rules.instances.end()) {
          rules.instances.push_back(instance);
        }
      }
    }
  }
  std::vector<ImportedRun> imported;
  if (!read_imported_fronts(fronts.directory, rules, imported)) return false;
  study.folders.push_back(fronts.directory);
  const std::size_t configuration = index_of(study.configurations, fronts.label);
  for (ImportedRun& imported_run : imported) {
    StudyRun run;
    run.folder = study.folders.size() - 1;
    run.instance = std::move(imported_run.instance);
    run.replication = imported_run.replication;
    run.front_file = std::move(imported_run.file);
    run.points = std::move(imported_run.points);
    run.configuration = configuration;
    run.planned_configuration = fronts.label;
    const std::size_t instance = add_instance(study, run.instance);
    StudyInstance& data = study.instance_data[instance];
    // An instance only imported fronts name has no data but its name: a built-in name is taken
    // as the built-in instance.
    if (!data.source && study.results_folder_count == 0 && find_taillard(run.instance) != nullptr) {
      data.source = InstanceSource{};
      data.source->taillard = run.instance;
      data.builtin = find_taillard(run.instance);
    }
    study.runs.push_back(std::move(run));
  }
  return true;
}

bool rename_configurations(Study& study, std::span<const std::string> renames) {
  bool sound = true;
  const auto configuration = [&](const std::string& label) {
    return std::find(study.configurations.begin(), study.configurations.end(), label);
  };
  for (const std::string& rename : renames) {
    const std::string option = "--label " + rename;
    // Each '=' that leaves a configuration before it.
    std::vector<std::size_t> splits;
    for (std::size_t at = rename.find('='); at != std::string::npos;
         at = rename.find('=', at + 1)) {
      if (configuration(rename.substr(0, at)) != study.configurations.end()) splits.push_back(at);
    }
    if (splits.empty()) {
      report_problem(option,
                     "the study has no configuration '" + rename.substr(0, rename.find('=')) + "'");
      sound = false;
      continue;
    }
    if (splits.size() > 1) {
      report_problem(option, "'" + rename.substr(0, splits[0]) + "' and '" +
                                 rename.substr(0, splits[1]) +
                                 "' are both configurations of the study: rename the shorter "
                                 "first");
      sound = false;
      continue;
    }
    const std::string from = rename.substr(0, splits.front());
    const std::string to = rename.substr(splits.front() + 1);
    if (to.empty()) {
      report_problem(option, "no new name after '" + from + "='");
      sound = false;
    } else if (from != to && configuration(to) != study.configurations.end()) {
      report_problem(option, "the study has a configuration '" + to + "' already");
      sound = false;
    } else {
      *configuration(from) = to;
    }
  }
  return sound;
}

}  // namespace karvo
