#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace karvo {

// Runs the rest of the process in a scratch working directory that holds copies of the shipped
// instances and weights and empty ParetoFront and TimeLOG folders, as the programs expect. The
// directory is removed when the process ends. Safe to call more than once.
void enter_scratch_experiment_directory();

// Puts the settings and the random state back to the start of the KARVO sweep, with the job
// count, type and population size of a run with n jobs.
void prepare_sweep_settings(int n);

// prepare_sweep_settings, then loads and publishes the shipped instance and allocates the
// completion times, as the driver does at the start of a run. Needs the scratch directory.
void prepare_shipped_instance(int n);

// prepare_sweep_settings, then a random instance of `jobs` jobs on m machines (times 1 .. 99,
// due dates up to 50 (jobs + m), weights 1 .. 10) published with its completion times allocated.
// The same instance for the same sizes.
void publish_random_instance(int jobs, int m);

// Silences std::cout while it lives (the runs print their trace there).
class SilencedStdout {
 public:
  SilencedStdout();
  ~SilencedStdout();
  SilencedStdout(const SilencedStdout&) = delete;
  SilencedStdout& operator=(const SilencedStdout&) = delete;

 private:
  std::streambuf* saved_;
};

// Adds a "min" statistic to the repetitions of a benchmark. On a shared machine the fastest
// repetition is the least disturbed one; run with --benchmark_repetitions=N to get it.
void with_minimum(benchmark::internal::Benchmark* benchmark);

}  // namespace karvo
