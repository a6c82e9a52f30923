/*
 * Defines two experiment plans as compile-time constants, built from the lists of job counts,
 * Fun_type values and population sizes above them. Both must satisfy is_runnable during
 * compilation, so an edit that breaks a plan stops the build.
 */
#pragma once

#include <array>

#include "core/experiment_preset.hpp"

namespace karvo {

namespace preset_lists {
inline constexpr std::array default_job_counts{20, 40, 60, 80};
inline constexpr std::array timed_job_counts{20};
inline constexpr std::array fun_types{3};
inline constexpr std::array default_population_sizes{150};
// The generation limit is the budget divided by the population size, rounded down: 100000 / 200
// gives 500 here, and 100000 / 150 gives 666 for the default plan.
inline constexpr std::array timed_population_sizes{200};
}  // namespace preset_lists

// The plan of KARVO.
inline constexpr ExperimentPreset default_preset{
    .job_counts = preset_lists::default_job_counts,
    .fun_types = preset_lists::fun_types,
    .population_sizes = preset_lists::default_population_sizes,
    .replications = 1,
    .evaluation_budget = 100000,
    .neighbourhood_size = 10,
    .objective_count = 2,
    .crossover_probability = 0.8,
    .mutation_parent = MutationParent::own,
    .reference_point_rule = ReferencePointRule::improvement,
    .first_generation = 0,
    .time_log = false,
};

// The plan of KARVO_timed.
inline constexpr ExperimentPreset timed_preset{
    .job_counts = preset_lists::timed_job_counts,
    .fun_types = preset_lists::fun_types,
    .population_sizes = preset_lists::timed_population_sizes,
    .replications = 2,
    .evaluation_budget = 100000,
    .neighbourhood_size = 10,
    .objective_count = 2,
    .crossover_probability = std::nullopt,
    .mutation_parent = MutationParent::neighbour,
    .reference_point_rule = ReferencePointRule::decay,
    .first_generation = 2,
    .time_log = true,
};

// Both plans are tested here because main.cpp tests only the one its build selects.
static_assert(is_runnable(default_preset));
static_assert(is_runnable(timed_preset));

}  // namespace karvo
