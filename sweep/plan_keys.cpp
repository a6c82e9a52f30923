/*
 * Holds the plan format's keys with their defaults and meanings in one constant table, and answers
 * lookups and the help text from it. Both read the same rows, so a key added there is known to
 * both at once. Table names are kept in a second list, which has to be extended by hand when a row
 * brings a new table. The code here parses no plan and applies no default; it hands the default
 * out as text.
 */
#include "sweep/plan_keys.hpp"

#include <algorithm>
#include <array>

namespace karvo {

namespace {

// The rows of one table stand together, because plan_keys_help starts a heading whenever the table
// changes; a stray row would print its heading a second time. A name needs the form table.key,
// since the help text cuts it at the first dot. The size has to match the rows: a larger number
// would fill the array up with empty rows, and cutting their names would throw std::out_of_range.
constexpr std::array<PlanKey, 29> keys{{
    {"experiment.results", "\"results\"",
     "folder of the fronts and the manifest, relative to the working directory; created"},
    {"experiment.fronts", "\"by-run\"",
     "\"by-run\": <results>/<instance>_F<type>_P<population>_R<replication>.dat; \"legacy\": "
     "<results>/ParetoFront/flowshop_KARVO_F<type>_<jobs>_<replication>.dat"},
    {"experiment.seeding", "\"independent\"",
     "\"independent\": each run's sources start from the seed and the run's key; \"sweep\": the "
     "run-seed schedule of the two programs, the 15-bit source carried from run to run"},
    {"experiment.seed", "1", "plan seed of independent seeding, 0 or more"},
    {"experiment.fun_types", "[3]",
     "scalarizing types swept: 1 boundary intersection, 2 weighted sum, 3 weighted Tchebycheff"},
    {"experiment.population_sizes", "[150]", "population sizes swept, 1 to 1000"},
    {"experiment.replications", "1", "runs per instance, type and population size"},
    {"experiment.time_log", "false",
     "append each run's wall-clock seconds to <results>/TimeLOG/ (names as the fronts')"},
    {"experiment.snapshots", "[]",
     "evaluation counts at which each run records its archive in <results>/snapshots/"},
    {"algorithm.evaluation_budget", "100000", "evaluations per run, initialization included"},
    {"algorithm.neighbourhood_size", "10", "nearest other subproblems in a neighbourhood, 0 to 99"},
    {"algorithm.objective_count", "2", "objectives per schedule, 1 to 4"},
    {"algorithm.crossover", "0.8",
     "chance that a subproblem gets a crossover child in a generation, or \"every\""},
    {"algorithm.mutation_parent", "\"own\"",
     "\"own\": mutate the subproblem's schedule; \"neighbour\": the drawn neighbour's"},
    {"algorithm.reference_point", "\"improvement\"",
     "\"improvement\": an improved component becomes 0.8 times the objective; \"decay\": "
     "improved components take it, then all shrink by 0.8"},
    {"algorithm.first_generation", "0", "number of the first generation of a run"},
    {"weights.source", "\"generated\"",
     "\"generated\": N evenly spaced vectors (as the shipped files hold them); \"files\": "
     "<dir>/<objectives>d<population>.dat"},
    {"weights.dir", "\"weights\"", "folder of the weights files"},
    {"instance.taillard", "",
     "a built-in Taillard instance or range: \"ta021\", \"ta021-ta030\" (nothing else in that "
     "[[instance]])"},
    {"instance.file", "", "an instance file"},
    {"instance.format", "\"karvo\"",
     "\"karvo\": times job by job, then due dates; \"taillard\": Taillard's published layout; "
     "\"pairs\": 'jobs machines', then a line of 'machine time' pairs per job"},
    {"instance.name", "the file's name without extension",
     "name in file names and the manifest: letters, digits, '_', '-', '.'"},
    {"instance.jobs", "", "jobs of a karvo-format file, 2 to 1000"},
    {"instance.machines", "", "machines of a karvo-format file, 1 to 100"},
    {"instance.due_date_seed", "the header's seed",
     "seed of the due dates of a file without them: d = trunc(P (1 + 3r)), r from Taillard's "
     "generator"},
    {"cluster.time", "\"01:00:00\"", "time limit of one Slurm array task"},
    {"cluster.memory", "\"1G\"", "memory of one Slurm array task"},
    {"cluster.partition", "\"\"", "Slurm partition; empty for the cluster's default"},
    {"cluster.runs_per_task", "1", "runs one Slurm array task carries out (--runs-per-task)"},
}};

// The parts before the dot in the names above, one entry per table. A table left out here would
// fail is_plan_section although find_plan_key finds its keys.
constexpr std::array<std::string_view, 5> sections{"experiment", "algorithm", "weights", "instance",
                                                   "cluster"};

}  // namespace

// Compares the whole name, table and dot included, so "seed" finds nothing and "experiment.seed"
// does. The pointer leads into the constant table, so it stays valid and is not the caller's to
// free.
const PlanKey* find_plan_key(std::string_view name) {
  // A plain pointer can take the result because std::array's iterators are pointers in libstdc++
  // and libc++.
  const auto* found =
      std::find_if(keys.begin(), keys.end(), [&](const PlanKey& key) { return key.name == name; });
  return found == keys.end() ? nullptr : found;
}

// The match is exact, and "instance" stands for [[instance]] without its brackets.
bool is_plan_section(std::string_view name) {
  return std::find(sections.begin(), sections.end(), name) != sections.end();
}

std::string plan_keys_help() {
  std::string text;
  std::string_view section;
  for (const PlanKey& key : keys) {
    // In "experiment.seed" the dot is at 10, so table is "experiment" and the key printed below is
    // substr(11), "seed".
    const std::string_view table = key.name.substr(0, key.name.find('.'));
    // section starts out empty, so the first row gets its heading too.
    if (table != section) {
      section = table;
      text += table == "instance" ? "\n[[instance]]  (one per instance, in run order)\n"
                                  : "\n[" + std::string(table) + "]\n";
    }
    text += "  " + std::string(key.name.substr(table.size() + 1));
    // An empty fallback means there is no default to show, as for instance.file. The default of
    // cluster.partition is an empty TOML string, so its fallback is two quote characters and is
    // printed.
    if (!key.fallback.empty()) text += " = " + std::string(key.fallback);
    text += "\n      " + std::string(key.meaning) + "\n";
  }
  return text;
}

}  // namespace karvo
