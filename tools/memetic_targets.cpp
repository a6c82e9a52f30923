// Measures the memetic options and the iterated greedy on Taillard's instances: runs each
// instance of a range several times through the run lifecycle and prints, per run and per
// instance, the best makespan of the final front and its gap to the best-known value.
//
// Usage: memetic_targets <first> <last> <runs> [key=value ...], e.g.
//   memetic_targets ta021 ta030 10 kind=iterated-greedy
//   memetic_targets ta021 ta030 10 initialization=neh local_search=insertion population=100
// Keys: kind, initialization, local_search, local_search_probability, destruction,
// destruction_probability, objective, temperature, budget, population, fun_type, seed.
// The fronts are written to a scratch folder and removed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/experiment_preset.hpp"
#include "core/settings.hpp"
#include "engine/run.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "random/random_state.hpp"

namespace {

using namespace karvo;

// Swallows what is written to it. The run loop puts it behind std::cout while a run is carried
// out, so the run's own messages stay out of the result table.
class NullBuffer : public std::streambuf {
 protected:
  // not_eof gives a value other than eof even when c is eof, so the stream sees success and does
  // not set its error state.
  int overflow(int c) override { return traits_type::not_eof(c); }
  // Claims the whole block as written; a smaller count would count as a failed write.
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Looks a command-line word up in a table of variants. An unknown word ends the program with
// status 2, so callers need no error path.
template <typename Enum, std::size_t N>
Enum word_value(const std::array<VariantInfo<Enum>, N>& table, const std::string& word) {
  const std::optional<Enum> value = variant_named(table, std::string_view(word));
  if (!value) {
    std::cerr << "memetic_targets: unknown word " << word << std::endl;
    std::exit(2);
  }
  return *value;
}

// Builds one "x 1-x" line per member, with x evenly spaced from 0 to 1. For count 5 the second
// line is "0.250000 0.750000". A count of 1 gives "1.000000 0.000000", which avoids dividing by
// zero.
std::string weights_text(int count) {
  std::string text;
  char line[64];
  for (int i = 0; i < count; ++i) {
    const double x = count > 1 ? static_cast<double>(i) / (count - 1) : 1.0;
    std::snprintf(line, sizeof line, "%.6f %.6f\n", x, 1.0 - x);
    text += line;
  }
  return text;
}

// One SplitMix64 step: unsigned wraparound and shifts spread nearby inputs, such as run numbers 1
// and 2, over all 64 bits.
std::uint64_t mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: memetic_targets <first> <last> <runs> [key=value ...]" << std::endl;
    return 2;
  }
  const TaillardEntry* first = find_taillard(argv[1]);
  const TaillardEntry* last = find_taillard(argv[2]);
  const int runs = std::atoi(argv[3]);
  // atoi gives 0 for text that is not a number, so that is refused here too.
  if (first == nullptr || last == nullptr || runs < 1) {
    std::cerr << "memetic_targets: unknown instance or run count" << std::endl;
    return 2;
  }
  ExperimentPreset preset;
  preset.fun_types = {ScalarizingType::weighted_tchebycheff};
  preset.population_sizes = {100};
  preset.crossover_probability = 0.8;
  int population = 100;
  std::uint64_t seed = 1;
  for (int a = 4; a < argc; ++a) {
    const std::string argument = argv[a];
    const std::size_t equals = argument.find('=');
    const std::string key = argument.substr(0, equals);
    // Without '=' the whole argument becomes the key and the value is empty.
    const std::string value = equals == std::string::npos ? "" : argument.substr(equals + 1);
    if (key == "kind") {
      preset.kind = word_value(algorithm_kinds, value);
      // Fills in the default only while destruction is still 0, so a nonzero destruction= given
      // earlier is kept, and one given later replaces the default.
      if (preset.kind == AlgorithmKind::iterated_greedy && preset.destruction == 0) {
        preset.destruction = default_iterated_greedy_destruction;
      }
    } else if (key == "initialization") {
      preset.initialization = word_value(initializations, value);
    } else if (key == "local_search") {
      preset.local_search = word_value(local_searches, value);
    } else if (key == "objective") {
      preset.objective = word_value(single_objectives, value);
    } else if (key == "local_search_probability") {
      preset.local_search_probability = std::atof(value.c_str());
    } else if (key == "destruction") {
      preset.destruction = std::atoi(value.c_str());
    } else if (key == "destruction_probability") {
      preset.destruction_probability = std::atof(value.c_str());
    } else if (key == "temperature") {
      preset.temperature = std::atof(value.c_str());
    } else if (key == "budget") {
      preset.evaluation_budget = std::atoi(value.c_str());
    } else if (key == "population") {
      population = std::atoi(value.c_str());
    } else if (key == "fun_type") {
      preset.fun_types = {static_cast<ScalarizingType>(std::atoi(value.c_str()))};
    } else if (key == "seed") {
      seed = std::strtoull(value.c_str(), nullptr, 10);
    } else {
      std::cerr << "memetic_targets: unknown key " << key << std::endl;
      return 2;
    }
  }
  // The population is also kept as a plain number because the weights and each run's description
  // need the same value.
  preset.population_sizes = {population};
  // Checked once all keys are read, since options may come in any order.
  const ShortText error = find_error_in_algorithm(preset);
  if (!error.empty()) {
    std::cerr << "memetic_targets: " << error.view() << std::endl;
    return 2;
  }
  // Starts the global settings from their defaults, so only the preset differs.
  settings = Settings{};
  settings.preset = preset;

  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("memetic_targets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  const std::string weights = weights_text(population);
  NullBuffer null_buffer;
  std::streambuf* const saved = std::cout.rdbuf();

  std::printf(
      "instance run best_makespan gap_percent evaluations local_search seconds points "
      "iterations\n");
  std::map<std::string, std::vector<double>> gaps;
  for (const TaillardEntry* entry = first; entry <= last; ++entry) {
    const FlowshopInstance instance = generate_taillard_instance(*entry);
    for (int r = 1; r <= runs; ++r) {
      RunDescription run{instance.job_count, preset.fun_types[0], population, r};
      RunInputs files;
      files.instance = &instance;
      files.weights_file = "generated weights";
      files.weights_text = weights;
      // The hash depends on the seed, instance name and run number, not on the other options, so
      // different configurations can be compared on the same random seeds. It does not depend on
      // which instances ran before either.
      const std::uint64_t h = mixed(seed ^ mixed(std::hash<std::string_view>{}(entry->name)) ^
                                    mixed(static_cast<std::uint64_t>(r)));
      // Captures h by value and sets the global random state only when called.
      files.seed_sources = [h] {
        // The remainder is 0 to 2147483645, so the seed lies in 1 to 2147483646: never zero, and
        // its negation below fits in 32 bits.
        random_state.seed = static_cast<std::int32_t>(1 + h % 2147483646u);
        random_state.uniform_state = -random_state.seed;
        random_state.rand15_state = static_cast<std::uint32_t>(mixed(h) >> 32);
      };
      std::cout.rdbuf(&null_buffer);
      const auto start = std::chrono::steady_clock::now();
      const RunSummary summary = carry_out_run(run, files);
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // Restored before any result is reported and before the next run swaps the buffer again.
      std::cout.rdbuf(saved);
      if (!summary.best_makespan) {
        // The budget ended before any complete schedule (a construction of many jobs).
        std::printf("%s %d none\n", std::string(entry->name).c_str(), r);
        continue;
      }
      const int best = *summary.best_makespan;
      // Percent above the best-known makespan: 1050 against 1000 gives 5.000. The leading 100.0
      // keeps the division out of integers.
      const double gap = 100.0 * (best - entry->best_known) / entry->best_known;
      gaps[std::string(entry->name)].push_back(gap);
      // The last column is the iteration count if the run has one, otherwise its last generation,
      // otherwise -1.
      std::printf("%s %d %d %.3f %d %d %.2f %d %d\n", std::string(entry->name).c_str(), r, best,
                  gap, summary.evaluations, summary.local_search_evaluations, seconds,
                  summary.front_points,
                  summary.iterations.value_or(summary.last_generation.value_or(-1)));
      // Shows each finished run at once, even when the output goes to a pipe or file.
      std::fflush(stdout);
    }
  }
  std::printf("\ninstance best_known best_gap_percent mean_gap_percent\n");
  for (const TaillardEntry* entry = first; entry <= last; ++entry) {
    // Indexing creates an empty list for an instance whose runs all ended without a makespan; the
    // next line skips it, which also protects g[0] and the mean.
    const std::vector<double>& g = gaps[std::string(entry->name)];
    if (g.empty()) continue;
    double best = g[0];
    double sum = 0.0;
    for (const double x : g) {
      best = std::min(best, x);
      sum += x;
    }
    // The mean covers only runs that produced a makespan, so it may rest on fewer than the
    // requested runs.
    std::printf("%s %d %.3f %.3f\n", std::string(entry->name).c_str(), entry->best_known, best,
                sum / g.size());
  }
  std::filesystem::remove_all(scratch);
  return 0;
}
