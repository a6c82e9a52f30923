#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/experiment_preset.hpp"
#include "core/instance_source.hpp"
#include "core/variants.hpp"

namespace karvo {

// How the runs of a sweep seed their two random sources.
enum class Seeding {
  independent,
  sweep,
};

inline constexpr std::array<std::string_view, 1> independent_seeding_needs{"experiment.seed"};

inline constexpr std::array<VariantInfo<Seeding>, 2> seedings{{
    {Seeding::independent, "independent",
     "each run's sources start from the plan's seed and the run's own key",
     independent_seeding_needs},
    {Seeding::sweep, "sweep",
     "the run-seed schedule of the two programs, the 15-bit source carried from run to run"},
}};

// How the front files of a sweep are named.
enum class FrontNaming {
  by_run,
  legacy,
};

inline constexpr std::array<VariantInfo<FrontNaming>, 2> front_namings{{
    {FrontNaming::by_run, "by-run",
     "<results>/<instance>_F<type>_P<population>_R<replication>.dat"},
    {FrontNaming::legacy, "legacy",
     "<results>/ParetoFront/flowshop_KARVO_F<type>_<jobs>_<replication>.dat"},
}};

// Where the weight vectors of a population size come from.
enum class WeightsSource {
  generated,
  files,
};

inline constexpr std::array<std::string_view, 1> weights_files_needs{"weights.dir"};

inline constexpr std::array<VariantInfo<WeightsSource>, 2> weights_sources{{
    {WeightsSource::generated, "generated",
     "N evenly spaced vectors, exactly as the shipped files hold them"},
    {WeightsSource::files, "files", "<dir>/<objectives>d<population>.dat", weights_files_needs},
}};

// A place in a plan file, 1-based; line 0 when there is none (a plan built in memory).
struct PlanPlace {
  int line = 0;
  int column = 0;

  friend auto operator<=>(const PlanPlace&, const PlanPlace&) = default;
};

// A value as a plan file writes it, with its place in the file; std::monostate for a value of a
// kind no key takes (a table, a date).
struct PlanValue {
  using List = std::vector<PlanValue>;
  std::variant<std::monostate, std::int64_t, double, bool, std::string, List> value;
  PlanPlace place;

  friend bool operator==(const PlanValue& a, const PlanValue& b) { return a.value == b.value; }
};

// One [[instance]] table of a plan: a built-in Taillard instance or range, or a file.
struct InstanceEntry : InstanceSource {
  std::string name;  // empty: the file's name without extension, or the built-in name
  // The checksum of the instance's data the plan was recorded with; the data read must have it.
  std::string checksum;
  // The checksum of the schedules a Pareto local search read for the instance from start_fronts
  // (every file read, its name and its bytes), as the plan was recorded with; what is read must
  // have it.
  std::string start_checksum;
  PlanPlace place;  // of the table
};

// Resources each task of a cluster array asks for.
struct ClusterSettings {
  std::string time = "01:00:00";
  std::string memory = "1G";
  std::string partition;  // empty: the cluster's default
  int runs_per_task = 1;
};

// The algorithm values of a plan that leaves their keys out: ExperimentPreset's own, but for the
// lists a plan sweeps and the crossover probability.
inline ExperimentPreset plan_algorithm_defaults() {
  ExperimentPreset algorithm;
  algorithm.fun_types = {ScalarizingType::weighted_tchebycheff};
  algorithm.population_sizes = {150};
  algorithm.crossover_probability = 0.8;
  return algorithm;
}

// A key of [algorithm] given a list of values: the runs sweep them, every combination of the
// swept keys a configuration of its own.
struct SweptKey {
  std::string name;  // "algorithm.crossover"
  std::vector<PlanValue> values;
};

// A key of [algorithm] that a [[configuration]] table sets over the plan's own value.
struct ConfigurationSetting {
  std::string name;  // "algorithm.local_search"
  PlanValue value;   // at its place; a list sweeps its values inside the configuration
};

// One [[configuration]] table: a named algorithm, the plan's [algorithm] values with its own
// settings over them. Its name labels its runs and names their files and seeding keys.
struct NamedConfiguration {
  std::string name;
  std::vector<ConfigurationSetting> settings;  // in the order of the plan keys, each key once
  PlanPlace place;                             // of the table
};

// An experiment plan as its file states it: every value a key can give, each member's
// initializer being the key's default. Instances are named here; the sweep reads their data.
struct Plan {
  // [experiment]
  // Not "results": the project holds a source folder of that name.
  std::string results = "karvo_results";
  FrontNaming fronts = FrontNaming::by_run;
  Seeding seeding = Seeding::independent;
  std::uint64_t seed = 1;
  std::vector<int> snapshots;  // evaluation counts at which runs record their archive
  // A results folder of this plan whose run records give each run its budget, or empty.
  std::string budgets_from;
  // [experiment] fun_types, population_sizes, replications and time_log, and [algorithm]; the
  // job counts come from the instances.
  ExperimentPreset algorithm = plan_algorithm_defaults();
  // [algorithm] start_fronts: the folder whose schedules of an instance a Pareto local search
  // starts from; empty: none.
  std::string start_fronts;
  // [weights]
  WeightsSource weights_source = WeightsSource::generated;
  std::string weights_dir = "weights";
  // The checksums of the weights of each population size the plan was recorded with, in the
  // order of the population sizes; the weights read must have them. Empty: not recorded.
  std::vector<std::string> weights_checksums;
  // [cluster]
  ClusterSettings cluster;
  // The [algorithm] keys given as lists, in the order of the plan keys; `algorithm` holds the
  // first value of each.
  std::vector<SweptKey> swept;
  // [[configuration]]; empty: the plan's own values are its one configuration, with its swept
  // keys' combinations.
  std::vector<NamedConfiguration> configurations;
  // [[instance]]
  std::vector<InstanceEntry> instances;
  // Where each table and key was found ("experiment", "experiment.snapshots", "weights"), for
  // the messages of checks made after reading.
  std::map<std::string, PlanPlace> places;
  // The keys given on the command line, each with its setting ("algorithm.crossover" ->
  // "algorithm.crossover=every"), for the same messages.
  std::map<std::string, std::string> set_on_command_line;
  // Whether the plan is the recorded plan of a results folder, which gives every key, those its
  // runs do not read too (its text starts with recorded_plan_heading).
  bool is_recorded = false;
};

// The first words of a recorded plan (plan/recorded_plan.hpp).
inline constexpr std::string_view recorded_plan_heading =
    "# The plan as karvo_sweep carried it out";

// The place of `name` in the plan ("experiment.snapshots"), or of its table, or the plan's start
// (the place of "").
PlanPlace place_of(const Plan& plan, const std::string& name);

// The built-in instances "ta021" or "ta021-ta030" names, in order; empty when the text is neither
// a name of ta001 .. ta120 nor a rising range of two.
std::vector<std::string> taillard_names_in(std::string_view text);

}  // namespace karvo
