/*
 * Derives a reference point from a front and measures the share of the box between ideal and
 * reference that the front dominates. Boxes with two positive sides go through dominated_area;
 * flat ones, where that division would be by zero, are handled case by case.
 */
#include "report/normalised_hypervolume.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "front/dominated_area.hpp"
#include "front/extreme_points.hpp"

namespace karvo {

namespace {

FrontPoint swapped(FrontPoint point) {
  return {point.tardiness, point.makespan};
}

// The normalised hypervolume of a box flat in tardiness (reference.tardiness equal to
// ideal.tardiness): the share of [ideal.makespan, reference.makespan] covered by the points on
// the ideal tardiness.
double flat_box_share(std::span<const FrontPoint> points, FrontPoint ideal, FrontPoint reference) {
  // Starting at the reference makes the share 0 when no point qualifies, and never negative. With
  // ideal 100, reference 110 and a qualifying point at 104, the share is 6 / 10.
  std::int64_t best = reference.makespan;
  for (const FrontPoint& point : points) {
    if (point.tardiness <= ideal.tardiness) best = std::min(best, point.makespan);
  }
  return static_cast<double>(reference.makespan - best) /
         static_cast<double>(reference.makespan - ideal.makespan);
}

}  // namespace

FrontPoint default_reference_point(std::span<const FrontPoint> points) {
  const FrontPoint largest = nadir_point(points);
  // Adding 9 before dividing rounds the tenth up: 95 gives 95 + 10 = 105, and -20 gives -18.
  const auto widened = [](std::int64_t value) { return value + (std::llabs(value) + 9) / 10; };
  return {widened(largest.makespan), widened(largest.tardiness)};
}

std::optional<double> normalised_hypervolume(std::span<const FrontPoint> points, FrontPoint ideal,
                                             FrontPoint reference) {
  const std::int64_t width = reference.makespan - ideal.makespan;
  const std::int64_t height = reference.tardiness - ideal.tardiness;
  if (width < 0 || height < 0) return std::nullopt;
  if (width > 0 && height > 0) {
    // Each side is converted before multiplying, so the area cannot overflow 64-bit integers.
    return dominated_area(points, reference) /
           (static_cast<double>(width) * static_cast<double>(height));
  }
  if (width > 0) return flat_box_share(points, ideal, reference);
  if (height > 0) {
    // Flat in makespan: exchanging the objectives lets flat_box_share serve this case too.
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
