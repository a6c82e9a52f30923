#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/experiment_preset.hpp"
#include "problem/flowshop_instance.hpp"

namespace karvo {

// How the runs of a sweep seed their two random sources.
enum class Seeding {
  sweep,        // run k takes the k-th seed of the run-seed schedule; the 15-bit source carries on
  independent,  // each run's sources start from the plan's seed and the run's own key
};

// How the front files of a sweep are named.
enum class FrontNaming {
  by_run,  // <results>/<instance>_F<Fun_type>_P<population>_R<replication>.dat
  legacy,  // <results>/ParetoFront/flowshop_KARVO_F<Fun_type>_<jobs>_<replication>.dat
};

// Where the weight vectors of a population size come from.
enum class WeightsSource {
  files,      // <weights_dir>/<objectives>d<population>.dat
  generated,  // N evenly spaced vectors, as the shipped files hold them
};

// One instance of a plan, read and checked before the first run.
struct PlanInstance {
  std::string name;    // in file names and the manifest
  std::string origin;  // "built-in" or the file it was read from
  FlowshopInstance data;
};

// The weight vectors of one population size, read before the first run.
struct PlanWeights {
  int population_size = 0;
  std::string name;  // the file, or "generated 2d<N>", named in messages
  std::string text;  // what the run reads
  int vector_count = 0;
};

// Resources each task of a cluster array asks for, by default.
struct ClusterSettings {
  std::string time = "01:00:00";
  std::string memory = "1G";
  std::string partition;  // empty: the cluster's default
  int runs_per_task = 1;
};

// An experiment plan read from a file: the algorithm values and lists of an ExperimentPreset
// (its job counts are those of the instances), the instances and weights themselves, and how
// the sweep seeds its runs and where it writes.
struct SweepPlan {
  ExperimentPreset algorithm;
  std::vector<PlanInstance> instances;
  std::vector<PlanWeights> weights;  // one per population size, in the plan's order
  WeightsSource weights_source = WeightsSource::generated;
  std::string weights_dir = "weights";
  Seeding seeding = Seeding::independent;
  std::uint64_t seed = 1;
  std::string results = "results";
  FrontNaming fronts = FrontNaming::by_run;
  std::vector<int> snapshots;  // evaluation counts at which runs record their archive
  ClusterSettings cluster;
};

// Reads and checks the plan in `path`, with the instances and weights files it names. Every
// problem found is one line in `problems`: "<plan>:<line>:<column>: <what is wrong>", or
// "<file>: <what is wrong>" for a file the plan names. The plan can be carried out when
// `problems` stays empty.
SweepPlan read_sweep_plan(const std::string& path, std::vector<std::string>& problems);

// The same from the plan's text, `path` naming it in the messages.
SweepPlan parse_sweep_plan(std::string_view text, const std::string& path,
                           std::vector<std::string>& problems);

// The effective plan in TOML: every key with the value the sweep uses, instances by name with
// their origin and a checksum of their data, so that two plans that run alike read alike.
std::string effective_plan_text(const SweepPlan& plan);

// The weight vectors of a generated population: line i holds i/(N-1) and 1 - i/(N-1), printed
// with %.6f, as the shipped files hold them.
std::string generated_weights_text(int count);

}  // namespace karvo
