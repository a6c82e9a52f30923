// One whole KARVO run per job count on the shipped data, with each kernel.
#include <benchmark/benchmark.h>

#include "bench/bench_support.hpp"
#include "core/settings.hpp"
#include "engine/run.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

void BM_KarvoRun(benchmark::State& state, MakespanKernel kernel) {
  const int n = static_cast<int>(state.range(0));
  enter_scratch_experiment_directory();
  if (!kernel_supported(kernel)) {
    state.SkipWithError("the processor lacks this kernel's instructions");
    return;
  }
  for (auto _ : state) {
    // Every run starts from the process-start state, as the first run of a sweep does.
    prepare_sweep_settings(n);
    completion_times.kernel = kernel;
    SilencedStdout quiet;
    const RunDescription run{n, settings.preset.fun_types[0], settings.preset.population_sizes[0],
                             1};
    const bool sound =
        carry_out_run(run, legacy_run_inputs(run, settings.preset.objective_count)).problems == 0;
    if (!sound) state.SkipWithError("the run met a problem with its files");
  }
  completion_times.kernel = default_makespan_kernel();
}

BENCHMARK_CAPTURE(BM_KarvoRun, reference, MakespanKernel::reference)
    ->DenseRange(20, 80, 20)
    ->Unit(benchmark::kMillisecond)
    ->Apply(with_minimum);
BENCHMARK_CAPTURE(BM_KarvoRun, fast, default_makespan_kernel())
    ->DenseRange(20, 80, 20)
    ->Unit(benchmark::kMillisecond)
    ->Apply(with_minimum);

}  // namespace

}  // namespace karvo
