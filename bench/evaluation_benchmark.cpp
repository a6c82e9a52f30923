// One evaluate of a random schedule of the shipped instances, with each kernel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

#include "bench/bench_support.hpp"
#include "core/file_names.hpp"
#include "core/settings.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

constexpr int pool_size = 8;

void BM_Evaluate(benchmark::State& state, MakespanKernel kernel) {
  const int n = static_cast<int>(state.range(0));
  prepare_shipped_instance(n);
  if (!kernel_supported(kernel)) {
    state.SkipWithError("the processor lacks this kernel's instructions");
    return;
  }
  // Several schedules in turn, so that no branch history learns a single one.
  auto pool = std::make_unique<Individual[]>(pool_size);
  std::mt19937 generator(12345);
  for (int s = 0; s < pool_size; ++s) {
    std::iota(pool[s].sequence.begin(), pool[s].sequence.begin() + n, 0);
    std::shuffle(pool[s].sequence.begin(), pool[s].sequence.begin() + n, generator);
  }
  const MakespanKernel saved = completion_times.kernel;
  completion_times.kernel = kernel;
  int s = 0;
  for (auto _ : state) {
    Individual& schedule = pool[s];
    evaluate(schedule, n, legacy_machine_count);
    benchmark::DoNotOptimize(schedule.objectives.data());
    benchmark::ClobberMemory();
    s = (s + 1) % pool_size;
  }
  completion_times.kernel = saved;
  state.counters["ns_per_cell"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n * legacy_machine_count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_Evaluate, reference, MakespanKernel::reference)
    ->DenseRange(20, 80, 20)
    ->Apply(with_minimum);
BENCHMARK_CAPTURE(BM_Evaluate, sse41, MakespanKernel::prefix_max_sse41)
    ->DenseRange(20, 80, 20)
    ->Apply(with_minimum);
BENCHMARK_CAPTURE(BM_Evaluate, avx, MakespanKernel::prefix_max_avx)
    ->DenseRange(20, 80, 20)
    ->Apply(with_minimum);

}  // namespace

}  // namespace karvo
