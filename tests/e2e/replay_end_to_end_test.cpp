// Under seeding = "sweep" a run carried out alone (--runs K, --resume, a cluster task) starts from
// a state computed by replaying the draws of the runs before it without evaluating them. The real
// karvo_sweep is run on every example value of every [algorithm] key, so a key added later is
// walked too: each run carried out alone must start from the state, and write the bytes, it has
// in the whole sweep, and a value whose draws cannot be replayed must be refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "plan/plan_keys.hpp"
#include "plan/plan_reader.hpp"
#include "tests/e2e/program_runner.hpp"
#include "tests/e2e/results_contents.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace {

const fs::path sweep_program = KARVO_SWEEP_PROGRAM;

// The [algorithm] lines of a plan, by key, as TOML text, and those of [experiment] a walked key
// may give beside the plan's own.
using AlgorithmLines = std::map<std::string, std::string>;
using ExperimentLines = std::map<std::string, std::string>;

// The [algorithm] values that a walked key's value is set among. Each value is walked on every
// base on which it makes a plan, so that the values that only matter beside another option (a
// destruction probability beside a destruction, a local search probability beside the local
// search, an objective of the iterated greedy beside a pair that holds it) make their draws.
struct Base {
  std::string name;
  AlgorithmLines algorithm;
  ExperimentLines experiment = {};
};

const Base bases[] = {
    {"defaults", {{"evaluation_budget", "1000"}}},
    // Every option that makes or gates a draw, each in a form that can be replayed: the
    // crossover's probability draw, the constructions' fixed evaluations, the local search's
    // probability draw (with probability 0 it never searches), the destruction's draw and move.
    {"memetic",
     {{"evaluation_budget", "4000"},
      {"crossover", "0.5"},
      {"initialization", "\"neh\""},
      {"local_search", "\"insertion\""},
      {"local_search_probability", "0.0"},
      {"destruction", "2"},
      {"destruction_probability", "0.2"}}},
    {"greedy", {{"evaluation_budget", "1000"}, {"kind", "\"iterated-greedy\""}}},
    // The Pareto local search starts from the schedules of the folder the scratch directory
    // holds under the key's example name (ReplayedStarts::SetUp).
    {"pareto search",
     {{"evaluation_budget", "1000"},
      {"kind", "\"pareto-local-search\""},
      {"start_fronts", "\"reference-fronts\""}}},
    {"greedy-sums",
     {{"evaluation_budget", "1000"},
      {"kind", "\"iterated-greedy\""},
      {"objective", "\"total_flowtime\""}},
     {{"objectives", "[\"total_flowtime\", \"total_tardiness\"]"}}},
    {"greedy-weighted",
     {{"evaluation_budget", "1000"}, {"kind", "\"iterated-greedy\""}},
     {{"objectives", "[\"makespan\", \"total_weighted_tardiness\"]"}}},
};

// Four runs: two instances of 20 jobs, on 5 and 10 machines, two replications each; 100 weight
// vectors, so that every neighbourhood size can be filled.
constexpr int population = 100;
constexpr int run_count = 4;

std::string plan_text(const std::string& results, const std::string& seeding,
                      const AlgorithmLines& algorithm, const ExperimentLines& experiment = {}) {
  // Only the decomposition reads a population size, and a plan may not set a key its runs
  // ignore.
  const auto kind = algorithm.find("kind");
  const bool greedy = kind != algorithm.end() && kind->second != "\"decomposition\"";
  std::string text = "[experiment]\nresults = \"" + results + "\"\nseeding = \"" + seeding +
                     "\"\n" +
                     (greedy ? "" : "population_sizes = [" + std::to_string(population) + "]\n") +
                     "replications = 2\n";
  for (const auto& [key, value] : experiment) text += key + " = " + value + "\n";
  text += "[algorithm]\n";
  for (const auto& [key, value] : algorithm) text += key + " = " + value + "\n";
  return text + "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\ntaillard = \"ta011\"\n";
}

ExperimentPreset algorithm_of(const std::string& text) {
  PlanProblems problems("plan.toml");
  return parse_plan(text, problems).algorithm;
}

// The variants whose draws depend on the values a run meets, which the method cannot replay:
// every kind but the decomposition (their local searches spend what the values ask; the iterated
// greedies draw for an acceptance only when the candidate is worse), the insertion local search
// with a positive probability (its evaluations decide how many children, and so how many draws,
// follow), and a run with a time limit (its time decides how many).
bool replayable(const ExperimentPreset& algorithm) {
  if (algorithm.kind != AlgorithmKind::decomposition) return false;
  if (algorithm.time_limit > 0.0 || algorithm.time_limit_seconds > 0.0) return false;
  return algorithm.local_search == LocalSearch::none || algorithm.local_search_probability == 0.0;
}

// A budget beyond this is not spent in a test: such runs start at generation E / N - 1, so that
// they end at their generation limit after two generations.
constexpr long long affordable_budget = 100000;

void keep_affordable(AlgorithmLines& algorithm) {
  const ExperimentPreset a = algorithm_of(plan_text("r", "sweep", algorithm));
  if (a.kind != AlgorithmKind::decomposition || a.evaluation_budget <= affordable_budget) return;
  algorithm["first_generation"] = std::to_string(a.evaluation_budget / population - 1);
}

class ReplayedStarts : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(scratch.path() / "reference-fronts");
    for (const char* instance : {"ta001", "ta011"}) {
      const std::string file = std::string(instance) + ".schedules";
      fs::copy_file(fs::path(KARVO_EXPERIMENT_DIRECTORY) / "reference-fronts" / file,
                    scratch.path() / "reference-fronts" / file);
    }
  }

  e2e::ProgramResult sweep(const std::vector<std::string>& arguments) {
    return e2e::run_program(sweep_program, scratch.path(), arguments);
  }

  // Carries out the plan of `algorithm` under sweep seeding whole, then each run after the first
  // alone, and compares each such run's record (with the state it started from), front and
  // schedules with the whole sweep's. When the plan's draws cannot be replayed, checks instead
  // that the sweep refuses it, in one line naming the seeding, and writes nothing.
  void check_replay(const std::string& name, const AlgorithmLines& algorithm,
                    const ExperimentLines& experiment) {
    const std::string whole = name + "-whole";
    scratch.write(whole + ".toml", plan_text(whole, "sweep", algorithm, experiment));
    const e2e::ProgramResult sweep_result = sweep({whole + ".toml", "-j", "1"});
    if (!replayable(algorithm_of(plan_text(whole, "sweep", algorithm, experiment)))) {
      EXPECT_EQ(sweep_result.exit_status, 2) << name;
      EXPECT_EQ(
          std::count(sweep_result.standard_error.begin(), sweep_result.standard_error.end(), '\n'),
          1)
          << name << ": " << sweep_result.standard_error;
      EXPECT_NE(sweep_result.standard_error.find(whole + ".toml:3:"), std::string::npos)
          << name << ": " << sweep_result.standard_error;
      EXPECT_NE(sweep_result.standard_error.find("seeding = \"sweep\" computes each run's start"),
                std::string::npos)
          << name << ": " << sweep_result.standard_error;
      EXPECT_FALSE(fs::exists(scratch.path() / whole)) << name;
      return;
    }
    ASSERT_EQ(sweep_result.exit_status, 0) << name << ": " << sweep_result.standard_error;
    const std::string alone = name + "-alone";
    scratch.write(alone + ".toml", plan_text(alone, "sweep", algorithm, experiment));
    for (int run = 2; run <= run_count; ++run) {
      const e2e::ProgramResult result = sweep({alone + ".toml", "--runs", std::to_string(run)});
      ASSERT_EQ(result.exit_status, 0) << name << " run " << run << ": " << result.standard_error;
    }
    const auto expected = e2e::results_of(scratch.path() / whole);
    int fronts = 0;
    for (const auto& [file, bytes] : e2e::results_of(scratch.path() / alone)) {
      if (file == "plan.toml" || file == "plan.hash" || file == "runs.csv") continue;
      fronts += file.ends_with(".dat") ? 1 : 0;
      const auto found = expected.find(file);
      ASSERT_NE(found, expected.end()) << name << ": " << file;
      EXPECT_EQ(bytes, found->second) << name << ": " << file;
    }
    EXPECT_EQ(fronts, run_count - 1) << name;
  }

  TemporaryDirectory scratch;
};

TEST_F(ReplayedStarts, EveryAlgorithmKeyValueStartsEachRunAloneWhereTheWholeSweepStartsIt) {
  for (const PlanKey<Plan>& key : plan_keys()) {
    // The [algorithm] keys, and the pair of objectives, which decides the constructions.
    const bool objectives = key.full_name() == "experiment.objectives";
    if (key.section != "algorithm" && !objectives) continue;
    for (std::size_t e = 0; e < key.examples.size(); ++e) {
      const std::string value = plan_value_text(key.examples[e]);
      int bases_taking_it = 0;
      for (const Base& base : bases) {
        const std::string name = std::string(key.name) + "-" + std::to_string(e) + "-" + base.name;
        AlgorithmLines algorithm = base.algorithm;
        ExperimentLines experiment = base.experiment;
        (objectives ? experiment : algorithm)[std::string(key.name)] = value;
        keep_affordable(algorithm);
        // Only the values that make a plan on this base, whatever the seeding, are walked on it.
        const std::string independent = name + "-independent.toml";
        scratch.write(independent,
                      plan_text(name + "-independent", "independent", algorithm, experiment));
        if (sweep({independent, "--list"}).exit_status != 0) continue;
        ++bases_taking_it;
        SCOPED_TRACE(key.full_name() + " = " + value + " on " + base.name);
        check_replay(name, algorithm, experiment);
      }
      EXPECT_GT(bases_taking_it, 0) << key.full_name() << " = " << value << " makes no plan";
    }
  }
}

}  // namespace

}  // namespace karvo
