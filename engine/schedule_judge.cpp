/*
 * Scores objective vectors under one of four rules. A judge is plain data: a factory function sets
 * the rule and the fields it needs, and score_of and reads_objective switch on that rule. Only the
 * scalarized rule depends on the archive; it works from a scale stored in the judge, so refresh
 * has to be called again before later archive changes count.
 */
#include "engine/schedule_judge.hpp"

#include <algorithm>

#include "core/settings.hpp"

namespace karvo {

ScheduleJudge scalarized_judge(const Subproblem& subproblem, const NondominatedArchive& archive) {
  ScheduleJudge judge;
  judge.rule = JudgeRule::scalarized;
  judge.weight = subproblem.weight;
  judge.fun_type = subproblem.fun_type;
  refresh(judge, archive);
  return judge;
}

ScheduleJudge single_objective_judge(Objective objective) {
  ScheduleJudge judge;
  judge.rule = JudgeRule::objective;
  // A negative index becomes 0, since score_of subscripts f with it.
  judge.objective = std::max(0, objective_index(settings.preset.objectives, objective));
  judge.breaks_ties = objective != Objective::makespan;
  return judge;
}

ScheduleJudge bounded_judge(double bound) {
  ScheduleJudge judge;
  judge.rule = JudgeRule::bounded;
  judge.bound = bound;
  return judge;
}

ScheduleJudge end_judge(int k) {
  // With a bound below every first objective, the excess orders schedules by that objective; with
  // one above, the excess is 0 and the second objective decides.
  return bounded_judge(k == 0 ? bound_below_all : bound_above_all);
}

ScheduleJudge weighted_sum_judge(double w0, const std::array<double, 2>& low,
                                 const std::array<double, 2>& range) {
  ScheduleJudge judge;
  judge.rule = JudgeRule::weighted_sum;
  judge.weight[0] = w0;
  judge.weight[1] = 1.0 - w0;
  judge.low = low;
  // A zero or negative range becomes 1.0, so score_of does not divide by zero.
  for (int k = 0; k < 2; ++k) judge.range[k] = range[k] > 0.0 ? range[k] : 1.0;
  return judge;
}

void refresh(ScheduleJudge& judge, const NondominatedArchive& archive) {
  switch (judge.rule) {
    case JudgeRule::scalarized:
      judge.scale = compute_scale(archive);
      replace_zero_scale(judge.scale);
      break;
    case JudgeRule::objective:
    case JudgeRule::bounded:
    case JudgeRule::weighted_sum:
      break;
  }
}

Score score_of(const ScheduleJudge& judge, const Objectives& f) {
  switch (judge.rule) {
    case JudgeRule::scalarized: {
      // scalarize replaces zeros of the scale it is given; refresh has done so already.
      Scale scale = judge.scale;
      return {scalarize(f, judge.weight, judge.fun_type, scale), 0.0};
    }
    case JudgeRule::objective:
      return {static_cast<double>(f[judge.objective]),
              judge.breaks_ties ? static_cast<double>(f[1 - judge.objective]) : 0.0};
    case JudgeRule::bounded: {
      const double f0 = static_cast<double>(f[0]);
      const double excess = f0 - judge.bound;
      // With bound 100, f = (120, 50) gives {20, 50, 120} and f = (90, 50) gives {0, 50, 90}.
      return {excess > 0.0 ? excess : 0.0, static_cast<double>(f[1]), f0};
    }
    case JudgeRule::weighted_sum: {
      const double a =
          judge.weight[0] * ((static_cast<double>(f[0]) - judge.low[0]) / judge.range[0]);
      const double b =
          judge.weight[1] * ((static_cast<double>(f[1]) - judge.low[1]) / judge.range[1]);
      return {a + b, 0.0};
    }
  }
  return {};
}

bool reads_objective(const ScheduleJudge& judge, int k) {
  switch (judge.rule) {
    case JudgeRule::scalarized:
      return k < settings.preset.objective_count;
    case JudgeRule::objective:
      // Has to agree with score_of: a judge that breaks ties reads both objectives, a makespan
      // judge just its own.
      return k == judge.objective || judge.breaks_ties;
    case JudgeRule::bounded:
    case JudgeRule::weighted_sum:
      return k < 2;
  }
  return true;
}

}  // namespace karvo
