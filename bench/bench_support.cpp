/*
 * Prepares the process-wide state that benchmarks run in: a scratch working directory, sweep
 * settings and a published instance. Both instance functions call prepare_sweep_settings first,
 * then publish and allocate completion times for the same sizes. The scratch directory lasts until
 * static destruction, while SilencedStdout diverts std::cout only for its own lifetime.
 */
#include "bench/bench_support.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "core/file_names.hpp"
#include "core/legacy_plans.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace {

class NullBuffer : public std::streambuf {
 protected:
  // With no put area, single characters arrive here; not_eof keeps even an eof argument from being
  // returned as a failure.
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

NullBuffer null_buffer;

// Removes the scratch directory at the end of the process.
struct ScratchDirectory {
  fs::path path;
  ~ScratchDirectory() {
    if (path.empty()) return;
    std::error_code ignored;
    // Leaves the directory before deleting it; the error_code overloads keep a filesystem error
    // from throwing out of the destructor.
    fs::current_path(path.parent_path(), ignored);
    fs::remove_all(path, ignored);
  }
};

ScratchDirectory scratch;
FlowshopInstance instance;

}  // namespace

void enter_scratch_experiment_directory() {
  if (!scratch.path.empty()) return;
  std::string name = (fs::temp_directory_path() / "karvo_bench_XXXXXX").string();
  // mkdtemp replaces the X's in place, so name holds the real path afterwards.
  if (mkdtemp(name.data()) == nullptr) {
    std::cerr << name << ": cannot create the scratch directory" << std::endl;
    std::exit(1);
  }
  scratch.path = name;
  const fs::path shipped = KARVO_EXPERIMENT_DIR;
  for (const char* folder : {"instances", "weights"}) {
    fs::copy(shipped / folder, scratch.path / folder,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  fs::create_directory(scratch.path / "ParetoFront");
  fs::create_directory(scratch.path / "TimeLOG");
  // Comes last, so that a relative KARVO_EXPERIMENT_DIR still resolves while the folders are
  // copied.
  fs::current_path(scratch.path);
}

void prepare_sweep_settings(int n) {
  reset_process_state();
  settings.preset = default_preset();
  settings.Fun_type = settings.preset.fun_types[0];
  settings.population_size = settings.preset.population_sizes[0];
  settings.job_count = n;
  settings.machine_count = legacy_machine_count;
}

void prepare_shipped_instance(int n) {
  enter_scratch_experiment_directory();
  prepare_sweep_settings(n);
  if (!instance.load(n, legacy_machine_count)) std::exit(1);
  publish(instance);
  allocate_completion_times(n, legacy_machine_count);
}

void publish_random_instance(int jobs, int m) {
  prepare_sweep_settings(jobs);
  // Replaces the legacy machine count that prepare_sweep_settings has just set.
  settings.machine_count = m;
  static FlowshopInstance random_instance;
  random_instance.job_count = jobs;
  random_instance.machine_count = m;
  random_instance.processing_times.resize(static_cast<std::size_t>(jobs) * m);
  random_instance.due_dates.resize(jobs);
  // Repeatability rests on this seed and on the draw order below: times, due dates, then weights.
  std::mt19937 generator(4711);
  std::uniform_int_distribution<int> time(1, 99);
  for (auto& p : random_instance.processing_times) p = time(generator);
  // For 20 jobs on 5 machines the due dates range from 0 to 50 * 25 = 1250.
  std::uniform_int_distribution<int> due(0, 50 * (jobs + m));
  for (auto& d : random_instance.due_dates) d = due(generator);
  std::uniform_int_distribution<int> weight(1, 10);
  random_instance.weights.resize(jobs);
  for (auto& w : random_instance.weights) w = weight(generator);
  publish(random_instance);
  allocate_completion_times(jobs, m);
}

// rdbuf installs the null buffer and returns the previous one, so nested objects must be destroyed
// in reverse order.
SilencedStdout::SilencedStdout() : saved_(std::cout.rdbuf(&null_buffer)) {}

SilencedStdout::~SilencedStdout() {
  std::cout.flush();
  std::cout.rdbuf(saved_);
}

void with_minimum(benchmark::internal::Benchmark* benchmark) {
  benchmark->ComputeStatistics("min", [](const std::vector<double>& values) {
    // The dereference needs at least one repetition value.
    return *std::min_element(values.begin(), values.end());
  });
}

}  // namespace karvo
