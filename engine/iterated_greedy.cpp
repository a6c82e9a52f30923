/*
 * Searches with one working schedule: it is built once, then partly taken apart, rebuilt and
 * locally improved in a loop. Each round's result lands in a separate candidate, so the working
 * schedule stays available when the candidate is turned down. The judge, scratch buffers and
 * archive are shared by construction, rebuilding and local search, and the archive rather than the
 * last working schedule carries the result.
 */
#include "engine/iterated_greedy.hpp"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/schedule_judge.hpp"
#include "problem/flowshop_instance.hpp"
#include "random/random_state.hpp"
#include "random/uniform_source.hpp"

namespace karvo {

double exp_of_negative(double x) {
  // Written as a negated comparison so that NaN, like a negative x, gives 1.0 and never reaches
  // the cast of q.
  if (!(x >= 0.0)) return 1.0;
  if (x > 745.0) return 0.0;  // below the smallest double
  // ln 2 in two parts (Cody and Waite): q * ln2_high is exact for every q used here.
  constexpr double ln2 = 0.6931471805599453;
  constexpr double ln2_high = 6.93147180369123816490e-01;
  constexpr double ln2_low = 1.90821492927058770002e-10;
  // For x = 1, q is 1 and r about 0.3069; the series gives about 0.7358, and halving it once
  // yields 0.3679.
  const double q = std::floor(x / ln2);
  double r = (x - q * ln2_high) - q * ln2_low;
  // Rounding in x / ln2 can lift q by one just below a multiple of ln 2, which leaves r slightly
  // negative.
  if (r < 0.0) r = 0.0;
  double term = 1.0;
  double sum = 1.0;
  for (int i = 1; i <= 24; ++i) {
    term = term * -r / i;
    sum = sum + term;
  }
  return std::ldexp(sum, -static_cast<int>(q));
}

namespace {

// T = Tp * (sum of all processing times) / (10 n m).
double temperature_of_run() {
  const auto& times = problem_data.processing_times;
  // The 64-bit start value makes the whole sum run in 64 bits; a plain 0 would accumulate in int.
  const std::int64_t total = std::accumulate(times.begin(), times.end(), std::int64_t{0});
  // Starting with 10.0 keeps the product in floating point. With 20 jobs, 5 machines, a total of
  // 5000 and a factor of 0.4, the temperature is 0.4 * 5000 / 1000 = 2.
  const double nm = 10.0 * settings.job_count * settings.machine_count;
  return settings.preset.temperature * static_cast<double>(total) / nm;
}

// Whether a candidate worse by `excess` replaces the current schedule: always when it is no
// worse, otherwise with probability exp(-excess / T).
bool accepted(double excess, double temperature) {
  if (excess <= 0.0) return true;
  // Drawn before the temperature test, so a worse candidate uses up one random number even at
  // temperature zero; swapping the two lines would change the random sequence of such runs.
  const double u = draw_uniform(random_state.uniform_state);
  if (!(temperature > 0.0)) return false;
  return u < exp_of_negative(excess / temperature);
}

}  // namespace

double acceptance_excess(SingleObjective objective, const Objectives& candidate,
                         const Objectives& current) {
  const double makespan = static_cast<double>(candidate[0]) - static_cast<double>(current[0]);
  if (objective == SingleObjective::makespan) return makespan;
  const double tardiness = static_cast<double>(candidate[1]) - static_cast<double>(current[1]);
  return tardiness != 0.0 ? tardiness : makespan;
}

int run_iterated_greedy(NondominatedArchive& archive) {
  const ExperimentPreset& preset = settings.preset;
  ScheduleJudge judge = single_objective_judge(preset.objective);
  InsertionScratch scratch;
  Individual current;
  current.clear();
  const std::vector<std::int32_t> order =
      preset.objective == SingleObjective::makespan ? neh_order() : due_date_order();
  if (!construct(scratch, order, judge, archive, current)) return 0;
  insertion_local_search(scratch, current, judge, archive);
  const double temperature = temperature_of_run();
  Individual candidate;
  candidate.clear();
  std::vector<std::int32_t> partial;
  std::vector<std::int32_t> removed;
  int iterations = 0;
  while (!budget_spent()) {
    ++iterations;
    destroy(current, iterated_greedy_destruction(preset), partial, removed);
    if (!reconstruct(scratch, partial, removed, judge, archive, candidate,
                     EvaluationPurpose::construction)) {
      // The interrupted iteration is already counted, and its candidate is not compared with the
      // current schedule.
      break;
    }
    insertion_local_search(scratch, candidate, judge, archive);
    if (accepted(acceptance_excess(preset.objective, candidate.objectives, current.objectives),
                 temperature)) {
      current = candidate;
    }
  }
  return iterations;
}

}  // namespace karvo
