#include "driver/experiment.hpp"

#include <ctime>
#include <iostream>

#include "archive/nondominated_archive.hpp"
#include "archive/result_files.hpp"
#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/settings.hpp"
#include "engine/generation_step.hpp"
#include "engine/initialization.hpp"
#include "engine/reference_point.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/seed_schedule.hpp"
#include "records/population.hpp"

namespace karvo {

namespace {

// The one instance of the process, reloaded by every run.
FlowshopInstance instance;

void print_header(int replication, int fun_type, int job_count) {
  std::cout << "replication: " << replication << " Fun_type: " << fun_type << " Jobs: " << job_count
            << " Machines: " << machine_count << std::endl;
}

void run_generations(Population& population, NondominatedArchive& archive) {
  for (int g = settings.preset.first_generation; g <= settings.max_generations; ++g) {
    crossover_pass(population, archive);
    mutation_pass(population, archive);
    if (settings.evaluation_count >= settings.evaluation_budget) {
      std::cout << "maximal generation used: " << g << '\n';
      return;
    }
  }
}

}  // namespace

bool perform_run(int job_count, int fun_type, int population_size, int replication) {
  const ExperimentPreset& preset = settings.preset;
  const int problems_before = diagnostics.problem_count;
  const std::time_t start = preset.time_log ? std::time(nullptr) : 0;
  settings.Fun_type = fun_type;
  settings.job_count = job_count;
  settings.population_size = population_size;
  print_header(replication, fun_type, job_count);
  advance_seed();
  instance.load(job_count, machine_count);
  publish(instance);
  settings.evaluation_count = 0;
  {
    Population population;
    NondominatedArchive archive;
    allocate_completion_times(job_count, machine_count);
    reset_reference_point();
    initialize_population(population, archive);
    settings.max_generations = settings.evaluation_budget / population_size;
    run_generations(population, archive);
    write_front(archive, front_file_name(fun_type, job_count, replication));
    archive.clear();
    release_completion_times();
  }
  if (preset.time_log) {
    const double seconds = std::difftime(std::time(nullptr), start);
    append_time_log(time_log_name(fun_type, job_count, settings.objective_count), seconds);
  }
  return diagnostics.problem_count == problems_before;
}

void apply_preset(const ExperimentPreset& preset) {
  settings.preset = preset;
  settings.objective_count = preset.objective_count;
  settings.neighbourhood_size = preset.neighbourhood_size;
  settings.evaluation_budget = preset.evaluation_budget;
}

int run_experiment(const ExperimentPreset& preset) {
  apply_preset(preset);
  bool every_run_sound = true;
  for (const int job_count : preset.job_counts) {
    for (const int fun_type : preset.fun_types) {
      for (const int population_size : preset.population_sizes) {
        for (int replication = 1; replication <= preset.replications; ++replication) {
          every_run_sound &= perform_run(job_count, fun_type, population_size, replication);
        }
      }
    }
  }
  std::cout.flush();
  return every_run_sound ? 0 : 1;
}

}  // namespace karvo
