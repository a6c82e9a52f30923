/*
 * Builds a two-objective front in two steps that meet only in the archive. Iterated-greedy phases
 * first search the two ends and then the widest gaps, each gap and its judge being computed from
 * the front as the phases before left it. The Pareto local search then works on the archive with
 * whatever budget remains.
 */
#include "engine/two_phase_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/front_gaps.hpp"
#include "engine/iterated_greedy.hpp"
#include "engine/pareto_local_search.hpp"
#include "engine/timed_phases.hpp"

namespace karvo {

namespace {

// The weighted sum normal to `gap`, normalised by the front of `archive`.
ScheduleJudge gap_judge(const FrontGap& gap, const NondominatedArchive& archive) {
  // The points are read as sorted by rising objective 0, so the first and last alone give the
  // ideal point and the ranges. The divisions below need these two to differ in both objectives.
  const std::vector<Objectives> points = front_points(archive);
  const std::array<double, 2> low{static_cast<double>(points.front()[0]),
                                  static_cast<double>(points.back()[1])};
  const std::array<double, 2> range{static_cast<double>(points.back()[0]) - low[0],
                                    static_cast<double>(points.front()[1]) - low[1]};
  const double d0 = (static_cast<double>(gap.high[0]) - gap.low[0]) / range[0];
  const double d1 = (static_cast<double>(gap.low[1]) - gap.high[1]) / range[1];
  // A gap from (10, 50) to (20, 30) with ranges 100 and 50 has d0 = 0.1 and d1 = 0.4, so w0 = 0.8.
  // Both its ends then score alike, since 0.8 * 0.1 = 0.2 * 0.4.
  return weighted_sum_judge(d1 / (d0 + d1), low, range);
}

}  // namespace

int run_two_phase_search(NondominatedArchive& archive) {
  const TwoPhaseShares& shares = two_phase_shares;
  const double budget = settings.preset.evaluation_budget;
  const long long share = std::max<long long>(
      1, std::llround((1.0 - shares.pareto_search) * budget / shares.scalarizations));
  GreedySearch search;
  set_up_for_run(search);
  int iterations = 0;
  // An end's phase holds at least its construction and one pass of its local search.
  const int n = settings.job_count;
  const long long least_end = end_construction_evaluations(n) + static_cast<long long>(n) * (n - 1);
  // Under a time limit each scalarization gets the same share of the CPU time.
  const double seconds =
      counted_pace() ? 0.0
                     : (1.0 - shares.pareto_search) * run_time_limit() / shares.scalarizations;
  // With 20 jobs the least is 209 + 380 = 589, so an end gets 589 evaluations even when a budget
  // of 6000 makes the share 450.
  const PhaseShare end_phase{std::max(share, least_end), seconds, least_end};
  for (int k = 0; k < 2; ++k) iterations += search_end(search, k, end_phase, archive);
  std::vector<double> searched;
  for (int s = 2; s < shares.scalarizations && !run_budget_spent(); ++s) {
    const std::optional<FrontGap> gap = largest_gap(archive, searched);
    if (!gap) break;
    searched.push_back(static_cast<double>(gap->low[0]));
    iterations +=
        search_from_best_member(search, gap_judge(*gap, archive), {share, seconds, 1}, archive);
  }
  // The last phase left its own end in place, which would cut the Pareto local search short;
  // lifting it leaves the run's budget as the limit.
  settings.phase_end = std::numeric_limits<int>::max();
  ParetoMoves moves;
  moves.exchange = true;
  pareto_local_search(archive, moves, search.scratch);
  return iterations;
}

}  // namespace karvo
