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
  GreedySearch search;
  set_up_for_run(search);
  int iterations = 0;
  // An end's phase holds at least its construction, and one pass of its local search when both
  // fit in end_pass_limit * E.
  const int n = settings.job_count;
  const long long pass = static_cast<long long>(n) * (n - 1);
  const long long construction = end_construction_evaluations(n);
  const long long least_end =
      construction + pass <= shares.end_pass_limit * budget ? construction + pass : construction;
  const long long end_phase = std::max(std::llround(shares.end * budget), least_end);
  for (int k = 0; k < 2; ++k) iterations += search_end(search, k, end_phase, archive);
  const double search_share = pareto_search_share(budget, n);
  long long reserve = std::llround(search_share * budget);
  const double ladder = budget - 2.0 * end_phase - search_share * budget;
  const long long bound_share =
      std::max(std::llround(ladder / shares.bounds),
               std::min(shares.least_bound_passes * pass, std::max(1LL, std::llround(ladder))));
  std::vector<double> tried;
  ParetoMoves moves;
  int end = 0;
  while (!run_budget_spent() && archive.first() != nullptr) {
    while (evaluations_left() > reserve) {
      const long long share = std::min<long long>(bound_share, evaluations_left() - reserve);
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
    settings.phase_end = std::numeric_limits<int>::max();
    pareto_local_search(archive, moves, search.scratch);
    // Every member explored before the budget is spent: bounds again with the rest, keeping the
    // same share of it for the next search.
    reserve = std::llround(search_share * evaluations_left());
  }
  return iterations;
}

}  // namespace karvo
