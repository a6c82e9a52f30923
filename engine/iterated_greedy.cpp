/*
 * Searches by repeatedly taking jobs out of a schedule, rebuilding and improving it, and keeping
 * the result if it is no worse or passes a random test. The entry points differ in their start, a
 * construction or the archive's best member, and then share iterate_greedy. A GreedySearch needs
 * set_up_for_run first: its default temperature of 0 turns down every worse candidate.
 */
#include "engine/iterated_greedy.hpp"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/front_gaps.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/schedule_judge.hpp"
#include "problem/flowshop_instance.hpp"
#include "random/random_state.hpp"
#include "random/uniform_source.hpp"

namespace karvo {

double exp_of_negative(double x) {
  // Written negated so that NaN also gives 1.
  if (!(x >= 0.0)) return 1.0;
  if (x > 745.0) return 0.0;  // below the smallest double
  // ln 2 in two parts (Cody and Waite): q * ln2_high is exact for every q used here.
  constexpr double ln2 = 0.6931471805599453;
  constexpr double ln2_high = 6.93147180369123816490e-01;
  constexpr double ln2_low = 1.90821492927058770002e-10;
  const double q = std::floor(x / ln2);
  double r = (x - q * ln2_high) - q * ln2_low;
  // Rounding in x / ln2 can lift q one too high just below a multiple of ln 2, leaving r slightly
  // negative.
  if (r < 0.0) r = 0.0;
  double term = 1.0;
  double sum = 1.0;
  for (int i = 1; i <= 24; ++i) {
    // Turns the previous term into (-r)^i / i!.
    term = term * -r / i;
    sum = sum + term;
  }
  // Multiplies by 2^-q. For x = 1: q = 1, r = 0.3069, sum = 0.7358, result 0.3679.
  return std::ldexp(sum, -static_cast<int>(q));
}

double temperature_of_run() {
  const auto& times = problem_data.processing_times;
  const std::int64_t total = std::accumulate(times.begin(), times.end(), std::int64_t{0});
  // 10.0 comes first so that the whole product is computed in double, out of reach of integer
  // overflow.
  const double nm = 10.0 * settings.job_count * settings.machine_count;
  return settings.preset.temperature * static_cast<double>(total) / nm;
}

void set_up_for_run(GreedySearch& search) {
  search.candidate.clear();
  search.temperature = temperature_of_run();
  search.destruction = iterated_greedy_destruction(settings.preset);
}

namespace {

// Whether a candidate worse by `excess` replaces the current schedule: always when it is no
// worse, otherwise with probability exp(-excess / T).
bool accepted(double excess, double temperature) {
  if (excess <= 0.0) return true;
  // Drawn before the temperature test, so a worse candidate uses up one draw even at temperature 0
  // and the random sequence does not depend on that test.
  const double u = draw_uniform(random_state.uniform_state);
  if (!(temperature > 0.0)) return false;
  return u < exp_of_negative(excess / temperature);
}

}  // namespace

double acceptance_excess(Objective objective, const Objectives& candidate,
                         const Objectives& current) {
  const ScheduleJudge judge = single_objective_judge(objective);
  return score_excess(score_of(judge, candidate), score_of(judge, current));
}

int iterate_greedy(GreedySearch& search, Individual& current, ScheduleJudge& judge,
                   NondominatedArchive& archive) {
  int iterations = 0;
  while (!budget_spent()) {
    ++iterations;
    destroy(current, search.destruction, search.partial, search.removed);
    if (!reconstruct(search.scratch, search.partial, search.removed, judge, archive,
                     search.candidate, EvaluationPurpose::construction)) {
      // No complete candidate exists, so `current` stays as last accepted; the iteration still
      // counts.
      break;
    }
    insertion_local_search(search.scratch, search.candidate, judge, archive);
    // Both scores are taken here, after the local search, because its offers refresh the judge and
    // could make an earlier score of `current` stale.
    const double excess = score_excess(score_of(judge, search.candidate.objectives),
                                       score_of(judge, current.objectives));
    if (accepted(excess, search.temperature)) current = search.candidate;
  }
  return iterations;
}

namespace {

// search_end within its phase.
int search_end_in_phase(GreedySearch& search, int k, NondominatedArchive& archive) {
  ScheduleJudge judge = end_judge(k);
  Individual current;
  current.clear();
  if (!construct_objective(k, search.scratch, judge, archive, current)) return 0;
  insertion_local_search(search.scratch, current, judge, archive);
  return iterate_greedy(search, current, judge, archive);
}

}  // namespace

// The search proper sits in its own function so that its early return still passes through
// end_share_phase.
int search_end(GreedySearch& search, int k, const PhaseShare& share, NondominatedArchive& archive) {
  const std::size_t phase = begin_share_phase(share);
  const int iterations = search_end_in_phase(search, k, archive);
  end_share_phase(phase);
  return iterations;
}

int search_from_best_member(GreedySearch& search, ScheduleJudge judge, const PhaseShare& share,
                            NondominatedArchive& archive) {
  const Individual* best = best_member(archive, judge);
  if (best == nullptr) return 0;
  Individual current;
  // A copy, since the search changes its schedule in place while offering new ones to the same
  // archive.
  current = *best;
  // Begun only after the empty-archive return, so that no phase stays open.
  const std::size_t phase = begin_share_phase(share);
  insertion_local_search(search.scratch, current, judge, archive);
  const int iterations = iterate_greedy(search, current, judge, archive);
  end_share_phase(phase);
  return iterations;
}

int run_iterated_greedy(NondominatedArchive& archive) {
  const ExperimentPreset& preset = settings.preset;
  ScheduleJudge judge = single_objective_judge(preset.objective);
  GreedySearch search;
  set_up_for_run(search);
  Individual current;
  current.clear();
  const int k = objective_index(preset.objectives, preset.objective);
  if (!construct_objective(k, search.scratch, judge, archive, current)) return 0;
  insertion_local_search(search.scratch, current, judge, archive);
  return iterate_greedy(search, current, judge, archive);
}

}  // namespace karvo
