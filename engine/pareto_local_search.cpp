/*
 * Explores an archive by generating the neighbours of its members until none is unexplored or the
 * budget ends. pareto_local_search picks a member, copies it and passes the copy to the insertion
 * and exchange generators, whose offers can change the archive being walked. The insertion
 * generator can also feed a second archive, using dominated_in to decide what enters it.
 */
#include "engine/pareto_local_search.hpp"

#include <utility>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

// Equal objectives count as dominated, so a duplicate is turned away: a member {10, 5} covers {10,
// 5} but not {9, 6}. An empty archive dominates nothing.
bool dominated_in(const NondominatedArchive& archive, const Objectives& f) {
  const int m = settings.preset.objective_count;
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    bool weakly = true;
    for (int k = 0; k < m && weakly; ++k) weakly = node->member.objectives[k] <= f[k];
    if (weakly) return true;
  }
  return false;
}

bool offer_insertion_neighbours(const Individual& schedule, InsertionScratch& scratch,
                                NondominatedArchive& archive, NondominatedArchive* also) {
  const int n = settings.job_count;
  // Any judge that reads both objectives; its choice is not used.
  ScheduleJudge judge = bounded_judge(bound_below_all);
  bool entered = false;
  Individual neighbour;
  for (int from = 0; from < n && !budget_spent(); ++from) {
    const std::int32_t job = schedule.sequence[from];
    scratch.partial.assign(schedule.sequence.begin(), schedule.sequence.begin() + n);
    scratch.partial.erase(scratch.partial.begin() + from);
    const int before = settings.evaluation_count;
    best_insertion(scratch, scratch.partial.data(), n - 1, job, from, true, judge, archive,
                   EvaluationPurpose::local_search);
    if (also == nullptr) continue;
    // The positions evaluated are the first ones but `from`, one evaluation each.
    const int evaluated = settings.evaluation_count - before;
    // `evaluated` falls below n - 1 when the budget ends inside best_insertion, and later
    // positions then hold no result of this call. With from = 2 and three evaluations, positions
    // 0, 1 and 3 are read.
    for (int p = 0, seen = 0; p < n && seen < evaluated; ++p) {
      if (p == from) continue;
      ++seen;
      if (dominated_in(*also, scratch.objectives[p])) continue;
      insert_job(scratch.partial.data(), n - 1, job, p, neighbour.sequence.data());
      neighbour.objectives = scratch.objectives[p];
      update_archive(neighbour, *also);
      entered = true;
    }
  }
  return entered;
}

void offer_exchange_neighbours(const Individual& schedule, Individual& neighbour,
                               NondominatedArchive& archive) {
  const int n = settings.job_count;
  neighbour = schedule;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (budget_spent()) return;
      std::swap(neighbour.sequence[i], neighbour.sequence[j]);
      evaluate(neighbour, n, settings.machine_count);
      offer_evaluated(neighbour, archive, EvaluationPurpose::local_search);
      // Undoing the swap makes each pair start from the original order. The objectives are not
      // restored, so on return `neighbour` pairs that order with the last evaluated neighbour's
      // values.
      std::swap(neighbour.sequence[i], neighbour.sequence[j]);
    }
  }
}

int pareto_local_search(NondominatedArchive& archive, const ParetoMoves& moves,
                        InsertionScratch& scratch) {
  int explored = 0;
  Individual member;
  Individual neighbour;
  while (!budget_spent()) {
    // Each round searches again from the head, because the offers of the previous round may have
    // added members or removed the node it stood on.
    ArchiveNode* node = archive.first();
    while (node != nullptr && node->explored) node = node->next;
    if (node == nullptr) break;
    node->explored = true;
    member = node->member;  // the node may leave the archive while its neighbours are offered
    ++explored;
    if (moves.insertion) offer_insertion_neighbours(member, scratch, archive);
    if (moves.exchange) offer_exchange_neighbours(member, neighbour, archive);
  }
  return explored;
}

}  // namespace karvo
