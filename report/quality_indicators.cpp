/*
 * Scores fronts of two minimised objectives against a reference set. bounds_of takes the corners
 * of that set and normalise maps points into the box between them, ready for hypervolume, igd_plus
 * and additive_epsilon. Those three first reduce a front with nondominated to a staircase with x
 * rising and y falling, an order the strip sum and the binary searches depend on.
 */
#include "report/quality_indicators.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace karvo {

namespace {

// Maps ideal to 0 and nadir to 1; values outside that range are not clamped. When both are equal
// the range becomes 1, which avoids dividing by zero: ideal 50, nadir 50 and value 53 give 3.
double scale(std::int64_t value, std::int64_t ideal, std::int64_t nadir) {
  const double range = nadir > ideal ? static_cast<double>(nadir - ideal) : 1.0;
  return static_cast<double>(value - ideal) / range;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

// The set must not be empty, since its first point seeds both corners.
NormalisationBounds bounds_of(std::span<const FrontPoint> reference_set) {
  NormalisationBounds bounds{reference_set.front(), reference_set.front()};
  for (const FrontPoint& point : reference_set) {
    bounds.ideal.makespan = std::min(bounds.ideal.makespan, point.makespan);
    bounds.ideal.tardiness = std::min(bounds.ideal.tardiness, point.tardiness);
    bounds.nadir.makespan = std::max(bounds.nadir.makespan, point.makespan);
    bounds.nadir.tardiness = std::max(bounds.nadir.tardiness, point.tardiness);
  }
  return bounds;
}

std::vector<Point2D> normalise(std::span<const FrontPoint> points,
                               const NormalisationBounds& bounds) {
  std::vector<Point2D> normalised;
  normalised.reserve(points.size());
  for (const FrontPoint& point : points) {
    normalised.push_back({scale(point.makespan, bounds.ideal.makespan, bounds.nadir.makespan),
                          scale(point.tardiness, bounds.ideal.tardiness, bounds.nadir.tardiness)});
  }
  return normalised;
}

std::vector<Point2D> nondominated(std::span<const Point2D> points) {
  std::vector<Point2D> sorted(points.begin(), points.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const Point2D& a, const Point2D& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  std::vector<Point2D> kept;
  for (const Point2D& point : sorted) {
    // Equal x values are sorted with the smaller y first, so the strict test keeps one point per x
    // and drops duplicates. From (1,5), (2,5), (3,2) it keeps (1,5) and (3,2).
    if (kept.empty() || point.y < kept.back().y) kept.push_back(point);
  }
  return kept;
}

double hypervolume(std::span<const Point2D> points, Point2D reference) {
  std::vector<Point2D> inside;
  for (const Point2D& point : points) {
    // A point beyond the reference would otherwise add a strip of negative width or height.
    if (point.x < reference.x && point.y < reference.y) inside.push_back(point);
  }
  const std::vector<Point2D> front = nondominated(inside);
  double area = 0.0;
  for (std::size_t i = 0; i < front.size(); ++i) {
    // Each strip runs to the next point's x, the last one to the reference. Points (1,3) and (2,1)
    // with reference (4,4) give 1 * 1 + 2 * 3 = 7.
    const double right = i + 1 < front.size() ? front[i + 1].x : reference.x;
    area += (right - front[i].x) * (reference.y - front[i].y);
  }
  return area;
}

double igd_plus(std::span<const Point2D> front, std::span<const Point2D> reference_set) {
  if (front.empty()) return infinity;
  const std::vector<Point2D> a = nondominated(front);  // x rising, y falling
  double sum = 0.0;
  for (const Point2D& r : reference_set) {
    // [0, left) have x <= r.x; [right, end) have y <= r.y.
    const auto left = static_cast<std::size_t>(
        std::upper_bound(a.begin(), a.end(), r.x,
                         [](double x, const Point2D& p) { return x < p.x; }) -
        a.begin());
    const auto right = static_cast<std::size_t>(
        std::lower_bound(a.begin(), a.end(), r.y,
                         [](const Point2D& p, double y) { return p.y > y; }) -
        a.begin());
    double best = infinity;
    // Of the points with x <= r.x the last has the lowest y, so it alone need be tried, and only
    // its y excess counts.
    if (left > 0) best = std::min(best, std::max(a[left - 1].y - r.y, 0.0));
    if (right < a.size()) best = std::min(best, std::max(a[right].x - r.x, 0.0));
    // Between them both differences are positive; the x difference only grows to the right.
    for (std::size_t i = left; i < right && a[i].x - r.x < best; ++i) {
      best = std::min(best,
                      std::sqrt((a[i].x - r.x) * (a[i].x - r.x) + (a[i].y - r.y) * (a[i].y - r.y)));
    }
    sum += best;
  }
  // The reference set must hold at least one point, or this is 0 / 0.
  return sum / static_cast<double>(reference_set.size());
}

double additive_epsilon(std::span<const Point2D> front, std::span<const Point2D> reference_set) {
  if (front.empty()) return infinity;
  const std::vector<Point2D> a = nondominated(front);
  // Starts below every number because the result is negative when the front is strictly better
  // than the whole reference set.
  double worst = -infinity;
  for (const Point2D& r : reference_set) {
    // max(a.x - r.x, a.y - r.y) falls, then rises along the front: its minimum is beside the
    // first point whose x difference reaches its y difference.
    const auto first = static_cast<std::size_t>(
        std::partition_point(a.begin(), a.end(),
                             [&](const Point2D& p) { return p.x - r.x < p.y - r.y; }) -
        a.begin());
    double best = infinity;
    if (first < a.size()) best = std::max(a[first].x - r.x, a[first].y - r.y);
    if (first > 0) best = std::min(best, std::max(a[first - 1].x - r.x, a[first - 1].y - r.y));
    worst = std::max(worst, best);
  }
  return worst;
}

}  // namespace karvo
