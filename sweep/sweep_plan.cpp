#include "sweep/sweep_plan.hpp"

#include <cstdio>
#include <map>

#include "core/input_file.hpp"
#include "engine/weight_vectors.hpp"
#include "problem/instance_loading.hpp"

namespace karvo {

namespace {

// Weights files are small; this bounds a wrong path's harm.
constexpr std::int64_t max_weights_bytes = std::int64_t{64} << 20;

// Adds the instance unless its data is not that of the checksum the plan records.
void add_instance(const InstanceEntry& entry, std::string name, FlowshopInstance data,
                  SweepPlan& sweep, PlanProblems& problems) {
  PlanInstance instance{std::move(name), std::move(data), {}};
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
  for (const InstanceEntry& entry : sweep.plan.instances) {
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

void read_weights(SweepPlan& sweep, PlanProblems& problems) {
  const Plan& plan = sweep.plan;
  const int objectives = plan.algorithm.objective_count;
  for (const int population : plan.algorithm.population_sizes) {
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
    entry.vector_count = count_weight_vectors(entry.text, objectives).vectors;
    sweep.weights.push_back(std::move(entry));
  }
}

// Fronts named the legacy way carry only the job count: two instances of one size would write
// the same files.
void check_front_names(const SweepPlan& sweep, PlanProblems& problems) {
  if (sweep.plan.fronts != FrontNaming::legacy) return;
  std::map<int, std::string> by_jobs;
  for (const PlanInstance& instance : sweep.instances) {
    const auto [at, inserted] = by_jobs.emplace(instance.data.job_count, instance.name);
    if (!inserted) {
      problems.at(place_of(sweep.plan, "experiment"),
                  "fronts = \"legacy\" names fronts by job count, and instances '" + at->second +
                      "' and '" + instance.name + "' both have " +
                      std::to_string(instance.data.job_count) + " jobs");
    }
  }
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

SweepPlan load_sweep_plan(Plan plan, PlanProblems& problems) {
  SweepPlan sweep;
  sweep.plan = std::move(plan);
  read_instances(sweep, problems);
  read_weights(sweep, problems);
  check_front_names(sweep, problems);
  for (const PlanInstance& instance : sweep.instances) {
    sweep.plan.algorithm.job_counts.push_back(instance.data.job_count);
  }
  if (problems.empty()) {
    const std::string_view error = find_error_in(sweep.plan.algorithm);
    if (!error.empty()) problems.at(place_of(sweep.plan, ""), std::string(error));
  }
  return sweep;
}

SweepPlan load_sweep_plan(PlanProblems& problems) {
  Plan plan = read_plan(problems);
  return load_sweep_plan(std::move(plan), problems);
}

Plan recorded_form(const SweepPlan& sweep) {
  Plan plan = sweep.plan;
  plan.algorithm.job_counts.clear();
  plan.instances.clear();
  for (const PlanInstance& instance : sweep.instances) {
    InstanceEntry entry;
    // The entry the instance came from: a built-in one is recorded by its own name.
    for (const InstanceEntry& given : sweep.plan.instances) {
      if (given.taillard.empty() && given.name == instance.name) entry = given;
    }
    if (entry.file.empty()) entry.taillard = instance.name;
    entry.checksum = instance.checksum;
    plan.instances.push_back(std::move(entry));
  }
  return plan;
}

}  // namespace karvo
