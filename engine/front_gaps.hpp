#pragma once

#include <optional>
#include <span>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "engine/schedule_judge.hpp"
#include "records/individual.hpp"

// The gaps of a two-objective front, where the searches that aim at them place their next
// scalarized problem, and the member a problem starts from.

namespace karvo {

// Two members of the front next to each other by objective 0: `low` the one of the smaller
// objective 0 (and the larger objective 1), `high` the other.
struct FrontGap {
  Objectives low{};
  Objectives high{};
  double size = 0.0;  // its area, each side a share of the front's range in its objective
};

// The members' objectives by increasing objective 0.
std::vector<Objectives> front_points(const NondominatedArchive& archive);

// The largest gap of the archive's front by its size divided by 1 + the number of `tried`
// values (of objective 0) that lie in [low0, high0): a gap searched before counts less each
// time. Only gaps of at least 2 in each objective are taken, where a point can lie strictly
// between both ends; none when there is no such gap. Ties go to the gap of the smaller
// objective 0.
std::optional<FrontGap> largest_gap(const NondominatedArchive& archive,
                                    std::span<const double> tried);

// The member of the smallest score under `judge`, the first of equal ones from the archive's
// head; null for an empty archive.
const Individual* best_member(const NondominatedArchive& archive, const ScheduleJudge& judge);

}  // namespace karvo
