#pragma once

#include <cstdint>
#include <limits>

namespace karvo {

// Capacities of the fixed-size records, which bound every plan the program can carry out.
inline constexpr int max_job_count = 1000;
inline constexpr int max_objective_count = 4;
inline constexpr int max_neighbour_entries = 100;
inline constexpr int max_subproblem_count = 1000;

// Sizes of an instance: crossover needs two jobs, a sequence holds max_job_count.
inline constexpr int min_instance_jobs = 2;
inline constexpr int max_instance_jobs = max_job_count;
inline constexpr int min_instance_machines = 1;
inline constexpr int max_instance_machines = 100;

// Taillard's benchmark instances, ta001 to ta120, built into the program.
inline constexpr int taillard_instance_count = 120;

// Replications of one configuration a plan may ask for.
inline constexpr int max_replications = 100000;

// The bounds of a plan, checked before anything is built from it, so that neither a plan's check
// nor --list or --status can take more than some tens of megabytes.
inline constexpr std::int64_t max_plan_bytes = std::int64_t{1} << 20;  // the plan's text
inline constexpr int max_plan_instances = 1000;
inline constexpr std::int64_t max_plan_instance_cells = 4000000;  // jobs x machines, summed
inline constexpr int max_list_values = 1000;          // values of one list key or swept key
inline constexpr int max_plan_configurations = 1000;  // [[configuration]] tables
inline constexpr std::int64_t max_plan_runs = 200000;

// The product of two counts of a plan (neither below 0), or the largest int64 when it does not fit:
// a product of any number of such factors never overflows, and one past a bound stays past it.
constexpr std::int64_t saturated_product(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  if (a != 0 && b > largest / a) return largest;
  return a * b;
}

// The seconds one gnuplot of either report may take before it is stopped (--plot-time-limit).
inline constexpr int min_plot_seconds = 1;
inline constexpr int max_plot_seconds = 86400;
inline constexpr int default_plot_seconds = 60;

}  // namespace karvo
