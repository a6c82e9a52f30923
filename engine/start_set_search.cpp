/*
 * Evaluates the given sequences into the archive while the budget lasts, then lets the Pareto
 * local search improve what the archive holds.
 */
#include "engine/start_set_search.hpp"

#include <algorithm>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/pareto_local_search.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

int run_start_set_search(std::span<const std::vector<std::int32_t>> starts,
                         NondominatedArchive& archive) {
  const int n = settings.job_count;
  Individual start;
  start.clear();
  for (const std::vector<std::int32_t>& sequence : starts) {
    if (budget_spent()) break;
    // Overwrites from position 0 only, so each sequence needs all n jobs: a shorter one would keep
    // jobs of the start before.
    std::copy(sequence.begin(), sequence.end(), start.sequence.begin());
    evaluate(start, n, settings.machine_count);
    offer_evaluated(start, archive, EvaluationPurpose::construction);
  }
  InsertionScratch scratch;
  return pareto_local_search(archive, ParetoMoves{}, scratch);
}

}  // namespace karvo
