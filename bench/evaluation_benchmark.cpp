// One evaluate of a random schedule, with each kernel: of the shipped instances, and of random
// instances with other machine counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

#include "bench/bench_support.hpp"
#include "core/file_names.hpp"
#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

constexpr int pool_size = 8;

// Evaluates random schedules of the published instance (n jobs, m machines) with `kernel`.
void time_evaluations(benchmark::State& state, MakespanKernel kernel, int n, int m) {
  // Checked before the kernel is switched, so a skipped benchmark leaves completion_times as it
  // was.
  if (!kernel_supported(kernel)) {
    state.SkipWithError("the processor lacks this kernel's instructions");
    return;
  }
  // Several schedules in turn, so that no branch history learns a single one.
  auto pool = std::make_unique<Individual[]>(pool_size);
  std::mt19937 generator(12345);
  for (int s = 0; s < pool_size; ++s) {
    // Only the first n entries are filled, with a permutation of 0 .. n - 1, so n must not exceed
    // the length of sequence. The fixed seed gives every kernel the same schedules for the same n.
    std::iota(pool[s].sequence.begin(), pool[s].sequence.begin() + n, 0);
    std::shuffle(pool[s].sequence.begin(), pool[s].sequence.begin() + n, generator);
  }
  // The kernel is a global choice; it is put back after the loop so that it does not leak into the
  // next benchmark.
  const MakespanKernel saved = completion_times.kernel;
  completion_times.kernel = kernel;
  int s = 0;
  for (auto _ : state) {
    Individual& schedule = pool[s];
    evaluate(schedule, n, m);
    // These two calls make the compiler treat the objectives as read and memory as changed, so it
    // can neither drop the evaluation nor carry results over to the next iteration.
    benchmark::DoNotOptimize(schedule.objectives.data());
    benchmark::ClobberMemory();
    s = (s + 1) % pool_size;
  }
  completion_times.kernel = saved;
  // The rate flag divides the cell count by the elapsed time and the invert flag turns that into
  // time per cell, in seconds. With n = 100 and m = 20, 1000 iterations cover 2,000,000 cells;
  // 0.004 s then gives 2e-9, that is 2 ns.
  state.counters["ns_per_cell"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n * m,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Evaluate(benchmark::State& state, MakespanKernel kernel) {
  const int n = static_cast<int>(state.range(0));
  // Loading and allocation happen here, outside the timed loop.
  prepare_shipped_instance(n);
  time_evaluations(state, kernel, n, legacy_machine_count);
}

// A random instance of n jobs on m machines, times 1 .. 99, the same for every kernel.
void BM_EvaluateMachines(benchmark::State& state, MakespanKernel kernel) {
  const int n = static_cast<int>(state.range(0));
  const int m = static_cast<int>(state.range(1));
  prepare_sweep_settings(n);
  // Must follow prepare_sweep_settings, which sets the machine count to legacy_machine_count.
  settings.machine_count = m;
  // Static, so it outlives the call; each call overwrites its sizes and every entry of both
  // tables.
  static FlowshopInstance instance;
  instance.job_count = n;
  instance.machine_count = m;
  instance.processing_times.resize(static_cast<std::size_t>(n) * m);
  instance.due_dates.resize(n);
  std::mt19937 generator(4711);
  std::uniform_int_distribution<int> time(1, 99);
  for (auto& p : instance.processing_times) p = time(generator);
  std::uniform_int_distribution<int> due(0, 50 * (n + m));
  for (auto& d : instance.due_dates) d = due(generator);
  publish(instance);
  allocate_completion_times(n, m);
  time_evaluations(state, kernel, n, m);
  // Also reached when the kernel was skipped, since time_evaluations returns normally in that
  // case.
  release_completion_times();
}

void machine_counts(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"jobs", "machines"});
  // The job count stays at 100, so the work grows from 500 to 10000 cells and ns_per_cell shows
  // how the cost of a cell varies with the machine count.
  for (const int m : {5, 10, 20, 60, 100}) benchmark->Args({100, m});
  with_minimum(benchmark);
}

// The range gives 20, 40, 60 and 80 jobs; each must have a shipped instance, or
// prepare_shipped_instance ends the process.
BENCHMARK_CAPTURE(BM_Evaluate, reference, MakespanKernel::reference)
    ->DenseRange(20, 80, 20)
    ->Apply(with_minimum);
BENCHMARK_CAPTURE(BM_Evaluate, sse41, MakespanKernel::prefix_max_sse41)
    ->DenseRange(20, 80, 20)
    ->Apply(with_minimum);
BENCHMARK_CAPTURE(BM_Evaluate, avx, MakespanKernel::prefix_max_avx)
    ->DenseRange(20, 80, 20)
    ->Apply(with_minimum);

BENCHMARK_CAPTURE(BM_EvaluateMachines, reference, MakespanKernel::reference)->Apply(machine_counts);
BENCHMARK_CAPTURE(BM_EvaluateMachines, sse41, MakespanKernel::prefix_max_sse41)
    ->Apply(machine_counts);
BENCHMARK_CAPTURE(BM_EvaluateMachines, avx, MakespanKernel::prefix_max_avx)->Apply(machine_counts);

}  // namespace

}  // namespace karvo
