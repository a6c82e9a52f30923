/*
 * Measures how much of the objective plane a front dominates, as an area and as a share of the box
 * from ideal to reference. normalised_hypervolume chooses by the box's sides: dominated_area for
 * an open box, flat_box_share for one with a single zero side, and a plain test when both are
 * zero. flat_box_share knows only flat tardiness, so a box flat in makespan has its objectives
 * swapped first.
 */
#include "report/hypervolume.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace karvo {

namespace {

FrontPoint swapped(FrontPoint point) {
  return {point.tardiness, point.makespan};
}

// The normalised hypervolume of a box flat in tardiness (reference.tardiness equal to
// ideal.tardiness): the share of [ideal.makespan, reference.makespan] covered by the points on
// the ideal tardiness.
double flat_box_share(std::span<const FrontPoint> points, FrontPoint ideal, FrontPoint reference) {
  // Starting at the reference gives a share of 0 when no point counts. With ideal 100, reference
  // 120 and best 105 the share is 15 / 20 = 0.75.
  std::int64_t best = reference.makespan;
  for (const FrontPoint& point : points) {
    if (point.tardiness <= ideal.tardiness) best = std::min(best, point.makespan);
  }
  return static_cast<double>(reference.makespan - best) /
         static_cast<double>(reference.makespan - ideal.makespan);
}

}  // namespace

FrontPoint default_reference_point(std::span<const FrontPoint> points) {
  FrontPoint largest = points.front();
  for (const FrontPoint& point : points) {
    largest.makespan = std::max(largest.makespan, point.makespan);
    largest.tardiness = std::max(largest.tardiness, point.tardiness);
  }
  // Adding 9 before the division rounds the tenth up: 101 gives 101 + 110 / 10 = 112, and -20
  // gives -20 + 29 / 10 = -18. 0 stays 0, which can leave the box flat.
  const auto widened = [](std::int64_t value) { return value + (std::llabs(value) + 9) / 10; };
  return {widened(largest.makespan), widened(largest.tardiness)};
}

double dominated_area(std::span<const FrontPoint> points, FrontPoint reference) {
  std::vector<FrontPoint> inside;
  for (const FrontPoint& point : points) {
    if (point.makespan < reference.makespan && point.tardiness < reference.tardiness) {
      inside.push_back(point);
    }
  }
  const std::vector<FrontPoint> front = nondominated_points(inside);
  // Vertical strips: each front point covers from its makespan to the next point's, down from
  // the reference tardiness to its own.
  double area = 0.0;
  // Relies on rising makespan. With reference (10, 10), the points (2, 6) and (5, 3) give 3 * 4 +
  // 5 * 7 = 47.
  for (std::size_t i = 0; i < front.size(); ++i) {
    const std::int64_t right = i + 1 < front.size() ? front[i + 1].makespan : reference.makespan;
    area += static_cast<double>(right - front[i].makespan) *
            static_cast<double>(reference.tardiness - front[i].tardiness);
  }
  return area;
}

std::optional<double> normalised_hypervolume(std::span<const FrontPoint> points, FrontPoint ideal,
                                             FrontPoint reference) {
  const std::int64_t width = reference.makespan - ideal.makespan;
  const std::int64_t height = reference.tardiness - ideal.tardiness;
  if (width < 0 || height < 0) return std::nullopt;
  if (width > 0 && height > 0) {
    return dominated_area(points, reference) /
           (static_cast<double>(width) * static_cast<double>(height));
  }
  if (width > 0) return flat_box_share(points, ideal, reference);
  if (height > 0) {
    std::vector<FrontPoint> mirrored;
    for (const FrontPoint& point : points) mirrored.push_back(swapped(point));
    return flat_box_share(mirrored, swapped(ideal), swapped(reference));
  }
  const bool reaches_ideal = std::any_of(points.begin(), points.end(), [&](const FrontPoint& p) {
    return p.makespan <= ideal.makespan && p.tardiness <= ideal.tardiness;
  });
  return reaches_ideal ? 1.0 : 0.0;
}

}  // namespace karvo
