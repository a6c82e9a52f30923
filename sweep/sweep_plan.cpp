#include "sweep/sweep_plan.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "core/file_names.hpp"
#include "core/input_file.hpp"
#include "core/text_hash.hpp"
#include "problem/instance_formats.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "sweep/plan_keys.hpp"
#include "sweep/weights_count.hpp"

namespace karvo {

namespace {

// Collects the problems of one plan, each placed at a position of the plan file.
class PlanReader {
 public:
  PlanReader(std::string path, std::vector<std::string>& problems)
      : path_(std::move(path)), problems_(problems) {}

  void problem_at(const toml::source_region& where, const std::string& what) {
    found_.push_back({where.begin.line, where.begin.column,
                      path_ + ":" + std::to_string(where.begin.line) + ":" +
                          std::to_string(where.begin.column) + ": " + what});
  }
  // A problem of a file the plan names at `where`; the line names the file only.
  void problem_in_file(const toml::source_region& where, const std::string& file,
                       const std::string& what) {
    found_.push_back({where.begin.line, where.begin.column, file + ": " + what});
  }

  // Hands the problems over in the order of their places in the plan.
  void finish() {
    std::stable_sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
      return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    for (Found& found : found_) problems_.push_back(std::move(found.text));
    found_.clear();
  }
  bool sound() const { return found_.empty(); }

  // Reports every key of `table` that the plan format does not know.
  void check_keys(const toml::table& table, const std::string& section) {
    for (const auto& [key, value] : table) {
      const std::string name =
          section.empty() ? std::string(key.str()) : section + "." + std::string(key.str());
      if (find_plan_key(name) == nullptr && !is_plan_section(name)) {
        problem_at(key.source(), "unknown key '" + name + "'");
      }
    }
  }

  // The integer at `key` of `table`, or `fallback` when it is absent; reported when it is not an
  // integer within low..high.
  std::int64_t integer(const toml::table& table, std::string_view key, const std::string& name,
                       std::int64_t fallback, std::int64_t low, std::int64_t high) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return fallback;
    const auto value = node->value_exact<std::int64_t>();
    if (!value) {
      problem_at(node->source(), "'" + name + "' must be an integer");
      return fallback;
    }
    if (*value < low || *value > high) {
      problem_at(node->source(), "'" + name + "' must be " + std::to_string(low) + " to " +
                                     std::to_string(high) + ", found " + std::to_string(*value));
      return fallback;
    }
    return *value;
  }

  std::string text(const toml::table& table, std::string_view key, const std::string& name,
                   const std::string& fallback) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return fallback;
    const auto value = node->value_exact<std::string>();
    if (!value) {
      problem_at(node->source(), "'" + name + "' must be a string");
      return fallback;
    }
    return *value;
  }

  // One of `choices`, by its name in the plan.
  template <typename Choice>
  Choice choice(const toml::table& table, std::string_view key, const std::string& name,
                Choice fallback, const std::vector<std::pair<std::string, Choice>>& choices) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return fallback;
    const auto value = node->value_exact<std::string>();
    std::string listed;
    for (const auto& [word, chosen] : choices) {
      if (value && *value == word) return chosen;
      listed += (listed.empty() ? "'" : ", '") + word + "'";
    }
    problem_at(node->source(), "'" + name + "' must be one of " + listed);
    return fallback;
  }

  bool boolean(const toml::table& table, std::string_view key, const std::string& name,
               bool fallback) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return fallback;
    const auto value = node->value_exact<bool>();
    if (!value) {
      problem_at(node->source(), "'" + name + "' must be true or false");
      return fallback;
    }
    return *value;
  }

  // A non-empty list of integers within low..high.
  std::vector<int> integers(const toml::table& table, std::string_view key, const std::string& name,
                            std::vector<int> fallback, int low, int high,
                            bool may_be_empty = false) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return fallback;
    const toml::array* array = node->as_array();
    if (array == nullptr) {
      problem_at(node->source(), "'" + name + "' must be a list of integers");
      return fallback;
    }
    if (array->empty() && !may_be_empty) {
      problem_at(node->source(), "'" + name + "' must list at least one value");
      return fallback;
    }
    std::vector<int> values;
    for (const toml::node& element : *array) {
      const auto value = element.value_exact<std::int64_t>();
      if (!value || *value < low || *value > high) {
        problem_at(element.source(), "'" + name + "' values must be integers " +
                                         std::to_string(low) + " to " + std::to_string(high));
        return fallback;
      }
      values.push_back(static_cast<int>(*value));
    }
    return values;
  }

  const toml::table* section(const toml::table& root, std::string_view key) {
    const toml::node* node = root.get(key);
    if (node == nullptr) return nullptr;
    if (!node->is_table()) {
      problem_at(node->source(), "'" + std::string(key) + "' must be a table");
      return nullptr;
    }
    const toml::table* table = node->as_table();
    check_keys(*table, std::string(key));
    return table;
  }

  // The table `key`, or an empty one when the plan leaves it out (or it is not a table), so that
  // every key of it takes its default.
  const toml::table& section_or_empty(const toml::table& root, std::string_view key) {
    const toml::table* table = section(root, key);
    return table != nullptr ? *table : empty_;
  }

  const std::string& path() const { return path_; }

 private:
  struct Found {
    toml::source_index line;
    toml::source_index column;
    std::string text;
  };
  std::string path_;
  std::vector<std::string>& problems_;
  std::vector<Found> found_;
  const toml::table empty_;
};

bool is_safe_name(std::string_view name) {
  return !name.empty() && name.size() <= 64 && name != "." && name != ".." &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
         });
}

// "ta021" or "ta021-ta030": the built-in instances named, in order; empty when the text names
// none.
std::vector<const TaillardEntry*> taillard_range(std::string_view text) {
  const std::size_t dash = text.find('-');
  const TaillardEntry* first = find_taillard(text.substr(0, dash));
  const TaillardEntry* last =
      dash == std::string_view::npos ? first : find_taillard(text.substr(dash + 1));
  if (first == nullptr || last == nullptr || last < first) return {};
  std::vector<const TaillardEntry*> entries;
  for (const TaillardEntry* entry = first; entry <= last; ++entry) entries.push_back(entry);
  return entries;
}

void read_taillard_instances(PlanReader& reader, const toml::table& entry,
                             std::vector<PlanInstance>& instances) {
  const toml::node* node = entry.get("taillard");
  const auto names = node->value_exact<std::string>();
  const std::vector<const TaillardEntry*> entries =
      names ? taillard_range(*names) : std::vector<const TaillardEntry*>{};
  if (entries.empty()) {
    reader.problem_at(node->source(),
                      "'instance.taillard' must name a built-in instance ta001 to ta120, or a "
                      "range such as \"ta021-ta030\"");
    return;
  }
  for (const auto& [key, value] : entry) {
    if (key.str() != "taillard") {
      reader.problem_at(key.source(),
                        "'instance." + std::string(key.str()) + "' does not go with 'taillard'");
    }
  }
  for (const TaillardEntry* taillard : entries) {
    instances.push_back(
        {std::string(taillard->name), "built-in", generate_taillard_instance(*taillard)});
  }
}

std::string file_stem(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

void read_file_instance(PlanReader& reader, const toml::table& entry,
                        std::vector<PlanInstance>& instances) {
  const std::string file = reader.text(entry, "file", "instance.file", "");
  if (file.empty()) {
    reader.problem_at(entry.source(), "'instance.file' must name an instance file");
    return;
  }
  const InstanceFormat format =
      reader.choice<InstanceFormat>(entry, "format", "instance.format", InstanceFormat::karvo,
                                    {{"karvo", InstanceFormat::karvo},
                                     {"taillard", InstanceFormat::taillard},
                                     {"pairs", InstanceFormat::pairs}});
  InstanceShape shape;
  if (format == InstanceFormat::karvo) {
    for (const char* key : {"jobs", "machines"}) {
      if (entry.get(key) == nullptr) {
        reader.problem_at(entry.source(),
                          "'instance." + std::string(key) + "' is needed for the karvo format");
      }
    }
    shape.jobs = static_cast<std::int32_t>(
        reader.integer(entry, "jobs", "instance.jobs", 0, min_instance_jobs, max_instance_jobs));
    shape.machines = static_cast<std::int32_t>(reader.integer(
        entry, "machines", "instance.machines", 0, min_instance_machines, max_instance_machines));
  } else {
    for (const char* key : {"jobs", "machines"}) {
      if (const toml::node* given = entry.get(key)) {
        reader.problem_at(given->source(), "'instance." + std::string(key) +
                                               "' is read from the file in this format");
      }
    }
  }
  std::optional<std::int32_t> due_date_seed;
  if (entry.get("due_date_seed") != nullptr) {
    due_date_seed = static_cast<std::int32_t>(
        reader.integer(entry, "due_date_seed", "instance.due_date_seed", 1, 1, 2147483646));
  }
  PlanInstance instance;
  instance.name = reader.text(entry, "name", "instance.name", file_stem(file));
  instance.origin = file;
  if (!is_safe_name(instance.name)) {
    const toml::node* at = entry.get("name");
    reader.problem_at(
        at != nullptr ? at->source() : entry.source(),
        "instance name '" + instance.name + "' must be 1 to 64 letters, digits, '_', '-' or '.'");
    return;
  }
  if (format == InstanceFormat::karvo && (shape.jobs == 0 || shape.machines == 0)) return;
  const std::string problem = read_instance_file(file, format, shape, due_date_seed, instance.data);
  if (!problem.empty()) {
    reader.problem_in_file(entry.source(), file, problem);
    return;
  }
  instances.push_back(std::move(instance));
}

void read_instances(PlanReader& reader, const toml::table& root, SweepPlan& plan) {
  const toml::node* node = root.get("instance");
  if (node == nullptr) {
    reader.problem_at(root.source(), "the plan names no instance ([[instance]])");
    return;
  }
  const toml::array* entries = node->as_array();
  if (entries == nullptr || !entries->is_array_of_tables()) {
    reader.problem_at(node->source(), "'instance' must be an array of tables ([[instance]])");
    return;
  }
  for (const toml::node& element : *entries) {
    const toml::table& entry = *element.as_table();
    reader.check_keys(entry, "instance");
    if (entry.get("taillard") != nullptr) {
      read_taillard_instances(reader, entry, plan.instances);
    } else {
      read_file_instance(reader, entry, plan.instances);
    }
  }
  std::set<std::string> seen;
  for (const PlanInstance& instance : plan.instances) {
    if (!seen.insert(instance.name).second) {
      reader.problem_at(node->source(), "instance name '" + instance.name +
                                            "' is used twice; give one of them another 'name'");
    }
  }
}

void read_experiment(PlanReader& reader, const toml::table& root, SweepPlan& plan) {
  ExperimentPreset& a = plan.algorithm;
  const toml::table& experiment = reader.section_or_empty(root, "experiment");
  plan.results = reader.text(experiment, "results", "experiment.results", plan.results);
  if (plan.results.empty()) {
    reader.problem_at(experiment.source(), "'experiment.results' must name a folder");
  }
  plan.fronts = reader.choice<FrontNaming>(
      experiment, "fronts", "experiment.fronts", plan.fronts,
      {{"by-run", FrontNaming::by_run}, {"legacy", FrontNaming::legacy}});
  plan.seeding =
      reader.choice<Seeding>(experiment, "seeding", "experiment.seeding", plan.seeding,
                             {{"independent", Seeding::independent}, {"sweep", Seeding::sweep}});
  plan.seed = static_cast<std::uint64_t>(reader.integer(experiment, "seed", "experiment.seed", 1, 0,
                                                        std::numeric_limits<std::int64_t>::max()));
  std::vector<int> types =
      reader.integers(experiment, "fun_types", "experiment.fun_types", {3}, 1, 3);
  a.fun_types.clear();
  for (const int type : types) a.fun_types.push_back(ScalarizingType{type});
  a.population_sizes =
      reader.integers(experiment, "population_sizes", "experiment.population_sizes", {150}, 1,
                      max_subproblem_count);
  a.replications = static_cast<int>(
      reader.integer(experiment, "replications", "experiment.replications", 1, 1, 100000));
  a.time_log = reader.boolean(experiment, "time_log", "experiment.time_log", false);
  plan.snapshots = reader.integers(experiment, "snapshots", "experiment.snapshots", {}, 1,
                                   std::numeric_limits<int>::max(), true);
  if (!std::is_sorted(plan.snapshots.begin(), plan.snapshots.end()) ||
      std::adjacent_find(plan.snapshots.begin(), plan.snapshots.end()) != plan.snapshots.end()) {
    reader.problem_at(experiment.get("snapshots")->source(),
                      "'experiment.snapshots' must be increasing");
  }
}

void read_algorithm(PlanReader& reader, const toml::table& root, SweepPlan& plan) {
  ExperimentPreset& a = plan.algorithm;
  const toml::table& algorithm = reader.section_or_empty(root, "algorithm");
  a.evaluation_budget =
      static_cast<int>(reader.integer(algorithm, "evaluation_budget", "algorithm.evaluation_budget",
                                      100000, 0, std::numeric_limits<int>::max()));
  a.neighbourhood_size = static_cast<int>(reader.integer(algorithm, "neighbourhood_size",
                                                         "algorithm.neighbourhood_size", 10, 0,
                                                         max_neighbour_entries - 1));
  a.objective_count = static_cast<int>(reader.integer(
      algorithm, "objective_count", "algorithm.objective_count", 2, 1, max_objective_count));
  a.crossover_probability = 0.8;
  if (const toml::node* crossover = algorithm.get("crossover")) {
    const auto word = crossover->value_exact<std::string>();
    const auto number = crossover->value<double>();
    if (word && *word == "every") {
      a.crossover_probability = std::nullopt;
    } else if (!word && number && *number >= 0.0 && *number <= 1.0) {
      a.crossover_probability = *number;
    } else {
      reader.problem_at(crossover->source(),
                        "'algorithm.crossover' must be a probability 0 to 1, or \"every\"");
    }
  }
  a.mutation_parent = reader.choice<MutationParent>(
      algorithm, "mutation_parent", "algorithm.mutation_parent", MutationParent::own,
      {{"own", MutationParent::own}, {"neighbour", MutationParent::neighbour}});
  a.reference_point_rule = reader.choice<ReferencePointRule>(
      algorithm, "reference_point", "algorithm.reference_point", ReferencePointRule::improvement,
      {{"improvement", ReferencePointRule::improvement}, {"decay", ReferencePointRule::decay}});
  a.first_generation = static_cast<int>(
      reader.integer(algorithm, "first_generation", "algorithm.first_generation", 0,
                     std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void read_cluster(PlanReader& reader, const toml::table& root, SweepPlan& plan) {
  const toml::table* cluster = reader.section(root, "cluster");
  if (cluster == nullptr) return;
  ClusterSettings& c = plan.cluster;
  c.time = reader.text(*cluster, "time", "cluster.time", c.time);
  c.memory = reader.text(*cluster, "memory", "cluster.memory", c.memory);
  c.partition = reader.text(*cluster, "partition", "cluster.partition", c.partition);
  c.runs_per_task = static_cast<int>(
      reader.integer(*cluster, "runs_per_task", "cluster.runs_per_task", 1, 1, 1000000));
  // The values go into #SBATCH lines of a shell script: only the characters their syntax needs.
  const auto check = [&](std::string_view key, const std::string& value, std::string_view allowed,
                         const char* form) {
    if (value.find_first_not_of(allowed) != std::string::npos ||
        (key != "partition" && value.empty())) {
      const toml::node* node = cluster->get(key);
      reader.problem_at(node != nullptr ? node->source() : cluster->source(),
                        "'cluster." + std::string(key) + "' must be " + form);
    }
  };
  check("time", c.time, "0123456789:-", "a Slurm time such as \"01:30:00\" or \"2-00:00:00\"");
  check("memory", c.memory, "0123456789KMGT", "a Slurm memory size such as \"1G\" or \"500M\"");
  check("partition", c.partition,
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.,-",
        "a partition name of letters, digits, '_', '.', ',' or '-'");
}

// Plans and weights files are small; this bounds a wrong path's harm.
constexpr std::int64_t max_plan_input_bytes = std::int64_t{64} << 20;

void read_weights(PlanReader& reader, const toml::table& root, SweepPlan& plan) {
  const toml::table& weights = reader.section_or_empty(root, "weights");
  plan.weights_source = reader.choice<WeightsSource>(
      weights, "source", "weights.source", WeightsSource::generated,
      {{"generated", WeightsSource::generated}, {"files", WeightsSource::files}});
  plan.weights_dir = reader.text(weights, "dir", "weights.dir", plan.weights_dir);
  const int objectives = plan.algorithm.objective_count;
  for (const int population : plan.algorithm.population_sizes) {
    PlanWeights entry;
    entry.population_size = population;
    if (plan.weights_source == WeightsSource::generated) {
      if (objectives != 2 || population < 2) {
        reader.problem_at(weights.source(),
                          "generated weights need 2 objectives and populations of 2 or more");
        continue;
      }
      entry.name = "generated 2d" + std::to_string(population);
      entry.text = generated_weights_text(population);
    } else {
      entry.name = plan.weights_dir + "/" + std::to_string(objectives) + "d" +
                   std::to_string(population) + ".dat";
      const std::string problem = read_whole_file(entry.name, max_plan_input_bytes, entry.text);
      if (!problem.empty()) {
        reader.problem_in_file(weights.source(), entry.name, problem);
        continue;
      }
    }
    entry.vector_count = count_weight_vectors(entry.text, objectives);
    plan.weights.push_back(std::move(entry));
  }
}

// Fronts named the legacy way carry only the job count: two instances of one size would
// write the same files.
void check_front_names(PlanReader& reader, const toml::table& root, const SweepPlan& plan) {
  if (plan.fronts != FrontNaming::legacy) return;
  std::map<int, std::string> by_jobs;
  for (const PlanInstance& instance : plan.instances) {
    const auto [at, inserted] = by_jobs.emplace(instance.data.job_count, instance.name);
    if (!inserted) {
      reader.problem_at(
          root.get("experiment") != nullptr ? root.get("experiment")->source() : root.source(),
          "fronts = \"legacy\" names fronts by job count, and instances '" + at->second +
              "' and '" + instance.name + "' both have " + std::to_string(instance.data.job_count) +
              " jobs");
    }
  }
}

std::string data_checksum(const FlowshopInstance& instance) {
  TextHash hash;
  hash.add(instance.job_count);
  hash.add(instance.machine_count);
  for (const std::int32_t p : instance.processing_times) hash.add(p);
  for (const std::int32_t d : instance.due_dates) hash.add(d);
  return hash.hex();
}

// A TOML basic string.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

template <typename Values, typename Format>
std::string listed(const Values& values, Format format) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += (i > 0 ? ", " : "") + format(values[i]);
  }
  return text + "]";
}

std::string number_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

}  // namespace

std::string generated_weights_text(int count) {
  std::string text;
  char line[64];
  for (int i = 0; i < count; ++i) {
    const double x = static_cast<double>(i) / (count - 1);
    std::snprintf(line, sizeof line, "%.6f %.6f\n", x, 1.0 - x);
    text += line;
  }
  return text;
}

SweepPlan parse_sweep_plan(std::string_view text, const std::string& path,
                           std::vector<std::string>& problems) {
  SweepPlan plan;
  PlanReader reader(path, problems);
  toml::table root;
  try {
    root = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    reader.problem_at(error.source(), std::string(error.description()));
    reader.finish();
    return plan;
  }
  reader.check_keys(root, "");
  read_experiment(reader, root, plan);
  read_algorithm(reader, root, plan);
  read_cluster(reader, root, plan);
  read_instances(reader, root, plan);
  read_weights(reader, root, plan);
  check_front_names(reader, root, plan);
  for (const PlanInstance& instance : plan.instances) {
    plan.algorithm.job_counts.push_back(instance.data.job_count);
  }
  if (reader.sound()) {
    const std::string_view error = find_error_in(plan.algorithm);
    if (!error.empty()) reader.problem_at(root.source(), std::string(error));
  }
  reader.finish();
  return plan;
}

SweepPlan read_sweep_plan(const std::string& path, std::vector<std::string>& problems) {
  std::string text;
  if (const std::string problem = read_whole_file(path, max_plan_input_bytes, text);
      !problem.empty()) {
    problems.push_back(path + ": " + problem);
    return {};
  }
  return parse_sweep_plan(text, path, problems);
}

std::string effective_plan_text(const SweepPlan& plan) {
  const ExperimentPreset& a = plan.algorithm;
  std::ostringstream out;
  out << "# The plan as the sweep carries it out: every key with the value it uses.\n";
  out << "[experiment]\n";
  out << "fronts = " << (plan.fronts == FrontNaming::legacy ? "\"legacy\"" : "\"by-run\"") << "\n";
  out << "seeding = " << (plan.seeding == Seeding::sweep ? "\"sweep\"" : "\"independent\"") << "\n";
  out << "seed = " << plan.seed << "\n";
  out << "fun_types = " << listed(a.fun_types, [](ScalarizingType t) {
    return std::to_string(fun_type_number(t));
  }) << "\n";
  out << "population_sizes = "
      << listed(a.population_sizes, [](int p) { return std::to_string(p); }) << "\n";
  out << "replications = " << a.replications << "\n";
  out << "time_log = " << (a.time_log ? "true" : "false") << "\n";
  out << "snapshots = " << listed(plan.snapshots, [](int s) { return std::to_string(s); })
      << "\n\n";
  out << "[algorithm]\n";
  out << "evaluation_budget = " << a.evaluation_budget << "\n";
  out << "neighbourhood_size = " << a.neighbourhood_size << "\n";
  out << "objective_count = " << a.objective_count << "\n";
  out << "crossover = "
      << (a.crossover_probability ? number_text(*a.crossover_probability) : "\"every\"") << "\n";
  out << "mutation_parent = "
      << (a.mutation_parent == MutationParent::own ? "\"own\"" : "\"neighbour\"") << "\n";
  out << "reference_point = "
      << (a.reference_point_rule == ReferencePointRule::improvement ? "\"improvement\""
                                                                    : "\"decay\"")
      << "\n";
  out << "first_generation = " << a.first_generation << "\n\n";
  out << "[weights]\n";
  out << "source = "
      << (plan.weights_source == WeightsSource::generated ? "\"generated\"" : "\"files\"") << "\n";
  out << "dir = " << quoted(plan.weights_dir) << "\n";
  for (const PlanWeights& weights : plan.weights) {
    out << "# " << weights.name << ": " << weights.vector_count << " vectors\n";
  }
  for (const PlanInstance& instance : plan.instances) {
    out << "\n[[instance]]\n";
    out << "name = " << quoted(instance.name) << "\n";
    out << "origin = " << quoted(instance.origin) << "\n";
    out << "jobs = " << instance.data.job_count << "\n";
    out << "machines = " << instance.data.machine_count << "\n";
    out << "data = \"" << data_checksum(instance.data) << "\"\n";
  }
  return out.str();
}

}  // namespace karvo
