#pragma once

#include <array>

#include "archive/nondominated_archive.hpp"
#include "core/experiment_preset.hpp"
#include "engine/scalarizing.hpp"
#include "records/individual.hpp"
#include "records/subproblem.hpp"

namespace karvo {

// How the greedy constructions and the local search compare the schedules they evaluate.
enum class JudgeRule {
  scalarized,    // a subproblem's scalarizing value, as its neighbour update takes it
  objective,     // one objective of the pair, ties broken by the other unless it is the makespan
  bounded,       // (max(0, f0 - bound), f1, f0): objective 1 within a bound on 0
  weighted_sum,  // a fixed weighted sum of the two objectives, each normalised
};

// A schedule's value under a judge: smaller is better, compared first by `primary`, then by
// `secondary`, then by `tertiary`.
struct Score {
  double primary = 0.0;
  double secondary = 0.0;
  double tertiary = 0.0;
};

constexpr bool operator<(const Score& a, const Score& b) {
  if (a.primary != b.primary) return a.primary < b.primary;
  if (a.secondary != b.secondary) return a.secondary < b.secondary;
  return a.tertiary < b.tertiary;
}

// By how much `candidate` is worse than `current`: the difference of the first components that
// differ, 0 when none does; 0 or less when the candidate is no worse.
constexpr double score_excess(const Score& candidate, const Score& current) {
  if (candidate.primary != current.primary) return candidate.primary - current.primary;
  if (candidate.secondary != current.secondary) return candidate.secondary - current.secondary;
  return candidate.tertiary - current.tertiary;
}

struct ScheduleJudge {
  JudgeRule rule = JudgeRule::objective;
  int objective = 0;         // the objective's index in the pair, for the objective rule
  bool breaks_ties = false;  // whether the other objective breaks its ties
  WeightVector weight{};     // the subproblem's, for the scalarized rule
  ScalarizingType fun_type = ScalarizingType::weighted_tchebycheff;
  Scale scale{};       // of the archive when last refreshed, zeros replaced by 1.0
  double bound = 0.0;  // of objective 0, for the bounded rule
  // For the weighted-sum rule, with `weight`: w0 (f0 - low0) / range0 + w1 (f1 - low1) / range1.
  std::array<double, 2> low{};
  std::array<double, 2> range{1.0, 1.0};
};

// Bounds of the bounded judge below and above every objective value: below, it orders by
// objective 0, then 1 (f0 - bound is exact in double for any 32-bit value); above, by objective
// 1, then 0.
inline constexpr double bound_below_all = -2147483648.0;
inline constexpr double bound_above_all = 4294967296.0;

// The judge of subproblem `subproblem`: its weight and type, with the scale of `archive`.
ScheduleJudge scalarized_judge(const Subproblem& subproblem, const NondominatedArchive& archive);

// The judge of `objective`, which is one of the preset's pair: its value, ties broken by the
// other objective of the pair, but for the makespan, which is judged alone as NEH and the
// iterated greedy of Ruiz and Stuetzle judge it.
ScheduleJudge single_objective_judge(Objective objective);

// The judge of the epsilon-constraint problem: objective 1 with objective 0 at most `bound`,
// as the lexicographic key (max(0, f0 - bound), f1, f0).
ScheduleJudge bounded_judge(double bound);

// The judge of the end of objective k (0 or 1): the bounded judge of bound_below_all (objective
// 0, ties by 1) or bound_above_all (objective 1, ties by 0).
ScheduleJudge end_judge(int k);

// The judge of the weighted sum w0 (f0 - low0) / range0 + w1 (f1 - low1) / range1, ranges of 0
// taken as 1.
ScheduleJudge weighted_sum_judge(double w0, const std::array<double, 2>& low,
                                 const std::array<double, 2>& range);

// Takes the scale of `archive` and the reference point as they are now, as the neighbour update
// does after a child has been offered: every comparison that follows sees the values the
// subproblem's own neighbour update would give.
void refresh(ScheduleJudge& judge, const NondominatedArchive& archive);

// The value of objectives `f` under the judge.
Score score_of(const ScheduleJudge& judge, const Objectives& f);

// Whether the judge reads objective k of the pair (the makespan judged alone reads only its own).
bool reads_objective(const ScheduleJudge& judge, int k);

}  // namespace karvo
