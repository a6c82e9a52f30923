// The neighbour update and the archive update of the generation step, in the state of a KARVO
// run part-way through its budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "bench/bench_support.hpp"
#include "core/file_names.hpp"
#include "core/settings.hpp"
#include "engine/generation_step.hpp"
#include "engine/initialization.hpp"
#include "engine/neighbour_update.hpp"
#include "engine/reference_point.hpp"
#include "engine/run.hpp"
#include "engine/variation_operators.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/integer_source.hpp"
#include "records/population.hpp"

namespace karvo {

namespace {

constexpr int children_per_state = 512;

// A run of n jobs stopped after `spent` evaluations, and a supply of evaluated mutation
// children of its subproblems, each with the subproblem it was made for.
struct MidRun {
  RunState state;
  Population& population = state.population;
  NondominatedArchive& archive = state.archive;
  std::unique_ptr<Individual[]> children = std::make_unique<Individual[]>(children_per_state);
  std::vector<int> subproblems;

  MidRun(int n, int spent) {
    enter_scratch_experiment_directory();
    prepare_sweep_settings(n);
    const RunDescription run{n, settings.preset.fun_types[0], settings.preset.population_sizes[0],
                             1};
    {
      const SilencedStdout quiet;
      start_run(run, legacy_run_inputs(run, settings.preset.objective_count), state);
    }
    initialize_population(population, archive);
    settings.preset.evaluation_budget = spent;
    while (settings.evaluation_count < spent) {
      crossover_pass(population, archive);
      mutation_pass(population, archive);
    }
    for (int c = 0; c < children_per_state; ++c) {
      const int i = draw_index(settings.subproblem_count);
      children[c] = population[i].current;
      swap_mutation(children[c]);
      evaluate(children[c], n, legacy_machine_count);
      subproblems.push_back(i);
    }
  }
};

void BM_UpdateNeighbours(benchmark::State& state) {
  MidRun run(static_cast<int>(state.range(0)), 30000);
  int c = 0;
  for (auto _ : state) {
    update_neighbours(run.population, run.subproblems[c], run.children[c], run.archive);
    c = (c + 1) % children_per_state;
  }
}

void BM_UpdateArchive(benchmark::State& state) {
  MidRun run(static_cast<int>(state.range(0)), 30000);
  int c = 0;
  for (auto _ : state) {
    update_archive(run.children[c], run.archive);
    c = (c + 1) % children_per_state;
  }
  state.counters["members"] = run.archive.count;
}

BENCHMARK(BM_UpdateNeighbours)->DenseRange(20, 80, 20)->Apply(with_minimum);
BENCHMARK(BM_UpdateArchive)->DenseRange(20, 80, 20)->Apply(with_minimum);

}  // namespace

}  // namespace karvo
