// The accelerated insertion: the makespans of all n + 1 positions of one job in a sequence of n
// jobs (to compare with one evaluate of n jobs, BM_EvaluateMachines), the makespans with the
// maximum tardiness of all positions, and every sum (the total flowtime, the total and the total
// weighted tardiness) of all positions from the prefix and the recomputed suffix, against one
// evaluate of each position's sequence in full (scripts/time_insertion.sh prints the ratios).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "bench/bench_support.hpp"
#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/insertion_evaluation.hpp"
#include "problem/schedule_evaluation.hpp"
#include "records/individual.hpp"

namespace karvo {

namespace {

constexpr int pool_size = 8;

// Random orders of the jobs: the first n are the partial sequence, the last the job inserted.
std::vector<std::vector<std::int32_t>> random_orders(int jobs) {
  std::mt19937 generator(12345);
  std::vector<std::vector<std::int32_t>> orders(pool_size, std::vector<std::int32_t>(jobs));
  for (auto& order : orders) {
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), generator);
  }
  return orders;
}

// The kernel the benchmark runs with: the vector form, or the job-by-job one.
bool choose_form(benchmark::State& state, bool vector_form) {
  if (vector_form &&
      (!insertion_vectors_supported() || default_makespan_kernel() == MakespanKernel::reference)) {
    state.SkipWithError("the processor lacks the vector form's instructions");
    return false;
  }
  completion_times.kernel = vector_form ? default_makespan_kernel() : MakespanKernel::reference;
  return true;
}

// Times the objectives of all n + 1 positions of one job in n jobs of the published instance:
// the makespans and, when given, `other`, with the kernel chosen; the counter is per position.
void time_insertions(benchmark::State& state, std::optional<Objective> other) {
  const int n = static_cast<int>(state.range(0));
  const int m = static_cast<int>(state.range(1));
  const auto orders = random_orders(n + 1);
  InsertionWorkspace work;
  std::vector<std::int32_t> makespans(n + 1);
  std::vector<std::int32_t> values(n + 1);
  InsertionObjectives wanted;
  wanted.makespans = makespans.data();
  if (other) wanted.of(*other) = values.data();
  int s = 0;
  for (auto _ : state) {
    const std::vector<std::int32_t>& order = orders[s];
    evaluate_insertions(work, order.data(), n, order[n], m, wanted);
    benchmark::DoNotOptimize(makespans.data());
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
    s = (s + 1) % pool_size;
  }
  state.counters["ns_per_position"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (n + 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  release_completion_times();
}

void BM_InsertionMakespans(benchmark::State& state, bool vector_form) {
  publish_random_instance(static_cast<int>(state.range(0)) + 1, static_cast<int>(state.range(1)));
  if (!choose_form(state, vector_form)) return;
  time_insertions(state, std::nullopt);
}

// The makespans and the maximum tardiness of all positions: the work of evaluating all n + 1
// positions of a job with both objectives, per position.
void BM_InsertionBothObjectives(benchmark::State& state, bool vector_form) {
  publish_random_instance(static_cast<int>(state.range(0)) + 1, static_cast<int>(state.range(1)));
  if (!choose_form(state, vector_form)) return;
  time_insertions(state, Objective::maximum_tardiness);
}

// One sum of all positions, from the prefix and the recomputed suffix, with the makespan beside
// it, in the evaluation kernel's form or the job-by-job one.
void BM_InsertionSum(benchmark::State& state, Objective objective, bool fast) {
  publish_random_instance(static_cast<int>(state.range(0)) + 1, static_cast<int>(state.range(1)));
  completion_times.kernel = fast ? default_makespan_kernel() : MakespanKernel::reference;
  time_insertions(state, objective);
}

// What the sums are measured against: every position's sequence written and evaluated in full,
// the makespan and `objective` (evaluate of the pair, one pass of the evaluation kernel).
void BM_EvaluationPerPosition(benchmark::State& state, Objective objective) {
  const int n = static_cast<int>(state.range(0));
  const int m = static_cast<int>(state.range(1));
  publish_random_instance(n + 1, m);
  completion_times.kernel = default_makespan_kernel();
  settings.preset.objectives = {Objective::makespan, objective};
  const auto orders = random_orders(n + 1);
  Individual schedule;
  int s = 0;
  for (auto _ : state) {
    const std::vector<std::int32_t>& order = orders[s];
    for (int position = 0; position <= n; ++position) {
      insert_job(order.data(), n, order[n], position, schedule.sequence.data());
      evaluate(schedule, n + 1, m);
      benchmark::DoNotOptimize(schedule.objectives.data());
    }
    benchmark::ClobberMemory();
    s = (s + 1) % pool_size;
  }
  state.counters["ns_per_position"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (n + 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  settings.preset.objectives = default_objectives;
  release_completion_times();
}

// 100 jobs on every machine count of the kernels' forms, and every job count from 20 to 500 on
// 20 machines, and on 5 and 100 at both ends.
void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"jobs", "machines"});
  for (const int m : {5, 10, 20, 60, 100}) benchmark->Args({100, m});
  for (const int n : {20, 50, 200, 500}) benchmark->Args({n, 20});
  for (const int n : {20, 500}) {
    for (const int m : {5, 100}) benchmark->Args({n, m});
  }
  with_minimum(benchmark);
}

BENCHMARK_CAPTURE(BM_InsertionMakespans, vector, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_InsertionMakespans, job_by_job, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_InsertionBothObjectives, vector, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_InsertionBothObjectives, job_by_job, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_InsertionSum, total_flowtime, Objective::total_flowtime, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_InsertionSum, total_tardiness, Objective::total_tardiness, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_InsertionSum, total_weighted_tardiness, Objective::total_weighted_tardiness,
                  true)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_InsertionSum, total_flowtime_job_by_job, Objective::total_flowtime, false)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_EvaluationPerPosition, total_flowtime, Objective::total_flowtime)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_EvaluationPerPosition, total_tardiness, Objective::total_tardiness)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_EvaluationPerPosition, total_weighted_tardiness,
                  Objective::total_weighted_tardiness)
    ->Apply(sizes);

}  // namespace

}  // namespace karvo
