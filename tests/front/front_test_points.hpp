#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "front/front_point.hpp"

// What the front tests share: both point types made from one table of integer pairs, printed in
// failure messages, and random sets full of ties and repeated points.

namespace karvo {

inline std::ostream& operator<<(std::ostream& out, const FrontPoint& point) {
  return out << "(" << point.makespan << ", " << point.tardiness << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Point2D& point) {
  return out << "(" << point.x << ", " << point.y << ")";
}

namespace front_test {

template <class Point>
using Coordinate = decltype(first_objective(Point{}));

template <class Point>
Point point_at(double x, double y) {
  return {static_cast<Coordinate<Point>>(x), static_cast<Coordinate<Point>>(y)};
}

template <class Point>
std::vector<Point> points_at(const std::vector<std::pair<int, int>>& pairs) {
  std::vector<Point> points;
  for (const auto& [x, y] : pairs) points.push_back(point_at<Point>(x, y));
  return points;
}

// A point whose coordinates are drawn from few values: the integers from -8 to 24 for
// FrontPoint, their halves for Point2D.
template <class Point>
Point random_point(std::mt19937& random) {
  std::uniform_int_distribution<int> value(-8, 24);
  const double unit = std::is_same_v<Point, Point2D> ? 0.5 : 1.0;
  const double x = unit * value(random);
  const double y = unit * value(random);
  return point_at<Point>(x, y);
}

// Up to 40 such points, so that ties and repeats are common.
template <class Point>
std::vector<Point> random_points(std::mt19937& random) {
  std::uniform_int_distribution<int> count(0, 40);
  std::vector<Point> points(static_cast<std::size_t>(count(random)));
  for (Point& point : points) point = random_point<Point>(random);
  return points;
}

// Calls `check.template operator()<Point>()` for each point type, naming the type in failures.
template <class Check>
void for_each_point_type(Check check) {
  {
    SCOPED_TRACE("FrontPoint");
    check.template operator()<FrontPoint>();
  }
  {
    SCOPED_TRACE("Point2D");
    check.template operator()<Point2D>();
  }
}

// Calls check(points, random) on 2000 random sets of each point type, drawn from `seed`, and
// stops at the first set that fails, naming it.
template <class Check>
void on_random_sets(unsigned seed, Check check) {
  for_each_point_type([&]<class Point>() {
    std::mt19937 random(seed);
    for (int trial = 0; trial < 2000 && !::testing::Test::HasFailure(); ++trial) {
      SCOPED_TRACE("random set " + std::to_string(trial));
      const std::vector<Point> points = random_points<Point>(random);
      check(points, random);
    }
  });
}

}  // namespace front_test

}  // namespace karvo
