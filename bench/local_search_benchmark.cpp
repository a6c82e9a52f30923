// The insertion local search's cost per evaluated position, every position with both objectives
// and offered to the reference point and the archive: to compare with one evaluate of the same
// instance (BM_EvaluateMachines). Each repetition searches from a random schedule for a fixed
// number of evaluations under a subproblem's scalarized objective (type 3, Tchebycheff; type 2
// at the makespan end) or the iterated greedy's makespan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "bench/bench_support.hpp"
#include "core/settings.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/reference_point.hpp"
#include "engine/schedule_judge.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

constexpr int evaluations_per_search = 20000;

enum class Judged { tchebycheff, makespan_end, iterated_greedy_makespan };

void BM_LocalSearchPerPosition(benchmark::State& state, Judged judged) {
  const int n = static_cast<int>(state.range(0));
  const int m = static_cast<int>(state.range(1));
  publish_random_instance(n, m);
  Subproblem subproblem;
  subproblem.weight =
      judged == Judged::makespan_end ? WeightVector{1.0, 0.0} : WeightVector{0.5, 0.5};
  subproblem.fun_type = judged == Judged::makespan_end ? ScalarizingType::weighted_sum
                                                       : ScalarizingType::weighted_tchebycheff;
  std::mt19937 generator(12345);
  InsertionScratch scratch;
  NondominatedArchive archive;
  Individual schedule;
  long long positions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    archive.clear();
    reset_reference_point();
    settings.evaluation_count = 0;
    settings.preset.evaluation_budget = evaluations_per_search;
    schedule.clear();
    std::iota(schedule.sequence.begin(), schedule.sequence.begin() + n, 0);
    std::shuffle(schedule.sequence.begin(), schedule.sequence.begin() + n, generator);
    evaluate(schedule, n, m);
    update_reference_point(schedule);
    update_archive(schedule, archive);
    ScheduleJudge judge = judged == Judged::iterated_greedy_makespan
                              ? single_objective_judge(Objective::makespan)
                              : scalarized_judge(subproblem, archive);
    state.ResumeTiming();
    insertion_local_search(scratch, schedule, judge, archive);
    positions += settings.evaluation_count;
  }
  state.counters["ns_per_position"] = benchmark::Counter(
      static_cast<double>(positions), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"jobs", "machines"});
  benchmark->Args({20, 20});
  benchmark->Args({100, 20});
  benchmark->Args({100, 5});
  benchmark->Unit(benchmark::kMillisecond);
  with_minimum(benchmark);
}

BENCHMARK_CAPTURE(BM_LocalSearchPerPosition, tchebycheff, Judged::tchebycheff)->Apply(sizes);
BENCHMARK_CAPTURE(BM_LocalSearchPerPosition, makespan_end, Judged::makespan_end)->Apply(sizes);
BENCHMARK_CAPTURE(BM_LocalSearchPerPosition, iterated_greedy, Judged::iterated_greedy_makespan)
    ->Apply(sizes);

}  // namespace

}  // namespace karvo
