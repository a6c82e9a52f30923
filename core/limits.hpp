#pragma once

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

}  // namespace karvo
