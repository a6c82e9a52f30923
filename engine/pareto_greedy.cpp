#include "engine/pareto_greedy.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/pareto_local_search.hpp"
#include "engine/variation_operators.hpp"
#include "random/integer_source.hpp"

namespace karvo {

namespace {

// The non-dominated ones of `made`, by increasing objective 0, at most `width` of them.
std::vector<PartialSchedule> kept_of(std::vector<PartialSchedule>& made, int width) {
  std::stable_sort(
      made.begin(), made.end(), [](const PartialSchedule& a, const PartialSchedule& b) {
        return a.objectives[0] < b.objectives[0] ||
               (a.objectives[0] == b.objectives[0] && a.objectives[1] < b.objectives[1]);
      });
  std::vector<PartialSchedule> front;
  for (PartialSchedule& schedule : made) {
    if (!front.empty() && front.back().objectives[1] <= schedule.objectives[1]) continue;
    front.push_back(std::move(schedule));
  }
  if (static_cast<int>(front.size()) <= width) return front;
  std::vector<PartialSchedule> spread;
  const double last = static_cast<double>(front.size() - 1);
  for (int i = 0; i < width; ++i) {
    const auto at = static_cast<std::size_t>(std::llround(i * last / (width - 1)));
    spread.push_back(std::move(front[at]));
  }
  return spread;
}

}  // namespace

void pareto_reconstruct(std::vector<PartialSchedule> partials,
                        const std::vector<std::int32_t>& jobs, int width, InsertionScratch& scratch,
                        NondominatedArchive& archive, NondominatedArchive* also,
                        std::vector<PartialSchedule>& complete) {
  complete.clear();
  // Any judge that reads both objectives; its choice is not used.
  ScheduleJudge judge = bounded_judge(bound_below_all);
  Individual offered;
  std::vector<PartialSchedule> made;
  for (const std::int32_t job : jobs) {
    made.clear();
    for (const PartialSchedule& partial : partials) {
      const int k = static_cast<int>(partial.jobs.size());
      const bool last = k + 1 == settings.job_count;
      const int before = settings.evaluation_count;
      best_insertion(scratch, partial.jobs.data(), k, job, -1, last, judge, archive,
                     EvaluationPurpose::construction);
      const int evaluated = settings.evaluation_count - before;
      for (int p = 0; p < evaluated; ++p) {
        PartialSchedule schedule;
        schedule.jobs.resize(k + 1);
        insert_job(partial.jobs.data(), k, job, p, schedule.jobs.data());
        schedule.objectives = scratch.objectives[p];
        made.push_back(std::move(schedule));
      }
      if (budget_spent()) break;
    }
    partials = kept_of(made, width);
    if (partials.empty()) return;
    if (static_cast<int>(partials.front().jobs.size()) == settings.job_count) break;
    if (budget_spent()) return;
  }
  if (partials.empty() || static_cast<int>(partials.front().jobs.size()) != settings.job_count) {
    return;
  }
  complete = std::move(partials);
  if (also == nullptr) return;
  for (const PartialSchedule& schedule : complete) {
    if (dominated_in(*also, schedule.objectives)) continue;
    std::copy(schedule.jobs.begin(), schedule.jobs.end(), offered.sequence.begin());
    offered.objectives = schedule.objectives;
    update_archive(offered, *also);
  }
}

namespace {

// Fills `working` with the Pareto reconstruction of `order` from its first job alone.
void reconstruct_order(const std::vector<std::int32_t>& order, InsertionScratch& scratch,
                       NondominatedArchive& archive, NondominatedArchive& working) {
  std::vector<PartialSchedule> start(1);
  start[0].jobs.assign(order.begin(), order.begin() + 1);
  const std::vector<std::int32_t> rest(order.begin() + 1, order.end());
  std::vector<PartialSchedule> complete;
  pareto_reconstruct(std::move(start), rest, pareto_greedy_constants.width, scratch, archive,
                     &working, complete);
}

// The member of `working` of the largest crowding distance divided by 1 + its selections so
// far, the first of equal ones by increasing objective 0; its selections go up by one. The
// crowding distance of a member is the sum over both objectives of the distance between its
// two neighbours by objective 0, each a share of the set's range (1 when the range is 0); an
// end member, with one neighbour, takes twice its distance to it; a member alone, 1.
const Individual* crowding_selection(const NondominatedArchive& working,
                                     std::map<std::vector<std::int32_t>, int>& selections) {
  std::vector<const Individual*> members;
  for (const ArchiveNode* node = working.first(); node != nullptr; node = node->next) {
    members.push_back(&node->member);
  }
  if (members.empty()) return nullptr;
  std::stable_sort(members.begin(), members.end(), [](const Individual* a, const Individual* b) {
    return a->objectives[0] < b->objectives[0];
  });
  const std::size_t count = members.size();
  std::array<double, 2> range{};
  for (int k = 0; k < 2; ++k) {
    double low = members[0]->objectives[k];
    double high = low;
    for (const Individual* member : members) {
      low = std::min(low, static_cast<double>(member->objectives[k]));
      high = std::max(high, static_cast<double>(member->objectives[k]));
    }
    range[k] = high > low ? high - low : 1.0;
  }
  const int n = settings.job_count;
  const Individual* chosen = nullptr;
  double chosen_value = -1.0;
  std::vector<std::int32_t> key;
  for (std::size_t i = 0; i < count; ++i) {
    double distance = 0.0;
    for (int k = 0; k < 2; ++k) {
      const auto at = [&](std::size_t j) { return static_cast<double>(members[j]->objectives[k]); };
      if (count == 1) {
        distance = 1.0;
      } else if (i == 0) {
        distance += 2.0 * std::abs(at(1) - at(0)) / range[k];
      } else if (i + 1 == count) {
        distance += 2.0 * std::abs(at(i) - at(i - 1)) / range[k];
      } else {
        distance += std::abs(at(i + 1) - at(i - 1)) / range[k];
      }
    }
    key.assign(members[i]->sequence.begin(), members[i]->sequence.begin() + n);
    const auto found = selections.find(key);
    const int times = found == selections.end() ? 0 : found->second;
    const double value = distance / (1.0 + times);
    if (value > chosen_value) {
      chosen = members[i];
      chosen_value = value;
    }
  }
  key.assign(chosen->sequence.begin(), chosen->sequence.begin() + n);
  ++selections[key];
  return chosen;
}

// Whether the archive's head holds `member`: its objectives and its jobs.
bool same_member(const ArchiveNode* head, const Individual& member) {
  if (head == nullptr) return false;  // never emptied while the search goes on
  const int n = settings.job_count;
  return head->member.objectives == member.objectives &&
         std::equal(member.sequence.begin(), member.sequence.begin() + n,
                    head->member.sequence.begin());
}

}  // namespace

int run_restarted_pareto_greedy(NondominatedArchive& archive) {
  const ParetoGreedyConstants& constants = pareto_greedy_constants;
  const int n = settings.job_count;
  const int destruction = iterated_greedy_destruction(settings.preset);
  InsertionScratch scratch;
  NondominatedArchive working;
  for (int k = 0; k < 2; ++k) {
    ScheduleJudge judge = end_judge(k);
    Individual constructed;
    constructed.clear();
    construct_objective(k, scratch, judge, archive, constructed);
  }
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    update_archive(node->member, working);
  }
  std::map<std::vector<std::int32_t>, int> selections;
  std::vector<std::int32_t> partial;
  std::vector<std::int32_t> removed;
  std::vector<PartialSchedule> complete;
  Individual selected;
  Individual start;
  Individual head_before;
  int iterations = 0;
  int unchanged = 0;
  while (!budget_spent() && working.first() != nullptr) {
    ++iterations;
    const int members_before = working.count;
    // The head (there is one: the loop's condition) as it is, not where it is: a node freed and
    // another made at its address would look unchanged, and whether it does depends on the
    // process's heap.
    head_before = working.first()->member;
    selected = *crowding_selection(working, selections);
    destroy(selected, destruction, partial, removed);
    std::vector<PartialSchedule> partials(1);
    partials[0].jobs = partial;
    pareto_reconstruct(std::move(partials), removed, constants.width, scratch, archive, &working,
                       complete);
    bool entered = working.count != members_before || !same_member(working.first(), head_before);
    if (!complete.empty()) {
      const PartialSchedule& searched = complete[draw_index(static_cast<int>(complete.size()))];
      std::copy(searched.jobs.begin(), searched.jobs.end(), start.sequence.begin());
      start.objectives = searched.objectives;
      entered = offer_insertion_neighbours(start, scratch, archive, &working) || entered;
    }
    unchanged = entered ? 0 : unchanged + 1;
    if (unchanged >= constants.restart_after && !budget_spent()) {
      unchanged = 0;
      working.clear();
      selections.clear();
      start.clear();
      randomize_sequence(start);
      const std::vector<std::int32_t> order(start.sequence.begin(), start.sequence.begin() + n);
      reconstruct_order(order, scratch, archive, working);
    }
  }
  return iterations;
}

}  // namespace karvo
