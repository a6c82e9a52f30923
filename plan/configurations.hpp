#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/experiment_preset.hpp"
#include "plan/plan.hpp"

namespace karvo {

// One combination of the values of a plan's swept keys, in the order of the plan keys.
struct Configuration {
  ExperimentPreset algorithm;  // the plan's algorithm values with these
  // The values as the configuration's label names them, " crossover=every
  // neighbourhood_size=20"; as a file name names them, "_crossover-every_neighbourhood_size-20";
  // and as the key of independent seeding names them, "crossover=every/neighbourhood_size=20/".
  // All empty without swept keys.
  std::string label;
  std::string file_part;
  std::string key_part;
};

// The configurations of the plan, the first swept key's values outermost; one, the plan's own
// values, without swept keys.
std::vector<Configuration> configurations_of(const Plan& plan);

// What a plan's runs on one instance vary, besides the replication: indices into the plan's
// Fun_types, population sizes (and so weights) and configurations.
struct RunDesign {
  int fun_type = 0;
  int weights = 0;
  int configuration = 0;
};

// Every Fun_type, population size and configuration, in sweep order (the types outermost); a
// configuration whose runs do not differ by type and population (runs_by_type_and_population)
// with the first of each only.
std::vector<RunDesign> run_designs(const ExperimentPreset& algorithm,
                                   std::span<const Configuration> configurations);

// How many there are, without building them.
std::int64_t configuration_count(const Plan& plan);

}  // namespace karvo
