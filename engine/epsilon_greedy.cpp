#include "engine/epsilon_greedy.hpp"

#include <algorithm>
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

double pareto_search_share(double budget, int n) {
  const EpsilonGreedyShares& shares = epsilon_greedy_shares;
  // Below half of what is left, the share leaves the bounds some of it, so that the run ends.
  static_assert(epsilon_greedy_shares.pareto_search < 0.5);
  const long long pass = static_cast<long long>(n) * (n - 1);
  return shares.pareto_search * budget >= static_cast<double>(shares.least_search_passes * pass)
             ? shares.pareto_search
             : 0.0;
}

int run_epsilon_greedy(NondominatedArchive& archive) {
  const EpsilonGreedyShares& shares = epsilon_greedy_shares;
  const double budget = settings.preset.evaluation_budget;
  // Under a time limit every share below is of the CPU time T instead of the budget E.
  const bool counted = counted_pace();
  const double time_limit = counted ? 0.0 : run_time_limit();
  GreedySearch search;
  set_up_for_run(search);
  int iterations = 0;
  // An end's phase holds at least its construction, and one pass of its local search when both
  // fit in end_pass_limit * E (under a time limit, always).
  const int n = settings.job_count;
  const long long pass = static_cast<long long>(n) * (n - 1);
  const long long construction = end_construction_evaluations(n);
  const long long least_end = !counted || construction + pass <= shares.end_pass_limit * budget
                                  ? construction + pass
                                  : construction;
  const long long end_phase = std::max(std::llround(shares.end * budget), least_end);
  const PhaseShare end_share{end_phase, shares.end * time_limit, least_end};
  for (int k = 0; k < 2; ++k) iterations += search_end(search, k, end_share, archive);
  // Under a time limit the share of the Pareto local search is that of the budget estimated
  // from the evaluations of the ends.
  const double search_share = pareto_search_share(counted ? budget : estimated_budget(), n);
  long long reserve = std::llround(search_share * budget);
  const double ladder = budget - 2.0 * end_phase - search_share * budget;
  const long long bound_share =
      std::max(std::llround(ladder / shares.bounds),
               std::min(shares.least_bound_passes * pass, std::max(1LL, std::llround(ladder))));
  // A timed run's bound problems share what is left of (1 - search_share) T after the ends.
  const double bound_seconds =
      counted
          ? 0.0
          : std::max(0.0, (1.0 - search_share) * time_limit - run_seconds_spent()) / shares.bounds;
  double reserve_taken = 0.0;  // the CPU seconds at which a timed run took its reserve
  std::vector<double> tried;
  ParetoMoves moves;
  int end = 0;
  while (!run_budget_spent() && archive.first() != nullptr) {
    // The bound problems end where the reserve begins: at E - reserve, or at the CPU time that
    // leaves search_share of the time then left.
    int reserve_begins = static_cast<int>(settings.preset.evaluation_budget - reserve);
    const std::size_t stage =
        counted ? 0
                : begin_timed_stage(time_limit - search_share * (time_limit - reserve_taken),
                                    reserve_begins);
    while (!run_budget_spent() && settings.evaluation_count < reserve_begins) {
      const PhaseShare share{
          std::min<long long>(bound_share, reserve_begins - settings.evaluation_count),
          bound_seconds, shares.least_bound_passes * pass};
      const std::optional<FrontGap> gap = largest_gap(archive, tried);
      if (!gap) {
        iterations += search_from_best_member(search, end_judge(end), share, archive);
        end = 1 - end;
        continue;
      }
      const double bound = std::floor((static_cast<double>(gap->low[0]) + gap->high[0]) / 2.0);
      tried.push_back(bound);
      iterations += search_from_best_member(search, bounded_judge(bound), share, archive);
    }
    if (!counted) end_timed_stage(stage, reserve_begins);
    settings.phase_end = std::numeric_limits<int>::max();
    pareto_local_search(archive, moves, search.scratch);
    // Every member explored before the budget is spent: bounds again with the rest, keeping the
    // same share of it for the next search.
    reserve = std::llround(search_share * evaluations_left());
    if (!counted) reserve_taken = run_seconds_spent();
  }
  return iterations;
}

}  // namespace karvo
