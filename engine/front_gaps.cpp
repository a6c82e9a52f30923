/*
 * Reads a two-objective archive as a row of points sorted by objective 0 and picks where to search
 * next: the largest gap, discounted by earlier tries, or the member a judge scores lowest. Nothing
 * is kept between calls, so each call sees the archive as it then stands.
 */
#include "engine/front_gaps.hpp"

#include <algorithm>

namespace karvo {

std::vector<Objectives> front_points(const NondominatedArchive& archive) {
  std::vector<Objectives> points;
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    points.push_back(node->member.objectives);
  }
  std::sort(points.begin(), points.end(), [](const Objectives& a, const Objectives& b) {
    return a[0] < b[0] || (a[0] == b[0] && a[1] < b[1]);
  });
  return points;
}

std::optional<FrontGap> largest_gap(const NondominatedArchive& archive,
                                    std::span<const double> tried) {
  const std::vector<Objectives> points = front_points(archive);
  if (points.size() < 2) return std::nullopt;
  const double range0 = static_cast<double>(points.back()[0]) - points.front()[0];
  const double range1 = static_cast<double>(points.front()[1]) - points.back()[1];
  std::optional<FrontGap> largest;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Objectives& low = points[i];
    const Objectives& high = points[i + 1];
    const double side0 = static_cast<double>(high[0]) - low[0];
    const double side1 = static_cast<double>(low[1]) - high[1];
    // Sorted nondominated points fall in objective 1, so past this test both ranges are at least 2
    // and the divisions below cannot meet zero.
    if (side0 < 2.0 || side1 < 2.0) continue;
    const auto inside = [&](double c) { return c >= low[0] && c < high[0]; };
    const double tries = static_cast<double>(std::count_if(tried.begin(), tried.end(), inside));
    // A gap with sides 16 of 20 and 20 of 30 has size 0.53, and 0.27 once one tried bound lies
    // inside it.
    const double size = (side0 / range0) * (side1 / range1) / (1.0 + tries);
    if (!largest || size > largest->size) largest = FrontGap{low, high, size};
  }
  return largest;
}

const Individual* best_member(const NondominatedArchive& archive, const ScheduleJudge& judge) {
  const Individual* best = nullptr;
  Score best_score;
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    const Score score = score_of(judge, node->member.objectives);
    if (best == nullptr || score < best_score) {
      best = &node->member;
      best_score = score;
    }
  }
  return best;
}

}  // namespace karvo
