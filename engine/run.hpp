#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/experiment_preset.hpp"
#include "engine/snapshots.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"
#include "records/population.hpp"

namespace karvo {

// One run of a sweep: the values of the plan that vary from run to run.
struct RunDescription {
  int job_count = 0;
  ScalarizingType fun_type = ScalarizingType::weighted_tchebycheff;
  int population_size = 0;
  int replication = 1;
};

// The runs of `preset` in sweep order: job counts in order, then Fun_type, then population
// size, then replications 1, 2, ...
std::vector<RunDescription> list_runs(const ExperimentPreset& preset);

// Where a run gets its data.
struct RunInputs {
  // The instance to run on; null to load instances/<jobs>job20machine_instance.dat.
  const FlowshopInstance* instance = nullptr;
  // With an instance, the tables built from it kept from run to run (see publish_kept); null to
  // build them for this run alone.
  InstanceTables* kept_tables = nullptr;
  std::string weights_file;                 // the weights file, named in every message
  std::optional<std::string> weights_text;  // when set, read in place of the file's contents
  // Re-seeds the random sources for the run; advance_seed when empty.
  std::function<void()> seed_sources;
  // Evaluation counts at which the archive is recorded (none when empty).
  std::span<const int> snapshots;
  // The schedules a Pareto local search starts from, the jobs numbered from 0.
  std::span<const std::vector<std::int32_t>> start_schedules;
  // The first line the run prints; empty for the two programs' "replication: 1 Fun_type: 3
  // Jobs: 20 Machines: 20".
  std::string heading;
};

// The two programs' inputs: the instance file of the run's job count and
// weights/<objectives>d<population>.dat, relative to the working directory.
RunInputs legacy_run_inputs(const RunDescription& run, int objective_count);

// One member of a run's final archive.
struct FrontMember {
  Objectives objectives{};
  std::vector<std::int32_t> sequence;  // the jobs in processing order, numbered from 0
};

// What a run spent and met.
struct RunSummary {
  int evaluations = 0;                 // evaluations spent
  int local_search_evaluations = 0;    // of them, spent in the insertion local search
  std::optional<int> last_generation;  // the generation in which the budget ran out, if it did
  // The iterated greedy's iterations begun, and those of the searches that run iterated
  // greedies; the members a Pareto local search explored.
  std::optional<int> iterations;
  int problems = 0;      // problems reported while the run lasted
  int front_points = 0;  // members of the final archive
  // The smallest of each objective of the pair over the final archive.
  std::array<std::optional<std::int32_t>, 2> best;
  std::vector<FrontMember> front;        // the final archive, newest member first
  std::vector<SnapshotEntry> snapshots;  // the archive at each snapshot count reached
  // The counts at which a timed run, or one carried out again by them, took the decisions a
  // counted run takes from its budget (engine/timed_phases.hpp); none for the others.
  std::vector<int> timed_counts;
};

// The state of a run between its stages.
struct RunState {
  FlowshopInstance loaded;  // the instance read from its file, when RunInputs names none
  Population population;
  NondominatedArchive archive;
};

// The stages of a run before the population exists: settings for the run, its header on
// standard output, the seed step, the instance loaded and published, the evaluation counter,
// completion times and reference point reset.
void start_run(const RunDescription& run, const RunInputs& inputs, RunState& state);

// Generations from the plan's first until the budget is spent or the generation limit passed;
// returns the number of the generation that spent the budget, after printing it.
std::optional<int> run_generations(RunState& state);

// The algorithm of the plan bound in the settings, on the run start_run prepared: the
// decomposition's initialization and generations, or the algorithm of another kind; the
// generation or the iterations it reached go into `summary`.
void run_algorithm(const RunDescription& run, const RunInputs& inputs, RunState& state,
                   RunSummary& summary);

// Carries out one run of the plan bound in the settings, every stage in order: start_run, the
// initialization, the generations and the releases. A plan of another kind runs its algorithm
// (iterated_greedy.hpp, epsilon_greedy.hpp, start_set_search.hpp, pareto_greedy.hpp,
// two_phase_search.hpp) in place of the initialization and the generations, and prints
// "iterations used: <count>" at its end. The final archive and the snapshots come back in the
// summary; the caller writes them where it keeps results, and takes the run's time.
RunSummary carry_out_run(const RunDescription& run, const RunInputs& inputs);

}  // namespace karvo
