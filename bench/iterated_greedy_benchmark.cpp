// Whole runs of the iterated greedy (kind = "iterated-greedy") on the first Taillard instance of
// 20 machines of each job count (ta021, ta051, ta081, ta101, ta111), on either objective, for a
// fixed budget of evaluations: every position is evaluated with both objectives, the makespan
// and the maximum tardiness, and the complete ones offered to the archive.
#include <benchmark/benchmark.h>

#include "bench/bench_support.hpp"
#include "core/settings.hpp"
#include "engine/run.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"

namespace karvo {

namespace {

const TaillardEntry* first_instance_of(int jobs, int machines) {
  for (const TaillardEntry& entry : taillard_table()) {
    if (entry.jobs == jobs && entry.machines == machines) return &entry;
  }
  return nullptr;
}

// A whole run of the iterated greedy of `objective`, under the pair of the makespan and that
// objective (the default pair for the makespan and the maximum tardiness).
void BM_IteratedGreedyRun(benchmark::State& state, Objective objective) {
  const int n = static_cast<int>(state.range(0));
  const int budget = static_cast<int>(state.range(1));
  const TaillardEntry* entry = first_instance_of(n, 20);
  if (entry == nullptr) {
    state.SkipWithError("no Taillard instance of this size");
    return;
  }
  const FlowshopInstance instance = generate_taillard_instance(*entry);
  for (auto _ : state) {
    // Every run starts from the process-start state, as the first run of a sweep does.
    prepare_sweep_settings(n);
    settings.preset.kind = AlgorithmKind::iterated_greedy;
    settings.preset.objective = objective;
    if (objective != Objective::makespan) settings.preset.objectives[1] = objective;
    settings.preset.evaluation_budget = budget;
    RunInputs inputs;
    inputs.instance = &instance;
    SilencedStdout quiet;
    const RunDescription run{n, settings.preset.fun_types[0], settings.preset.population_sizes[0],
                             1};
    const RunSummary summary = carry_out_run(run, inputs);
    if (summary.problems != 0 || summary.evaluations != budget) {
      state.SkipWithError("the run met a problem or did not spend its budget");
    }
  }
  state.counters["ns_per_evaluation"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * budget,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"jobs", "evaluations"});
  for (const int n : {20, 50, 100, 200, 500}) benchmark->Args({n, 2000000});
  benchmark->Unit(benchmark::kMillisecond);
  with_minimum(benchmark);
}

BENCHMARK_CAPTURE(BM_IteratedGreedyRun, makespan, Objective::makespan)->Apply(sizes);
BENCHMARK_CAPTURE(BM_IteratedGreedyRun, tardiness, Objective::maximum_tardiness)->Apply(sizes);
BENCHMARK_CAPTURE(BM_IteratedGreedyRun, total_flowtime, Objective::total_flowtime)->Apply(sizes);
BENCHMARK_CAPTURE(BM_IteratedGreedyRun, total_tardiness, Objective::total_tardiness)->Apply(sizes);

}  // namespace

}  // namespace karvo
