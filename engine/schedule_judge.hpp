#pragma once

#include "archive/nondominated_archive.hpp"
#include "core/experiment_preset.hpp"
#include "engine/scalarizing.hpp"
#include "records/individual.hpp"
#include "records/subproblem.hpp"

namespace karvo {

// How the greedy constructions and the local search compare the schedules they evaluate.
enum class JudgeRule {
  scalarized,               // a subproblem's scalarizing value, as its neighbour update takes it
  makespan,                 // the makespan
  tardiness_then_makespan,  // the maximum tardiness, ties broken by the makespan
};

// A schedule's value under a judge: smaller is better, compared first by `primary`, then by
// `secondary`.
struct Score {
  double primary = 0.0;
  double secondary = 0.0;
};

constexpr bool operator<(const Score& a, const Score& b) {
  return a.primary < b.primary || (a.primary == b.primary && a.secondary < b.secondary);
}

struct ScheduleJudge {
  JudgeRule rule = JudgeRule::makespan;
  WeightVector weight{};  // the subproblem's, for the scalarized rule
  ScalarizingType fun_type = ScalarizingType::weighted_tchebycheff;
  Scale scale{};  // of the archive when last refreshed, zeros replaced by 1.0
};

// The judge of subproblem `subproblem`: its weight and type, with the scale of `archive`.
ScheduleJudge scalarized_judge(const Subproblem& subproblem, const NondominatedArchive& archive);

// The judge of one objective of the iterated greedy; the tardiness breaks ties by the makespan.
ScheduleJudge single_objective_judge(SingleObjective objective);

// Takes the scale of `archive` and the reference point as they are now, as the neighbour update
// does after a child has been offered: every comparison that follows sees the values the
// subproblem's own neighbour update would give.
void refresh(ScheduleJudge& judge, const NondominatedArchive& archive);

// The value of objectives `f` under the judge.
Score score_of(const ScheduleJudge& judge, const Objectives& f);

// Whether the judge reads the tardiness (the makespan rule does not).
bool reads_tardiness(const ScheduleJudge& judge);

}  // namespace karvo
