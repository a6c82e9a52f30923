/*
 * Builds judges and turns objective vectors into scores that order schedules, smaller first. A
 * scalarized judge carries copies of its subproblem's weight and type plus a scale taken from the
 * archive, while the single-objective rules need none of these. The scale stays fixed until
 * refresh, but score_of reaches the current reference point through scalarize, so a judge should
 * be refreshed after the archive or that point changes.
 */
#include "engine/schedule_judge.hpp"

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

ScheduleJudge single_objective_judge(SingleObjective objective) {
  ScheduleJudge judge;
  switch (objective) {
    case SingleObjective::makespan:
      judge.rule = JudgeRule::makespan;
      break;
    case SingleObjective::tardiness:
      judge.rule = JudgeRule::tardiness_then_makespan;
      break;
  }
  return judge;
}

void refresh(ScheduleJudge& judge, const NondominatedArchive& archive) {
  switch (judge.rule) {
    case JudgeRule::scalarized:
      judge.scale = compute_scale(archive);
      replace_zero_scale(judge.scale);
      break;
    case JudgeRule::makespan:
    case JudgeRule::tardiness_then_makespan:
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
    case JudgeRule::makespan:
      return {static_cast<double>(f[0]), 0.0};
    case JudgeRule::tardiness_then_makespan:
      // With equal tardiness 30, makespan 500 beats 510; the makespan never outweighs a lower
      // tardiness.
      return {static_cast<double>(f[1]), static_cast<double>(f[0])};
  }
  return {};
}

bool reads_tardiness(const ScheduleJudge& judge) {
  switch (judge.rule) {
    case JudgeRule::scalarized:
      // With a single objective the formulas stop at f[0], so the tardiness is not needed.
      return settings.preset.objective_count >= 2;
    case JudgeRule::makespan:
      return false;
    case JudgeRule::tardiness_then_makespan:
      return true;
  }
  return true;
}

}  // namespace karvo
