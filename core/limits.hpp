#pragma once

namespace karvo {

// Capacities of the fixed-size records, which bound every plan the program can carry out.
inline constexpr int max_job_count = 1000;
inline constexpr int max_objective_count = 4;
inline constexpr int max_neighbour_entries = 100;
inline constexpr int max_subproblem_count = 1000;

}  // namespace karvo
