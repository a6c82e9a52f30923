#include "sweep/sweep_plan.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "core/input_file.hpp"
#include "core/text_hash.hpp"
#include "engine/draw_schedule.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/weight_vectors.hpp"
#include "plan/key_needs.hpp"
#include "plan/recorded_plan.hpp"
#include "problem/instance_loading.hpp"
#include "problem/objective_values.hpp"
#include "results/results_paths.hpp"
#include "sweep/start_schedules.hpp"
#include "sweep/sweep_runs.hpp"

namespace karvo {

namespace {

// Weights files are small; this bounds a wrong path's harm.
constexpr std::int64_t max_weights_bytes = std::int64_t{64} << 20;

// Adds the instance unless its data is not that of the checksum the plan records.
void add_instance(const InstanceEntry& entry, std::string name, FlowshopInstance data,
                  SweepPlan& sweep, PlanProblems& problems) {
  PlanInstance instance{std::move(name), std::move(data), {}, {}, {}, entry.start_checksum};
  instance.checksum = instance_checksum(instance.data);
  if (!entry.checksum.empty() && entry.checksum != instance.checksum) {
    problems.at(entry.place, "the data of instance '" + instance.name + "' has the checksum " +
                                 instance.checksum + ", the plan records " + entry.checksum +
                                 ": it is not the instance the plan was recorded with");
    return;
  }
  sweep.instances.push_back(std::move(instance));
}

void read_instances(SweepPlan& sweep, PlanProblems& problems) {
  for (const InstanceEntry& entry : sweep.stated.instances) {
    if (!entry.taillard.empty()) {
      for (const std::string& name : taillard_names_in(entry.taillard)) {
        InstanceSource one = entry;
        one.taillard = name;
        FlowshopInstance data;
        load_instance(one, data);
        add_instance(entry, name, std::move(data), sweep, problems);
      }
      continue;
    }
    if (entry.file.empty() || entry.name.empty()) continue;  // reported by the plan reader
    if (entry.format == InstanceFormat::karvo && (!entry.jobs || !entry.machines)) continue;
    FlowshopInstance data;
    if (const std::string problem = load_instance(entry, data); !problem.empty()) {
      problems.in_file(entry.place, entry.file, problem);
      continue;
    }
    add_instance(entry, entry.name, std::move(data), sweep, problems);
  }
}

// The largest neighbourhood size of the plan's configurations: every swept value is checked.
int largest_neighbourhood(const SweepPlan& sweep) {
  int largest = 0;
  for (const Configuration& configuration : sweep.configurations) {
    largest = std::max(largest, configuration.algorithm.neighbourhood_size);
  }
  return largest;
}

void read_weights(SweepPlan& sweep, PlanProblems& problems) {
  const Plan& plan = sweep.stated;
  const int objectives = plan.algorithm.objective_count;
  const int full_neighbourhood = largest_neighbourhood(sweep) + 1;
  for (std::size_t w = 0; w < plan.algorithm.population_sizes.size(); ++w) {
    const int population = plan.algorithm.population_sizes[w];
    PlanWeights entry;
    entry.population_size = population;
    if (plan.weights_source == WeightsSource::generated) {
      if (objectives != 2 || population < 2) continue;  // reported by the plan reader
      entry.name = "generated 2d" + std::to_string(population);
      entry.text = generated_weights_text(population);
    } else {
      entry.name = plan.weights_dir + "/" + std::to_string(objectives) + "d" +
                   std::to_string(population) + ".dat";
      const std::string problem = read_whole_file(entry.name, max_weights_bytes, entry.text);
      if (!problem.empty()) {
        problems.in_file(place_of(plan, "weights"), entry.name, problem);
        continue;
      }
    }
    // What every run of this population would report, it is told now, once.
    const WeightsCount counted = count_weight_vectors(entry.text, objectives);
    for (const std::string& problem : counted.problems) {
      problems.in_file(place_of(plan, "weights"), entry.name, problem);
    }
    entry.vector_count = counted.vectors;
    if (counted.vectors > 0 && counted.vectors < full_neighbourhood) {
      problems.in_file(place_of(plan, "weights"), entry.name,
                       "a neighbourhood of " + std::to_string(full_neighbourhood - 1) +
                           " others needs " + std::to_string(full_neighbourhood) +
                           " weight vectors, it holds " + std::to_string(counted.vectors) +
                           " (algorithm.neighbourhood_size)");
    }
    const std::string checksum = text_hash_hex(entry.text);
    if (w < plan.weights_checksums.size() && plan.weights_checksums[w] != checksum) {
      problems.at(place_of(plan, "weights.checksums"),
                  "the weights " + entry.name + " have the checksum " + checksum +
                      ", the plan records " + plan.weights_checksums[w] +
                      ": they are not the weights the plan was recorded with");
    }
    sweep.weights.push_back(std::move(entry));
  }
}

// The keys a kind needs (core/variants.hpp: its `required`) must be given with it.
void check_required_keys(const SweepPlan& sweep, PlanProblems& problems) {
  std::set<std::string> reported;
  for (const Configuration& configuration : sweep.configurations) {
    const VariantInfo<AlgorithmKind>& kind =
        variant_info(algorithm_kinds, configuration.algorithm.kind);
    for (const std::string_view key : kind.required) {
      const std::string name(key);
      if (sweep.stated.places.contains(name) || sweep.stated.set_on_command_line.contains(name) ||
          !reported.insert(name).second) {
        continue;
      }
      problems.at(
          place_of(sweep.stated, "algorithm.kind"),
          "'" + name + "' is needed for algorithm.kind = \"" + std::string(kind.word) + "\"");
    }
  }
}

// A Pareto local search starts from the schedules of its instance in the folder start_fronts
// names.
void read_start_sets(SweepPlan& sweep, PlanProblems& problems) {
  const bool searched = std::any_of(sweep.configurations.begin(), sweep.configurations.end(),
                                    [](const Configuration& c) {
                                      return c.algorithm.kind == AlgorithmKind::pareto_local_search;
                                    });
  if (!searched || sweep.stated.start_fronts.empty()) return;
  const PlanPlace place = place_of(sweep.stated, "algorithm.start_fronts");
  for (PlanInstance& instance : sweep.instances) {
    StartSchedules start = read_start_schedules(sweep.stated.start_fronts, instance.name,
                                                instance.data.job_count, place, problems);
    instance.start_schedules = std::move(start.schedules);
    instance.start_checksum = start.checksum;
    const std::string& recorded = instance.recorded_start_checksum;
    if (!recorded.empty() && recorded != start.checksum) {
      problems.at(place, "the schedules of " + instance.name + " in " + sweep.stated.start_fronts +
                             " have the checksum " + start.checksum + ", the plan records " +
                             recorded + ": they are not the start the plan was recorded with");
    }
  }
}

// Fronts named the legacy way carry only the job count: two instances of one size would write
// the same files.
void check_front_names(const SweepPlan& sweep, PlanProblems& problems) {
  if (sweep.stated.fronts != FrontNaming::legacy) return;
  std::map<int, std::string> by_jobs;
  for (const PlanInstance& instance : sweep.instances) {
    const auto [at, inserted] = by_jobs.emplace(instance.data.job_count, instance.name);
    if (!inserted) {
      problems.at(place_of(sweep.stated, "experiment"),
                  "fronts = \"legacy\" names fronts by job count, and instances '" + at->second +
                      "' and '" + instance.name + "' both have " +
                      std::to_string(instance.data.job_count) + " jobs");
    }
  }
}

// Under sweep seeding a run's start is computed from the draws of the runs before it, which must
// then not depend on the values they meet, nor on the time they take.
void check_replayable(const SweepPlan& sweep, PlanProblems& problems) {
  if (sweep.stated.seeding != Seeding::sweep) return;
  for (const Configuration& configuration : sweep.configurations) {
    if (is_timed(configuration.algorithm) || !sweep.stated.budgets_from.empty()) {
      problems.at(place_of(sweep.stated, "experiment.seeding"),
                  "seeding = \"sweep\" computes each run's start from the draws of the runs "
                  "before it, and how many draws a run with a time limit (or with its budget from "
                  "another folder) makes depends on the time it took; use seeding = "
                  "\"independent\"");
      return;
    }
    if (!run_draws_replayable(configuration.algorithm)) {
      problems.at(place_of(sweep.stated, "experiment.seeding"),
                  "seeding = \"sweep\" computes each run's start from the draws of the runs "
                  "before it, and how many draws a kind other than the decomposition or a run "
                  "with the insertion local search makes depends on the objective values it meets; "
                  "use seeding = "
                  "\"independent\"");
      return;
    }
  }
}

// The iterated greedy minimises one objective of the plan's pair; the time limits are one or the
// other. Checked for every configuration, as any of these keys may be swept.
void check_objectives_and_limits(const SweepPlan& sweep, PlanProblems& problems) {
  const ObjectivePair& pair = sweep.stated.algorithm.objectives;
  for (const Configuration& configuration : sweep.configurations) {
    const ExperimentPreset& a = configuration.algorithm;
    if (a.kind == AlgorithmKind::iterated_greedy && objective_index(pair, a.objective) < 0) {
      problems.at(place_of(sweep.stated, "algorithm.objective"),
                  "'algorithm.objective' is \"" + std::string(objective_label(a.objective)) +
                      "\", which is not one of experiment.objectives (" +
                      std::string(variant_info(all_objectives, pair[0]).word) + ", " +
                      std::string(variant_info(all_objectives, pair[1]).word) + ")");
      return;
    }
    if (a.time_limit > 0.0 && a.time_limit_seconds > 0.0) {
      problems.at(place_of(sweep.stated, "algorithm.time_limit"),
                  "give one of 'algorithm.time_limit' and 'algorithm.time_limit_seconds', not "
                  "both");
      return;
    }
  }
}

// A plan whose budgets come from another folder is that folder's plan, in another folder: the
// same runs (their files, names and keys), carried out again by the counts their records hold.
void check_budgets_from(const SweepPlan& sweep, PlanProblems& problems) {
  const std::string& folder = sweep.stated.budgets_from;
  if (folder.empty()) return;
  const PlanPlace place = place_of(sweep.stated, "experiment.budgets_from");
  if (std::filesystem::path(folder).lexically_normal() ==
      std::filesystem::path(sweep.stated.results).lexically_normal()) {
    problems.at(place,
                "experiment.budgets_from names the plan's own results folder; carry the "
                "runs out again into another one");
    return;
  }
  const std::string path = recorded_plan_path(folder);
  std::string text;
  if (const std::string problem = read_whole_file(path, max_plan_bytes, text); !problem.empty()) {
    problems.at(place, path + ": " + problem + " (experiment.budgets_from names a results folder)");
    return;
  }
  PlanProblems read_problems(path);
  bool earlier_format = false;
  const Plan recorded = read_recorded_plan(text, read_problems, earlier_format);
  if (!read_problems.empty()) {
    problems.at(place, read_problems.lines().front());
    return;
  }
  Plan given = recorded_form(sweep);
  given.budgets_from = recorded.budgets_from;
  const PlanChange change = compare_plans(recorded, given);
  if (!change.changes.empty() || !change.growth.empty()) {
    const std::string separator = change.changes.empty() || change.growth.empty() ? "" : "; ";
    problems.at(place, path + ": experiment.budgets_from names the results of another plan (" +
                           change.changes + separator + change.growth +
                           "); the plan must be that folder's own");
  }
}

// Every objective value is a 32-bit integer: an instance on which an objective of the pair could
// pass largest_objective_value is refused, one line each.
void check_objective_bounds(const SweepPlan& sweep, PlanProblems& problems) {
  for (const PlanInstance& instance : sweep.instances) {
    const std::string problem =
        objective_overflow_problem(instance.data, sweep.stated.algorithm.objectives);
    if (!problem.empty()) {
      problems.at(place_of(sweep.stated, "experiment.objectives"),
                  "instance '" + instance.name + "': " + problem);
    }
  }
}

// A run that starts from a construction (every kind but the decomposition and the Pareto local
// search, initialization = "neh") offers
// its first schedule when the construction ends; a budget that ends before would leave every
// such run without a front. The runs of a plan whose budgets come from another folder spend what
// the runs there spent, whatever it is.
void check_constructions_fit(const SweepPlan& sweep, PlanProblems& problems) {
  if (!sweep.stated.budgets_from.empty()) return;
  // A budget refused already stands at its default, which the plan did not ask for.
  if (problems.any_at(place_of(sweep.stated, "algorithm.evaluation_budget"))) return;
  const PlanInstance* largest = nullptr;
  for (const PlanInstance& instance : sweep.instances) {
    if (!largest || instance.data.job_count > largest->data.job_count) largest = &instance;
  }
  if (largest == nullptr) return;
  for (const Configuration& configuration : sweep.configurations) {
    const ExperimentPreset& a = configuration.algorithm;
    const bool constructs = a.kind == AlgorithmKind::decomposition
                                ? a.initialization == Initialization::neh
                                : a.kind != AlgorithmKind::pareto_local_search;
    // The iterated greedy constructs for its objective, the others for each of the pair.
    const int n = largest->data.job_count;
    const long long needed = a.kind == AlgorithmKind::iterated_greedy
                                 ? construction_evaluations(a.objective, n)
                                 : std::min(construction_evaluations(a.objectives[0], n),
                                            construction_evaluations(a.objectives[1], n));
    if (constructs && a.evaluation_budget < needed) {
      problems.at(place_of(sweep.stated, "algorithm.evaluation_budget"),
                  "a budget of " + std::to_string(a.evaluation_budget) +
                      " evaluations ends before the first schedule of a construction on " +
                      largest->name + ", which takes " + std::to_string(needed) + " for its " +
                      std::to_string(largest->data.job_count) +
                      " jobs (a kind that starts from constructions, or initialization = "
                      "\"neh\"): its runs would end without a front");
      return;
    }
  }
}

// How many runs the plan has, counted from its values alone (the largest int64 for more).
std::int64_t planned_run_count(const Plan& plan) {
  std::int64_t instances = 0;
  for (const InstanceEntry& entry : plan.instances) {
    instances += entry.taillard.empty()
                     ? 1
                     : static_cast<std::int64_t>(taillard_names_in(entry.taillard).size());
  }
  const ExperimentPreset& a = plan.algorithm;
  std::int64_t count = instances;
  for (const std::int64_t factor : {static_cast<std::int64_t>(a.fun_types.size()),
                                    static_cast<std::int64_t>(a.population_sizes.size()),
                                    configuration_count(plan), std::int64_t{a.replications}}) {
    count = saturated_product(count, factor);
  }
  return count;
}

// The sum of jobs x machines over the instances read: what their data take.
void check_instance_sizes(const SweepPlan& sweep, PlanProblems& problems) {
  std::int64_t cells = 0;
  for (const PlanInstance& instance : sweep.instances) {
    cells += static_cast<std::int64_t>(instance.data.job_count) * instance.data.machine_count;
  }
  if (cells > max_plan_instance_cells) {
    problems.at(place_of(sweep.stated, "instance"),
                "the instances hold " + std::to_string(cells) +
                    " processing times; a plan may hold at most " +
                    std::to_string(max_plan_instance_cells));
  }
}

}  // namespace

SweepPlan load_sweep_plan(Plan plan, PlanProblems& problems) {
  SweepPlan sweep;
  sweep.stated = std::move(plan);
  if (const std::int64_t runs = planned_run_count(sweep.stated); runs > max_plan_runs) {
    const std::string count = runs == std::numeric_limits<std::int64_t>::max()
                                  ? "at least " + std::to_string(runs)
                                  : std::to_string(runs);
    problems.at(place_of(sweep.stated, ""), "the plan has " + count +
                                                " runs; a plan may have at most " +
                                                std::to_string(max_plan_runs));
    return sweep;
  }
  check_keys_read(sweep.stated, problems);
  sweep.notes = swept_keys_some_do_not_read(sweep.stated, problems.path());
  sweep.configurations = configurations_of(sweep.stated);
  sweep.designs = run_designs(sweep.stated.algorithm, sweep.configurations);
  read_instances(sweep, problems);
  check_instance_sizes(sweep, problems);
  read_weights(sweep, problems);
  check_front_names(sweep, problems);
  check_replayable(sweep, problems);
  check_objectives_and_limits(sweep, problems);
  check_objective_bounds(sweep, problems);
  check_constructions_fit(sweep, problems);
  check_required_keys(sweep, problems);
  read_start_sets(sweep, problems);
  if (problems.empty()) check_budgets_from(sweep, problems);
  // The checks above name the usual causes; this one finds any other.
  if (problems.empty()) check_files_of_their_own(sweep, problems);
  if (problems.empty()) check_file_names(sweep, problems);
  for (const PlanInstance& instance : sweep.instances) {
    sweep.stated.algorithm.job_counts.push_back(instance.data.job_count);
  }
  // Every configuration, so every value of every swept key.
  for (const Configuration& configuration : sweep.configurations) {
    if (!problems.empty()) break;
    ExperimentPreset algorithm = configuration.algorithm;
    algorithm.job_counts = sweep.stated.algorithm.job_counts;
    const ShortText error = find_error_in(algorithm);
    if (!error.empty()) problems.at(place_of(sweep.stated, ""), std::string(error.view()));
  }
  return sweep;
}

SweepPlan load_sweep_plan(PlanProblems& problems, const std::vector<std::string>& settings,
                          const std::string& recount_folder) {
  Plan plan = read_plan(problems);
  // A results folder's own plan is about that folder, wherever the folder was moved.
  if (plan.is_recorded) {
    if (const std::optional<std::string> folder = folder_of_recorded_plan(problems.path())) {
      plan.results = *folder;
    }
  }
  for (const std::string& setting : settings) {
    if (const std::string problem = apply_setting(plan, setting); !problem.empty()) {
      problems.of_plan(problem);
    }
  }
  if (!recount_folder.empty()) {
    plan.budgets_from = plan.results;
    plan.results = recount_folder;
  }
  return load_sweep_plan(std::move(plan), problems);
}

Plan recorded_form(const SweepPlan& sweep) {
  Plan plan = sweep.stated;
  plan.algorithm.job_counts.clear();
  plan.instances.clear();
  plan.weights_checksums.clear();
  for (const PlanWeights& weights : sweep.weights) {
    plan.weights_checksums.push_back(text_hash_hex(weights.text));
  }
  for (const PlanInstance& instance : sweep.instances) {
    InstanceEntry entry;
    // The entry the instance came from: a built-in one is recorded by its own name.
    for (const InstanceEntry& given : sweep.stated.instances) {
      if (given.taillard.empty() && given.name == instance.name) entry = given;
    }
    if (entry.file.empty()) entry.taillard = instance.name;
    entry.checksum = instance.checksum;
    entry.start_checksum = instance.start_checksum;
    plan.instances.push_back(std::move(entry));
  }
  return plan;
}

}  // namespace karvo
