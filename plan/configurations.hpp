#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/experiment_preset.hpp"
#include "plan/plan.hpp"

namespace karvo {

// One algorithm of a plan: a [[configuration]], or, in a plan without them, the plan's own values;
// either with one combination of the values of the keys it sweeps.
struct Configuration {
  ExperimentPreset algorithm;  // the plan's algorithm values with these
  std::string name;            // of its [[configuration]]; empty in a plan without them
  // Whether its runs' labels and files name the scalarizing type and population after the name:
  // a named configuration of the decomposition algorithm in a plan of several of either.
  bool names_design = false;
  // The swept values as the label names them, " crossover=every neighbourhood_size=20"; as a file
  // name names them, "_crossover-every_neighbourhood_size-20"; and as the key of independent
  // seeding names them, "crossover=every/neighbourhood_size=20/". All empty without swept keys.
  std::string label;
  std::string file_part;
  std::string key_part;
};

// The plan as the runs of the named configuration see it: its settings over the plan's values,
// each of its lists swept in place of the plan's value (or list) of that key.
Plan plan_of(const Plan& plan, const NamedConfiguration& configuration);

// The configurations of the plan: each [[configuration]] in turn, or the plan's own values, each
// with every combination of its swept keys, the first swept key's values outermost.
std::vector<Configuration> configurations_of(const Plan& plan);

// How many there are, without building them.
std::int64_t configuration_count(const Plan& plan);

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

// "F<type>_P<population>": the decomposition algorithm in file names and labels.
std::string decomposition_name(int fun_type, int population);

// The algorithm of a run in file names and labels: decomposition_name of its type and population,
// "IG-<objective>" for the iterated greedy, or the kind_name of another kind, which have neither.
std::string algorithm_name(const ExperimentPreset& algorithm, int fun_type, int population);

// The short name of a kind, in file names, labels and the independent-seeding keys of the kinds
// without types and populations: "F" (the decomposition, whose runs are named by their type and
// population), "IG", "EIG" (epsilon-constraint iterated greedy), "PLS", "RIPG", "TPLS-PLS".
std::string_view kind_name(AlgorithmKind kind);

// The label of the configuration's runs of a type and population, in runs.csv and every report:
// the name ("memetic", "memetic F2_P100" where it names the design), or the algorithm_name
// ("F3_P100", "IG-makespan") in a plan without [[configuration]], then the swept values
// (" crossover=every").
std::string configuration_label(const Configuration& configuration, int fun_type, int population);

// The same in a file name: "memetic", "memetic_F2_P100", "F3_P100_crossover-every".
std::string configuration_file_name(const Configuration& configuration, int fun_type,
                                    int population);

// The key independent seeding derives a run's start from: "<instance>/<type>/<population>/
// <swept><replication>", the kind_name in place of the type and population for a kind without
// them ("IG"), and the name first for a named configuration: "<instance>/<name>/<type>/
// <population>/...".
std::string seeding_key(const Configuration& configuration, const std::string& instance,
                        int fun_type, int population, int replication);

}  // namespace karvo
