/*
 * Finds opposite corners of the box around a set of points by folding each objective separately
 * with min or max, in one template shared by integer and floating-point points.
 */
#include "front/extreme_points.hpp"

#include <algorithm>

namespace karvo {

namespace {

template <class Point, class Choice>
Point corner(std::span<const Point> points, Choice choose) {
  // Seeding from the first point avoids a sentinel value, but front() of an empty span is
  // undefined.
  Point corner = points.front();
  for (const Point& point : points) {
    // The result need not be one of the points: (1, 5) and (4, 2) give (1, 2) with min and (4, 5)
    // with max.
    corner = {choose(first_objective(corner), first_objective(point)),
              choose(second_objective(corner), second_objective(point))};
  }
  return corner;
}

template <class Point>
Point smallest(std::span<const Point> points) {
  return corner(points, [](auto a, auto b) { return std::min(a, b); });
}

template <class Point>
Point largest(std::span<const Point> points) {
  return corner(points, [](auto a, auto b) { return std::max(a, b); });
}

}  // namespace

FrontPoint ideal_point(std::span<const FrontPoint> points) {
  return smallest(points);
}
Point2D ideal_point(std::span<const Point2D> points) {
  return smallest(points);
}
// Nothing is filtered here, so a dominated point such as (9, 9) would move the corner outwards.
FrontPoint nadir_point(std::span<const FrontPoint> points) {
  return largest(points);
}
Point2D nadir_point(std::span<const Point2D> points) {
  return largest(points);
}

}  // namespace karvo
